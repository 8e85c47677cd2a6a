/*
 * Keeps the items in one buffer from std::allocator, of which the first m_length places hold
 * constructed objects and the rest, up to m_capacity, is raw memory. Single items are added
 * through append(), which calls reserve() when the buffer is full. Removing shifts the later items
 * down and ends in truncate(), which destroys the tail and keeps the buffer. Access by index
 * passes checked(), while the pointers from data(), begin() and end() are not checked and no
 * longer hold once reserve() has moved the items.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/error.h"

// The growable array of public signatures and stored fields. It is a contiguous range, also of bool, so the standard
// algorithms and std::span work on it. An index out of range throws KvError(eInvalidIndex), and a buffer for which
// there is no memory KvError(eOutOfMemory).
template <class T>
class KvArray {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  static constexpr int kDefaultGrowLength = 8;

  KvArray() = default;
  KvArray(std::initializer_list<T> items) : KvArray(items.begin(), items.end()) {}
  // Delegates to the default constructor, so the object counts as complete: if an append throws,
  // the destructor still frees what has been built.
  template <std::input_iterator Iterator>
  KvArray(Iterator first, Iterator last) : KvArray() {
    if constexpr (std::random_access_iterator<Iterator>) reserve(static_cast<int>(last - first));
    for (; first != last; ++first) append(*first);
  }
  KvArray(const KvArray& other) : KvArray(other.begin(), other.end()) { m_growLength = other.m_growLength; }
  KvArray(KvArray&& other) noexcept { swap(other); }
  // Takes its argument by value, so one operator serves copies and moves; the old items leave with
  // the parameter.
  KvArray& operator=(KvArray other) noexcept {
    swap(other);
    return *this;
  }
  ~KvArray() {
    std::destroy(begin(), end());
    if (m_items) std::allocator<T>().deallocate(m_items, m_capacity);
  }

  // A copy of any container.
  template <class Range>
  static KvArray from(const Range& range) {
    return KvArray(std::begin(range), std::end(range));
  }

  int length() const { return m_length; }
  int size() const { return m_length; }
  bool isEmpty() const { return m_length == 0; }
  bool empty() const { return m_length == 0; }
  bool isValidIndex(long long index) const { return index >= 0 && index < m_length; }
  int physicalLength() const { return m_capacity; }
  // The least number of items by which the buffer grows.
  int growLength() const { return m_growLength; }

  T& operator[](int index) { return m_items[checked(index)]; }
  const T& operator[](int index) const { return m_items[checked(index)]; }
  T& first() { return (*this)[0]; }
  const T& first() const { return (*this)[0]; }
  // On an empty array the index is -1, which throws.
  T& last() { return (*this)[m_length - 1]; }
  const T& last() const { return (*this)[m_length - 1]; }

  T* data() { return m_items; }
  const T* data() const { return m_items; }
  T* begin() { return m_items; }
  const T* begin() const { return m_items; }
  T* end() { return m_items + m_length; }
  const T* end() const { return m_items + m_length; }

  // The index of the first equal item, or -1.
  int find(const T& item) const {
    const T* found = std::find(begin(), end(), item);
    return found == end() ? -1 : static_cast<int>(found - begin());
  }
  bool contains(const T& item) const { return find(item) >= 0; }

  // Answers the new item's index.
  int append(T item) {
    // From an empty array the capacity goes 0, 8, 16, 32. The item was passed by value, so
    // appending one of the array's own items survives the move to a new buffer.
    if (m_length == m_capacity) reserve(m_capacity + std::max(m_growLength, m_capacity));
    std::construct_at(end(), std::move(item));
    return m_length++;
  }
  void appendAll(const KvArray& other) {
    // The count is taken first and m_items read anew on each pass, so an array can be appended to
    // itself.
    for (int i = 0, count = other.m_length; i < count; ++i) append(other.m_items[i]);
  }
  void push_back(T item) { append(std::move(item)); }

  void insertAt(int index, T item) {
    // An index equal to the length is allowed and means the end.
    if (index != m_length) checked(index);
    append(std::move(item));
    // Inserting x at 1 in a, b, c gives first a, b, c, x and then a, x, b, c.
    std::rotate(begin() + index, end() - 1, end());
  }
  void removeAt(int index) {
    T* position = begin() + checked(index);
    std::move(position + 1, end(), position);
    truncate(m_length - 1);
  }
  void removeLast() { removeAt(m_length - 1); }
  // Removes the first equal item; false when there is none.
  bool remove(const T& item) {
    const int index = find(item);
    if (index >= 0) removeAt(index);
    return index >= 0;
  }
  template <class Predicate>
  void removeIf(Predicate predicate) {
    truncate(static_cast<int>(std::remove_if(begin(), end(), predicate) - begin()));
  }
  void clear() { truncate(0); }

  // New items are value-initialized.
  void resize(int length) {
    if (length < 0) kvThrow(Kvsys::eInvalidIndex);
    if (length < m_length) return truncate(length);
    reserve(length);
    std::uninitialized_value_construct(end(), begin() + length);
    m_length = length;
  }
  void reserve(int capacity) {
    if (capacity <= m_capacity) return;
    // Owns the new buffer while the items are moved, so that buffer is freed if a move throws.
    // After the swap it holds the old buffer and releases it.
    KvArray larger;
    larger.m_items = allocate(capacity);
    larger.m_capacity = capacity;
    larger.m_growLength = m_growLength;
    std::uninitialized_move(begin(), end(), larger.m_items);
    larger.m_length = m_length;
    swap(larger);
  }

  void swap(KvArray& other) noexcept {
    std::swap(m_items, other.m_items);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_length, other.m_length);
    std::swap(m_growLength, other.m_growLength);
  }

  friend bool operator==(const KvArray& a, const KvArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static T* allocate(int capacity) {
    try {
      return std::allocator<T>().allocate(capacity);
    } catch (const std::bad_alloc&) {
      kvThrow(Kvsys::eOutOfMemory);
    }
  }
  int checked(int index) const {
    if (!isValidIndex(index)) kvThrow(Kvsys::eInvalidIndex);
    return index;
  }
  void truncate(int length) {
    T* const oldEnd = end();
    // The new length must not exceed the current one; the capacity stays as it is.
    m_length = length;
    std::destroy(end(), oldEnd);
  }

  T* m_items = nullptr;
  int m_capacity = 0;
  int m_length = 0;
  int m_growLength = kDefaultGrowLength;
};
