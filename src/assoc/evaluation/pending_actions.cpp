/*
 * Keeps the actions in a set ordered by priority, then rank, then ticket, and remembers for each
 * ticket its place in the set. Ranks grow in the order of the input, so equal priorities keep that
 * order. sortAgain asks the tracker which tickets may have changed and moves only those whose
 * priority differs.
 */
#include "assoc/evaluation/pending_actions.h"

#include <algorithm>
#include <ranges>

PendingActions::PendingActions(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds)
    : m_priorities(database, actionIds, m_memory), m_placeOfTicket(actionIds.size()) {
  for (PriorityTracker::Ticket ticket = 0; ticket < actionIds.size(); ++ticket) {
    if (const auto priority = m_priorities.priorityOf(ticket)) {
      m_placeOfTicket[ticket] = m_order.insert(m_order.end(), {*priority, ++m_highestRank, ticket});
    } else {
      // An action that does not open gets no place, and the tracker stops reporting it.
      m_priorities.release(ticket);
    }
  }
}

void PendingActions::sortAgain() {
  std::vector<std::pair<Place, KvDbAssocEvaluationPriority>> moves;
  for (const PriorityTracker::Ticket ticket : m_priorities.refresh()) {
    const Order::iterator place = m_placeOfTicket[ticket];
    if (const auto priority = m_priorities.priorityOf(ticket)) {
      moves.emplace_back(*place, *priority);
    } else {
      take(place);
    }
  }

  // Among its new equals a stable sort leaves an action that rose before those that stayed, and one that sank after
  // them, both kinds in their old order.
  std::ranges::sort(moves);
  // Backwards with falling ranks: if X and then Y rise to the same priority, Y gets -1 and X gets
  // -2, so the order is X, Y, then those that stayed.
  for (const auto& [from, priority] : moves | std::views::reverse) {
    if (priority > from.priority) move(from.ticket, priority, --m_lowestRank);
  }
  for (const auto& [from, priority] : moves) {
    if (priority < from.priority) move(from.ticket, priority, ++m_highestRank);
  }
}

KvDbObjectId PendingActions::take(Order::iterator place) {
  const PriorityTracker::Ticket ticket = place->ticket;
  m_order.erase(place);
  return m_priorities.release(ticket);
}

void PendingActions::move(PriorityTracker::Ticket ticket, KvDbAssocEvaluationPriority priority, std::int64_t rank) {
  // The node is used again, since the monotonic buffer would not give back the memory of an erased
  // one.
  auto node = m_order.extract(m_placeOfTicket[ticket]);
  node.value() = {priority, rank, ticket};
  m_placeOfTicket[ticket] = m_order.insert(std::move(node)).position;
}
