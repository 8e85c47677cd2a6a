#include "assoc/action_list.h"

#include <algorithm>

KvDbObjectId ActionList::idAt(int index) const {
  if (index < 0 || index >= size()) return kNullId;
  closeGaps();
  return m_slots[index].entry.id;
}

KvDbObjectIdArray ActionList::ids() const {
  KvDbObjectIdArray ids;
  ids.reserve(size());
  for (const Slot& slot : m_slots) {
    if (!slot.isGap) ids.append(slot.entry.id);
  }
  return ids;
}

std::vector<ActionList::Entry> ActionList::entries() const {
  std::vector<Entry> entries;
  entries.reserve(m_serials.size());
  for (const Slot& slot : m_slots) {
    if (!slot.isGap) entries.push_back(slot.entry);
  }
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
  m_placeOfSerial.reserve(entries.size());
  for (const Entry entry : entries) append(entry);
}

void ActionList::append(Entry entry) {
  m_placeOfSerial.push_back(static_cast<Place>(m_slots.size()));
  m_slots.push_back({entry, m_nextSerial});
  m_serials.emplace(entry.id, m_nextSerial++);
}

void ActionList::closeGaps() const {
  if (m_slots.size() == m_serials.size()) return;
  std::erase_if(m_slots, [](const Slot& slot) { return slot.isGap; });
  // Only the serials from the first slot to the last are of use, and those are numbered anew when few are kept.
  const Serial firstKept = m_slots.empty() ? m_nextSerial : m_slots.front().serial;
  m_nextSerial = m_slots.empty() ? m_nextSerial : m_slots.back().serial + 1;
  m_placeOfSerial.resize(m_nextSerial - m_firstSerial);
  m_placeOfSerial.erase(m_placeOfSerial.begin(), m_placeOfSerial.begin() + (firstKept - m_firstSerial));
  m_firstSerial = firstKept;
  if (m_placeOfSerial.size() > 2 * m_slots.size() + kSparestNumbering) return renumber();
  for (Place place = 0; place < m_slots.size(); ++place) m_placeOfSerial[m_slots[place].serial - m_firstSerial] = place;
}

void ActionList::renumber() const {
  std::vector<Serial> newSerials(m_placeOfSerial.size());
  for (Place place = 0; place < m_slots.size(); ++place) {
    newSerials[m_slots[place].serial - m_firstSerial] = m_firstSerial + place;
    m_slots[place].serial = m_firstSerial + place;
  }
  for (auto& [id, serial] : m_serials) serial = newSerials[serial - m_firstSerial];
  m_nextSerial = m_firstSerial + m_slots.size();
  m_placeOfSerial.resize(m_slots.size());
  for (Place place = 0; place < m_slots.size(); ++place) m_placeOfSerial[place] = place;
}
