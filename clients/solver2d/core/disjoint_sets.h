#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace solver2d {

// A partition of the numbers below a count. A set is known by its lowest member.
class DisjointSets {
 public:
  explicit DisjointSets(std::size_t count) : m_parents(count) { std::iota(m_parents.begin(), m_parents.end(), 0); }

  int find(int member) const {
    while (m_parents[member] != member) member = m_parents[member] = m_parents[m_parents[member]];
    return member;
  }

  void unite(int a, int b) {
    a = find(a);
    b = find(b);
    m_parents[std::max(a, b)] = std::min(a, b);
  }

 private:
  mutable std::vector<int> m_parents;  // a search shortens the path that it walks
};

}  // namespace solver2d
