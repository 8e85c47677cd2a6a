/*
 * Implements the dictionary of objects by name, the system registry and the table of numbered
 * services. The registry and the services are made on first use, so static objects in other files,
 * such as the command stack, can register themselves whatever the order of initialisation. Absent
 * entries read as null.
 */
#include "base/registry.h"

#include <map>

KV_DEFINE_HOST_CLASS(KvRxDictionary, rx::abstract(L"KvRxDictionary"));

KvRxObject* KvRxDictionary::at(const KvString& key) const {
  const auto entry = m_entries.find(key);
  return entry == m_entries.end() ? nullptr : entry->second;
}

KvRxObject* KvRxDictionary::atPut(const KvString& key, KvRxObject* object) {
  // For a new key, operator[] first makes a null entry, so the answer is null. Storing a null
  // object keeps the key.
  return std::exchange(m_entries[key], object);
}

KvRxObject* KvRxDictionary::remove(const KvString& key) {
  const auto entry = m_entries.extract(key);
  return entry ? entry.mapped() : nullptr;
}

// The registry and the services are never destroyed: the statics of other libraries use them until the process ends.

KvRxDictionary* kvrxSysRegistry() {
  static KvRxDictionary* const registry = [] {
    auto* dictionary = new KvRxDictionary;
    dictionary->atPut(kClassDictionaryKey, kvrxClassDictionary());
    return dictionary;
  }();
  return registry;
}

static std::map<int, KvRxObject*>& services() {
  static auto* const installed = new std::map<int, KvRxObject*>;
  return *installed;
}

KvRxObject* kvrxGetService(int number) {
  const auto entry = services().find(number);
  return entry == services().end() ? nullptr : entry->second;
}

KvRxObject* kvrxSetService(int number, KvRxObject* service) { return std::exchange(services()[number], service); }
