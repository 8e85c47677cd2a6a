#include "database/attached_reactors.h"

#include <algorithm>

static constexpr std::size_t kLongestUnindexedList = 16;

std::size_t KvDbAttachedReactors::positionOf(Entry entry) const {
  if (!entry.key()) return kAbsent;
  if (m_positions) {
    const auto found = m_positions->find(entry.key());
    return found == m_positions->end() ? kAbsent : found->second;
  }
  const auto found = std::ranges::find(m_entries, entry.key(), &Entry::key);
  return found == m_entries.end() ? kAbsent : found - m_entries.begin();
}

bool KvDbAttachedReactors::add(Entry entry) {
  if (!entry.key() || contains(entry)) return false;
  m_entries.push_back(entry);
  if (m_positions) {
    m_positions->emplace(entry.key(), m_entries.size() - 1);
  } else {
    rebuildIndex();
  }
  return true;
}

bool KvDbAttachedReactors::remove(Entry entry) {
  const std::size_t position = positionOf(entry);
  if (position == kAbsent) return false;
  m_entries[position] = {};
  if (m_positions) m_positions->erase(entry.key());
  while (m_firstInUse < m_entries.size() && !m_entries[m_firstInUse].key()) ++m_firstInUse;
  ++m_gaps;
  if (m_walks > 0) return true;
  for (; m_entries.size() > m_firstInUse && !m_entries.back().key(); --m_gaps) m_entries.pop_back();
  if (m_gaps * 2 > m_entries.size()) closeGaps();
  return true;
}

void KvDbAttachedReactors::closeGaps() {
  std::erase_if(m_entries, [](const Entry& entry) { return !entry.key(); });
  m_gaps = m_firstInUse = 0;
  rebuildIndex();
}

void KvDbAttachedReactors::rebuildIndex() {
  m_positions.reset();
  if (m_entries.size() <= kLongestUnindexedList) return;
  m_positions = std::make_unique<std::unordered_map<const void*, std::size_t>>();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].key()) m_positions->emplace(m_entries[i].key(), i);
  }
}
