#pragma once

// The runtime class system: every KvRxObject knows its KvRxClass, and classes can be found by name, tested for kinship,
// instantiated and extended with protocol extensions.

#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/string.h"

class KvRxClass;
class KvRxObject;

using KvRxPseudoConstructor = KvRxObject* (*)();
using KvRxAppNameCallback = void (*)(const KvRxClass* rxClass, KvString& appName, int saveVersion);

// What a class that is filed in drawings is registered with.
struct KvRxFiling {
  int dwg = 0;
  int maintenance = 0;
  int proxyFlags = 1025;
  const wchar_t* appName = L"RadavaVAD Classes";
};

// The registration values of one C++ class, and its descriptor while it is registered. See KV_DEFINE_RX_CLASS.
struct KvRxClassRow {
  const wchar_t* runtimeName;
  const wchar_t* ownName;
  KvRxClassRow* parent;
  KvRxPseudoConstructor pseudoConstructor = nullptr;
  const wchar_t* dxfName = nullptr;
  KvRxFiling filing = {};
  KvRxClass* cached = nullptr;

  // Null while the class is not registered.
  KvRxClass* descriptor() { return cached ? cached : lookUp(); }
  // Does nothing when the class is registered already. The parent must be.
  void registerClass(KvRxAppNameCallback appNameCallback = nullptr);
  void unregisterClass();
  KvRxClass* lookUp();
};

class KvRxObject {
 public:
  static KvRxClassRow rxRow;
  static KvRxClass* desc() { return rxRow.descriptor(); }
  static constexpr const wchar_t* className() { return L"KvRxObject"; }

  virtual ~KvRxObject();
  virtual KvRxClass* isA() const { return desc(); }

  // False for a null class.
  bool isKindOf(const KvRxClass* rxClass) const;
  // This object when it is of that class, else the protocol extension attached under that class, else null.
  KvRxObject* queryX(const KvRxClass* rxClass) const { return subQueryX(rxClass); }
  // Not supported unless a class overrides it.
  virtual Kvsys::ErrorStatus copyFrom(const KvRxObject* other);

 protected:
  KvRxObject() = default;
  KvRxObject(const KvRxObject&) = default;
  KvRxObject& operator=(const KvRxObject&) = default;

  virtual KvRxObject* subQueryX(const KvRxClass* rxClass) const;
};

// The first line of every runtime class. Its source file holds the matching KV_DEFINE_RX_CLASS.
#define KV_RX_CLASS(Class, Parent)                                                                            \
  using RxParent = Parent;                                                                                    \
  static KvRxClassRow rxRow;                                                                                  \
  static KvRxClass* desc() { return rxRow.descriptor(); }                                                     \
  static constexpr const wchar_t* className() { return L"" #Class; }                                          \
  static void rxInit(KvRxAppNameCallback appNameCallback = nullptr) { rxRow.registerClass(appNameCallback); } \
  static Class* cast(KvRxObject* object) {                                                                    \
    return object && object->isKindOf(desc()) ? static_cast<Class*>(object) : nullptr;                        \
  }                                                                                                           \
  static const Class* cast(const KvRxObject* object) { return cast(const_cast<KvRxObject*>(object)); }        \
  KvRxClass* isA() const override { return desc(); }                                                          \
  static_assert(true)

// The descriptor of a runtime class.
class KvRxClass final : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxClass, KvRxObject);

  const KvString& name() const { return m_name; }
  // Null for the root, and after the parent was deleted.
  KvRxClass* myParent() const { return m_lineage.size() > 1 ? m_lineage[m_lineage.size() - 2] : nullptr; }
  bool isDerivedFrom(const KvRxClass* other) const {
    if (!other) return false;
    const std::size_t depth = other->m_lineage.size() - 1;
    return depth < m_lineage.size() && m_lineage[depth] == other;
  }

  // Empty for a class that is not filed.
  const KvString& dxfName() const { return m_dxfName; }
  const KvString& appName() const { return m_appName; }
  KvRxAppNameCallback appNameCallback() const { return m_appNameCallback; }
  int dwgVersion() const { return m_dwgVersion; }
  int maintenanceVersion() const { return m_maintenanceVersion; }
  int proxyFlags() const { return m_proxyFlags; }
  // A word that the host keeps for the module that registered the class.
  int recordWord() const { return m_recordWord; }
  void setRecordWord(int word) { m_recordWord = word; }

  bool isCreatable() const { return m_pseudoConstructor != nullptr; }
  // A new instance that the caller owns (see kvrxDestroy); null for an abstract class, and when memory runs out.
  KvRxObject* create() const { return m_pseudoConstructor ? m_pseudoConstructor() : nullptr; }

  // Protocol extensions, which the class does not own. Both answer the extension that was there before.
  KvRxObject* addX(const KvRxClass* key, KvRxObject* extension);
  KvRxObject* delX(const KvRxClass* key);
  // The extension of this class alone.
  KvRxObject* getX(const KvRxClass* key) const;
  // The extension of this class or of its nearest ancestor that has one.
  KvRxObject* findX(const KvRxClass* key) const;

 private:
  friend class KvRxClassDictionary;
  KvRxClass() = default;

  std::vector<KvRxClass*> m_lineage;  // from the root down to this class
  std::vector<std::pair<const KvRxClass*, KvRxObject*>> m_extensions;
  KvString m_name;
  KvString m_dxfName;
  KvString m_appName;
  KvRxPseudoConstructor m_pseudoConstructor = nullptr;
  KvRxAppNameCallback m_appNameCallback = nullptr;
  int m_dwgVersion = 0;
  int m_maintenanceVersion = 0;
  int m_proxyFlags = 0;
  int m_recordWord = 0;
};

inline bool KvRxObject::isKindOf(const KvRxClass* rxClass) const {
  const KvRxClass* const own = isA();
  return own && own->isDerivedFrom(rxClass);
}

// Register a class. It then answers to `name`, to its own name ("ZeRiX" is "KvDbX" and "AcX" is "KvX") and to its DXF
// record name. Throws eDuplicateKey when the name is taken and eUnknownClassName when the parent is not registered.
KvRxClass* newKvRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags = 0,
                        KvRxPseudoConstructor pseudoConstructor = nullptr, const wchar_t* dxfName = nullptr,
                        const wchar_t* appName = nullptr);
KvRxClass* newKvRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, KvRxPseudoConstructor pseudoConstructor, const wchar_t* dxfName,
                        const wchar_t* appName, KvRxAppNameCallback appNameCallback = nullptr);
// A parent may go before its children. Extensions attached under the class are detached everywhere.
void deleteKvRxClass(KvRxClass* rxClass);
KvRxClass* kvrxFindKvRxClass(const KvString& name);
// As KvRxClass::create; null when no class has the name.
KvRxObject* kvrxCreateObject(const KvString& className);
[[noreturn]] void kvrx_abort(const char* message);

// The object as a T: null for null, KvError_NotThatKindOfClass for an object of another class.
template <class T>
T* typedCast(KvRxObject* object) {
  if (object && !object->isKindOf(T::desc())) throw KvError_NotThatKindOfClass(object->isA(), T::desc());
  return static_cast<T*>(object);
}
template <class T>
const T* typedCast(const KvRxObject* object) {
  return typedCast<T>(const_cast<KvRxObject*>(object));
}

// The protocol extension of kind PE that serves the object's class; null when there is none, or no object.
template <class PE>
PE* extensionOf(const KvRxObject* object) {
  return object ? static_cast<PE*>(object->queryX(PE::desc())) : nullptr;
}

// Reference counting travels through subQueryX under three marker classes, so it is harmless on uncounted objects.
void kvrxAddRef(const KvRxObject* object);
void kvrxRelease(const KvRxObject* object);
// 0 for an object that is not counted.
int kvrxNumRefs(const KvRxObject* object);
bool kvrxIsAddRef(const KvRxClass* marker);
bool kvrxIsRelease(const KvRxClass* marker);
bool kvrxIsNumRefs(const KvRxClass* marker);
// Gives up an instance made by KvRxClass::create: releases a counted one, deletes any other.
void kvrxDestroy(KvRxObject* object);

// A counted T. It starts with one reference; makeCounted wraps that in a KvSmartPtr.
template <class T>
class KvRxObjectImpl final : public T {
 public:
  template <class... Arguments>
  explicit KvRxObjectImpl(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {}

 protected:
  KvRxObject* subQueryX(const KvRxClass* rxClass) const override {
    if (kvrxIsAddRef(rxClass)) {
      m_references.fetch_add(1, std::memory_order_relaxed);
    } else if (kvrxIsRelease(rxClass)) {
      if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    } else if (kvrxIsNumRefs(rxClass)) {
      return reinterpret_cast<KvRxObject*>(static_cast<std::intptr_t>(m_references.load()));
    } else {
      return T::subQueryX(rxClass);
    }
    return nullptr;
  }

 private:
  mutable std::atomic<int> m_references = 1;
};

// A T that lives as a member or a static, on which reference counting does nothing.
template <class T>
class KvStaticRxObject : public T {
 public:
  template <class... Arguments>
  explicit KvStaticRxObject(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {}
  KvStaticRxObject() = default;
};

// The three ways in which a class is registered, for KV_DEFINE_RX_CLASS.
namespace rx {

// The database owns database objects; any other object that is made through its class is counted. Null when there is
// no memory for it; memory for an object whose constructor throws is given back.
template <class T>
KvRxObject* construct() {
  if constexpr (requires { T::kIsDatabaseObject; }) {
    return new (std::nothrow) T;
  } else {
    return new (std::nothrow) KvRxObjectImpl<T>;
  }
}

// A class without a pseudo-constructor.
struct abstract {
  const wchar_t* name;

  constexpr explicit abstract(const wchar_t* runtimeName) : name(runtimeName) {}
  template <class T>
  constexpr KvRxClassRow row() const {
    return {name, T::className(), &T::RxParent::rxRow};
  }
};

// A class that can be made by name.
struct creatable {
  const wchar_t* name;

  constexpr explicit creatable(const wchar_t* runtimeName) : name(runtimeName) {}
  template <class T>
  constexpr KvRxClassRow row() const {
    return {name, T::className(), &T::RxParent::rxRow, &construct<T>};
  }
};

// A class that has records of its own in drawing files.
struct filed {
  const wchar_t* name;
  const wchar_t* dxfName;
  KvRxFiling filing;

  constexpr filed(const wchar_t* runtimeName, const wchar_t* recordName, KvRxFiling values = {})
      : name(runtimeName), dxfName(recordName), filing(values) {}
  template <class T>
  constexpr KvRxClassRow row() const {
    return {name, T::className(), &T::RxParent::rxRow, &construct<T>, dxfName, filing};
  }
};

// Registers a class of the host, and its ancestors, while its library is loaded.
struct HostRegistration {
  explicit HostRegistration(KvRxClassRow& row);
};

}  // namespace rx

// Gives a class its registration values; the module that holds it registers it at start-up.
//   KV_DEFINE_RX_CLASS(MyBody, rx::filed(L"MyBody", L"MYBODY", {.dwg = 27, .maintenance = 6}));
#define KV_DEFINE_RX_CLASS(Class, ...) constinit KvRxClassRow Class::rxRow = (__VA_ARGS__).row<Class>()

// The same for a class of the host, which is registered for as long as the process runs.
#define KV_DEFINE_HOST_CLASS(Class, ...)  \
  KV_DEFINE_RX_CLASS(Class, __VA_ARGS__); \
  static const rx::HostRegistration k##Class##Registration(Class::rxRow)
