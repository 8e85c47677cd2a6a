/*
 * Evaluates a drawing's top-level network on demand, takes requests to mark objects as changed or
 * erased, and keeps one registry of evaluation callbacks for all databases.
 * evaluateTopLevelNetwork registers its caller's callback for the length of the call and evaluates
 * the network with a single forwarding callback, which passes events on to the registered ones by
 * ascending order. requestToEvaluate gives a request to the database's running graph or, without
 * one, applies it at once.
 */
#include "assoc/manager.h"

#include <algorithm>
#include <map>

#include "assoc/evaluation/graph.h"
#include "assoc/network_impl.h"
#include "base/scope_guard.h"
#include "database/host_services.h"

KV_DEFINE_RX_CLASS(KvDbAssocManager,
                   rx::filed(L"ZeRiAssocManager", L"ACDBASSOCMANAGER", {.dwg = 27, .maintenance = 6}));

KvDbAssocEvaluationCallback::~KvDbAssocEvaluationCallback() = default;
KvDbActionsToEvaluateCallback::~KvDbActionsToEvaluateCallback() = default;

namespace {

// Forwards to the global callbacks. They may add and remove callbacks, themselves too, while they are being called.
class KvDbAssocEvaluationMultiCallback final : public KvDbAssocEvaluationCallback {
 public:
  using Callback = KvDbAssocEvaluationCallback;
  using Registry = std::map<int, Callback*>;

  Registry& registry() { return m_registry; }

  void actionEvaluationStarting(KvDbAssocAction& action) override {
    tellAll([&](Callback& callback) { callback.actionEvaluationStarting(action); });
  }
  void actionEvaluationEnded(KvDbAssocAction& action) override {
    tellAll([&](Callback& callback) { callback.actionEvaluationEnded(action); });
  }
  void actionEvaluationFailed(KvDbAssocAction& action, Kvsys::ErrorStatus error, KvDbObjectId objectId,
                              KvDbObject* object, void* details) override {
    tellAll([&](Callback& callback) { callback.actionEvaluationFailed(action, error, objectId, object, details); });
  }
  void actionsCollected(KvDbAssocNetwork& network) override {
    tellAll([&](Callback& callback) { callback.actionsCollected(network); });
  }
  // The base class demands these two, but they are not passed on to the registered callbacks.
  void notifyA() override {}
  void notifyB() override {}
  // The walk ends at the first callback that wants to cancel; those with a higher order are then
  // not asked.
  bool cancelRequested() override { return firstAnswer(&Callback::cancelRequested); }
  void* queryPointer() override { return firstAnswer(&Callback::queryPointer); }
  int queryIntC() override { return firstAnswer(&Callback::queryIntC); }

 private:
  // The first answer that is not zero.
  template <class Question, class Answer = std::invoke_result_t<Question, Callback&>>
  Answer firstAnswer(Question question) {
    for (auto next = m_registry.begin(); next != m_registry.end();) {
      // The entry is copied because the callback may remove itself, which would leave a reference
      // or iterator to it dangling.
      const auto [order, callback] = *next;
      if (const Answer answer = std::invoke(question, *callback)) return answer;
      // Looks up the successor by key after the call. With orders 1, 5 and 9, if the callback at 1
      // removes the one at 5, the walk goes on at 9; one that is added at 3 is still reached, one
      // at 0 is not.
      next = m_registry.upper_bound(order);
    }
    return {};
  }

  template <class Notification>
  void tellAll(Notification notification) {
    // The constant false is no answer to firstAnswer, so the walk runs on to the end of the
    // registry.
    firstAnswer([&](Callback& callback) {
      notification(callback);
      return false;
    });
  }

  // Keyed by order, so an order has room for one callback. The pointers are not owned, and a
  // callback must be removed before it is destroyed.
  Registry m_registry;
};

KvDbAssocEvaluationMultiCallback globalCallbacks;

KvDbObjectId topLevelNetworkOf(const KvDbDatabase* database) {
  // Asking for the network must not add one to the drawing, so a drawing without one yields no
  // network to open.
  return KvDbAssocNetwork::getInstanceFromDatabase(const_cast<KvDbDatabase*>(database), /*createIfDoesNotExist=*/false);
}

bool asksForWork(KvDbAssocStatus status) { return isRequestStatus(status) || status == kErasedAssocStatus; }

}  // namespace

bool KvDbAssocManager::evaluateTopLevelNetwork(KvDbDatabase* database, KvDbAssocEvaluationCallback* callback,
                                               int order) {
  const auto network = open<KvDbAssocNetwork>(topLevelNetworkOf(database), kForWrite);
  if (!network) return false;
  // Has to come before the status is tested below, so that the decision rests on the status as
  // this call leaves it.
  impOf(*network).fixStatusConsistency(*network);
  // The host is told even if the status then turns out to ask for no work.
  kvdbDatabaseService().noticeEvaluation(*database);
  if (!asksForWork(network->status())) return false;

  addGlobalEvaluationCallback(callback, order);
  // Runs on every way out, also when evaluate throws. With a null callback both the adding and the
  // removing only answer eInvalidInput, which is ignored here.
  const KvScopeExit unregister([&] { removeGlobalEvaluationCallback(callback); });
  network->evaluate(globalCallbacks);
  // The status is read again, since it may have changed during the evaluation.
  if (network->status() == kErasedAssocStatus) network->erase();
  return true;
}

bool KvDbAssocManager::isActionEvaluationInProgress(const KvDbDatabase* database) {
  const auto network = openTyped<KvDbAssocNetwork>(topLevelNetworkOf(database));
  return network && network->isActionEvaluationInProgress();
}

Kvsys::ErrorStatus KvDbAssocManager::requestToEvaluate(KvDbObjectId objectId, KvDbAssocStatus newStatus,
                                                       bool ownedActionsAlso) {
  if (!asksForWork(newStatus)) return Kvsys::eInvalidInput;
  if (!objectId.database()) return Kvsys::eNullObjectId;

  const EvaluationRequest request{objectId, newStatus, ownedActionsAlso};
  // Unlike queueRequest, this does not ask whether the graph is evaluating yet: any graph running
  // on the database gets the request.
  if (AssocNetEvalGraph* const graph = AssocNetEvalGraph::runningOn(objectId.database())) {
    graph->request(request);
  } else {
    applyRequest(request);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocManager::addGlobalEvaluationCallback(KvDbAssocEvaluationCallback* callback, int order) {
  if (!callback) return Kvsys::eInvalidInput;
  // emplace leaves an entry that is already there alone, so the first callback under an order
  // keeps it.
  globalCallbacks.registry().emplace(order, callback);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocManager::removeGlobalEvaluationCallback(KvDbAssocEvaluationCallback* callback) {
  if (!callback) return Kvsys::eInvalidInput;
  auto& registry = globalCallbacks.registry();
  // The map is keyed by order, so the pointer has to be searched for. Further registrations of the
  // same callback under higher orders stay.
  const auto found = std::ranges::find_if(registry, [&](const auto& entry) { return entry.second == callback; });
  if (found == registry.end()) return Kvsys::eKeyNotFound;
  registry.erase(found);
  return Kvsys::eOk;
}

void KvDbAssocManager::getGlobalEvaluationCallbacks(KvArray<KvDbAssocEvaluationCallback*>& callbacks,
                                                    KvArray<int>& orders) {
  callbacks.clear();
  orders.clear();
  // The two arrays run in parallel: the callback at an index belongs to the order at the same
  // index.
  for (const auto& [order, callback] : globalCallbacks.registry()) {
    orders.append(order);
    callbacks.append(callback);
  }
}

KvDbAssocEvaluationCallback* KvDbAssocManager::globalEvaluationMultiCallback() { return &globalCallbacks; }

KvDbAssocAction* kvdbAssocGetCurrentlyEvaluatedActionPointer(const KvDbDatabase*) { return nullptr; }
