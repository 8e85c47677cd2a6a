#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Room for wrappers of one type that is kept from one build of the solver's nodes to the next, so that building them
// again allocates nothing. A wrapper never moves, since the solver holds its address.
template <class Node>
class CSdNodePool {
 public:
  CSdNodePool() = default;
  CSdNodePool(const CSdNodePool&) = delete;
  CSdNodePool& operator=(const CSdNodePool&) = delete;

  template <class... Arguments>
  Node& make(Arguments&&... arguments) {
    if (m_used == m_chunks.size() * kChunkLength) m_chunks.push_back(std::make_unique<Slot[]>(kChunkLength));
    Slot& slot = m_chunks[m_used / kChunkLength][m_used % kChunkLength];
    // A constructor that throws leaves the slot free.
    Node* const made = ::new (static_cast<void*>(slot.bytes)) Node(std::forward<Arguments>(arguments)...);
    ++m_used;
    return *made;
  }
  // Its room is used again after the next `reuse`.
  static void destroy(Node& node) { node.~Node(); }
  // Every wrapper made since the last call must have been destroyed.
  void reuse() { m_used = 0; }

 private:
  static constexpr std::size_t kChunkLength = 256;
  struct Slot {
    alignas(Node) std::byte bytes[sizeof(Node)];
  };

  std::vector<std::unique_ptr<Slot[]>> m_chunks;
  std::size_t m_used = 0;
};
