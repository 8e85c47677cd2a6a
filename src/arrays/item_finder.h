#pragma once

#include <algorithm>
#include <map>

#include "arrays/parameters/parameters_impl.h"

// Finds items by a key that anyone may change. It remembers where the keys were, and checks before it believes that.
template <class Key, auto keyOf>
class ItemFinder {
 public:
  // Null when no item has the key.
  KvDbAssocArrayItem* find(const KvDbImpAssocArrayParameters::ItemList& items, const Key& key) {
    const auto hasKey = [&](const auto& item) { return (item.get()->*keyOf)() == key; };
    const auto known = m_positions.find(key);
    if (known != m_positions.end() && items.isValidIndex(known->second) && hasKey(items[known->second])) {
      return items[known->second].get();
    }
    const auto found = std::find_if(items.begin(), items.end(), hasKey);
    if (found == items.end()) return nullptr;
    m_positions.clear();
    for (int i = 0; i < items.length(); ++i) m_positions.try_emplace((items[i].get()->*keyOf)(), i);
    return found->get();
  }

 private:
  std::map<Key, int> m_positions;
};
