#pragma once

#include <concepts>
#include <utility>

#include "base/rx_object.h"

// Holds one reference to a counted runtime object. On an uncounted one it is a plain pointer.
template <class T>
class KvSmartPtr {
 public:
  KvSmartPtr() = default;
  KvSmartPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit KvSmartPtr(T* object) : m_object(object) { kvrxAddRef(m_object); }
  KvSmartPtr(const KvSmartPtr& other) : KvSmartPtr(other.m_object) {}
  KvSmartPtr(KvSmartPtr&& other) noexcept : m_object(other.detach()) {}
  template <class U>
  requires std::convertible_to<U*, T*> KvSmartPtr(KvSmartPtr<U> other) : m_object(other.detach()) {}
  KvSmartPtr& operator=(KvSmartPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~KvSmartPtr() {
    if (m_object) kvrxRelease(m_object);
  }

  // Takes over the caller's reference.
  static KvSmartPtr adopt(T* object) {
    KvSmartPtr pointer;
    pointer.m_object = object;
    return pointer;
  }
  // Hands the reference to the caller.
  [[nodiscard]] T* detach() { return std::exchange(m_object, nullptr); }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  friend bool operator==(const KvSmartPtr&, const KvSmartPtr&) = default;

 private:
  T* m_object = nullptr;
};

template <class T, class... Arguments>
KvSmartPtr<T> makeCounted(Arguments&&... arguments) {
  return KvSmartPtr<T>::adopt(new KvRxObjectImpl<T>(std::forward<Arguments>(arguments)...));
}

// A new counted object of a class chosen at run time. Null for a null or abstract class; throws
// KvError_NotThatKindOfClass, before anything is made, when the class is not a T.
template <class T>
KvSmartPtr<T> createCounted(const KvRxClass* rxClass) {
  if (!rxClass || !rxClass->isCreatable()) return nullptr;
  if (!rxClass->isDerivedFrom(T::desc())) throw KvError_NotThatKindOfClass(rxClass, T::desc());
  return KvSmartPtr<T>::adopt(static_cast<T*>(rxClass->create()));
}
