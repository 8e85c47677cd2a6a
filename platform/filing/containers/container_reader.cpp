/*
 * Builds a database from a container in passes over one list of records: the subclass lists them,
 * then come empty objects, their fields, repairs and checks of ownership, and composing. Each pass
 * relies on the one before. The passes share m_place, from which a failure gets its position. The
 * database is moved out at the end, so a reader loads once.
 */
#include "filing/containers/container_reader.h"

#include <algorithm>
#include <unordered_map>

#include "base/scope_guard.h"
#include "database/dictionary.h"
#include "database/object_ptr.h"
#include "database/style_tables.h"
#include "filing/proxy.h"

namespace filing {

KvDbLoadedDrawing ContainerReader::load() {
  {
    // The inner block ends before the return, so the flag is reset while m_database still holds
    // the database.
    const KvScopedValue loading(m_database->state().isLoading, true);
    scan();
    createObjects();
    readRecords();
    adoptMaterialDictionary();
    checkOwnersEnd();
    composeObjects();
  }
  return {std::move(m_database), m_format};
}

template <class Operation>
void ContainerReader::forEachRecord(Operation operation) {
  for (const Record& record : m_records) {
    m_place = record.place;
    // The place is named by a function and not beforehand, because readFields moves m_place on to
    // where reading stopped.
    runInContext([&] { return placeName(m_place) + ", " + recordName(record.recordClass->filed, record.handle); },
                 [&] { return operation(record); });
  }
}

// Every object is there before any id is read, so that only the handles without a record look erased.
void ContainerReader::createObjects() {
  // From here on the passes run in handle order, not file order. The sort is stable, so of two
  // records with one handle the later one in the file is reported as the duplicate.
  if (!std::ranges::is_sorted(m_records, {}, &Record::handle)) std::ranges::stable_sort(m_records, {}, &Record::handle);
  forEachRecord([&](const Record& record) {
    if (record.handle == 0) throw KvError(Kvsys::eDamagedFile, "it has no handle");
    if (m_database->idOfHandle(record.handle)) throw KvError(Kvsys::eDuplicateKey, "another record has its handle");
    const auto& [filed, rxClass] = *record.recordClass;
    const auto object = rxClass ? createObject(rxClass) : kvdbMakeProxy({filed, m_format});
    m_database->addKvDbObject(*object, kNullId, record.handle);
    return Kvsys::eOk;
  });
}

void ContainerReader::readRecords() {
  const KvScopedValue reading(m_database->state().isReadingRecords, true);
  // The header is read after createObjects, as the ids in it need their objects too.
  runInContext([&] { return placeName(m_place) + ", header"; }, [&] { return readCheckedHeader(); });
  forEachRecord([&](const Record& record) {
    return readFields(record, *openOrThrow(m_database->idOfHandle(record.handle), kForWrite));
  });
}

Kvsys::ErrorStatus ContainerReader::readCheckedHeader() {
  KV_RETURN_IF_FAILED(readHeader());
  if (!m_database->hasSoundRoots()) {
    throw KvError(Kvsys::eWrongObjectType, "an object that every drawing has is missing or of the wrong class");
  }
  return Kvsys::eOk;
}

// Files written before the named-object dictionary held the material dictionary have that without an owner, and other
// programs delete a dictionary that nothing owns.
void ContainerReader::adoptMaterialDictionary() {
  // This runs after the header's roots are checked and the records have given their owners, and
  // before checkOwnersEnd, which then sees the result.
  const KvDbDatabaseRoots& roots = m_database->roots();
  const auto materials = openOrThrow(roots.materialDictionary, kForWrite);
  if (materials->ownerId()) return;
  const auto namedObjects = openOrThrow<KvDbDictionary>(roots.namedObjectsDictionary, kForWrite);
  // An entry that already has this name is kept, and the dictionary without an owner stays as it
  // is.
  if (!namedObjects->getAt(materialDictionaryStr)) namedObjects->setAt(materialDictionaryStr, *materials);
}

// Whoever climbs from an object to its owners relies on reaching the top.
void ContainerReader::checkOwnersEnd() {
  // Maps each owner reached to the record whose climb got there first. If 1 and 2 own each other,
  // the climb from 1 notes 2, then 1, and meets 2 again under its own handle: a cycle. Meeting an
  // owner noted by another record ends the climb, since the way up from there has been followed
  // already. So no owner is climbed from twice, however deep the nesting.
  std::unordered_map<KvDbObjectId, KvDbHandle> firstReachedFrom;
  forEachRecord([&](const Record& record) {
    KvDbObjectId id = m_database->idOfHandle(record.handle);
    while (const auto object = open(id)) {
      id = object->ownerId();
      const auto [reached, isNew] = firstReachedFrom.try_emplace(id, record.handle);
      if (isNew) continue;
      if (reached->second == record.handle) throw KvError(Kvsys::eDamagedFile, "its owners own each other");
      break;
    }
    return Kvsys::eOk;
  });
}

void ContainerReader::composeObjects() {
  forEachRecord([&](const Record& record) {
    const auto object = open(m_database->idOfHandle(record.handle), kForWrite);
    // Composing waits until the owners are checked, so an object may climb to its owners here
    // without looping.
    if (object) object->composeForLoad(m_format.type, m_format.version, nullptr);
    return Kvsys::eOk;
  });
}

Kvsys::ErrorStatus ContainerReader::requireAllRead(Kvsys::ErrorStatus status, bool isAtEnd) {
  // A failed status is passed on first: a read that stopped midway leaves data behind anyway, and
  // the real cause would be hidden.
  if (status == Kvsys::eOk && !isAtEnd) throw KvError(Kvsys::eDamagedFile, "it goes on after its last field");
  return status;
}

KvDb::KvDbDwgVersion ContainerReader::checkedVersion(std::int64_t number) {
  // The number is checked at its full width, before the cast could change it.
  if (KvDbFileFormat::isKnownVersion(number)) return static_cast<KvDb::KvDbDwgVersion>(number);
  throw KvError(Kvsys::eUnsupportedVersion, "file version " + std::to_string(number) + " is not supported");
}

void ContainerReader::takeHandleSeed(KvDbHandle seed) {
  runInContext([] { return std::string("the next free handle"); },
               [&] {
                 m_database->raiseHandleSeed(seed);
                 m_handleSeed = seed;
                 return Kvsys::eOk;
               });
}

}  // namespace filing
