#pragma once

#include "entities/spline.h"
#include "subent/single_curve_pe.h"

// A spline's vertices are its control points, counted from 0; the start and the end stand for the first and the last of
// them. None gets a persistent id.
class KV_EXPORT KvDbAssocSplinePersSubentIdPE : public SingleCurvePE<KvDbSpline, KvGeNurbCurve3d> {
 public:
  KV_RX_CLASS(KvDbAssocSplinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;
  Kvsys::ErrorStatus copySubentityGeometry(KvDbEntity* target, const KvDbSubentId& subentId,
                                           const KvDbEntity* source) const override;

 protected:
  bool requiresOtherVertices() const override { return true; }
  KvSmartPtr<KvDbAssocPersSubentId> persistentIdOf(const KvDbSpline& spline,
                                                   const KvDbSubentId& subentId) const override;
  Kvsys::ErrorStatus readCurve(const KvDbSpline& spline, std::unique_ptr<KvGeCurve3d>& curve) const override;
  KV_SINGLE_CURVE_GEOMETRY(KvDbSpline, KvGeNurbCurve3d);
};
