// The start of a grip drag: which grip of each entity was picked, and which nodes it moves.

#include "drag/converters/grip_converter.h"

#include <algorithm>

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
#include "solver/constraint_lookup.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

using GripEdit = SdEvaDataConverterGripEdit;

// `entities[i]` has to belong to `ids[i]`. When the two lengths differ, the old drag is still
// dropped but nothing new is recorded.
void GripEdit::collectAllEntsInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                                  const KvGePoint3d& gripPoint) {
  // updateAllEntsInfo gets only a drag vector, so the point that the vector is added to has to be
  // kept for the whole drag.
  m_gripPoint = gripPoint;
  // The drag infos are keyed by the address of their record, so they have to go when the records
  // go. An entry left behind could be found again for a new record at the same address.
  releaseOriDatas(m_evaOriginalDatas);
  clear();
  if (ids.length() != entities.length()) return;
  for (int i = 0; i < ids.length(); ++i) collectEntInfo(ids[i], entities[i], m_gripPoint);
}

// Infos and curves are dropped together because the infos point to the curves. With the count back
// at 0, indexedRecordOf rebuilds the index on its next call if there are still records.
void GripEdit::clear() {
  m_dragInfos.clear();
  m_ownedCurves.clear();
  m_recordPositions.clear();
  m_indexedRecords = 0;
}

// Except for multiline texts, the nodes come from the entity opened by its id, not from `entity`.
// The adders get plain pointers into it, so `opened` has to live until the last of them has
// returned.
void GripEdit::collectEntInfo(KvDbObjectId id, const KvDbEntity* entity, const KvGePoint3d& gripPoint) {
  if (!hasAssocConstraint(id)) return;
  const auto opened = open(id);
  const KvDbObject* const object = opened.get();
  // All but one of the casts give null, for which nothing is recorded.
  addKvDbLine(id, KvDbLine::cast(object), gripPoint);
  addKvDbPolyline(id, KvDbPolyline::cast(object), gripPoint);
  addKvDbRay(id, KvDbRay::cast(object), gripPoint);
  addKvDbXline(id, KvDbXline::cast(object), gripPoint);
  addKvDbCircle(id, KvDbCircle::cast(object), gripPoint);
  addKvDbArc(id, KvDbArc::cast(object), gripPoint);
  addKvDbEllipse(id, KvDbEllipse::cast(object), gripPoint);
  addKvDbSpline(id, KvDbSpline::cast(object), gripPoint);
  if (KvDbPoint::cast(object)) addKvDbPoint(id);
  if (KvDbText::cast(object)) addKvDbText(id);
  // The location has to come from the caller's entity, because updateKvDbMText later subtracts it
  // from the location of the entry in the caller's array.
  if (KvDbMText::cast(object)) addKvDbMText(id, entity);
}

// Positions and codes are matched by index. Two positions may share a code, and `codes` may be the
// longer list: a closed ellipse passes five positions with seven codes, and the last two are then
// out of reach.
int GripEdit::getGripLoc(const KvGePoint3d& point, const KvGePoint3dArray& positions, const KvArray<int>& codes) {
  const int nearest = SdConsFunction_nearestPointIndex(point, positions);
  return codes.isValidIndex(nearest) ? codes[nearest] : 0;
}

// An end grip moves that end alone, while the middle moves the whole line. For a line from (0,0)
// to (10,0) picked at (5,0), the distances are 5, 5 and 0, so index 2 gives kLineMid and the nodes
// kWhole and kMid are recorded.
int GripEdit::addKvDbLine(KvDbObjectId id, const KvDbLine* line, const KvGePoint3d& gripPoint) {
  if (!line) return kNoGrip;
  const KvGePoint3d start = line->startPoint();
  const KvGePoint3d end = line->endPoint();
  const GripDragInfo info{kLine,
                          getGripLoc(gripPoint, {start, end, start.midPointTo(end)}, {kLineStart, kLineEnd, kLineMid})};
  switch (info.gripLoc) {
    case kLineStart: addMovingNodes(id, {SdNode::kStart}, info); break;
    case kLineEnd: addMovingNodes(id, {SdNode::kEnd}, info); break;
    default: addMovingNodes(id, {SdNode::kWhole, SdNode::kMid}, info);
  }
  return info.gripLoc;
}

int GripEdit::addKvDbRay(KvDbObjectId id, const KvDbRay* ray, const KvGePoint3d& gripPoint) {
  if (!ray) return kNoGrip;
  const int location = getGripLoc(gripPoint, {ray->basePoint(), ray->secondPoint()}, {kRayBase, kRayAhead});
  // The update measures from the ray as it was before the drag. Without this curve updateKvDbRay
  // changes nothing, even for the base grip.
  const GripDragInfo info{kRay, location, keepEdgeCurve(*ray, kOnlyEdgeIndex)};
  if (location == kRayBase) addMovingNodes(id, {SdNode::kStart}, info);
  addMovingNodes(id, {SdNode::kWhole}, info);
  return location;
}

int GripEdit::addKvDbXline(KvDbObjectId id, const KvDbXline* line, const KvGePoint3d& gripPoint) {
  if (!line) return kNoGrip;
  const KvGePoint3d base = line->basePoint();
  // The codes follow the order of the positions. With the base at (0,0) and the direction (1,0), a
  // pick at (-1,0) is nearest to index 1, which is kXlineBehind.
  const int location = getGripLoc(gripPoint, {base, base - line->unitDir(), base + line->unitDir()},
                                  {kXlineBase, kXlineBehind, kXlineAhead});
  // The same single node serves all three grips. The location alone tells the update whether to
  // move the line or to turn it.
  addMovingNodes(id, {SdNode::kWhole}, {kXline, location, keepEdgeCurve(*line, kOnlyEdgeIndex)});
  return location;
}

int GripEdit::addKvDbCircle(KvDbObjectId id, const KvDbCircle* circle, const KvGePoint3d& gripPoint) {
  if (!circle) return kNoGrip;
  const double distance = gripPoint.distanceTo(circle->center());
  // True when the pick is nearer to the center than to the rim, which means within half the
  // radius. For radius 10, distance 4 gives 4 < 6 and picks the center; distance 5 gives 5 < 5,
  // which is false, and picks the rim.
  if (distance < std::abs(distance - circle->radius())) {
    addMovingNodes(id, {SdNode::kCenter, SdNode::kWhole}, {kCircle, kCircleCenter});
    return kCircleCenter;
  }
  // The node starts with the present radius, so it asks for no change until the first update.
  addRadiusNode(id, kDragRadius, circle->radius(), {kCircle, kCircleRim});
  return kCircleRim;
}

int GripEdit::addKvDbArc(KvDbObjectId id, const KvDbArc* arc, const KvGePoint3d& gripPoint) {
  if (!arc) return kNoGrip;
  const KvGeCircArc3d curve = arc->circArc();
  // The curve's parameter is an angle, so adding half a turn to the middle gives the opposite
  // point of the circle. Both points count as kArcMid below.
  const double midAngle = curve.getInterval().at(0.5);
  const int location = getGripLoc(gripPoint,
                                  {curve.center(), curve.startPoint(), curve.endPoint(), curve.evalPoint(midAngle),
                                   curve.evalPoint(midAngle + KvGe::kPi)},
                                  {kArcCenter, kArcStart, kArcEnd, kArcMid, kArcMid});
  const GripDragInfo info{kArc, location, keepEdgeCurve(*arc, kOnlyEdgeIndex)};
  switch (location) {
    case kArcCenter:
      addMovingNodes(id, {SdNode::kArcCenter, SdNode::kWhole, SdNode::kStart, SdNode::kEnd, SdNode::kMid}, info);
      break;
    case kArcStart: addMovingNodes(id, {SdNode::kStart}, info); break;
    case kArcEnd: addMovingNodes(id, {SdNode::kEnd}, info); break;
    // Bending by the middle changes both the center and the radius. The whole arc is therefore
    // recorded twice, once by transform and once by radius, which addNode allows because the kinds
    // differ.
    default:
      addMovingNodes(id, {SdNode::kArcCenter, SdNode::kWhole}, info);
      addRadiusNode(id, kDragRadius, arc->radius(), info);
  }
  return location;
}

int GripEdit::addKvDbEllipse(KvDbObjectId id, const KvDbEllipse* ellipse, const KvGePoint3d& gripPoint) {
  if (!ellipse) return kNoGrip;
  const KvGePoint3d center = ellipse->center();
  const KvGeVector3d major = ellipse->majorAxis();
  const KvGeVector3d minor = ellipse->minorAxis();
  KvGePoint3dArray grips{center, center + major, center - major, center + minor, center - minor};
  // Only an open ellipse has grips at its ends. They have to come last, so that their indices 5
  // and 6 meet the last two codes.
  if (!ellipse->isClosed()) grips.appendAll({ellipse->ellipArc().startPoint(), ellipse->ellipArc().endPoint()});
  const int location = getGripLoc(
      gripPoint, grips,
      {kEllipseCenter, kEllipseMajor, kEllipseMajor, kEllipseMinor, kEllipseMinor, kEllipseStart, kEllipseEnd});

  const GripDragInfo info{kEllipse, location, keepEdgeCurve(*ellipse, kOnlyEdgeIndex)};
  switch (location) {
    // Both grips of an axis share a code, since the node's value is only the length from the
    // center and not a side.
    case kEllipseMajor: addRadiusNode(id, kDragMajorRadius, major.length(), info); break;
    case kEllipseMinor: addRadiusNode(id, kDragMinorRadius, minor.length(), info); break;
    case kEllipseStart: addMovingNodes(id, {SdNode::kEllipseStart}, info); break;
    case kEllipseEnd: addMovingNodes(id, {SdNode::kEllipseEnd}, info); break;
    default:
      addMovingNodes(id, {SdNode::kCenter, SdNode::kWhole}, info);
      // When the whole ellipse moves, its ends move with it. A closed one has none, and
      // index2ImplicitType would answer nothing for these nodes.
      if (!ellipse->isClosed()) addMovingNodes(id, {SdNode::kEllipseStart, SdNode::kEllipseEnd}, info);
  }
  return location;
}

int GripEdit::addKvDbSpline(KvDbObjectId id, const KvDbSpline* spline, const KvGePoint3d& gripPoint) {
  if (!spline) return kNoGrip;
  // A negative index becomes control point 0. The result serves as the node index and as the grip
  // location, since a spline's nodes from 0 up are its control points.
  const int nearest = std::max(0, SdConsFunction_nearestPointIndex(gripPoint, spline->nurbCurve().controlPoints()));
  addMovingNodes(id, {nearest}, {kSpline, nearest});
  return nearest;
}

int GripEdit::addKvDbPoint(KvDbObjectId id) {
  addMovingNodes(id, {SdNode::kWhole}, {kPoint, kPointPosition});
  return kPointPosition;
}

int GripEdit::addKvDbText(KvDbObjectId id) {
  // The position and the axis get the same transform, so constraints on either one follow the
  // text.
  addMovingNodes(id, {SdNode::kTextPoint, SdNode::kTextAxis}, {kText, kTextPosition});
  return kTextPosition;
}

int GripEdit::addKvDbMText(KvDbObjectId id, const KvDbEntity* entity) {
  const auto* const text = KvDbMText::cast(entity);
  if (!text) return kNoGrip;
  addMovingNodes(id, {SdNode::kTextPoint, SdNode::kTextAxis}, {.entType = kMText, .point = text->location()});
  return kTextPosition;
}

// One pick can give several nearest points, and each adds its own nodes. The result is the
// location of the last one.
int GripEdit::addKvDbPolyline(KvDbObjectId id, const KvDbPolyline* polyline, const KvGePoint3d& gripPoint) {
  if (!polyline) return kNoGrip;
  int location = kNoGrip;
  for (const PolylinePoint& grip : nearestPolylinePoints(*polyline, gripPoint)) {
    location = grip.subentIndex;
    const GripDragInfo info{kPolyline, location, keepEdgeCurve(*polyline, grip.number)};
    const auto add = [&](SdPLineNodeType type, int number, SdDraggingTransformation dragType = kDragByTransform) {
      addPolylineOriginalData(id, type, number, dragType, KvGeMatrix3d::kIdentity, /*value=*/0, info);
    };
    if (grip.type != kPLineSegmentMid) {
      add(grip.type, grip.number);
      continue;
    }
    // The middle of a segment drags more than itself. An arc segment keeps its vertices and
    // changes its center and radius, while a straight one moves along with its middle and both its
    // vertices.
    add(kPLineSegment, grip.number);
    if (info.geometry && info.geometry->isKindOf(KvGe::kCircArc3d)) {
      add(kPLineSegment, grip.number, kDragRadius);
    } else {
      add(kPLineSegmentMid, grip.number);
      add(kPLineVertex, grip.number);
      // The vertex after the segment, counted from 1 and wrapping at the end. With 4 vertices,
      // segment 3 gives 3 % 4 + 1 = 4 and the closing segment 4 gives 4 % 4 + 1 = 1.
      add(kPLineVertex, grip.number % polyline->numVerts() + 1);
    }
  }
  return location;
}

// The curve lives on the heap, so the returned pointer stays good while `m_ownedCurves` grows,
// until clear() runs. An entity without the extension leaves a null entry behind, which does no
// more than take a place.
const KvGeCurve3d* GripEdit::keepEdgeCurve(const KvDbEntity& entity, int edgeIndex) {
  std::unique_ptr<KvGeCurve3d>& curve = m_ownedCurves.emplace_back();
  if (const auto* const extension = KvDbAssocPersSubentIdPE::of(&entity)) {
    extension->getEdgeSubentityGeometry(&entity, edgeSubent(edgeIndex), curve);
  }
  return curve.get();
}

void GripEdit::addMovingNodes(KvDbObjectId id, std::initializer_list<int> nodeIndices, const GripDragInfo& info,
                              const KvGeMatrix3d& transform) {
  for (const int nodeIndex : nodeIndices)
    addCommonOriginalData(id, nodeIndex, kDragByTransform, transform, /*value=*/0, info);
}

void GripEdit::addRadiusNode(KvDbObjectId id, SdDraggingTransformation dragType, double radius,
                             const GripDragInfo& info) {
  addCommonOriginalData(id, SdNode::kWhole, dragType, KvGeMatrix3d::kIdentity, radius, info);
}

void GripEdit::addCommonOriginalData(KvDbObjectId id, int nodeIndex, SdDraggingTransformation dragType,
                                     const KvGeMatrix3d& transform, double value, const GripDragInfo& info) {
  addNode(indexedRecordOf(id, kAnyNodeType), {nodeIndex, dragType, transform, value}, info);
}

void GripEdit::addPolylineOriginalData(KvDbObjectId id, SdPLineNodeType type, int number,
                                       SdDraggingTransformation dragType, const KvGeMatrix3d& transform, double value,
                                       const GripDragInfo& info) {
  // Parts are counted from 1 but node indices from 0, so vertex 1 becomes node 0. A segment has
  // the number of its first vertex and is shifted the same way.
  addNode(indexedRecordOf(id, type), {number - 1, dragType, transform, value},
          {info.entType, info.gripLoc, info.geometry});
}

// Finds the record or adds it. The array holds pointers, so the returned reference outlasts later
// additions.
SdEvaOriginalData& GripEdit::indexedRecordOf(KvDbObjectId id, int type) {
  // The records are also the caller's to change: what the index does not know of, it learns again.
  if (m_indexedRecords != m_evaOriginalDatas.length()) indexRecords();
  if (const auto found = m_recordPositions.find({id, type}); found != m_recordPositions.end()) {
    SdEvaOriginalData* const record = m_evaOriginalDatas[found->second];
    // A record may have been replaced while the length stayed the same, so the entry found is
    // checked against the record itself. If it does not match, the records are searched.
    if (record && record->entityId == id && (type == kAnyNodeType || record->plineNodeType == type)) return *record;
    return type == kAnyNodeType ? recordOf(id) : recordOf(id, static_cast<SdPLineNodeType>(type));
  }
  const SdPLineNodeType nodeType = type == kAnyNodeType ? kPLineVertex : static_cast<SdPLineNodeType>(type);
  SdEvaOriginalData& record = addRecord({id, nodeType});
  // The new record is the last one, so indexing that position alone keeps the count equal to the
  // length.
  indexRecord(m_evaOriginalDatas.length() - 1);
  return record;
}

void GripEdit::indexRecords() {
  m_recordPositions.clear();
  m_indexedRecords = 0;
  while (m_indexedRecords < m_evaOriginalDatas.length()) indexRecord(m_indexedRecords);
}

// Each record is entered under two keys. If a polyline has a segment record at 0 and a vertex
// record at 1, its kAnyNodeType and kPLineSegment keys lead to 0 and its kPLineVertex key to 1.
void GripEdit::indexRecord(int position) {
  if (const SdEvaOriginalData* const record = m_evaOriginalDatas[position]) {
    // The first record of a kind is the one that counts.
    m_recordPositions.try_emplace({record->entityId, kAnyNodeType}, position);
    m_recordPositions.try_emplace({record->entityId, record->plineNodeType}, position);
  }
  // A null record is counted too, otherwise the loop in indexRecords would never get past it.
  m_indexedRecords = position + 1;
}

// Node and info are appended together, which keeps the two lists in the same order. `info` is
// taken by value because it is completed here for this one node.
void GripEdit::addNode(SdEvaOriginalData& record, const SdEvaOriginalNode& node, GripDragInfo info) {
  if (hasNodeIndexAndDragt(record.nodes, node.nodeIndex, node.dragType) >= 0) return;
  record.nodes.append(node);
  info.oriData = &record;
  info.nodeIndex = node.nodeIndex;
  // The list is created with its first info, so no list in the map is ever empty. updateEntInfo
  // relies on that when it reads the front one.
  m_dragInfos[&record].push_back(info);
}

// Matches by node index alone, whatever the kind of change. When nothing is found, `info` stays as
// it was.
bool GripEdit::getDragInfo(const SdEvaOriginalData* record, int nodeIndex, GripDragInfo& info) const {
  const auto infos = m_dragInfos.find(record);
  if (infos == m_dragInfos.end()) return false;
  const auto found = std::ranges::find(infos->second, nodeIndex, &GripDragInfo::nodeIndex);
  if (found == infos->second.end()) return false;
  info = *found;
  return true;
}
