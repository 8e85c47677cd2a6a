/*
 * Turns one matrix into changes of single nodes: translations for points and final sizes for
 * radii. setEvaOriDatas drops the old records, then offers each constrained id to all recorders,
 * and the one that can open the entity as its own kind adds the records. Lone points go through
 * moved, while arcs, texts and polylines are transformed as a copy and compared with the original.
 * The align converter shares this loop and the stored ids and matrix, and replaces only the
 * recorders of lines, circles, arcs, ellipses, rays and xlines.
 */
#include "drag/converters/scale_converter.h"

#include "database/object_ptr.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"

using namespace SdNode;

namespace {

using Nodes = KvArray<SdEvaOriginalNode>;

// The translation holds for this one point only. Under a scale by 2 about the origin, (1,0,0)
// shifts by (1,0,0) but (3,0,0) by (3,0,0), so a node can't borrow the translation of another.
SdEvaOriginalNode shifted(int nodeIndex, const KvGePoint3d& from, const KvGePoint3d& to) {
  return {nodeIndex, kDragByTranslation, KvGeMatrix3d::translation(to - from)};
}

// `value` is the new radius itself, not a factor: a circle of radius 2 scaled by 3 records 6.
SdEvaOriginalNode resized(int nodeIndex, SdDraggingTransformation radius, double value) {
  return {.nodeIndex = nodeIndex, .dragType = radius, .value = value};
}

// A circular or an elliptical arc and its image.
template <class Arc>
struct ArcChange {
  ArcChange(const Arc& arc, const KvGeMatrix3d& matrix) : before(arc), after(arc) { after.transformBy(matrix); }
  // For an image that was obtained elsewhere, such as the arc segment of a transformed polyline.
  ArcChange(const Arc& arc, const Arc& image) : before(arc), after(image) {}

  SdEvaOriginalNode center(int nodeIndex) const { return shifted(nodeIndex, before.center(), after.center()); }
  SdEvaOriginalNode start(int nodeIndex) const { return shifted(nodeIndex, before.startPoint(), after.startPoint()); }
  SdEvaOriginalNode end(int nodeIndex) const { return shifted(nodeIndex, before.endPoint(), after.endPoint()); }
  // The default suits an entity with a single radius. A polyline passes the index of the segment
  // instead.
  SdEvaOriginalNode radius(int nodeIndex = kWhole) const { return resized(nodeIndex, kDragRadius, after.radius()); }
  SdEvaOriginalNode majorRadius() const { return resized(kWhole, kDragMajorRadius, after.majorRadius()); }
  SdEvaOriginalNode minorRadius() const { return resized(kWhole, kDragMinorRadius, after.minorRadius()); }
  // None for a closed ellipse.
  Nodes ellipseEnds() const { return before.isClosed() ? Nodes{} : Nodes{start(kEllipseStart), end(kEllipseEnd)}; }

  Arc before;
  Arc after;
};

// Leaves the entity as it is and lets its own transformBy decide where its parts land, which a
// bare matrix times a point would bypass.
template <class Entity>
KvDbObjectPtr<Entity> transformedClone(const Entity& entity, const KvGeMatrix3d& matrix) {
  auto clone = cloneOf(entity);
  clone->transformBy(matrix);
  return clone;
}

// The index may be one past the last vertex, which wraps to the first: with 4 vertices, segment 3
// ends at 4 % 4 = 0. The polyline must have at least one vertex, or the remainder divides by zero.
KvGePoint3d vertexOf(const KvDbPolyline& polyline, int index) {
  KvGePoint3d point;
  polyline.getPointAt(index % polyline.numVerts(), point);
  return point;
}

KvGePoint3d chordMidOf(const KvDbPolyline& polyline, int segment) {
  return vertexOf(polyline, segment).midPointTo(vertexOf(polyline, segment + 1));
}

KvGeCircArc3d arcOf(const KvDbPolyline& polyline, int segment) {
  KvGeCircArc3d arc;
  polyline.getArcSegAt(segment, arc);
  return arc;
}

}  // namespace

// For points that follow the matrix directly, without a transformed copy of their entity.
SdEvaOriginalNode SdEvaDataConverterScale::moved(int nodeIndex, const KvGePoint3d& point) const {
  return shifted(nodeIndex, point, m_matrix * point);
}

void SdEvaDataConverterScale::setEvaOriDatas() {
  using Self = SdEvaDataConverterScale;
  // Each passes over an entity of another kind.
  constexpr void (Self::*kRecorders[])(KvDbObjectId) = {
      &Self::getLineOriDatas,    &Self::getCircleOriDatas, &Self::getArcOriDatas,   &Self::getEllipseOriDatas,
      &Self::getPolylinOriDatas, &Self::getXlinOriDatas,   &Self::getRayOriDatas,   &Self::getTextOriDatas,
      &Self::getMTextOriDatas,   &Self::setPointOriDatas,  &Self::getSplineOriDatas};

  // Must come before the loop: the recorders only append, so a second step of a drag would
  // otherwise add to the records of the first.
  releaseOriDatas(m_evaOriginalDatas);
  for (const KvDbObjectId id : m_objectIds) {
    if (!hasAssocConstraint(id)) continue;
    // A call through a pointer to a virtual member still dispatches on the object, so the
    // overrides of SdEvaDataConverterAlign run here although the table names this class.
    for (const auto record : kRecorders) (this->*record)(id);
  }
}

void SdEvaDataConverterScale::getLineOriDatas(KvDbObjectId id) {
  const auto line = open<KvDbLine>(id);
  if (!line) return;
  const KvGePoint3d start = line->startPoint();
  const KvGePoint3d end = line->endPoint();
  // The line as a whole follows its mid point. The matrix takes the middle of the ends to the
  // middle of their images, so this agrees with the two end nodes.
  addRecord({.entityId = id, .nodes = {moved(kStart, start), moved(kEnd, end), moved(kWhole, start.midPointTo(end))}});
}

void SdEvaDataConverterScale::getCircleOriDatas(KvDbObjectId id) {
  const auto circle = open<KvDbCircle>(id);
  if (!circle) return;
  const ArcChange change(circle->circArc(), m_matrix);
  // kWhole occurs twice, once with a translation and once with a radius. The drag type tells the
  // two apart.
  addRecord({.entityId = id, .nodes = {change.center(kCenter), change.center(kWhole), change.radius()}});
}

void SdEvaDataConverterScale::getArcOriDatas(KvDbObjectId id) {
  const auto arc = open<KvDbArc>(id);
  if (!arc) return;
  const ArcChange change(arc->circArc(), m_matrix);
  addRecord({.entityId = id,
             .nodes = {change.center(kArcCenter), change.start(kStart), change.end(kEnd), change.radius(),
                       change.center(kWhole)}});
}

void SdEvaDataConverterScale::getEllipseOriDatas(KvDbObjectId id) {
  const auto ellipse = open<KvDbEllipse>(id);
  if (!ellipse) return;
  const ArcChange change(ellipse->ellipArc(), m_matrix);
  // The record is added first and then filled in place through the reference, because the number
  // of nodes depends on whether the ellipse is closed.
  Nodes& nodes = addRecord({id}).nodes;
  nodes = {change.center(kCenter), change.center(kWhole), change.majorRadius(), change.minorRadius()};
  nodes.appendAll(change.ellipseEnds());
}

void SdEvaDataConverterScale::getXlinOriDatas(KvDbObjectId id) {
  if (const auto line = open<KvDbXline>(id)) addRecord({.entityId = id, .nodes = {moved(kWhole, line->basePoint())}});
}

void SdEvaDataConverterScale::getRayOriDatas(KvDbObjectId id) {
  if (const auto ray = open<KvDbRay>(id)) {
    // Both nodes get the translation of the base point. The direction of the ray is not recorded
    // here.
    addRecord({.entityId = id, .nodes = {moved(kWhole, ray->basePoint()), moved(kStart, ray->basePoint())}});
  }
}

void SdEvaDataConverterScale::getTextOriDatas(KvDbObjectId id) {
  if (const auto text = open<KvDbText>(id)) {
    addRecord({.entityId = id,
               .nodes = {shifted(kTextPoint, text->position(), transformedClone(*text, m_matrix)->position())}});
  }
}

void SdEvaDataConverterScale::getMTextOriDatas(KvDbObjectId id) {
  if (const auto text = open<KvDbMText>(id)) {
    addRecord({.entityId = id,
               .nodes = {shifted(kTextPoint, text->location(), transformedClone(*text, m_matrix)->location())}});
  }
}

void SdEvaDataConverterScale::setPointOriDatas(KvDbObjectId id) {
  if (const auto point = open<KvDbPoint>(id)) addRecord({.entityId = id, .nodes = {moved(kWhole, point->position())}});
}

void SdEvaDataConverterScale::getSplineOriDatas(KvDbObjectId id) {
  const auto spline = open<KvDbSpline>(id);
  if (!spline) return;
  Nodes& nodes = addRecord({id}).nodes;
  // The length before the append is the index of the control point, so the nodes count from 0 in
  // the order of the curve.
  for (const KvGePoint3d& point : spline->nurbCurve().controlPoints()) nodes.append(moved(nodes.length(), point));
}

void SdEvaDataConverterScale::getPolylinOriDatas(KvDbObjectId id) {
  const auto before = open<KvDbPolyline>(id);
  if (!before) return;
  const auto after = transformedClone(*before, m_matrix);
  // The three references are used until the end of the loop, so adding a record must not move the
  // earlier ones. A polyline without arcs still gets a record for centers, with no nodes in it.
  Nodes& vertices = addRecord({id, kPLineVertex}).nodes;
  Nodes& segments = addRecord({id, kPLineSegment}).nodes;
  Nodes& centers = addRecord({id, kPLineArcCenter}).nodes;

  for (int index = 0; index < before->numVerts(); ++index) {
    vertices.append(shifted(index, vertexOf(*before, index), vertexOf(*after, index)));
    // The last vertex starts a segment only if the polyline is closed. That closing segment is
    // recorded by its chord unless it is an arc, even if segType does not report a line.
    const bool isClosing = before->isClosed() && index == before->numVerts() - 1;
    if (before->segType(index) == KvDbPolyline::kArc) {
      const ArcChange change(arcOf(*before, index), arcOf(*after, index));
      centers.append(change.center(index));
      vertices.append(change.start(index));
      // The segment gets its new radius and the shift of its center under the same index; again
      // the drag type separates them.
      segments.appendAll({change.radius(index), change.center(index)});
    } else if (isClosing || before->segType(index) == KvDbPolyline::kLine) {
      segments.append(shifted(index, chordMidOf(*before, index), chordMidOf(*after, index)));
    }
  }
}

void SdEvaDataConverterAlign::getLineOriDatas(KvDbObjectId id) {
  if (const auto line = open<KvDbLine>(id)) {
    addRecord({.entityId = id, .nodes = {moved(kStart, line->startPoint()), moved(kEnd, line->endPoint())}});
  }
}

void SdEvaDataConverterAlign::getCircleOriDatas(KvDbObjectId id) {
  const auto circle = open<KvDbCircle>(id);
  if (!circle) return;
  const ArcChange change(circle->circArc(), m_matrix);
  addRecord({.entityId = id, .nodes = {change.center(kCenter), change.radius()}});
}

void SdEvaDataConverterAlign::getArcOriDatas(KvDbObjectId id) {
  const auto arc = open<KvDbArc>(id);
  if (!arc) return;
  const ArcChange change(arc->circArc(), m_matrix);
  // Unlike in the base class, kWhole carries just the radius here, and no translation.
  addRecord(
      {.entityId = id, .nodes = {change.start(kStart), change.end(kEnd), change.center(kArcCenter), change.radius()}});
}

void SdEvaDataConverterAlign::getEllipseOriDatas(KvDbObjectId id) {
  const auto ellipse = open<KvDbEllipse>(id);
  if (!ellipse) return;
  const ArcChange change(ellipse->ellipArc(), m_matrix);
  // Starts from the end nodes, which are empty for a closed ellipse, so the center and the radii
  // are then the only nodes.
  Nodes& nodes = addRecord({.entityId = id, .nodes = change.ellipseEnds()}).nodes;
  nodes.appendAll({change.center(kCenter), change.majorRadius(), change.minorRadius()});
}

void SdEvaDataConverterAlign::getRayOriDatas(KvDbObjectId id) {
  if (const auto ray = open<KvDbRay>(id)) {
    // The whole matrix goes in under the translation type, so that its turn reaches the direction
    // of the ray. The start is a point and needs only its shift.
    addRecord({.entityId = id, .nodes = {{kWhole, kDragByTranslation, m_matrix}, moved(kStart, ray->basePoint())}});
  }
}

void SdEvaDataConverterAlign::getXlinOriDatas(KvDbObjectId id) {
  // Opened just to learn whether the entity is an xline; no point of it is needed, as the matrix
  // is recorded unchanged.
  if (open<KvDbXline>(id)) addRecord({.entityId = id, .nodes = {{kWhole, kDragByTranslation, m_matrix}}});
}
