/*
 * Creates, finds and destroys the descriptors of runtime classes. A KvRxClassRow describes a class
 * statically; registerClass passes its data through newKvRxClass to the dictionary, which makes
 * the descriptor and enters it under its names. A parent must be registered before its children,
 * because each descriptor copies the parent's lineage. Extension objects attached to a descriptor
 * are found by walking that lineage.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/registry.h"
#include "base/rx_object.h"

KV_DEFINE_HOST_CLASS(KvRxClass, rx::abstract(L"KvRxClass"));

namespace {

constexpr int kFiledClassRecordWord = 384;

// Derives a second name from the prefix: "AcRxObject" becomes "KvRxObject", and "ZeRiLine" becomes
// "KvDbLine". Any other prefix gives an empty name, which addName ignores.
KvString ownNameOf(std::wstring_view runtimeName) {
  if (runtimeName.starts_with(L"ZeRi")) return L"KvDb" + KvString(runtimeName.substr(4));
  if (runtimeName.starts_with(L"Ac")) return L"Kv" + KvString(runtimeName.substr(2));
  return {};
}

}  // namespace

// Owns the class descriptors, and finds each by all its names.
class KvRxClassDictionary final : public KvRxDictionary {
 public:
  // Never destroyed: the statics of other libraries test kinds until the process ends.
  static KvRxClassDictionary& instance() {
    static auto* const dictionary = new KvRxClassDictionary;
    return *dictionary;
  }

  const std::vector<KvRxClass*>& classes() const { return m_classes; }
  KvRxClass* find(const KvString& name) const { return static_cast<KvRxClass*>(at(name)); }

  KvRxClass* add(const KvString& name, const wchar_t* parentName, KvRxPseudoConstructor pseudoConstructor,
                 const wchar_t* dxfName, const KvRxFiling& filing, KvRxAppNameCallback appNameCallback) {
    // Both checks come before the first change, so a refused class leaves the dictionary as it
    // was. The new name may not equal any name already entered, including a DXF name or a derived
    // name of another class.
    if (find(name)) throw KvError(Kvsys::eDuplicateKey, "a class named " + name.toUtf8() + " is registered already");
    const KvRxClass* const parent = find(parentName);
    if (parentName && !parent) {
      throw KvError(Kvsys::eUnknownClassName, "the parent of class " + name.toUtf8() + " is not registered");
    }

    auto* const added = m_classes.emplace_back(new KvRxClass);
    // The lineage runs from the root to the class itself. If the parent has A, B, the new class C
    // gets A, B, C.
    if (parent) added->m_lineage = parent->m_lineage;
    added->m_lineage.push_back(added);
    added->m_name = name;
    added->m_dxfName = dxfName;
    added->m_appName = filing.appName;
    added->m_pseudoConstructor = pseudoConstructor;
    added->m_appNameCallback = appNameCallback;
    added->m_dwgVersion = filing.dwg;
    added->m_maintenanceVersion = filing.maintenance;
    added->m_proxyFlags = filing.proxyFlags;
    for (const KvString& key : {name, ownNameOf(name.view()), added->m_dxfName}) addName(key, added);
    return added;
  }

  // A name that another class has stays with that class.
  void addName(const KvString& name, KvRxClass* rxClass) {
    if (!name.isEmpty()) m_entries.emplace(name, rxClass);
  }

  void destroy(KvRxClass* doomed) {
    // Only the address is compared here, so a null pointer or a descriptor that is not in the list
    // is ignored without being read.
    if (std::erase(m_classes, doomed) == 0) return;
    std::erase_if(m_entries, [&](const auto& entry) { return entry.second == doomed; });
    for (KvRxClass* const other : m_classes) {
      // Subclasses may outlive the class. Its place in their lineage becomes null and is not
      // closed up, so the other entries keep their positions; findX skips the null.
      std::ranges::replace(other->m_lineage, doomed, static_cast<KvRxClass*>(nullptr));
      other->delX(doomed);
    }
    delete doomed;
  }

 private:
  std::vector<KvRxClass*> m_classes;
};

// Each key has at most one extension, so the old one is detached first and handed back to the
// caller. A null extension only detaches.
KvRxObject* KvRxClass::addX(const KvRxClass* key, KvRxObject* extension) {
  KvRxObject* const previous = delX(key);
  if (key && extension) m_extensions.emplace_back(key, extension);
  return previous;
}

KvRxObject* KvRxClass::delX(const KvRxClass* key) {
  KvRxObject* const previous = getX(key);
  std::erase_if(m_extensions, [&](const auto& entry) { return entry.first == key; });
  return previous;
}

KvRxObject* KvRxClass::getX(const KvRxClass* key) const {
  for (const auto& [attachedUnder, extension] : m_extensions) {
    if (attachedUnder == key) return extension;
  }
  return nullptr;
}

// Searches from the class itself up to the root, so an extension on a subclass hides one that its
// base class has under the same key.
KvRxObject* KvRxClass::findX(const KvRxClass* key) const {
  for (auto ancestor = m_lineage.rbegin(); ancestor != m_lineage.rend(); ++ancestor) {
    if (KvRxObject* const extension = *ancestor ? (*ancestor)->getX(key) : nullptr) return extension;
  }
  return nullptr;
}

KvRxClass* newKvRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags,
                        KvRxPseudoConstructor pseudoConstructor, const wchar_t* dxfName, const wchar_t* appName) {
  return newKvRxClass(name, parentName, 0, 0, proxyFlags, pseudoConstructor, dxfName, appName);
}

KvRxClass* newKvRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, KvRxPseudoConstructor pseudoConstructor, const wchar_t* dxfName,
                        const wchar_t* appName, KvRxAppNameCallback appNameCallback) {
  return KvRxClassDictionary::instance().add(name, parentName, pseudoConstructor, dxfName,
                                             {dwgVersion, maintenanceVersion, proxyFlags, appName}, appNameCallback);
}

void deleteKvRxClass(KvRxClass* rxClass) { KvRxClassDictionary::instance().destroy(rxClass); }
KvRxClass* kvrxFindKvRxClass(const KvString& name) { return KvRxClassDictionary::instance().find(name); }
KvRxDictionary* kvrxClassDictionary() { return &KvRxClassDictionary::instance(); }
std::vector<KvRxClass*> kvrxRegisteredClasses() { return KvRxClassDictionary::instance().classes(); }

// An unknown class name gives null, not an exception.
KvRxObject* kvrxCreateObject(const KvString& className) {
  const KvRxClass* const rxClass = kvrxFindKvRxClass(className);
  return rxClass ? rxClass->create() : nullptr;
}

void kvrx_abort(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

// Stores the result even when nothing is found, so a stale descriptor is replaced by null.
KvRxClass* KvRxClassRow::lookUp() { return cached = kvrxFindKvRxClass(ownName); }

void KvRxClassRow::registerClass(KvRxAppNameCallback appNameCallback) {
  // A row that has its descriptor does nothing more. If the name now leads to a different
  // descriptor, the process ends, since pointers to both could be in use. If the name leads
  // nowhere, the class is registered afresh.
  if (const KvRxClass* const registered = cached ? kvrxFindKvRxClass(ownName) : nullptr) {
    if (registered != cached) kvrx_abort("Class mismatch");
    return;
  }
  const wchar_t* const parentName = parent ? parent->runtimeName : nullptr;
  // Only a class with a DXF name gets the filing data and the record word; for the others the
  // versions and the proxy flags are 0.
  if (dxfName) {
    cached = newKvRxClass(runtimeName, parentName, filing.dwg, filing.maintenance, filing.proxyFlags, pseudoConstructor,
                          dxfName, filing.appName, appNameCallback);
    cached->setRecordWord(kFiledClassRecordWord);
  } else {
    cached = newKvRxClass(runtimeName, parentName, 0, pseudoConstructor);
  }
  // The dictionary derives an own name from just two prefixes, so the row's own name is entered
  // here too. It changes nothing when the name is already there.
  KvRxClassDictionary::instance().addName(ownName, cached);
}

void KvRxClassRow::unregisterClass() {
  deleteKvRxClass(descriptor());
  // Without this reset the row would keep a pointer to a deleted descriptor.
  cached = nullptr;
}

rx::HostRegistration::HostRegistration(KvRxClassRow& row) {
  // Registers the ancestors first, from the root down, by recursion. The local object serves only
  // for what its constructor does. Ancestors shared by several classes are met repeatedly, and
  // registerClass returns early for them.
  if (row.parent) const HostRegistration ancestors(*row.parent);
  row.registerClass();
}
