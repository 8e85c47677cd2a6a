#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "database/object_id.h"

class KvDbObjectReactor;

// The transient and persistent reactors of one object, in the order of attachment. Adding and removing take constant
// time however many there are, and are safe during a walk.
class KvDbAttachedReactors {
 public:
  // One of the two is set; neither, where a reactor was removed.
  struct Entry {
    KvDbObjectReactor* transient = nullptr;
    KvDbObjectId persistent;

    const void* key() const { return transient ? static_cast<const void*>(transient) : persistent.stub(); }
  };

  // Both answer whether the list changed.
  bool add(Entry entry);
  bool remove(Entry entry);
  bool contains(Entry entry) const { return positionOf(entry) != kAbsent; }

  // Visits the reactors that were there at the start and are still there at their turn, until `visit` answers true.
  template <class Visit>
  bool any(Visit visit) {
    const Walk walk(*this);
    for (std::size_t i = m_firstInUse, end = m_entries.size(); i < end; ++i) {
      if (const Entry entry = m_entries[i]; entry.key() && visit(entry)) return true;
    }
    return false;
  }

  // The last entry that passes the test, or an empty one.
  template <class Test>
  Entry findLast(Test test) {
    const Walk walk(*this);
    for (std::size_t i = m_entries.size(); i > m_firstInUse; --i) {
      if (const Entry entry = m_entries[i - 1]; entry.key() && test(entry)) return entry;
    }
    return {};
  }

 private:
  static constexpr std::size_t kAbsent = -1;

  struct Walk {
    explicit Walk(KvDbAttachedReactors& walked) : list(walked) { ++list.m_walks; }
    ~Walk() { --list.m_walks; }
    KvDbAttachedReactors& list;
  };

  std::size_t positionOf(Entry entry) const;
  void closeGaps();
  void rebuildIndex();

  std::vector<Entry> m_entries;
  std::unique_ptr<std::unordered_map<const void*, std::size_t>> m_positions;  // only for a long list
  std::uint32_t m_firstInUse = 0;
  std::uint32_t m_gaps = 0;
  std::uint32_t m_walks = 0;
};
