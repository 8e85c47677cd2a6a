#pragma once

#include <compare>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <vector>

#include "assoc/evaluation/priority_tracker.h"

// The actions that a pass has still to evaluate. They behave as a list that is given a stable sort by ascending
// priority at the start and at each sortAgain, and keeps its order and its priorities in between; but a sort moves only
// the actions whose priority has changed.
class PendingActions {
 public:
  PendingActions(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds);

  bool isEmpty() const { return m_order.empty(); }
  std::size_t size() const { return m_order.size(); }
  KvDbAssocEvaluationPriority highestPriority() const { return m_order.rbegin()->priority; }
  KvDbObjectId takeHighest() { return take(std::prev(m_order.end())); }
  KvDbObjectId takeLowest() { return take(m_order.begin()); }

  // Brings the priorities up to date, and drops the actions that were erased.
  void sortAgain();

 private:
  struct Place {
    KvDbAssocEvaluationPriority priority;
    std::int64_t rank;  // among equal priorities
    PriorityTracker::Ticket ticket;

    auto operator<=>(const Place&) const = default;
  };
  using Order = std::pmr::set<Place>;

  KvDbObjectId take(Order::iterator place);
  void move(PriorityTracker::Ticket ticket, KvDbAssocEvaluationPriority priority, std::int64_t rank);

  std::pmr::monotonic_buffer_resource m_memory;
  PriorityTracker m_priorities;
  Order m_order{&m_memory};
  std::vector<Order::iterator> m_placeOfTicket;
  std::int64_t m_lowestRank = 0;
  std::int64_t m_highestRank = 0;
};
