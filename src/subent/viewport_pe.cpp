/*
 * Gives a viewport one placeholder edge and finds curves through the entity the viewport shows.
 * The direct geometry query yields no curve. The viewed query takes a dependency's path, opens the
 * entity at its second place and hands the edge to that entity's own extension.
 */
#include "subent/viewport_pe.h"

#include "database/object_ptr.h"
#include "dependencies/dependency_impl.h"
#include "entities/viewport.h"
#include "subent/subent_index.h"

KV_DEFINE_RX_CLASS(KvDbAssocViewPortPersSubentIdPE, rx::abstract(L"AcUndefined"));

Kvsys::ErrorStatus KvDbAssocViewPortPersSubentIdPE::getTransientSubentIds(const KvDbEntity*, KvDbDatabase*,
                                                                          const KvDbAssocPersSubentId*,
                                                                          KvArray<KvDbSubentId>& subentIds) const {
  // Appends without clearing, so ids already in the caller's array stay in front. The entity is
  // not looked at.
  subentIds.append(kOnlyEdge);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocViewPortPersSubentIdPE::getEdgeSubentityGeometry(const KvDbEntity* entity,
                                                                             const KvDbSubentId&,
                                                                             std::unique_ptr<KvGeCurve3d>&) const {
  return KvDbViewport::cast(entity) ? Kvsys::eNotImplemented : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocViewPortPersSubentIdPE::getViewedEdgeSubentityGeometry(
    const KvDbEntity* viewport, const KvDbSubentId& edge, const KvDbImpAssocDependency* dependency,
    std::unique_ptr<KvGeCurve3d>& curve) const {
  if (!KvDbViewport::cast(viewport)) return Kvsys::eOperationFailed;
  if (!dependency) return Kvsys::eNotImplemented;
  const KvDbObjectIdArray& path = dependency->compoundObjectId().fullPath();
  // Index 0 is the viewport itself: a path of {viewport, line} opens the line, while a path of one
  // id falls back to the null id.
  const auto viewed = open<KvDbEntity>(path.length() >= 2 ? path[1] : kNullId);
  const KvDbAssocPersSubentIdPE* const extension = of(viewed.get());
  return extension ? extension->getEdgeSubentityGeometry(viewed.get(), edge, curve) : Kvsys::eOperationFailed;
}
