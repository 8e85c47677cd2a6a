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
  if (!graph || !isRequestStatus(status())) return;

  KvDbImpAssocAction::getDependentActionsToEvaluate(network, callback);
  for (const KvDbObjectId id : m_actionsToEvaluate.ids()) {
    if (const auto action = open<KvDbAssocAction>(id)) graph->needsToEvaluate(*action, action->status());
  }
}

void KvDbImpAssocNetwork::fixStatusConsistency(KvDbAssocAction& network) {
  // Cleared first, which ends the walk of a network that contains itself.
  if (!std::exchange(m_checkStatusConsistency, false)) return;

  const auto openIfUpToDate = [](KvDbObjectId id) {
    auto action = open<KvDbAssocAction>(id, kForWrite);
    return action && action->status() == kIsUpToDateAssocStatus ? std::move(action) : nullptr;
  };
  bool hasChanged = false;
  for (const KvDbObjectId id : m_actionsToEvaluate.ids()) {
    if (const auto action = openIfUpToDate(id)) {
      action->setStatus(kChangedDirectlyAssocStatus);
      hasChanged = true;
    }
  }
  for (const KvDbObjectId id : m_actionIds.ids()) {
    if (const auto action = openIfUpToDate(id)) {
      impOf(*action).fixStatusConsistency(*action);
      hasChanged |= isRequestStatus(action->status());
    }
  }
  if (hasChanged) reopenForWrite(network)->setStatus(kChangedDirectlyAssocStatus);
}
