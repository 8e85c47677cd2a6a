#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "database/object_id.h"

// One of a network's lists of actions. It keeps the order of appending, and finds and removes an id without a search.
// A list read from a file may hold null ids and duplicates.
class ActionList {
 public:
  struct Entry {
    KvDbObjectId id;
    bool isOwned = false;
  };

  int size() const { return static_cast<int>(m_serials.size()); }
  bool isEmpty() const { return m_serials.empty(); }
  bool contains(KvDbObjectId id) const { return m_serials.contains(id); }
  // Null for an index outside the list.
  KvDbObjectId idAt(int index) const;
  // Copies, which a caller may walk while the list changes.
  KvDbObjectIdArray ids() const;
  std::vector<Entry> entries() const;

  // Appends the entry, or overwrites in its place the one that has its id.
  void put(Entry entry);
  // Removes every entry with the id, and answers whether there was one.
  bool remove(KvDbObjectId id);
  void assign(const std::vector<Entry>& entries);

 private:
  // Slots keep the order of appending, and each its serial number, which rises with the place. A removed entry leaves
  // a gap, which the next compaction closes; the place of a serial follows.
  using Serial = std::uint64_t;
  using Place = std::uint32_t;
  static constexpr std::size_t kSparestNumbering = 64;
  struct Slot {
    Entry entry;
    Serial serial;
    bool isGap = false;
  };

  void append(Entry entry);
  Slot& slotOf(Serial serial) { return m_slots[m_placeOfSerial[serial - m_firstSerial]]; }
  void closeGaps() const;
  void renumber() const;

  mutable std::vector<Slot> m_slots;
  mutable std::unordered_multimap<KvDbObjectId, Serial> m_serials;
  // The place of every serial from the first on; those of gaps are stale.
  mutable std::vector<Place> m_placeOfSerial;
  mutable Serial m_firstSerial = 0;
  mutable Serial m_nextSerial = 0;
};
