#pragma once

#include <algorithm>
#include <vector>

// A short list of reactors, in the order of attachment. While it notifies, reactors may be added (they wait for the
// next notification) and removed or deleted (they are not called any more).
template <class Reactor>
class KvReactorList {
 public:
  void add(Reactor* reactor) {
    if (reactor && !contains(reactor)) m_reactors.push_back(reactor);
  }
  void remove(Reactor* reactor) { std::erase(m_reactors, reactor); }
  bool contains(const Reactor* reactor) const { return std::ranges::find(m_reactors, reactor) != m_reactors.end(); }

  template <class Notification>
  void notify(Notification notification) const {
    for (const auto snapshot = m_reactors; Reactor* const reactor : snapshot) {
      if (contains(reactor)) notification(*reactor);
    }
  }

 private:
  std::vector<Reactor*> m_reactors;
};
