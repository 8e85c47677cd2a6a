#pragma once

// Opening, creating and closing database objects.
//
//   if (auto line = open<KvDbLine>(id, kForWrite)) line->setEndPoint(end);

#include <concepts>
#include <utility>

#include "database/object.h"

// One open of an object, closed when the pointer goes. An object outside a database is deleted by its last close.
template <class T>
class [[nodiscard]] KvDbObjectPtr {
 public:
  KvDbObjectPtr() = default;
  KvDbObjectPtr(std::nullptr_t) {}
  // Opens the object once more; null gives an empty pointer.
  KvDbObjectPtr(T* object, KvDb::OpenMode mode) : m_object(object), m_mode(mode) {
    if (m_object) base().beginOpen(mode);
  }
  KvDbObjectPtr(const KvDbObjectPtr& other) : KvDbObjectPtr(other.m_object, other.m_mode) {}
  KvDbObjectPtr(KvDbObjectPtr&& other) noexcept
      : m_object(std::exchange(other.m_object, nullptr)), m_mode(other.m_mode) {}
  template <class U>
  requires std::convertible_to<U*, T*> KvDbObjectPtr(KvDbObjectPtr<U> other)
      : m_object(std::exchange(other.m_object, nullptr)), m_mode(other.m_mode) {}
  KvDbObjectPtr& operator=(KvDbObjectPtr other) noexcept {
    std::swap(m_object, other.m_object);
    std::swap(m_mode, other.m_mode);
    return *this;
  }
  ~KvDbObjectPtr() { close(); }

  // Takes over the open that an object made by `new` starts with.
  static KvDbObjectPtr adopt(T* newObject) {
    KvDbObjectPtr pointer;
    pointer.m_object = newObject;
    pointer.m_mode = kForWrite;
    return pointer;
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // Null for an empty pointer.
  KvDbObjectId id() const { return m_object ? base().objectId() : kNullId; }

  void upgradeOpen() {
    if (m_object && std::exchange(m_mode, kForWrite) == kForRead) ++base().m_writeOpens;
  }
  void downgradeOpen() {
    if (m_object && std::exchange(m_mode, kForRead) == kForWrite) base().endWriteAccess();
  }
  void close() {
    if (const KvDbObject* const object = std::exchange(m_object, nullptr)) object->endOpen(m_mode);
  }

  // Another open of the same object in the same mode, as a U; empty when it is no U.
  template <class U>
  KvDbObjectPtr<U> as() const {
    return {U::cast(m_object), m_mode};
  }

 private:
  template <class U>
  friend class KvDbObjectPtr;

  const KvDbObject& base() const { return *m_object; }

  T* m_object = nullptr;
  KvDb::OpenMode m_mode = kForRead;
};

// The object behind an id, not opened; null when the id does not open.
inline KvDbObject* kvdbResolve(KvDbObjectId id, KvDb::ErasedObjects erased) {
  return id && (erased == kOpenErased || !id.isErased()) ? id.stub()->object : nullptr;
}

// Empty when the id is null or erased, or the object is no T. Never throws.
template <class T = KvDbObject>
KvDbObjectPtr<T> open(KvDbObjectId id, KvDb::OpenMode mode = kForRead, KvDb::ErasedObjects erased = KvDb::kSkipErased) {
  if constexpr (std::same_as<T, KvDbObject>) {
    return {kvdbResolve(id, erased), mode};
  } else {
    return {T::cast(kvdbResolve(id, erased)), mode};
  }
}

// Empty when the id is null or erased; throws KvError_NotThatKindOfClass, naming the record, when the object is no T.
template <class T>
KvDbObjectPtr<T> openTyped(KvDbObjectId id, KvDb::OpenMode mode = kForRead,
                           KvDb::ErasedObjects erased = KvDb::kSkipErased) {
  return {typedCast<T>(kvdbResolve(id, erased)), mode};
}

// Never empty: as openTyped, but throws KvError_WithId (eNullObjectId, eWasErased) when the id does not open.
template <class T = KvDbObject>
KvDbObjectPtr<T> openOrThrow(KvDbObjectId id, KvDb::OpenMode mode = kForRead) {
  if (auto object = openTyped<T>(id, mode)) return object;
  throw KvError_WithId(id ? Kvsys::eWasErased : Kvsys::eNullObjectId, id);
}

// Write access, for a scope, to an object that is at hand in whatever mode.
template <class T>
KvDbObjectPtr<T> reopenForWrite(const T& object) {
  return {const_cast<T*>(&object), kForWrite};
}

// A new object, open for write. Add it to a database, or it is deleted with the pointer.
template <class T, class... Arguments>
KvDbObjectPtr<T> makeObject(Arguments&&... arguments) {
  return KvDbObjectPtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

// The same for a class chosen at run time. Empty for a null or abstract class and for a class that is no T.
template <class T = KvDbObject>
KvDbObjectPtr<T> createObject(const KvRxClass* rxClass) {
  if (!rxClass || !rxClass->isDerivedFrom(T::desc())) return nullptr;
  return KvDbObjectPtr<T>::adopt(static_cast<T*>(rxClass->create()));
}

// KvDbObject::clone, keeping the type.
template <class T>
KvDbObjectPtr<T> cloneOf(const T& object) {
  return object.clone().template as<T>();
}
