#include "assoc/action_list.h"

#include <algorithm>

KvDbObjectId ActionList::idAt(int index) const {
  if (index < 0 || index >= size()) return kNullId;
  closeGaps();
  return m_slots[index].entry.id;
}

KvDbObjectIdArray ActionList::ids() const {
  closeGaps();
  KvDbObjectIdArray ids;
  ids.reserve(size());
  for (const Slot& slot : m_slots) ids.append(slot.entry.id);
  return ids;
}

std::vector<ActionList::Entry> ActionList::entries() const {
  closeGaps();
  std::vector<Entry> entries(m_slots.size());
  std::ranges::transform(m_slots, entries.begin(), &Slot::entry);
  return entries;
}

void ActionList::put(Entry entry) {
  if (const auto listed = m_serials.find(entry.id); listed != m_serials.end()) {
    slotOf(listed->second).entry = entry;
  } else {
    append(entry);
  }
}

bool ActionList::remove(KvDbObjectId id) {
  const auto [first, last] = m_serials.equal_range(id);
  if (first == last) return false;
  for (auto listed = first; listed != last; ++listed) slotOf(listed->second).isGap = true;
  m_serials.erase(first, last);
  if (m_slots.size() > 2 * m_serials.size()) closeGaps();
  return true;
}

void ActionList::assign(const std::vector<Entry>& entries) {
  *this = {};
  m_slots.reserve(entries.size());
  m_serials.reserve(entries.size());
  for (const Entry entry : entries) append(entry);
}

void ActionList::append(Entry entry) {
  m_slots.push_back({entry, m_nextSerial});
  m_serials.emplace(entry.id, m_nextSerial++);
}

ActionList::Slot& ActionList::slotOf(Serial serial) {
  return *std::ranges::lower_bound(m_slots, serial, {}, &Slot::serial);
}

void ActionList::closeGaps() const {
  if (m_slots.size() != m_serials.size()) std::erase_if(m_slots, [](const Slot& slot) { return slot.isGap; });
}
