#pragma once

#include "subent/pers_subent_id_pe.h"

class KvDbImpAssocDependency;

// A viewport has no geometry of its own to name, but shows that of other entities.
class KV_EXPORT KvDbAssocViewPortPersSubentIdPE : public KvDbAssocPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocViewPortPersSubentIdPE, KvDbAssocPersSubentIdPE);

  // Every id resolves to the only edge.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  // Not supported.
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  // The edge of the entity that follows the viewport on the dependency's path, in that entity's own coordinates.
  // eNotImplemented without a dependency.
  virtual Kvsys::ErrorStatus getViewedEdgeSubentityGeometry(const KvDbEntity* viewport, const KvDbSubentId& edge,
                                                            const KvDbImpAssocDependency* dependency,
                                                            std::unique_ptr<KvGeCurve3d>& curve) const;
};
