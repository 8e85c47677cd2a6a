/*
 * Translates one edit whose outcome is already known into node changes. In both converters
 * collectAndUpdateInfo picks a method by the entity type, and that method maps the end or grip
 * location to nodes and hands them to the inherited add functions, with a matrix or a new radius
 * and a description of the grip. The lengthen converter works from the id and opens only
 * polylines. The properties converter opens the entity once and passes it on as its own kind, or
 * as null, which the methods ignore.
 */
#include "drag/converters/single_edit_converters.h"

#include "database/object_ptr.h"
#include "drag/converters/polyline_pieces.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"

namespace {

using Lengthen = SdEvaDataConverterLengthenEdit;
using Properties = SdEvaDataConverterPropertiesEdit;

KvGeMatrix3d by(const KvGeVector3d& offset) { return KvGeMatrix3d::translation(offset); }

}  // namespace

// Types without a case record nothing. That includes kPolyline, because a polyline arrives here as
// kLengthenedPolyline.
void Lengthen::collectAndUpdateInfo(KvDbObjectId id, EntType type, bool atStart, const KvGeVector3d& offset) {
  switch (type) {
    case kLine: return addKvDbLine(id, atStart, offset);
    case kArc: return addKvDbArc(id, atStart, offset);
    case kEllipse: return addKvDbEllipse(id, atStart, offset);
    case kLengthenedPolyline: return addKvDbPolyline(id, atStart, offset);
    default: return;
  }
}

// The line is not opened here, so the caller must make sure that the id and the type belong
// together.
void Lengthen::addKvDbLine(KvDbObjectId id, bool atStart, const KvGeVector3d& offset) {
  addMovingNodes(id, {atStart ? SdNode::kStart : SdNode::kEnd}, {kLine, atStart ? kLineStart : kLineEnd}, by(offset));
}

void Lengthen::addKvDbArc(KvDbObjectId id, bool atStart, const KvGeVector3d& offset) {
  addMovingNodes(id, {atStart ? SdNode::kStart : SdNode::kEnd}, {kArc, atStart ? kArcStart : kArcEnd}, by(offset));
}

// An ellipse has end nodes of its own, SdNode::kEllipseStart and SdNode::kEllipseEnd, in place of
// the kStart and kEnd that lines and arcs use.
void Lengthen::addKvDbEllipse(KvDbObjectId id, bool atStart, const KvGeVector3d& offset) {
  addMovingNodes(id, {atStart ? SdNode::kEllipseStart : SdNode::kEllipseEnd},
                 {kEllipse, atStart ? kEllipseStart : kEllipseEnd}, by(offset));
}

void Lengthen::addKvDbPolyline(KvDbObjectId id, bool atStart, const KvGeVector3d& offset) {
  const auto polyline = open<KvDbPolyline>(id);
  if (!polyline) return;
  // Vertex numbers count from 1, so the last of 5 vertices is 5, not 4.
  const int number = atStart ? 1 : polyline->numVerts();
  addPolylineOriginalData(id, kPLineVertex, number, kDragByTransform, by(offset), /*value=*/0, {kPolyline, number});
}

void Properties::collectAndUpdateInfo(KvDbObjectId id, EntType type, int location, const KvGeVector3d& offset,
                                      double first, double second, const KvGeMatrix3d& turn) {
  // Must stay in scope until the chosen method returns, since that method works on the bare
  // pointer taken from it.
  const auto opened = open(id);
  const KvDbObject* const entity = opened.get();
  switch (type) {
    // The conversions from `location` do not check its range. Each method therefore decides what a
    // value without a name does: for a line it is ignored, for an arc it means the radius.
    case kLine: return addKvDbLine(id, KvDbLine::cast(entity), GripLocLine{location}, offset);
    case kPolyline: return addKvDbPolyline(id, KvDbPolyline::cast(entity), location, offset);
    case kRay: return addKvDbRay(id, KvDbRay::cast(entity), GripLocRay{location}, offset, turn);
    case kXline: return addKvDbXLine(id, KvDbXline::cast(entity), GripLocXline{location}, offset, turn);
    case kCircle: return addKvDbCircle(id, KvDbCircle::cast(entity), GripLocCircle{location}, offset, first);
    case kArc: return addKvDbArc(id, KvDbArc::cast(entity), GripLocArc{location}, offset, first);
    case kEllipse:
      return addKvDbEllipse(id, KvDbEllipse::cast(entity), GripLocEllipse{location}, offset, first, second);
    case kPoint: return addKvDbPoint(id, KvDbPoint::cast(entity), GripLocPoint{location}, offset);
    case kText: return addKvDbText(id, KvDbText::cast(entity), GripLocText{location}, offset, turn);
    case kMText: return addKvDbMText(id, KvDbMText::cast(entity), GripLocText{location}, offset, turn);
    case kSpline: return addKvDbSpline(id, KvDbSpline::cast(entity), location, offset, first);
  }
}

void Properties::addKvDbLine(KvDbObjectId id, const KvDbLine* line, GripLocLine location, const KvGeVector3d& offset) {
  // Only the ends can move. Any other location of a line records nothing.
  if (!line || (location != kLineStart && location != kLineEnd)) return;
  addMovingNodes(id, {location == kLineStart ? SdNode::kStart : SdNode::kEnd}, {kLine, location}, by(offset));
}

// Goes from the index to a position and back to vertex numbers, so vertices that share the
// position move together. If the first and the last of 4 vertices coincide, an edit of index 0
// records numbers 1 and 4. An index that yields no point records nothing.
void Properties::addKvDbPolyline(KvDbObjectId id, const KvDbPolyline* polyline, int vertexIndex,
                                 const KvGeVector3d& offset) {
  KvGePoint3d position;
  if (!polyline || polyline->getPointAt(vertexIndex, position) != Kvsys::eOk) return;
  for (const PolylinePoint& point : nearestPolylinePoints(*polyline, position)) {
    // The nearest points can include a segment's mid point or an arc center that lies just as
    // near; the offset is meant for vertices alone.
    if (point.type != kPLineVertex) continue;
    // For a vertex, subentIndex equals number, as no offset was taken off, so the node and the
    // grip description agree.
    addPolylineOriginalData(id, kPLineVertex, point.number, kDragByTransform, by(offset), /*value=*/0,
                            {kPolyline, point.subentIndex});
  }
}

void Properties::addKvDbRay(KvDbObjectId id, const KvDbRay* ray, GripLocRay location, const KvGeVector3d& offset,
                            const KvGeMatrix3d& turn) {
  if (!ray) return;
  // The base point carries the ray along, so the start and the whole get the same offset. Any
  // other location changes the direction and uses `turn` instead.
  if (location == kRayBase) return addMovingNodes(id, {SdNode::kStart, SdNode::kWhole}, {kRay, location}, by(offset));
  addMovingNodes(id, {SdNode::kWhole}, {kRay, location}, turn);
}

void Properties::addKvDbXLine(KvDbObjectId id, const KvDbXline* line, GripLocXline location, const KvGeVector3d& offset,
                              const KvGeMatrix3d& turn) {
  if (!line) return;
  // The turn goes to the direction node and not to the whole line, unlike for a ray. All other
  // locations shift the whole line.
  if (location == kXlineBehind) return addMovingNodes(id, {SdNode::kXlineDirection}, {kXline, location}, turn);
  addMovingNodes(id, {SdNode::kWhole}, {kXline, location}, by(offset));
}

void Properties::addKvDbCircle(KvDbObjectId id, const KvDbCircle* circle, GripLocCircle location,
                               const KvGeVector3d& offset, double radius) {
  if (!circle) return;
  if (location == kCircleCenter) return addMovingNodes(id, {SdNode::kCenter}, {kCircle, kCircleCenter}, by(offset));
  // Every location but the center counts as the rim, and the description says kCircleRim whichever
  // was passed. `radius` is the new size, not a difference.
  addCommonOriginalData(id, SdNode::kWhole, kDragRadius, by(offset), radius, {kCircle, kCircleRim});
}

void Properties::addKvDbArc(KvDbObjectId id, const KvDbArc* arc, GripLocArc location, const KvGeVector3d& offset,
                            double radius) {
  if (!arc) return;
  const GripDragInfo info{kArc, location};
  switch (location) {
    case kArcCenter: return addMovingNodes(id, {SdNode::kArcCenter}, info, by(offset));
    case kArcStart: return addMovingNodes(id, {SdNode::kStart}, info, by(offset));
    case kArcEnd: return addMovingNodes(id, {SdNode::kEnd}, info, by(offset));
    // Takes kArcMid and any value without a case of its own. The offset is not used then.
    default: return addRadiusNode(id, kDragRadius, radius, info);
  }
}

void Properties::addKvDbEllipse(KvDbObjectId id, const KvDbEllipse* ellipse, GripLocEllipse location,
                                const KvGeVector3d& offset, double majorRadius, double minorRadius) {
  if (!ellipse) return;
  const GripDragInfo info{kEllipse, location};
  // One call records one change: with kEllipseMajor the minor radius is ignored, and the other way
  // round, so changing both takes two calls. A location without a case records nothing.
  switch (location) {
    case kEllipseCenter: return addMovingNodes(id, {SdNode::kCenter}, info, by(offset));
    case kEllipseMajor: return addRadiusNode(id, kDragMajorRadius, majorRadius, info);
    case kEllipseMinor: return addRadiusNode(id, kDragMinorRadius, minorRadius, info);
    case kEllipseStart: return addMovingNodes(id, {SdNode::kEllipseStart}, info, by(offset));
    case kEllipseEnd: return addMovingNodes(id, {SdNode::kEllipseEnd}, info, by(offset));
  }
}

// A point has a single position, so the location is not looked at.
void Properties::addKvDbPoint(KvDbObjectId id, const KvDbPoint* point, GripLocPoint, const KvGeVector3d& offset) {
  if (point) addMovingNodes(id, {SdNode::kWhole}, {kPoint, kPointPosition}, by(offset));
}

void Properties::addKvDbText(KvDbObjectId id, const KvDbText* text, GripLocText location, const KvGeVector3d& offset,
                             const KvGeMatrix3d& turn) {
  // The description names the text position even when the text is turned, so both edits refer to
  // the same grip.
  if (text) addTextNodes(id, location, offset, turn, {kText, kTextPosition});
}

void Properties::addKvDbMText(KvDbObjectId id, const KvDbMText* text, GripLocText location, const KvGeVector3d& offset,
                              const KvGeMatrix3d& turn) {
  // An mtext is described by its present location point, where a text is described by a grip
  // location.
  if (text) addTextNodes(id, location, offset, turn, {.entType = kMText, .point = text->location()});
}

// Both edits record the text point as well as the axis. As a node keeps its first change, the
// earlier of two calls for the same text decides: after a move, a later rotation does not replace
// what the axis has.
void Properties::addTextNodes(KvDbObjectId id, GripLocText location, const KvGeVector3d& offset,
                              const KvGeMatrix3d& turn, const GripDragInfo& info) {
  if (location == kTextPosition) {
    addMovingNodes(id, {SdNode::kTextPoint, SdNode::kTextAxis}, info, by(offset));
  } else if (location == kTextRotation) {
    // The text point is listed without a matrix, so the turn is given to the axis alone.
    addMovingNodes(id, {SdNode::kTextPoint}, info);
    addMovingNodes(id, {SdNode::kTextAxis}, info, turn);
  }
}

void Properties::addKvDbSpline(KvDbObjectId id, const KvDbSpline* spline, int pointIndex, const KvGeVector3d& offset,
                               double first) {
  // For a spline `first` is a switch and not a size. It is compared exactly, so any value other
  // than 1 leaves the spline unrecorded.
  if (!spline || first != kSplinePointMoves || pointIndex > spline->numControlPoints()) return;
  // The index of the control point serves directly as the node index and as the grip location.
  addMovingNodes(id, {pointIndex}, {kSpline, pointIndex}, by(offset));
}
