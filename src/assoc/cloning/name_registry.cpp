#include "assoc/cloning/name_registry.h"

const VariableNameEntry* VariableNameRegistry::find(const Index& index, const KvString& name) const {
  const auto found = index.find(name.upperCase());
  return found == index.end() ? nullptr : &m_entries[found->second];
}

bool VariableNameRegistry::addUnlessKnown(Index& index, const KvString& name, const VariableNameEntry& entry) {
  const bool isNew = index.emplace(name.upperCase(), m_entries.size()).second;
  if (isNew) m_entries.push_back(entry);
  return isNew;
}

void VariableNameRegistry::addPresentName(const KvString& name) { addUnlessKnown(m_newNames, name, {.newName = name}); }

bool VariableNameRegistry::addSourceName(const KvString& name) {
  return addUnlessKnown(m_oldNames, name, {.oldName = name});
}

void VariableNameRegistry::addName(const KvString& oldName, const KvString& newName) {
  addSourceName(oldName);
  const std::size_t position = m_oldNames[oldName.upperCase()];
  m_entries[position].newName = newName;
  m_entries[position].nameChanged = true;
  m_newNames[newName.upperCase()] = position;
}
