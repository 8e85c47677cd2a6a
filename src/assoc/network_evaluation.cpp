/*
 * Evaluates a network through a graph that collects the pending actions and runs them by priority,
 * round after round while requests are replayed; then dead actions are erased and the network's
 * own status is settled. While another evaluation is running, the network makes no graph, but
 * offers its pending actions to the running one through getDependentActionsToEvaluate. A separate
 * walk, due once after loading, brings statuses in line with the lists of pending actions.
 */
#include "assoc/evaluation/graph.h"
#include "assoc/network_impl.h"

void KvDbImpAssocNetwork::evaluate(KvDbAssocAction& network, KvDbAssocEvaluationCallback& callback) {
  if (network.database() && !isPartOfRunningEvaluation(network)) {
    AssocNetEvalGraph graph(static_cast<KvDbAssocNetwork&>(network), callback);
    do {
      graph.collect();
      graph.evaluateInPriorityOrder();
    } while (graph.replayRequests());
  }
  // Erasing comes first: a nested network that is erased takes itself off this list, and
  // settleStatus goes by what is left.
  eraseDeadActions();
  settleStatus(network);
}

bool KvDbImpAssocNetwork::isPartOfRunningEvaluation(const KvDbAssocAction& network) const {
  if (AssocNetEvalGraph::runningOn(network.database())) return true;
  const auto holder = open<KvDbAssocNetwork>(owningNetwork());
  return holder && holder->isActionEvaluationInProgress();
}

void KvDbImpAssocNetwork::eraseDeadActions() {
  for (const KvDbObjectId id : m_actionIds.ids()) {
    const auto action = openTyped<KvDbAssocAction>(id, kForWrite);
    if (action && action->status() == kErasedAssocStatus) action->erase();
  }
}

// With actions still pending the status stays as it is. A network of two actions, none pending,
// becomes up to date; one without actions gets the erased status, on which the eraseDeadActions of
// its holder erases it.
void KvDbImpAssocNetwork::settleStatus(KvDbAssocAction& network) {
  if (!m_actionsToEvaluate.isEmpty()) return;
  setStatus(network, m_actionIds.isEmpty() ? kErasedAssocStatus : kIsUpToDateAssocStatus);
}

KvDbAssocEvaluationPriority KvDbImpAssocNetwork::evaluationPriority() const {
  return evaluationPriorityOf(kBasePriority, status(), m_actionsToEvaluate.size());
}

void KvDbImpAssocNetwork::getDependentActionsToEvaluate(KvDbAssocAction& network,
                                                        KvDbActionsToEvaluateCallback& callback) {
  auto* const graph = dynamic_cast<AssocNetEvalGraph*>(&callback);
  // A callback other than the graph gets nothing here, nor does the graph while the network's
  // status is no request.
  if (!graph || !isRequestStatus(status())) return;

  KvDbImpAssocAction::getDependentActionsToEvaluate(network, callback);
  for (const KvDbObjectId id : m_actionsToEvaluate.ids()) {
    if (const auto action = open<KvDbAssocAction>(id)) graph->needsToEvaluate(*action, action->status());
  }
}

// Nested networks are walked with a stack of their own, since a file may nest them as deep as it likes. Each one is
// settled before the network above it looks at its status.
void KvDbImpAssocNetwork::fixStatusConsistency(KvDbAssocAction& network) {
  // Cleared first, which ends the walk of a network that contains itself.
  if (!std::exchange(m_checkStatusConsistency, false)) return;

  const auto openIfUpToDate = [](KvDbObjectId id) {
    auto action = open<KvDbAssocAction>(id, kForWrite);
    return action && action->status() == kIsUpToDateAssocStatus ? std::move(action) : nullptr;
  };
  struct Visit {
    KvDbAssocAction* network;
    // Null for the network that the walk began with, which the caller keeps open.
    KvDbObjectPtr<KvDbAssocAction> opened;
    KvDbObjectIdArray actionIds;
    int next = 0;
    bool hasChanged = false;
  };
  std::vector<Visit> stack;
  const auto enter = [&](KvDbAssocAction& nested, KvDbObjectPtr<KvDbAssocAction> opened) {
    const KvDbImpAssocNetwork& imp = static_cast<KvDbImpAssocNetwork&>(impOf(nested));
    bool hasChanged = false;
    for (const KvDbObjectId id : imp.m_actionsToEvaluate.ids()) {
      if (const auto action = openIfUpToDate(id)) {
        action->setStatus(kChangedDirectlyAssocStatus);
        hasChanged = true;
      }
    }
    stack.push_back({&nested, std::move(opened), imp.m_actionIds.ids(), 0, hasChanged});
  };

  enter(network, nullptr);
  while (!stack.empty()) {
    // This reference may dangle once enter has pushed onto the stack, so nothing may use it after
    // that call.
    Visit& visit = stack.back();
    if (visit.next < visit.actionIds.length()) {
      auto action = openIfUpToDate(visit.actionIds[visit.next++]);
      if (!action) continue;
      auto* const nested = dynamic_cast<KvDbImpAssocNetwork*>(&impOf(*action));
      if (nested && std::exchange(nested->m_checkStatusConsistency, false)) {
        KvDbAssocAction& opened = *action;
        enter(opened, std::move(action));
        continue;
      }
      if (!nested) impOf(*action).fixStatusConsistency(*action);
      visit.hasChanged |= isRequestStatus(action->status());
      continue;
    }
    // Moved out before the pop, so that the nested network stays open until its status has gone to
    // the one above. If N in T lists an up-to-date action A as pending, A is marked changed, then
    // N, then T.
    const Visit done = std::move(visit);
    stack.pop_back();
    if (done.hasChanged) reopenForWrite(*done.network)->setStatus(kChangedDirectlyAssocStatus);
    if (!stack.empty()) stack.back().hasChanged |= isRequestStatus(done.network->status());
  }
}
