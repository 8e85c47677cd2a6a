#pragma once

#include <unordered_set>
#include <vector>

#include "assoc/evaluation/collector.h"
#include "assoc/evaluation/requests.h"
#include "assoc/evaluation_callback.h"
#include "database/object_reactor.h"

class KvDbAssocDependency;

// The class by which a running evaluation is found among the reactors of its database.
class RequestedToEvaluate : public KvDbObjectReactor {
 public:
  KV_RX_CLASS(RequestedToEvaluate, KvDbObjectReactor);
};

// One evaluation of a network and of all the networks in it. It goes in passes: each collects the actions that need
// evaluation, evaluates them in the order of their priorities, and replays the requests that were made meanwhile.
// A database has at most one at a time.
class AssocNetEvalGraph final : public KvDbActionsToEvaluateCallback, public RequestedToEvaluate {
 public:
  AssocNetEvalGraph(KvDbAssocNetwork& network, KvDbAssocEvaluationCallback& callback);
  AssocNetEvalGraph(const AssocNetEvalGraph&) = delete;
  AssocNetEvalGraph& operator=(const AssocNetEvalGraph&) = delete;
  // Restores the parked actions and applies the requests that are left, however the evaluation ends.
  ~AssocNetEvalGraph() override;

  // Null when the database is null or is not being evaluated.
  static AssocNetEvalGraph* runningOn(const KvDbDatabase* database);

  void collect();
  void evaluateInPriorityOrder();
  // Answers whether another pass is due, which takes a request for an id that no earlier pass had one for.
  bool replayRequests();

  void needsToEvaluate(KvDbObjectId objectId, KvDbAssocStatus newStatus, bool ownedActionsAlso) override;
  void needsToEvaluate(const KvDbAssocDependency& dependency, KvDbAssocStatus newStatus);
  void needsToEvaluate(const KvDbAssocAction& action, KvDbAssocStatus newStatus);

  // Whether the graph is in evaluateInPriorityOrder.
  bool isEvaluating() const { return m_isEvaluating; }
  // Queues the request while evaluating, and otherwise collects for it at once.
  void request(const EvaluationRequest& request);

 private:
  struct ParkedAction {
    KvDbObjectId id;
    KvDbAssocStatus savedStatus;
  };

  void evaluateAction(KvDbObjectId actionId);
  void deferToNextPass(KvDbObjectId actionId);
  void park(KvDbAssocAction& action);
  static void restore(const ParkedAction& parked);

  KvDbAssocNetwork& m_network;
  KvDbAssocEvaluationCallback& m_callback;
  KvDbDatabase& m_database;
  ActionCollector m_collector;
  bool m_isEvaluating = false;
  std::vector<ParkedAction> m_parked;
  std::vector<EvaluationRequest> m_requests;
  std::unordered_set<KvDbObjectId> m_requestedIds;
  std::unordered_set<KvDbObjectId> m_processedIds;
};
