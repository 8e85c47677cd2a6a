#pragma once

#include "entities/ray.h"
#include "entities/xline.h"
#include "geometry/line3d.h"
#include "subent/single_curve_pe.h"

// A ray has a start, which gets no persistent id.
class KV_EXPORT KvDbAssocRayPersSubentIdPE : public SingleCurvePE<KvDbRay, KvGeRay3d> {
 public:
  KV_RX_CLASS(KvDbAssocRayPersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;

 protected:
  KvSmartPtr<KvDbAssocPersSubentId> persistentIdOf(const KvDbRay& ray, const KvDbSubentId& subentId) const override;
  KV_SINGLE_CURVE_GEOMETRY(KvDbRay, KvGeRay3d);
};

// A construction line has no vertex, and the type of its edge is checked too.
class KV_EXPORT KvDbAssocXLinePersSubentIdPE : public SingleCurvePE<KvDbXline, KvGeLine3d> {
 public:
  KV_RX_CLASS(KvDbAssocXLinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

 protected:
  bool isEdge(const KvDbSubentId& subentId) const override { return subentId == kOnlyEdge; }
  KV_SINGLE_CURVE_GEOMETRY(KvDbXline, KvGeLine3d);
};
