/*
 * Keeps ids and ownership marks in two parallel arrays, and a hash index that a search builds once
 * the list is longer than 32; append and remove then keep all three in step.
 */
#include "assoc/dependency_list.h"

// Most actions have a handful of dependencies, which are searched faster than hashed.
static constexpr int kLongestUnindexedList = 32;

AssocDependencyList& AssocDependencyList::operator=(const AssocDependencyList& other) {
  m_ids = other.m_ids;
  m_isOwned = other.m_isOwned;
  // The index still describes the old ids; the next search of a long list builds a new one.
  m_index.reset();
  return *this;
}

bool AssocDependencyList::contains(KvDbObjectId id) const {
  if (length() <= kLongestUnindexedList) return m_ids.contains(id);
  if (!m_index) m_index = std::make_unique<std::unordered_multiset<KvDbObjectId>>(m_ids.begin(), m_ids.end());
  return m_index->contains(id);
}

void AssocDependencyList::append(KvDbObjectId id, bool isOwned) {
  m_ids.append(id);
  m_isOwned.append(isOwned);
  if (m_index) m_index->insert(id);
}

bool AssocDependencyList::remove(KvDbObjectId id) {
  const int position = m_ids.find(id);
  if (position < 0) return false;
  m_ids.removeAt(position);
  m_isOwned.removeAt(position);
  // Erasing by iterator takes out one entry, where erasing by value would drop the duplicates too.
  if (m_index) m_index->erase(m_index->find(id));
  return true;
}

void AssocDependencyList::clear() { *this = {}; }
