#include "subent/point_based_pe.h"

#include "entities/block_reference.h"
#include "entities/point.h"
#include "subent/subent_index.h"

KV_DEFINE_RX_CLASS(KvDbAssocPointBasedPersSubentIdPE, rx::abstract(L"ZeRiAssocPointBasedPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocBlockReferncePersSubentIdPE, rx::abstract(L"ZeRiAssocBlockReferncePersSubentIdPE"));

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocPointBasedPersSubentIdPE::createNewPersSubent(
    KvDbEntity* entity, KvDbDatabase*, const KvDbCompoundObjectId&, const KvDbSubentId& subentId) const {
  return vertexPoint(entity, subentId) ? makeCounted<KvDbAssocSimplePersSubentId>(subentId) : nullptr;
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::getTransientSubentIds(const KvDbEntity*, KvDbDatabase*,
                                                                            const KvDbAssocPersSubentId*,
                                                                            KvArray<KvDbSubentId>& subentIds) const {
  subentIds.append(kPositionVertex);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                                                        KvArray<KvDbSubentId>& subentIds) const {
  if (!positionOf(entity)) return Kvsys::eOperationFailed;
  switch (type) {
    case KvDb::kFaceSubentType:
    case KvDb::kEdgeSubentType: return Kvsys::eOk;
    case KvDb::kVertexSubentType: subentIds.append(kPositionVertex); return Kvsys::eOk;
    default: return Kvsys::eOperationFailed;
  }
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::getVertexSubentityGeometry(const KvDbEntity* entity,
                                                                                 const KvDbSubentId& vertex,
                                                                                 KvGePoint3d& point) const {
  const std::optional<KvGePoint3d> position = vertexPoint(entity, vertex);
  if (!position) return Kvsys::eOperationFailed;
  point = *position;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::setVertexSubentityGeometry(KvDbEntity* entity,
                                                                                 const KvDbSubentId& vertex,
                                                                                 const KvGePoint3d& point) const {
  if (!vertexPoint(entity, vertex)) return Kvsys::eOperationFailed;
  moveTo(*entity, point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::copySubentityGeometry(KvDbEntity* target,
                                                                            const KvDbSubentId& subentId,
                                                                            const KvDbEntity* source) const {
  const std::optional<KvGePoint3d> position = vertexPoint(source, subentId);
  return position ? setVertexSubentityGeometry(target, subentId, *position) : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocPointBasedPersSubentIdPE::getEdgeVertexSubentities(const KvDbEntity* entity,
                                                                               const KvDbSubentId& edge,
                                                                               KvDbSubentId& start, KvDbSubentId&,
                                                                               KvArray<KvDbSubentId>& others) const {
  getStartVertexSubentity(entity, edge, start);
  getOtherVertexSubentities(entity, edge, others);
  return Kvsys::eNotImplemented;
}

void KvDbAssocPointBasedPersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                                KvDbSubentId& vertex) const {
  vertex = kNoVertex;
}

void KvDbAssocPointBasedPersSubentIdPE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                              KvDbSubentId& vertex) const {
  vertex = kNoVertex;
}

void KvDbAssocPointBasedPersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId&,
                                                                  KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
}

std::optional<KvGePoint3d> KvDbAssocPointBasedPersSubentIdPE::vertexPoint(const KvDbEntity* entity,
                                                                          const KvDbSubentId& vertex) const {
  const bool isPosition = vertex == kPositionVertex && (!vertex.typeClass() || ignoresTypeClass());
  return isPosition ? positionOf(entity) : std::nullopt;
}

std::optional<KvGePoint3d> KvDbAssocPointBasedPersSubentIdPE::positionOf(const KvDbEntity* entity) const {
  if (const KvDbPoint* const point = KvDbPoint::cast(entity)) return point->position();
  return std::nullopt;
}

void KvDbAssocPointBasedPersSubentIdPE::moveTo(KvDbEntity& entity, const KvGePoint3d& position) const {
  static_cast<KvDbPoint&>(entity).setPosition(position);
}

Kvsys::ErrorStatus KvDbAssocBlockReferncePersSubentIdPE::getAllSubentities(const KvDbEntity* entity,
                                                                           KvDb::SubentType type,
                                                                           KvArray<KvDbSubentId>& subentIds) const {
  if (type != KvDb::kVertexSubentType) return Kvsys::eOperationFailed;
  return RxParent::getAllSubentities(entity, type, subentIds);
}

std::optional<KvGePoint3d> KvDbAssocBlockReferncePersSubentIdPE::positionOf(const KvDbEntity* entity) const {
  if (const KvDbBlockReference* const reference = KvDbBlockReference::cast(entity)) return reference->position();
  return std::nullopt;
}

void KvDbAssocBlockReferncePersSubentIdPE::moveTo(KvDbEntity& entity, const KvGePoint3d& position) const {
  static_cast<KvDbBlockReference&>(entity).setPosition(position);
}
