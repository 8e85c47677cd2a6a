/*
 * Runs one evaluation in passes, each of which takes collect, evaluateInPriorityOrder and
 * replayRequests in that order. Collecting fills m_collector through needsToEvaluate, and
 * evaluating empties it by priority. Requests that arrive while actions are evaluated wait in
 * m_requests, since the list of the pass is fixed by then. Actions that stay changed are parked,
 * and get their status back when the graph is destroyed.
 */
#include "assoc/evaluation/graph.h"

#include <ranges>

#include "assoc/evaluation/pending_actions.h"
#include "assoc/network_impl.h"
#include "base/scope_guard.h"
#include "database/database.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"

KV_DEFINE_RX_CLASS(RequestedToEvaluate, rx::abstract(L"RequestedToEvaluate"));

namespace {

// For clearing up, where one damaged object must not keep the others from their turn and nobody can be told.
template <class Work>
void ignoringHostErrors(Work work) {
  try {
    work();
  } catch (const KvError&) {
  }
}

}  // namespace

AssocNetEvalGraph::AssocNetEvalGraph(KvDbAssocNetwork& network, KvDbAssocEvaluationCallback& callback)
    : m_network(network), m_callback(callback), m_database(*network.database()), m_collector(*this) {
  // This is what makes the graph visible to runningOn.
  kvdbAddObjectReactor(m_database, this);
}

AssocNetEvalGraph::~AssocNetEvalGraph() {
  // Last parked, first restored: an action listed twice would end with the status that was saved
  // first.
  for (const ParkedAction& parked : m_parked | std::views::reverse) ignoringHostErrors([&] { restore(parked); });
  // From here on runningOn does not find this graph, so what the requests below set off cannot be
  // queued here by that way.
  kvdbRemoveObjectReactor(m_database, this);
  for (const EvaluationRequest& request : m_requests) ignoringHostErrors([&] { applyRequest(request); });
}

AssocNetEvalGraph* AssocNetEvalGraph::runningOn(const KvDbDatabase* database) {
  if (!database) return nullptr;
  // The cast holds only as long as no other class derived from RequestedToEvaluate is added to a
  // database.
  return static_cast<AssocNetEvalGraph*>(kvdbFindDatabaseReactor(*database, RequestedToEvaluate::desc()));
}

void AssocNetEvalGraph::collect() {
  kvdbDatabaseService().noticeEvaluation(m_database);
  m_network.getDependentActionsToEvaluate(*this);
  m_callback.actionsCollected(m_network);
}

void AssocNetEvalGraph::evaluateInPriorityOrder() {
  const KvScopedValue evaluating(m_isEvaluating, true);
  PendingActions pending(m_database, m_collector.finishPass());
  bool hasEvaluatedSinceSort = false;

  // A cancel is noticed between two actions, and the rest of the list is left unevaluated.
  while (!pending.isEmpty() && !m_callback.cancelRequested()) {
    // A priority above zero means ready. The last action is evaluated even if it waits, as nothing
    // else in the list could free it. Of three that wait for each other the lowest is deferred; if
    // that frees nobody the next lowest follows, and the third is evaluated.
    if (pending.highestPriority() > 0 || pending.size() == 1) {
      evaluateAction(pending.takeHighest());
      hasEvaluatedSinceSort = true;
      continue;
    }
    // Every action waits although the order is fresh: they form a cycle.
    if (!hasEvaluatedSinceSort) deferToNextPass(pending.takeLowest());
    pending.sortAgain();
    hasEvaluatedSinceSort = false;
  }
}

bool AssocNetEvalGraph::replayRequests() {
  const std::size_t processedBefore = m_processedIds.size();
  m_processedIds.merge(std::exchange(m_requestedIds, {}));
  // They stay queued until all are applied: after an error the destructor sees to the rest.
  for (const EvaluationRequest& request : m_requests) applyRequest(request);
  m_requests.clear();
  // Only new ids make the set grow. A first request for A takes it from 0 to 1 and asks for a
  // pass; if the next pass requests only A again, it stays at 1 and the passes end, even for
  // actions that keep requesting each other.
  return m_processedIds.size() > processedBefore;
}

void AssocNetEvalGraph::needsToEvaluate(KvDbObjectId objectId, KvDbAssocStatus newStatus, bool ownedActionsAlso) {
  for (const KvDbObjectId id : EvaluationRequest{objectId, newStatus, ownedActionsAlso}.targets()) {
    m_collector.report(id, newStatus);
  }
}

void AssocNetEvalGraph::needsToEvaluate(const KvDbAssocDependency& dependency, KvDbAssocStatus newStatus) {
  m_collector.report(dependency.objectId(), newStatus);
}

void AssocNetEvalGraph::needsToEvaluate(const KvDbAssocAction& action, KvDbAssocStatus newStatus) {
  m_collector.report(action.objectId(), newStatus);
}

void AssocNetEvalGraph::request(const EvaluationRequest& request) {
  if (!m_isEvaluating) {
    needsToEvaluate(request.objectId, request.status, request.ownedActionsAlso);
    // During a walk the report above is only queued, so it is followed here explicitly.
    m_collector.followReports();
  } else if (m_requestedIds.insert(request.objectId).second) {
    // The first request for an id in a pass is the one that is kept, whatever status a later one
    // carries.
    m_requests.push_back(request);
  }
}

void AssocNetEvalGraph::evaluateAction(KvDbObjectId actionId) {
  const auto action = openTyped<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;

  // Evaluating an earlier action may have changed the status since this one was collected.
  if (isRequestStatus(action->status())) {
    // Read beforehand, because the evaluation may change the answer.
    const bool isHeldByEdit = impOf(*action).isHeldByEdit();
    action->evaluate(m_callback);
    // A held action keeps the status that the evaluation left it with, and is not parked.
    if (isHeldByEdit) return;
    if (isRequestStatus(action->status())) park(*action);
  }
  if (action->status() == kErasedAssocStatus) action->erase();
}

void AssocNetEvalGraph::deferToNextPass(KvDbObjectId actionId) {
  const auto action = openTyped<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  // The graph is evaluating here, so this queues the action for replayRequests. Once up to date it
  // no longer holds up the readers of its outputs.
  request({actionId, kChangedDirectlyAssocStatus, /*ownedActionsAlso=*/false});
  action->setStatus(kIsUpToDateAssocStatus);
}

// An action that is still changed after its evaluation would be collected again in every pass.
void AssocNetEvalGraph::park(KvDbAssocAction& action) {
  m_parked.push_back({action.objectId(), action.status()});
  action.setStatus(kParkedAssocStatus, /*notifyOwningNetwork=*/false);
}

void AssocNetEvalGraph::restore(const ParkedAction& parked) {
  const auto action = open<KvDbAssocAction>(parked.id, kForWrite);
  if (!action || action->status() == kErasedAssocStatus) return;
  // No change replaces "parked", so the way back leads through "up to date".
  action->setStatus(kIsUpToDateAssocStatus, /*notifyOwningNetwork=*/false);
  action->setStatus(parked.savedStatus, /*notifyOwningNetwork=*/false);
}
