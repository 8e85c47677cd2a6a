#pragma once

#include "entities/ellipse.h"
#include "subent/single_curve_pe.h"

// An ellipse has a center and, unless it is closed, a start and an end; none of them gets a persistent id. Setting the
// edge keeps the ellipse's normal, and a closed ellipse closed.
class KV_EXPORT KvDbAssocEllArcPersSubentIdPE : public SingleCurvePE<KvDbEllipse, KvGeEllipArc3d> {
 public:
  KV_RX_CLASS(KvDbAssocEllArcPersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  // Goes by the index alone.
  KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                        const KvDbCompoundObjectId& compoundId,
                                                        const KvDbSubentId& subentId) const override;
  // Unlike other curves, gives what a simple id holds.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;

 protected:
  bool requiresOtherVertices() const override { return true; }
  KV_SINGLE_CURVE_GEOMETRY(KvDbEllipse, KvGeEllipArc3d);
};

// Adds the two axes, each a segment across the whole ellipse. Setting one moves and turns the ellipse; the radii stay.
class KV_EXPORT KvDbAssocEllArcPersSubentIdPEExtension : public KvDbAssocEllArcPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocEllArcPersSubentIdPEExtension, KvDbAssocEllArcPersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                              const KvGeCurve3d* curve) const override;
};
