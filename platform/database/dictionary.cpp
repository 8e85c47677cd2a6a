/*
 * Keeps a dictionary's entries in a map whose order ignores case. An erased object's entry stays
 * in the map while getAt and entries pass over it, so the object is found again if it is unerased.
 * Filing starts from entries too, so a writer puts out live entries only.
 */
#include "database/dictionary.h"

#include "database/database.h"
#include "database/object_ptr.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbDictionary, rx::filed(L"ZeRiDictionary", L"DICTIONARY"));

KvDbObjectId KvDbDictionary::getAt(const KvString& key) const {
  assertReadEnabled();
  const auto entry = m_entries.find(key);
  return entry != m_entries.end() && entry->second.isValid() ? entry->second : kNullId;
}

std::vector<KvDbDictionary::Entry> KvDbDictionary::entries() const {
  assertReadEnabled();
  std::vector<Entry> live;
  for (const auto& [key, id] : m_entries) {
    if (id.isValid()) live.push_back({key, id});
  }
  return live;
}

// Both throws come before any change. A new object joins the database with this dictionary as
// owner; one that has another owner is only given the new one.
KvDbObjectId KvDbDictionary::setAt(const KvString& key, KvDbObject& object) {
  if (!database()) kvThrow(Kvsys::eNoDatabase);
  if (object.database() && object.database() != database()) kvThrow(Kvsys::eWrongDatabase);
  assertWriteEnabled();
  if (object.objectId().isNull()) {
    database()->addKvDbObject(object, objectId());
  } else if (object.ownerId() != objectId()) {
    reopenForWrite(object)->setOwnerId(objectId());
  }
  // For an unused key, operator[] makes a null id, so nothing is replaced.
  const KvDbObjectId replacedId = std::exchange(m_entries[key], object.objectId());
  // Setting an object again under its own key finds that same object here, which must not be
  // erased.
  if (const auto replaced = open(replacedId, kForWrite); replaced && replaced.get() != &object) replaced->erase();
  return object.objectId();
}

Kvsys::ErrorStatus KvDbDictionary::remove(const KvString& key) {
  assertWriteEnabled();
  return m_entries.erase(key) ? Kvsys::eOk : Kvsys::eKeyNotFound;
}

// One object can lie under several keys; all its entries go.
Kvsys::ErrorStatus KvDbDictionary::remove(KvDbObjectId id) {
  assertWriteEnabled();
  const auto removed = std::erase_if(m_entries, [&](const auto& entry) { return entry.second == id; });
  return removed ? Kvsys::eOk : Kvsys::eKeyNotFound;
}

template <class Self, class Io>
void KvDbDictionary::fileFields(Self& self, Io& io) {
  std::vector<Entry> entries = self.entries();
  io.marker(L"ZeRiDictionary");
  io.list(90, entries, [&](auto& entry) {
    io.string(3, entry.key);
    io.hardOwner(360, entry.id);
  });
  if constexpr (Io::kIsReading) {
    self.m_entries.clear();
    // Of two filed keys that differ only in case, such as "A" and "a", the later id wins.
    for (const auto& [key, id] : entries) self.m_entries[key] = id;
  }
}

KV_DEFINE_FILED_FIELDS(KvDbDictionary);
