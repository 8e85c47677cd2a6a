#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "database/object_id.h"

namespace KvDb {

// What a deep clone is for.
enum DeepCloneContext : int {
  kCopyContext = 0,
  kExplodeContext = 1,
  kBlockContext = 2,
  kBindContext = 3,
  kInsertContext = 6,
  kWblockContext = 7,
  kWorkingSetContext = 8,
  kReferenceInsertContext = 9,
  kInsertCopyContext = 10,
};

}  // namespace KvDb

// What an id of the source becomes in the clones. The value may be null, and need not be a clone.
class KvDbIdPair {
 public:
  KvDbObjectId key;
  KvDbObjectId value;
  bool isCloned = false;
  // Asked for by name, and not merely brought along by another object.
  bool isPrimary = false;
  // The clone's owner id is final: translation leaves it alone.
  bool isOwnerXlated = false;
};

// The pairs of one deep clone or wblock, in the order of their making.
class KvDbIdMapping {
 public:
  KvDbIdMapping(KvDbDatabase& source, KvDbDatabase& destination, KvDb::DeepCloneContext context = KvDb::kCopyContext)
      : m_source(source), m_destination(destination), m_context(context) {}
  explicit KvDbIdMapping(KvDbDatabase& database, KvDb::DeepCloneContext context = KvDb::kCopyContext)
      : KvDbIdMapping(database, database, context) {}

  KvDbDatabase& origDb() const { return m_source; }
  KvDbDatabase& destDb() const { return m_destination; }
  bool isWithinOneDatabase() const { return &m_source == &m_destination; }
  KvDb::DeepCloneContext deepCloneContext() const { return m_context; }

  std::optional<KvDbIdPair> compute(KvDbObjectId key) const {
    const auto found = m_positions.find(key);
    return found == m_positions.end() ? std::nullopt : std::optional(m_pairs[found->second]);
  }
  // Null when the key has no pair.
  KvDbObjectId valueOf(KvDbObjectId key) const { return compute(key).value_or(KvDbIdPair()).value; }
  // Null unless the key's pair is flagged as cloned.
  KvDbObjectId cloneOf(KvDbObjectId key) const {
    const auto pair = compute(key);
    return pair && pair->isCloned ? pair->value : kNullId;
  }

  // Adds the pair, or replaces the one of its key. A null key is ignored.
  void assign(const KvDbIdPair& pair) {
    if (pair.key.isNull()) return;
    const auto [entry, isNew] = m_positions.try_emplace(pair.key, m_pairs.size());
    (isNew ? m_pairs.emplace_back() : m_pairs[entry->second]) = pair;
  }

 private:
  friend class KvDbIdMappingIter;

  KvDbDatabase& m_source;
  KvDbDatabase& m_destination;
  KvDb::DeepCloneContext m_context;
  std::vector<KvDbIdPair> m_pairs;
  std::unordered_map<KvDbObjectId, std::size_t> m_positions;
};

// for (KvDbIdMappingIter pairs(idMap); !pairs.done(); pairs.next()) ... also reaches the pairs added meanwhile.
class KvDbIdMappingIter {
 public:
  explicit KvDbIdMappingIter(const KvDbIdMapping& idMap) : m_idMap(idMap) {}

  bool done() const { return m_position == m_idMap.m_pairs.size(); }
  void next() { ++m_position; }
  KvDbIdPair pair() const { return m_idMap.m_pairs[m_position]; }

 private:
  const KvDbIdMapping& m_idMap;
  std::size_t m_position = 0;
};
