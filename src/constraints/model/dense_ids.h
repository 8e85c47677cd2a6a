#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "constraints/model/node.h"

// A group hands its ids out one after the other, so an index by id can mostly be a vector. Ids of a file that are far
// beyond the others go into a table beside it. The rule is the same for every such index: room for twice as many ids
// as the group has nodes, and for the first few in any case.
inline bool hasDensePlace(KvNodeId id, std::size_t nodeCount) {
  constexpr std::size_t kLeastDenseIds = 1024;
  return id < std::max(kLeastDenseIds, 2 * nodeCount);
}

// Grows the vector, if need be, so that it has a place for the id; the new places hold T().
template <class T>
T& densePlace(std::vector<T>& places, KvNodeId id) {
  if (id >= places.size()) places.resize(std::max<std::size_t>(std::size_t{id} + 1, 2 * places.size()));
  return places[id];
}
