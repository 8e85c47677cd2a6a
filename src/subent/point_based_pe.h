#pragma once

#include <optional>

#include "geometry/point3d.h"
#include "subent/pers_subent_id_pe.h"

// The extension of a point, and the base for other entities whose one vertex, kPositionVertex, is their position.
class KV_EXPORT KvDbAssocPointBasedPersSubentIdPE : public KvDbAssocPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocPointBasedPersSubentIdPE, KvDbAssocPersSubentIdPE);

  KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                        const KvDbCompoundObjectId& compoundId,
                                                        const KvDbSubentId& subentId) const override;
  // Every id resolves to the position.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;
  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  Kvsys::ErrorStatus getVertexSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& vertex,
                                                KvGePoint3d& point) const override;
  Kvsys::ErrorStatus setVertexSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& vertex,
                                                const KvGePoint3d& point) const override;
  virtual Kvsys::ErrorStatus copySubentityGeometry(KvDbEntity* target, const KvDbSubentId& subentId,
                                                   const KvDbEntity* source) const;

  // There is no edge: the first answers eNotImplemented and leaves `end` alone, and none finds a vertex.
  Kvsys::ErrorStatus getEdgeVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& start,
                                              KvDbSubentId& end, KvArray<KvDbSubentId>& others) const override;
  virtual void getStartVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const;
  virtual void getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge, KvDbSubentId& vertex) const;
  virtual void getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                         KvArray<KvDbSubentId>& vertices) const;

 protected:
  // Nothing for an entity that this extension does not serve.
  virtual std::optional<KvGePoint3d> positionOf(const KvDbEntity* entity) const;
  // Only for an entity that it serves.
  virtual void moveTo(KvDbEntity& entity, const KvGePoint3d& position) const;
  // Whether the vertex is still the position when its id carries a type class.
  virtual bool ignoresTypeClass() const { return true; }

 private:
  std::optional<KvGePoint3d> vertexPoint(const KvDbEntity* entity, const KvDbSubentId& vertex) const;
};

// A block reference is its insertion point. Asking it for edges or faces fails.
class KV_EXPORT KvDbAssocBlockReferncePersSubentIdPE : public KvDbAssocPointBasedPersSubentIdPE {
 public:
  KV_RX_CLASS(KvDbAssocBlockReferncePersSubentIdPE, KvDbAssocPointBasedPersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;

 protected:
  std::optional<KvGePoint3d> positionOf(const KvDbEntity* entity) const override;
  void moveTo(KvDbEntity& entity, const KvGePoint3d& position) const override;
  bool ignoresTypeClass() const override { return false; }
};
