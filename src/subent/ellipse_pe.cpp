/*
 * Exposes an ellipse's edge and vertices and, in the derived extension, its two axes as line
 * segments. Writing a whole curve or an axis ends in one helper, which keeps the entity's normal
 * and decides between a closed and an open ellipse; moving a single vertex goes straight to the
 * entity. The extension handles requests for the axis type itself and passes the others to its
 * parent. Ids for axes are told from others by their index, through one shared test.
 */
#include "subent/ellipse_pe.h"

#include "geometry/line3d.h"

KV_DEFINE_RX_CLASS(KvDbAssocEllArcPersSubentIdPE, rx::abstract(L"ZeRiAssocEllArcPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocEllArcPersSubentIdPEExtension, rx::abstract(L"ZeRiAssocEllArcPersSubentIdPEExtension"));

namespace {

bool isAxisIndex(std::int64_t index) { return index == kMajorAxisIndex || index == kMinorAxisIndex; }

// False also for a null entity or one that is no ellipse, so the start and end queries then answer
// kNoVertex.
bool isOpenEllipse(const KvDbEntity* entity) {
  const KvDbEllipse* const ellipse = KvDbEllipse::cast(entity);
  return ellipse && !ellipse->isClosed();
}

// A closed ellipse stays closed, whatever the angles.
Kvsys::ErrorStatus reshape(KvDbEllipse& ellipse, const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                           double radiusRatio, double startAngle, double endAngle) {
  // The angles passed in are dropped here for a full turn. The normal comes from the entity in
  // both cases, so a curve in another plane does not tilt the ellipse by its own normal.
  if (ellipse.isClosed()) return ellipse.set(center, ellipse.normal(), majorAxis, radiusRatio, 0, KvGe::kTwoPi);
  return ellipse.set(center, ellipse.normal(), majorAxis, radiusRatio, startAngle, endAngle);
}

}  // namespace

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocEllArcPersSubentIdPE::createNewPersSubent(
    KvDbEntity*, KvDbDatabase*, const KvDbCompoundObjectId&, const KvDbSubentId& subentId) const {
  // An id that is neither the edge nor an axis gets null, and so do the center, start and end;
  // callers must expect that.
  if (isEdge(subentId)) return makeCounted<KvDbAssocSingleEdgePersSubentId>();
  return isAxisIndex(subentId.index()) ? makeCounted<KvDbAssocSimplePersSubentId>(subentId) : nullptr;
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPE::getTransientSubentIds(const KvDbEntity* entity,
                                                                        KvDbDatabase* database,
                                                                        const KvDbAssocPersSubentId* id,
                                                                        KvArray<KvDbSubentId>& subentIds) const {
  // Names the root extension on purpose: the call passes over the overrides of the classes in
  // between.
  return KvDbAssocPersSubentIdPE::getTransientSubentIds(entity, database, id, subentIds);
}

void KvDbAssocEllArcPersSubentIdPE::getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                            KvDbSubentId& vertex) const {
  // A closed ellipse has no start to offer, which agrees with verticesOf listing just the center
  // for it.
  vertex = isEdge(edge) && isOpenEllipse(entity) ? kStartVertex : kNoVertex;
}

void KvDbAssocEllArcPersSubentIdPE::getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                          KvDbSubentId& vertex) const {
  vertex = isEdge(edge) && isOpenEllipse(entity) ? kEndVertex : kNoVertex;
}

void KvDbAssocEllArcPersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId& edge,
                                                              KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
  if (isEdge(edge)) vertices.append(kCenterVertex);
}

KvArray<KvDbSubentId> KvDbAssocEllArcPersSubentIdPE::verticesOf(const KvDbEllipse& ellipse) const {
  if (ellipse.isClosed()) return {kCenterVertex};
  return {kStartVertex, kEndVertex, kCenterVertex};
}

std::optional<KvGePoint3d> KvDbAssocEllArcPersSubentIdPE::vertexPoint(const KvDbEllipse& ellipse,
                                                                      std::int64_t index) const {
  switch (index) {
    case kStartVertexIndex: return ellipse.getStartPoint();
    case kEndVertexIndex: return ellipse.getEndPoint();
    case kCenterVertexIndex: return ellipse.center();
    default: return std::nullopt;
  }
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPE::moveVertex(KvDbEllipse& ellipse, std::int64_t index,
                                                             const KvGePoint3d& point) const {
  if (index == kCenterVertexIndex) {
    ellipse.setCenter(point);
    return Kvsys::eOk;
  }
  // The result is a param, so it goes to the param setters and not through reshape, which takes
  // angles. A point without a param leaves the ellipse unchanged.
  const std::optional<double> param = ellipse.getParamAtPoint(point);
  if (!param) return Kvsys::eOperationFailed;
  // Any index but the start counts as the end here; the center was dealt with above.
  return index == kStartVertexIndex ? ellipse.setStartParam(*param) : ellipse.setEndParam(*param);
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPE::writeCurve(KvDbEllipse& ellipse, const KvGeEllipArc3d& curve) const {
  const double major = curve.majorRadius();
  const double minor = curve.minorRadius();
  // Both radii become a divisor or an axis length below, so zero and negative ones are refused
  // before the entity is touched.
  if (major <= 0 || minor <= 0) return Kvsys::eOperationFailed;
  // Radii 4 and 2 give an axis of length 4 and ratio 0.5; equal radii also take this branch, with
  // ratio 1. Radii 2 and 5 fall through: the curve's minor axis becomes the entity's major one
  // with length 5 and ratio 0.4, and a start angle of 90 degrees becomes 0, since the angles now
  // count from the other axis.
  if (minor <= major) {
    return reshape(ellipse, curve.center(), curve.majorAxis() * major, minor / major, curve.startAng(), curve.endAng());
  }
  // The entity's major axis is the longer one, which lies a quarter turn further on.
  return reshape(ellipse, curve.center(), curve.minorAxis() * minor, major / minor, curve.startAng() - KvGe::kHalfPi,
                 curve.endAng() - KvGe::kHalfPi);
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPEExtension::getAllSubentities(const KvDbEntity* entity,
                                                                             KvDb::SubentType type,
                                                                             KvArray<KvDbSubentId>& subentIds) const {
  if (type != KvDb::kAxisSubentType) return RxParent::getAllSubentities(entity, type, subentIds);
  if (!KvDbEllipse::cast(entity)) return Kvsys::eOperationFailed;
  // Appends without clearing, so what the caller already has in the list stays.
  subentIds.appendAll({kMajorAxis, kMinorAxis});
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPEExtension::getEdgeSubentityGeometry(
    const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve) const {
  if (edge.type() != KvDb::kAxisSubentType) return RxParent::getEdgeSubentityGeometry(entity, edge, curve);
  const KvDbEllipse* const ellipse = KvDbEllipse::cast(entity);
  if (!ellipse || !isAxisIndex(edge.index())) return Kvsys::eOperationFailed;
  // Each axis vector reaches from the center to the curve, so it is laid off to both sides: center
  // (0,0) and major axis (4,0) give the segment from (-4,0) to (4,0).
  const KvGeVector3d halfAxis = edge == kMajorAxis ? ellipse->majorAxis() : ellipse->minorAxis();
  curve = std::make_unique<KvGeLineSeg3d>(ellipse->center() - halfAxis, ellipse->center() + halfAxis);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocEllArcPersSubentIdPEExtension::setEdgeSubentityGeometry(KvDbEntity* entity,
                                                                                    const KvDbSubentId& edge,
                                                                                    const KvGeCurve3d* curve) const {
  if (edge.type() != KvDb::kAxisSubentType) return RxParent::setEdgeSubentityGeometry(entity, edge, curve);
  KvDbEllipse* const ellipse = KvDbEllipse::cast(entity);
  const KvGeLineSeg3d* const axis = curve ? curve->as<KvGeLineSeg3d>() : nullptr;
  // A null curve or one that is no line segment ends here, before anything has changed.
  if (!ellipse || !axis || !isAxisIndex(edge.index())) return Kvsys::eOperationFailed;

  // Yields the major direction for either axis. A minor axis along (0,1,0) with normal (0,0,1)
  // gives (1,0,0), so a turned minor axis takes the major one along.
  const KvGeVector3d direction = edge == kMajorAxis ? axis->vector() : axis->vector().crossProduct(ellipse->normal());
  const double length = direction.length();
  // Guards the division below. The length is also zero when a segment set as the minor axis runs
  // along the normal.
  if (length <= 0) return Kvsys::eOperationFailed;
  // Of the segment only midpoint and direction count: one of length 10 set on an ellipse whose
  // major radius is 3 leaves that radius 3.
  return reshape(*ellipse, axis->midPoint(), direction / length * ellipse->majorAxis().length(), ellipse->radiusRatio(),
                 ellipse->startAngle(), ellipse->endAngle());
}
