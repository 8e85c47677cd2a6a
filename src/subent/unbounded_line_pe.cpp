/*
 * Handles the two lines without an end: a ray, which has a start, and a construction line, which
 * has no vertex at all. Both set their geometry through one helper, since each is stored as a base
 * point and a direction. The checks of class, index and curve are made by the base template before
 * these methods run.
 */
#include "subent/unbounded_line_pe.h"

KV_DEFINE_RX_CLASS(KvDbAssocRayPersSubentIdPE, rx::abstract(L"ZeRiAssocRayPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocXLinePersSubentIdPE, rx::abstract(L"ZeRiAssocXLinePersSubentIdPE"));

namespace {

Kvsys::ErrorStatus layAlong(KvDbUnboundedLine& entity, const KvGeLinearEnt3d& line) {
  // The direction goes first because setting it can fail; the early return then leaves the base
  // point where it was.
  KV_RETURN_IF_FAILED(entity.setUnitDir(line.direction()));
  entity.setBasePoint(line.pointOnLine());
  return Kvsys::eOk;
}

}  // namespace

void KvDbAssocRayPersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId& edge,
                                                         KvDbSubentId& vertex) const {
  // An id that is not the edge gets the explicit "no vertex" value, so the output is set in either
  // case.
  vertex = isEdge(edge) ? kStartVertex : kNoVertex;
}

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocRayPersSubentIdPE::persistentIdOf(const KvDbRay&,
                                                                             const KvDbSubentId& subentId) const {
  // The inherited version would give the start vertex an id as well. Here only the index is
  // compared, so the type of the sub-entity does not matter.
  return isEdge(subentId) ? makeCounted<KvDbAssocSingleEdgePersSubentId>() : nullptr;
}

KvArray<KvDbSubentId> KvDbAssocRayPersSubentIdPE::verticesOf(const KvDbRay&) const { return {kStartVertex}; }

std::optional<KvGePoint3d> KvDbAssocRayPersSubentIdPE::vertexPoint(const KvDbRay& ray, std::int64_t index) const {
  // The start, -1, is the one index accepted; the end, -3, is refused like any other.
  if (index != kStartVertexIndex) return std::nullopt;
  return ray.basePoint();
}

// The index can be ignored because the caller has already had it accepted by vertexPoint, which
// leaves only the start. The direction is kept, so the ray is shifted and not turned.
Kvsys::ErrorStatus KvDbAssocRayPersSubentIdPE::moveVertex(KvDbRay& ray, std::int64_t, const KvGePoint3d& point) const {
  ray.setBasePoint(point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocRayPersSubentIdPE::writeCurve(KvDbRay& ray, const KvGeRay3d& curve) const {
  return layAlong(ray, curve);
}

KvArray<KvDbSubentId> KvDbAssocXLinePersSubentIdPE::verticesOf(const KvDbXline&) const { return {}; }

std::optional<KvGePoint3d> KvDbAssocXLinePersSubentIdPE::vertexPoint(const KvDbXline&, std::int64_t) const {
  return std::nullopt;
}

// The hook must exist, but setVertexSubentityGeometry never gets this far, as vertexPoint is empty
// for every index.
Kvsys::ErrorStatus KvDbAssocXLinePersSubentIdPE::moveVertex(KvDbXline&, std::int64_t, const KvGePoint3d&) const {
  return Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocXLinePersSubentIdPE::writeCurve(KvDbXline& xline, const KvGeLine3d& curve) const {
  // The base point becomes whichever point the given line reports as its own, so it can move along
  // the line even when the line itself is unchanged.
  return layAlong(xline, curve);
}
