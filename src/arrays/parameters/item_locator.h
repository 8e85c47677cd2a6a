#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "base/error.h"
#include "export.h"

// The address of an array item: its column (or its place along the path or around the circle), row and level.
// Locators are ordered by these three, in that order.
class KV_EXPORT KvDbItemLocator {
 public:
  enum IndexType : int { kItemIndex = 0, kRowIndex = 1, kLevelIndex = 2 };

  constexpr KvDbItemLocator() = default;
  constexpr KvDbItemLocator(int item, int row, int level) : m_indices{item, row, level} {}

  constexpr int operator[](IndexType type) const { return m_indices[type]; }
  constexpr int& operator[](IndexType type) { return m_indices[type]; }
  constexpr int item() const { return m_indices[kItemIndex]; }
  constexpr int row() const { return m_indices[kRowIndex]; }
  constexpr int level() const { return m_indices[kLevelIndex]; }

  // The difference of the first pair of indices that differ, in 32-bit arithmetic; 0 for equal locators.
  constexpr int compareWith(const KvDbItemLocator& other) const {
    for (const IndexType type : {kItemIndex, kRowIndex, kLevelIndex}) {
      if ((*this)[type] != other[type]) return static_cast<std::int32_t>(std::int64_t{(*this)[type]} - other[type]);
    }
    return 0;
  }
  friend constexpr auto operator<=>(const KvDbItemLocator&, const KvDbItemLocator&) = default;

  // Not supported: both throw eNotImplemented.
  KvDbItemLocator operator+(const KvDbItemLocator&) const { kvThrow(Kvsys::eNotImplemented); }
  KvDbItemLocator operator-(const KvDbItemLocator&) const { kvThrow(Kvsys::eNotImplemented); }

 private:
  std::array<std::int32_t, 3> m_indices = {};
};
