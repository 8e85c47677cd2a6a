/*
 * Implements the persistent ids by which sub-entities are remembered, with their comparison and
 * their resolution to current ids. An id does not resolve itself: the base class looks up the
 * extension that fits the entity and hands itself over. Equality is split likewise, with the
 * common tests in the base and the comparison of fields in each kind that has some.
 */
#include "subent/pers_subent_id.h"

#include <tuple>

#include "entities/entity.h"
#include "subent/pers_subent_id_pe.h"

KV_DEFINE_RX_CLASS(KvDbAssocPersSubentId, rx::abstract(L"ZeRiAssocPersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocSingleEdgePersSubentId, rx::creatable(L"ZeRiAssocSingleEdgePersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocSimplePersSubentId, rx::creatable(L"ZeRiAssocSimplePersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocEdgePersSubentId, rx::creatable(L"ZeRiAssocEdgePersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocIndexPersSubentId, rx::creatable(L"ZeRiAssocIndexPersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocAsmBasedEntityPersSubentId, rx::creatable(L"ZeRiAssocAsmBasedEntityPersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocExternalIndexPersSubentId, rx::creatable(L"ZeRiAssocExternalIndexPersSubentId"));
KV_DEFINE_RX_CLASS(KvDbAssocObjectAndIndexPersSubentId, rx::creatable(L"ZeRiAssocObjectAndIndexPersSubentId"));

// An answer for kinds without an override, as for mirror below; it reports that nothing was done.
Kvsys::ErrorStatus KvDbAssocPersSubentId::release(KvDbEntity*, KvDbDatabase*) { return Kvsys::eNotImplemented; }

Kvsys::ErrorStatus KvDbAssocPersSubentId::getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                                                KvArray<KvDbSubentId>& subentIds) const {
  if (!entity) return Kvsys::eNullObject;
  // The extension belongs to the entity, so one and the same id can resolve differently on
  // different kinds of entity.
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(entity);
  return extension ? extension->getTransientSubentIds(entity, database, this, subentIds) : Kvsys::eNotImplemented;
}

int KvDbAssocPersSubentId::transientSubentCount(const KvDbEntity* entity, KvDbDatabase* database) const {
  KvArray<KvDbSubentId> subentIds;
  // Resolves the id in full just to count, and gives 0 for a failure as well as for an empty
  // result.
  return getTransientSubentIds(entity, database, subentIds) == Kvsys::eOk ? subentIds.length() : 0;
}

bool KvDbAssocPersSubentId::isEqualTo(const KvDbEntity* entity, KvDbDatabase*,
                                      const KvDbAssocPersSubentId* other) const {
  // The same object is equal even without an entity; two different ones need an entity. The exact
  // class is compared before hasFieldsOf runs, because the overrides cast with static_cast and
  // would read a foreign object otherwise.
  return other == this || (entity && other && other->isA() == isA() && hasFieldsOf(*other));
}

Kvsys::ErrorStatus KvDbAssocPersSubentId::mirror(const KvDbEntity*, KvDbDatabase*) { return Kvsys::eNotImplemented; }

bool KvDbAssocSimplePersSubentId::hasFieldsOf(const KvDbAssocPersSubentId& other) const {
  const KvDbSubentId& others = static_cast<const KvDbAssocSimplePersSubentId&>(other).m_subentId;
  // The type class is compared separately, so ids that are equal by == still differ when their
  // classes do.
  return m_subentId == others && m_subentId.typeClass() == others.typeClass();
}

KvDb::SubentType KvDbAssocEdgePersSubentId::subentType(const KvDbEntity*, KvDbDatabase*) const {
  if (isNull()) return KvDb::kNullSubentType;
  // A second index makes it an edge: indices 3 and 7 name an edge, 3 and 0 a vertex.
  return m_index2 != 0 ? KvDb::kEdgeSubentType : KvDb::kVertexSubentType;
}

bool KvDbAssocEdgePersSubentId::hasFieldsOf(const KvDbAssocPersSubentId& other) const {
  const auto& edge = static_cast<const KvDbAssocEdgePersSubentId&>(other);
  // The order counts, so 3 and 7 do not equal 7 and 3.
  return m_index1 == edge.m_index1 && m_index2 == edge.m_index2;
}

bool KvDbAssocIndexPersSubentId::operator==(const KvDbAssocIndexPersSubentId& other) const {
  return m_subentType == other.m_subentType && m_index == other.m_index;
}

bool KvDbAssocIndexPersSubentId::operator<(const KvDbAssocIndexPersSubentId& other) const {
  // Orders by type first and by index within a type. It uses the same two fields as ==, so neither
  // of two ids is less exactly when they are equal; a field added to one operator belongs in the
  // other.
  return std::tie(m_subentType, m_index) < std::tie(other.m_subentType, other.m_index);
}

bool KvDbAssocIndexPersSubentId::hasFieldsOf(const KvDbAssocPersSubentId& other) const {
  return *this == static_cast<const KvDbAssocIndexPersSubentId&>(other);
}

void KvDbAssocAsmBasedEntityPersSubentId::setSubentId(const KvDbSubentId& subentId) {
  // Only an id of class type is kept whole. Others are rebuilt from type and index, so anything
  // else they carried is dropped and cannot affect the comparison below.
  m_subentId = subentId.type() == KvDb::kClassSubentType ? subentId : KvDbSubentId(subentId.type(), subentId.index());
}

bool KvDbAssocAsmBasedEntityPersSubentId::hasFieldsOf(const KvDbAssocPersSubentId& other) const {
  return m_subentId == static_cast<const KvDbAssocAsmBasedEntityPersSubentId&>(other).m_subentId;
}
