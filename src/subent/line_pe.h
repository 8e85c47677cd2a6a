#pragma once

#include "entities/line.h"
#include "geometry/line3d.h"
#include "subent/single_curve_pe.h"

// A line has a start, an end and a mid point, by which the whole line moves.
class KV_EXPORT KvDbAssocLinePersSubentIdPE : public SingleCurvePE<KvDbLine, KvGeLineSeg3d> {
 public:
  KV_RX_CLASS(KvDbAssocLinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;

 protected:
  KV_SINGLE_CURVE_GEOMETRY(KvDbLine, KvGeLineSeg3d);
};
