#pragma once

#include <deque>
#include <unordered_map>

#include "base/string.h"

struct VariableNameEntry {
  KvString oldName;          // in the source; empty for a variable that the destination had before
  KvString newName;          // in the destination; empty until the clone is placed
  bool nameChanged = false;  // a cloned variable was given newName, which may equal oldName
};

// The names of the variables in one destination network and of those that are being cloned into it. Case does not
// matter. An entry stays at its address for as long as the registry lives.
class VariableNameRegistry {
 public:
  // For a variable that the destination has.
  void addPresentName(const KvString& name);
  // For a variable of the source that is yet to be placed. False when the name is known already.
  bool addSourceName(const KvString& name);
  // For a cloned variable that was placed under `newName`.
  void addName(const KvString& oldName, const KvString& newName);

  const VariableNameEntry* findByOldName(const KvString& name) const { return find(m_oldNames, name); }
  const VariableNameEntry* findByNewName(const KvString& name) const { return find(m_newNames, name); }
  int newNameCount() const { return static_cast<int>(m_newNames.size()); }

 private:
  using Index = std::unordered_map<KvString, std::size_t>;

  const VariableNameEntry* find(const Index& index, const KvString& name) const;
  bool addUnlessKnown(Index& index, const KvString& name, const VariableNameEntry& entry);

  std::deque<VariableNameEntry> m_entries;
  Index m_oldNames;
  Index m_newNames;
};
