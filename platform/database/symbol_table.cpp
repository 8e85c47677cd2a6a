/*
 * Finds named records without regard to case and checks new names against the records that are not
 * erased. The list of ids is what a table files; the name index is a cache that a lookup rebuilds
 * from it when out of date. Renaming an indexed record or reading a table makes the cache stale,
 * while `add` extends it directly. A flag in each record tells whether the index has it, so flag
 * and index must change together.
 */
#include "database/symbol_table.h"

#include "database/database.h"
#include "database/object_ptr.h"
#include "database/owned_ids.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbSymbolTableRecord, rx::abstract(L"ZeRiSymbolTableRecord"));
KV_DEFINE_HOST_CLASS(KvDbSymbolTable, rx::abstract(L"ZeRiSymbolTable"));

const KvString& KvDbSymbolTableRecord::name() const {
  assertReadEnabled();
  return m_name;
}

Kvsys::ErrorStatus KvDbSymbolTableRecord::setName(const KvString& name) {
  if (name.isEmpty()) return Kvsys::eInvalidInput;
  if (const auto table = open<KvDbSymbolTable>(ownerId())) {
    // The lookup must precede the test of `m_isIndexed`, because it may rebuild the index and set
    // that flag. A change from "Walls" to "WALLS" finds the record itself as holder and is
    // allowed.
    const KvDbObjectId holder = table->getIdAt(name);
    if (m_isIndexed && holder && holder != objectId()) return Kvsys::eDuplicateKey;
  }
  assertWriteEnabled();
  changeName(name);
  return Kvsys::eOk;
}

void KvDbSymbolTableRecord::changeName(const KvString& name) {
  if (name == m_name) return;
  m_name = name;
  // With the flag cleared, a second rename before the next rebuild need not open the table again.
  if (!std::exchange(m_isIndexed, false)) return;
  if (const auto table = open<KvDbSymbolTable>(ownerId())) table->m_isIndexCurrent = false;
}

Kvsys::ErrorStatus KvDbSymbolTableRecord::subErase(bool erasing) {
  const KvDbDatabaseRoots& roots = database()->roots();
  for (const KvDbObjectId id : {roots.modelSpace, roots.paperSpace, roots.layerZero, roots.byBlockLinetype,
                                roots.byLayerLinetype, roots.continuousLinetype, roots.standardDimStyle}) {
    if (id == objectId()) return Kvsys::eNotApplicable;
  }
  return KvDbObject::subErase(erasing);
}

template <class Self, class Io>
void KvDbSymbolTableRecord::fileFields(Self& self, Io& io) {
  KvString name = self.m_name;
  io.marker(L"ZeRiSymbolTableRecord");
  // See fileNameOfKind.
  if constexpr (Io::kIsDxf && !Io::kIsReading) {
    return;
  } else if constexpr (Io::kIsDxf) {
    if (!io.isAt(2)) return;
  }
  io.string(2, name);
  // Goes through `changeName`, not straight into the member, so that a name read over an indexed
  // record makes the index stale.
  if constexpr (Io::kIsReading) self.changeName(name);
}

KV_DEFINE_FILED_FIELDS(KvDbSymbolTableRecord);

void KvDbSymbolTable::addToIndex(const KvDbSymbolTableRecord& record) const {
  m_index.emplace(record.m_name.upperCase(), record.objectId());
  record.m_isIndexed = true;
}

void KvDbSymbolTable::updateIndex() const {
  if (m_isIndexCurrent) return;
  m_index.clear();
  for (const KvDbObjectId id : m_recordIds) {
    // Erased records are indexed too, so undoing an erase needs no rebuild. An erased "Walls" and
    // a live "WALLS" share one key, and `getIdAt` passes over the erased one.
    const auto record = open<KvDbSymbolTableRecord>(id, kForRead, kOpenErased);
    if (record && record->isKindOf(recordClass())) addToIndex(*record);
  }
  // While the database loads, the index stays out of date, so each lookup rebuilds it and picks up
  // records read since the last.
  m_isIndexCurrent = !database() || !database()->state().isLoading;
}

KvDbObjectId KvDbSymbolTable::getIdAt(const KvString& name) const {
  assertReadEnabled();
  updateIndex();
  for (auto [entry, end] = m_index.equal_range(name.upperCase()); entry != end; ++entry) {
    if (entry->second.isValid()) return entry->second;
  }
  return kNullId;
}

KvDbObjectIdArray KvDbSymbolTable::recordIds() const {
  assertReadEnabled();
  return validIdsOf(m_recordIds);
}

KvDbObjectId KvDbSymbolTable::add(KvDbSymbolTableRecord& record) {
  if (!database()) kvThrow(Kvsys::eNoDatabase);
  if (record.database() && record.database() != database()) kvThrow(Kvsys::eWrongDatabase);
  if (!record.isKindOf(recordClass())) kvThrow(Kvsys::eWrongObjectType);
  const KvString name = nameFor(record);
  if (name.isEmpty()) kvThrow(Kvsys::eInvalidInput);
  // `has` brings the index up to date before the flag is tested, so a record already listed here
  // is refused even after a rename.
  if (has(name) || record.m_isIndexed) kvThrow(Kvsys::eDuplicateKey);

  assertWriteEnabled();
  record.setOwnerId(objectId());
  // Written directly, since the record is in no index yet. A subclass may have chosen another name
  // through `nameFor`.
  record.m_name = name;
  if (record.objectId().isNull()) database()->addKvDbObject(record, objectId());
  m_recordIds.append(record.objectId());
  addToIndex(record);
  return record.objectId();
}

template <class Self, class Io>
void KvDbSymbolTable::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiSymbolTable");
  fileOwnedIds(self.m_recordIds, io);
  if constexpr (Io::kIsReading) self.m_isIndexCurrent = false;
}

KV_DEFINE_FILED_FIELDS(KvDbSymbolTable);

namespace KvDbSymbolUtilities {

static KvDbObjectId idIn(KvDbObjectId tableId, const KvString& name) {
  const auto table = open<KvDbSymbolTable>(tableId);
  return table ? table->getIdAt(name) : kNullId;
}

KvString nameOf(KvDbObjectId recordId, const KvString& fallback) {
  const auto record = open<KvDbSymbolTableRecord>(recordId, kForRead, kOpenErased);
  return record ? record->name() : fallback;
}

KvDbObjectId getBlockId(const KvDbDatabase& database, const KvString& name) {
  return idIn(database.blockTableId(), name);
}
KvDbObjectId getLayerId(const KvDbDatabase& database, const KvString& name) {
  return idIn(database.layerTableId(), name);
}

KvDbObjectId getLinetypeId(const KvDbDatabase& database, const KvString& name) {
  return idIn(database.linetypeTableId(), name);
}

}  // namespace KvDbSymbolUtilities
