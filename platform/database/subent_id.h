#pragma once

#include <cstdint>
#include <utility>

#include "database/object_id.h"

namespace KvDb {

enum SubentType : std::uint32_t {
  kNullSubentType = 0,
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3,
  kClassSubentType = 5,
  kAxisSubentType = 6,
};

}  // namespace KvDb

// Names a part of one entity, for as long as the entity stays as it is. The entity's class gives the index its meaning.
class KvDbSubentId {
 public:
  constexpr KvDbSubentId() = default;
  constexpr KvDbSubentId(KvDb::SubentType type, std::int64_t index, KvRxClass* typeClass = nullptr)
      : m_type(type), m_index(index), m_typeClass(typeClass) {}

  constexpr KvDb::SubentType type() const { return m_type; }
  constexpr std::int64_t index() const { return m_index; }
  // Means something for kClassSubentType alone.
  constexpr KvRxClass* typeClass() const { return m_typeClass; }
  constexpr bool isNull() const { return m_type == KvDb::kNullSubentType; }

  constexpr void setType(KvDb::SubentType type) { m_type = type; }
  constexpr void setIndex(std::int64_t index) { m_index = index; }

  constexpr bool operator==(const KvDbSubentId& other) const {
    return m_type == other.m_type && m_index == other.m_index &&
           (m_type != KvDb::kClassSubentType || m_typeClass == other.m_typeClass);
  }

 private:
  KvDb::SubentType m_type = KvDb::kNullSubentType;
  std::int64_t m_index = 0;
  KvRxClass* m_typeClass = nullptr;
};

inline constexpr KvDbSubentId kNullSubentId;

// A sub-entity and the way to its entity: the block references from the outermost inwards, then the entity itself.
class KvDbFullSubentPath {
 public:
  KvDbFullSubentPath() = default;
  KvDbFullSubentPath(KvDbObjectIdArray objectIds, const KvDbSubentId& subentId)
      : m_objectIds(std::move(objectIds)), m_subentId(subentId) {}
  KvDbFullSubentPath(KvDbObjectId entityId, const KvDbSubentId& subentId)
      : m_objectIds{entityId}, m_subentId(subentId) {}

  const KvDbObjectIdArray& objectIds() const { return m_objectIds; }
  KvDbObjectIdArray& objectIds() { return m_objectIds; }
  // Null for an empty path.
  KvDbObjectId leafId() const { return m_objectIds.isEmpty() ? kNullId : m_objectIds.last(); }
  const KvDbSubentId& subentId() const { return m_subentId; }
  void setSubentId(const KvDbSubentId& subentId) { m_subentId = subentId; }

  bool operator==(const KvDbFullSubentPath&) const = default;

 private:
  KvDbObjectIdArray m_objectIds;
  KvDbSubentId m_subentId;
};
