#pragma once

#include <unordered_map>

#include "base/rx_object.h"

// Runtime objects by name. It does not own them.
class KvRxDictionary : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxDictionary, KvRxObject);

  KvRxObject* at(const KvString& key) const;
  // Both answer the object that was there before.
  KvRxObject* atPut(const KvString& key, KvRxObject* object);
  KvRxObject* remove(const KvString& key);

 protected:
  std::unordered_map<KvString, KvRxObject*> m_entries;
};

// The keys of the system registry.
inline constexpr const wchar_t* kClassDictionaryKey = L"ClassDictionary";
inline constexpr const wchar_t* kCommandStackKey = L"KVRX_REGISTERED_COMMANDS";
inline constexpr const wchar_t* kEventKey = L"KvRxEvent";

KvRxDictionary* kvrxSysRegistry();
// Every name of every class; also the system registry's entry kClassDictionaryKey.
KvRxDictionary* kvrxClassDictionary();
// The registered classes, oldest first.
std::vector<KvRxClass*> kvrxRegisteredClasses();

enum KvRxServiceNumber : int {
  kDatabaseService = 3,
  kGeometryService = 4,
  kDimensionService = 6,
  kConstraintsService = 9,
  kModelerService = 102,
};

// Null when nothing is installed under the number.
KvRxObject* kvrxGetService(int number);
// Answers the object that was installed before. The caller keeps the ownership.
KvRxObject* kvrxSetService(int number, KvRxObject* service);
