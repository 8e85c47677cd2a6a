#pragma once

#include <map>

#include "database/object.h"
#include "filing/filed_fields.h"

// Hard-owns objects under keys, whose case does not matter. An entry whose object is erased counts as absent.
class KvDbDictionary : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbDictionary, KvDbObject);

  struct Entry {
    KvString key;
    KvDbObjectId id;
  };

  // Null when there is none.
  KvDbObjectId getAt(const KvString& key) const;
  // In the order of the keys.
  std::vector<Entry> entries() const;
  bool isEmpty() const { return entries().empty(); }

  // Becomes the object's owner, adding a new object to the database. Another object under the key is erased.
  KvDbObjectId setAt(const KvString& key, KvDbObject& object);
  // Neither erases the object. eKeyNotFound when there is no such entry.
  Kvsys::ErrorStatus remove(const KvString& key);
  Kvsys::ErrorStatus remove(KvDbObjectId id);

  KV_FILED_FIELDS;

 private:
  struct KeyOrder {
    bool operator()(const KvString& a, const KvString& b) const { return a.compareNoCase(b) < 0; }
  };

  std::map<KvString, KvDbObjectId, KeyOrder> m_entries;
};
