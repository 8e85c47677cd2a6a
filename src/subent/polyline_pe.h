#pragma once

// The extensions of the three polylines. Vertices and segments count from 1, and segment k starts at vertex k; for the
// centers and mid points of segments see subent/subent_index.h. A closed polyline lists its first vertex again at the
// end.

#include "subent/pers_subent_id_pe.h"

// The lightweight polyline. A persistent id names a segment by identifiers that are written into its two vertices.
class KV_EXPORT KvDbAssocPolylinePersSubentIdPE : public KvDbAssocCurvePersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocPolylinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  // Takes the index for a segment's, whatever the type.
  KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                        const KvDbCompoundObjectId& compoundId,
                                                        const KvDbSubentId& subentId) const override;
  // The segment that starts at the id's first vertex, else the one that ends at its second, else eInvalidInput.
  // eWrongObjectType for another kind of entity or id.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  // eInvalidIndex when there is no such vertex.
  Kvsys::ErrorStatus getVertexSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& vertex,
                                                KvGePoint3d& point) const override;
  // eInvalidInput when there is no such segment. The last vertex of an open polyline stands for the last segment, which
  // is then reversed if it is straight.
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                 KvArray<KvDbSubentId>& vertices) const override;

  // Not supported: for a part that exists these answer eNotImplemented.
  Kvsys::ErrorStatus setVertexSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& vertex,
                                                const KvGePoint3d& point) const override;
  Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                              const KvGeCurve3d* curve) const override;
  virtual Kvsys::ErrorStatus copySubentityGeometry(KvDbEntity* target, const KvDbSubentId& subentId,
                                                   const KvDbEntity* source) const;

 protected:
  bool requiresOtherVertices() const override { return true; }
};

class KvDbPolyline;

// The identifier of the vertex that starts the segment, which the persistent id of the segment holds first; 0 when it
// has none or there is no such segment.
std::int32_t firstVertexIdentifier(const KvDbPolyline& polyline, int segment);

// The polylines with vertex objects only list their parts. Control vertices are counted, but left out.
class KV_EXPORT VertexPolylinePE : public KvDbAssocCurvePersSubentIdPE {
 public:
  void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
  void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const override;
};

class KV_EXPORT KvDbAssoc2dPolylinePersSubentIdPE : public VertexPolylinePE {
 public:
  KV_RX_CLASS(KvDbAssoc2dPolylinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
};

class KV_EXPORT KvDbAssoc3dPolylinePersSubentIdPE : public VertexPolylinePE {
 public:
  KV_RX_CLASS(KvDbAssoc3dPolylinePersSubentIdPE, KvDbAssocCurvePersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
};
