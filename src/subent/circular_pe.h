#pragma once

#include "entities/arc.h"
#include "entities/circle.h"
#include "subent/single_curve_pe.h"

// A circle's one vertex is its center.
class KV_EXPORT KvDbAssocCirclePersSubentIdPE : public SingleCurvePE<KvDbCircle, KvGeCircArc3d> {
 public:
  KV_RX_CLASS(KvDbAssocCirclePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;

 protected:
  bool requiresOtherVertices() const override { return true; }
  KV_SINGLE_CURVE_GEOMETRY(KvDbCircle, KvGeCircArc3d);
};

// An arc has a start and an end, which move only along its circle, a center, and a mid point. Setting the mid point
// succeeds and changes nothing.
class KV_EXPORT KvDbAssocArcPersSubentIdPE : public SingleCurvePE<KvDbArc, KvGeCircArc3d> {
 public:
  KV_RX_CLASS(KvDbAssocArcPersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;

 protected:
  bool requiresOtherVertices() const override { return true; }
  KV_SINGLE_CURVE_GEOMETRY(KvDbArc, KvGeCircArc3d);
};
