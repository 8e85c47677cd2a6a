/*
 * Keeps the drawing order of a block's entities as a stored list that may lag behind the block.
 * orderWithErased matches the list with the block's present members on every call, so appending an
 * entity needs no update here. drawOrder filters that result, and moveAbove rearranges it and
 * stores it.
 */
#include "database/draw_order.h"

#include <unordered_set>

#include "database/block_table.h"
#include "database/dictionary.h"
#include "database/owned_ids.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbSortentsTable, rx::filed(L"ZeRiSortentsTable", L"DRAWORDER"));

static constexpr const wchar_t* kDictionaryKey = L"DRAWORDER";

KvDbObjectPtr<KvDbSortentsTable> KvDbSortentsTable::of(const KvDbBlockTableRecord& block) {
  const auto dictionary = openOrThrow<KvDbDictionary>(reopenForWrite(block)->createExtensionDictionary(), kForWrite);
  if (auto present = open<KvDbSortentsTable>(dictionary->getAt(kDictionaryKey), kForWrite)) return present;
  auto table = makeObject<KvDbSortentsTable>();
  // Must be set for a new table, since orderWithErased finds the members through it.
  table->m_blockId = block.objectId();
  dictionary->setAt(kDictionaryKey, *table);
  return table;
}

KvDbObjectIdArray KvDbSortentsTable::orderWithErased() const {
  assertReadEnabled();
  const auto block = open<KvDbBlockTableRecord>(m_blockId);
  if (!block) return {};
  // Erased entities are included so that they keep their place in case they are unerased.
  const KvDbObjectIdArray members = block->entityIds(kOpenErased);
  std::unordered_set<KvDbObjectId> unplaced(members.begin(), members.end());
  KvDbObjectIdArray order;
  // The stored order goes first, then the members it lacks. With m_order 3, 1, 9 and members 1, 2,
  // 3 the result is 3, 1, 2: 9 is not in the block, and erasing from `unplaced` lets no id in
  // twice.
  for (const KvDbObjectIdArray* const ids : {&m_order, &members}) {
    for (const KvDbObjectId id : *ids) {
      if (unplaced.erase(id)) order.append(id);
    }
  }
  return order;
}

KvDbObjectIdArray KvDbSortentsTable::drawOrder() const { return validIdsOf(orderWithErased()); }

Kvsys::ErrorStatus KvDbSortentsTable::moveAbove(const KvDbObjectIdArray& entityIds, KvDbObjectId targetId) {
  const std::unordered_set<KvDbObjectId> moved(entityIds.begin(), entityIds.end());
  KvDbObjectIdArray order = orderWithErased();
  // Moving A and D above B in A B C D E gives B C E | A D here, and B A D C E after the rotation.
  const auto firstMoved =
      std::stable_partition(order.begin(), order.end(), [&](KvDbObjectId id) { return !moved.contains(id); });
  const auto target = std::find(order.begin(), firstMoved, targetId);
  // The search stops before the moved ones, so a target among them is not found. A count that
  // differs means that some id is not in the block. Nothing has been changed by then.
  if (target == firstMoved || order.end() - firstMoved != std::ssize(moved)) return Kvsys::eInvalidInput;

  std::rotate(target + 1, firstMoved, order.end());
  assertWriteEnabled();
  m_order = std::move(order);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbSortentsTable::fileFields(Self& self, Io& io) {
  // Erased entities lose their place in what is filed.
  KvDbObjectIdArray order = validIdsOf(self.m_order);
  io.marker(L"ZeRiSortentsTable");
  io.softPointer(330, self.m_blockId);
  io.list(90, order, [&](auto& id) { io.softPointer(331, id); });
  if constexpr (Io::kIsReading) self.m_order = std::move(order);
}

KV_DEFINE_FILED_FIELDS(KvDbSortentsTable);
