#pragma once

#include <array>
#include <memory_resource>
#include <unordered_map>

#include "database/object_id.h"

// A small value for every id, zero at first. Objects that were made together are worked on together, so neighbouring
// handles share a page: in a large drawing that keeps the table in the cache, where a plain hash map would not be.
template <class T>
class IdTable {
 public:
  explicit IdTable(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : m_pages(memory) {}

  T& operator[](KvDbObjectId id) { return m_pages[pageOf(id)][id.handle() % kPageSize]; }
  T valueOf(KvDbObjectId id) const {
    const auto page = m_pages.find(pageOf(id));
    return page == m_pages.end() ? T{} : page->second[id.handle() % kPageSize];
  }
  void clear() { m_pages.clear(); }

 private:
  static constexpr KvDbHandle kPageSize = 64;

  using PageKey = std::pair<const KvDbDatabase*, KvDbHandle>;
  struct PageHash {
    std::size_t operator()(const PageKey& key) const noexcept { return key.second; }
  };

  static PageKey pageOf(KvDbObjectId id) { return {id.database(), id.handle() / kPageSize}; }

  std::pmr::unordered_map<PageKey, std::array<T, kPageSize>, PageHash> m_pages;
};
