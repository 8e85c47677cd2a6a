#pragma once

#include <memory>

#include "base/array.h"

// An array whose copies share one buffer until one of them is changed. Reading never copies; every change goes through
// edit(). An index out of range throws KvError(eInvalidIndex).
template <class T>
class KvArrayEx {
 public:
  using value_type = T;

  KvArrayEx() = default;
  KvArrayEx(std::initializer_list<T> items) : m_shared(std::make_shared<KvArray<T>>(items)) {}

  const KvArray<T>& items() const {
    static const KvArray<T> kEmpty;
    return m_shared ? *m_shared : kEmpty;
  }
  // The items for changing. The reference must not be used after this array is copied again.
  KvArray<T>& edit() {
    if (m_shared.use_count() != 1) m_shared = std::make_shared<KvArray<T>>(items());
    return *m_shared;
  }

  int length() const { return items().length(); }
  int size() const { return length(); }
  bool isEmpty() const { return length() == 0; }
  const T& operator[](int index) const { return items()[index]; }
  const T* begin() const { return items().begin(); }
  const T* end() const { return items().end(); }

  void push_back(T item) { edit().append(std::move(item)); }
  void clear() { m_shared.reset(); }

 private:
  std::shared_ptr<KvArray<T>> m_shared;
};
