/*
 * Exposes the edge and the vertices of circles and arcs, and writes changed geometry back to the
 * entity. The vertex queries hand out fixed ids, and the geometry methods turn the index of such
 * an id into a point or into a change of the entity. Both classes write a whole curve through one
 * helper for the circle they share, to which the arc then adds its angles.
 */
#include "subent/circular_pe.h"

KV_DEFINE_RX_CLASS(KvDbAssocCirclePersSubentIdPE, rx::abstract(L"ZeRiAssocCirclePersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocArcPersSubentIdPE, rx::abstract(L"ZeRiAssocArcPersSubentIdPE"));

namespace {

// Stops at the first refusal, so a rejected radius leaves center and normal as they were.
Kvsys::ErrorStatus layOnCircleOf(KvDbCircularCurve& entity, const KvGeCircArc3d& curve) {
  // The radius is what the entity may refuse, so it goes first.
  KV_RETURN_IF_FAILED(entity.setRadius(curve.radius()));
  entity.setCenter(curve.center());
  return entity.setNormal(curve.normal());
}

}  // namespace

void KvDbAssocCirclePersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId& edge,
                                                              KvArray<KvDbSubentId>& vertices) const {
  // Cleared before the test, so an id that is no edge gives an empty list and not the caller's old
  // content.
  vertices.clear();
  if (isEdge(edge)) vertices.append(kCenterVertex);
}

KvArray<KvDbSubentId> KvDbAssocCirclePersSubentIdPE::verticesOf(const KvDbCircle&) const { return {kCenterVertex}; }

std::optional<KvGePoint3d> KvDbAssocCirclePersSubentIdPE::vertexPoint(const KvDbCircle& circle,
                                                                      std::int64_t index) const {
  if (index != kCenterVertexIndex) return std::nullopt;
  return circle.center();
}

// The index is not read, because the center is the one vertex that verticesOf lists for a circle.
Kvsys::ErrorStatus KvDbAssocCirclePersSubentIdPE::moveVertex(KvDbCircle& circle, std::int64_t,
                                                             const KvGePoint3d& point) const {
  circle.setCenter(point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocCirclePersSubentIdPE::writeCurve(KvDbCircle& circle, const KvGeCircArc3d& curve) const {
  return layOnCircleOf(circle, curve);
}

void KvDbAssocArcPersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                         KvDbSubentId& vertex) const {
  vertex = kStartVertex;
}

void KvDbAssocArcPersSubentIdPE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                       KvDbSubentId& vertex) const {
  vertex = kEndVertex;
}

void KvDbAssocArcPersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId& edge,
                                                           KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
  if (isEdge(edge)) vertices = {kCenterVertex, kMidVertex};
}

KvArray<KvDbSubentId> KvDbAssocArcPersSubentIdPE::verticesOf(const KvDbArc&) const {
  return {kStartVertex, kEndVertex, kCenterVertex, kMidVertex};
}

std::optional<KvGePoint3d> KvDbAssocArcPersSubentIdPE::vertexPoint(const KvDbArc& arc, std::int64_t index) const {
  const KvGeCircArc3d curve = arc.circArc();
  switch (index) {
    case kStartVertexIndex: return curve.startPoint();
    case kEndVertexIndex: return curve.endPoint();
    case kCenterVertexIndex: return curve.center();
    // The point halfway through the parameter interval: an arc from 0 to 90 degrees gives its
    // point at 45 degrees.
    case kMidVertexIndex: return curve.evalPoint(curve.getInterval().at(0.5));
    default: return std::nullopt;
  }
}

Kvsys::ErrorStatus KvDbAssocArcPersSubentIdPE::moveVertex(KvDbArc& arc, std::int64_t index,
                                                          const KvGePoint3d& point) const {
  // Has to come before the code for the ends, which takes every index other than the start for the
  // end and would move the arc's end to the mid point.
  if (index == kMidVertexIndex) return Kvsys::eOk;
  if (index == kCenterVertexIndex) {
    arc.setCenter(point);
    return Kvsys::eOk;
  }
  // Only the angle of the point is used, so center and radius stay. Without an angle the arc is
  // left unchanged.
  const std::optional<double> angle = arc.getParamAtPoint(point);
  if (!angle) return Kvsys::eOperationFailed;
  return index == kStartVertexIndex ? arc.setStartAngle(*angle) : arc.setEndAngle(*angle);
}

Kvsys::ErrorStatus KvDbAssocArcPersSubentIdPE::writeCurve(KvDbArc& arc, const KvGeCircArc3d& curve) const {
  // A copy, since alignRefVec changes the arc and the caller's curve is const. The curve's angles
  // count from its reference vector, so the alignment must precede the reading of startAng and
  // endAng below.
  KvGeCircArc3d aligned = curve;
  aligned.alignRefVec();
  // The circle goes first because its normal settles the plane in which the two angles are
  // measured. A failure here leaves the angles untouched.
  KV_RETURN_IF_FAILED(layOnCircleOf(arc, aligned));
  KV_RETURN_IF_FAILED(arc.setStartAngle(aligned.startAng()));
  return arc.setEndAngle(aligned.endAng());
}
