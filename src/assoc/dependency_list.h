#pragma once

#include <memory>
#include <unordered_set>

#include "database/object_id.h"

// The dependencies of an action in the order of adding, each marked as owned or only referred to.
class AssocDependencyList {
 public:
  AssocDependencyList() = default;
  AssocDependencyList(const AssocDependencyList& other) : m_ids(other.m_ids), m_isOwned(other.m_isOwned) {}
  AssocDependencyList& operator=(const AssocDependencyList& other);

  const KvDbObjectIdArray& ids() const { return m_ids; }
  bool isOwnedAt(int index) const { return m_isOwned[index]; }
  int length() const { return m_ids.length(); }
  // Takes constant time, however long the list.
  bool contains(KvDbObjectId id) const;

  void append(KvDbObjectId id, bool isOwned);
  // False when the id is not listed.
  bool remove(KvDbObjectId id);
  void clear();

 private:
  KvDbObjectIdArray m_ids;
  KvArray<bool> m_isOwned;
  // Made by the first search of a long list. A file may name an id twice.
  mutable std::unique_ptr<std::unordered_multiset<KvDbObjectId>> m_index;
};
