/*
 * Marks objects as changed or erased on request, either at once or by way of a running pass.
 * queueRequest hands a request to the database's graph if that is evaluating, and otherwise leaves
 * it to the caller. applyRequest expands a request into its targets and sets the status of each,
 * going through the dependencies of an object that is neither an action nor a dependency.
 */
#include "assoc/evaluation/requests.h"

#include "assoc/evaluation/graph.h"
#include "assoc/network_impl.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"

namespace {

void applyTo(KvDbObjectId id, KvDbAssocStatus status) {
  const auto object = open(id, kForWrite);
  if (KvDbAssocAction* const action = KvDbAssocAction::cast(object.get())) {
    // An action that is to be erased first gets on its network's list, where the next evaluation finds it.
    const bool isToBeErased = status == kErasedAssocStatus;
    action->setStatus(isToBeErased ? kChangedDirectlyAssocStatus : status);
    // The owning network need not hear of this second change: the call above has already told it.
    if (isToBeErased) action->setStatus(kErasedAssocStatus, /*notifyOwningNetwork=*/false);
  } else if (KvDbAssocDependency* const dependency = KvDbAssocDependency::cast(object.get())) {
    dependency->setStatus(status);
  } else if (object) {
    for (const KvDbObjectId dependencyId : checkedDependencyChainOf(*object)) applyTo(dependencyId, status);
  }
}

}  // namespace

std::vector<KvDbObjectId> EvaluationRequest::targets() const {
  std::vector<KvDbObjectId> ids;
  if (const auto network = ownedActionsAlso ? open<KvDbAssocNetwork>(objectId) : nullptr) {
    ids = impOf(*network).actionsBelow(*network);
  }
  ids.insert(ids.begin(), objectId);
  return ids;
}

bool isEvaluationRunning(const KvDbDatabase* database) {
  const AssocNetEvalGraph* const graph = AssocNetEvalGraph::runningOn(database);
  return graph && graph->isEvaluating();
}

bool queueRequest(const EvaluationRequest& request) {
  AssocNetEvalGraph* const graph = AssocNetEvalGraph::runningOn(request.objectId.database());
  // A graph may exist without evaluating yet. The request is then not taken, and the caller still
  // has it.
  if (!graph || !graph->isEvaluating()) return false;
  graph->request(request);
  return true;
}

void applyRequest(const EvaluationRequest& request) {
  // The list of targets is complete before the first status is set, so the changes cannot disturb
  // the walk that gathers them.
  for (const KvDbObjectId id : request.targets()) applyTo(id, request.status);
}
