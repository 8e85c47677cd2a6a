// The evaluation of one action, and what a network evaluation asks of it beforehand.

#include <array>
#include <span>
#include <vector>

#include "assoc/action_body.h"
#include "assoc/action_impl.h"
#include "assoc/evaluation/graph.h"
#include "assoc/evaluation_callback.h"
#include "base/scope_guard.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"

namespace {

// Opens each dependency for write. It walks a copy, since a visit may change the action's own list; the copy of the
// usual few is kept on the stack.
template <class Visit>
void forEachDependency(const KvDbObjectIdArray& ids, Visit visit) {
  constexpr std::size_t kFew = 8;
  std::array<KvDbObjectId, kFew> few;
  std::vector<KvDbObjectId> many;
  std::span<const KvDbObjectId> copy;
  if (static_cast<std::size_t>(ids.length()) <= kFew) {
    copy = {few.begin(), std::ranges::copy(ids, few.begin()).out};
  } else {
    many.assign(ids.begin(), ids.end());
    copy = many;
  }
  for (const KvDbObjectId id : copy) {
    if (const auto dependency = open<KvDbAssocDependency>(id, kForWrite)) visit(*dependency);
  }
}

KvDbObjectId objectIdOf(const KvError& error) {
  const auto* const withId = dynamic_cast<const KvError_WithId*>(&error);
  return withId ? withId->objectId() : kNullId;
}

bool awaitsAnotherAction(KvDbObjectId dependencyId) {
  const auto dependency = open<KvDbAssocDependency>(dependencyId);
  if (!dependency || !dependency->isReadDependency()) return false;
  const auto input = open(dependency->dependentOnObject());
  return input && KvDbImpAssocAction::doesObjectHaveActiveActions(*input, dependency->ownerId());
}

bool isOutOfDate(KvDbObjectId dependencyId) {
  const auto dependency = open<KvDbAssocDependency>(dependencyId);
  return dependency && dependency->status() != kIsUpToDateAssocStatus;
}

}  // namespace

void KvDbImpAssocAction::runEvaluation(KvDbAssocAction& action, KvDbAssocEvaluationCallback& callback) {
  if (KvDbDatabase* const database = action.database()) kvdbDatabaseService().noticeEvaluation(*database);
  if (!filterChanges_hasRelevantDependencyChange() && status() == kChangedTransitivelyAssocStatus) {
    setStatus(action, kIsUpToDateAssocStatus);
    return;
  }

  const KvScopedValue inProgress(m_currentCallback, &callback);
  updateValueParams(action);
  // The body stays open to the end: closing it notifies, and that must not count as an edit from outside.
  KvDbObjectPtr<KvDbAssocActionBody> body;
  const Kvsys::ErrorStatus bodyStatus = checkGetBody(body, kForWrite);

  callback.actionEvaluationStarting(action);
  try {
    if (body) {
      body->evaluateOverride();
    } else if (bodyStatus == Kvsys::eNotImplemented) {
      evaluate(action, callback);
    } else {
      setStatus(action, kFailedToEvaluateAssocStatus);
    }
  } catch (const KvError& error) {
    callback.actionEvaluationFailed(action, error.status(), objectIdOf(error), nullptr, nullptr);
    setStatus(action, kFailedToEvaluateAssocStatus);
  }
  if (status() == kIsUpToDateAssocStatus) {
    evaluateDependencies();
    setParamStatus(action, kIsUpToDateAssocStatus, /*notify=*/true);
  }
  callback.actionEvaluationEnded(action);
}

void KvDbImpAssocAction::evaluate(KvDbAssocAction&, KvDbAssocEvaluationCallback&) {}

bool KvDbImpAssocAction::isRelevantDependencyChange(const KvDbAssocDependency&) const { return true; }

bool KvDbImpAssocAction::filterChanges_hasRelevantDependencyChange() {
  bool hasRelevantChange = false;
  forEachDependency(dependencyIds(), [&](KvDbAssocDependency& dependency) {
    if (!dependency.isReadDependency()) return;
    const bool isChanged = isRequestStatus(dependency.status());
    if (dependency.status() == kErasedAssocStatus || (isChanged && dependency.isRelevantChange())) {
      hasRelevantChange = true;
    } else if (isChanged) {
      dependency.evaluate();
    }
  });
  return hasRelevantChange;
}

Kvsys::ErrorStatus KvDbImpAssocAction::evaluateDependencies() {
  forEachDependency(dependencyIds(), [](KvDbAssocDependency& dependency) {
    if (dependency.status() != kIsUpToDateAssocStatus) dependency.evaluate();
  });
  return Kvsys::eOk;
}

void KvDbImpAssocAction::evaluateDependency(KvDbAssocDependency& dependency) {
  dependency.setStatus(kIsUpToDateAssocStatus, /*notifyOwningAction=*/false);
}

Kvsys::ErrorStatus KvDbImpAssocAction::ownedDependencyStatusChanged(KvDbAssocAction& action,
                                                                    KvDbAssocDependency& dependency, KvDbAssocStatus) {
  if (dependency.status() == kIsUpToDateAssocStatus) return Kvsys::eOk;
  return setStatus(action,
                   dependency.isReadDependency() ? kChangedTransitivelyAssocStatus : kChangedNoDifferenceAssocStatus);
}

Kvsys::ErrorStatus KvDbImpAssocAction::transformActionBy(KvDbAssocAction&, const KvGeMatrix3d&) {
  return Kvsys::eNotImplemented;
}

KvDbAssocEvaluationPriority KvDbImpAssocAction::evaluationPriority() const {
  const auto awaited = std::ranges::count_if(dependencyIds(), awaitsAnotherAction);
  return evaluationPriorityOf(kBasePriority, status(), static_cast<int>(awaited));
}

void KvDbImpAssocAction::getDependentActionsToEvaluate(KvDbAssocAction&, KvDbActionsToEvaluateCallback& callback) {
  auto* const graph = dynamic_cast<AssocNetEvalGraph*>(&callback);
  if (!graph || !isRequestStatus(status())) return;
  forEachDependency(dependencyIds(), [&](KvDbAssocDependency& dependency) {
    if (dependency.isWriteDependency()) graph->needsToEvaluate(dependency, kChangedTransitivelyAssocStatus);
  });
}

void KvDbImpAssocAction::fixStatusConsistency(KvDbAssocAction& action) {
  if (status() == kIsUpToDateAssocStatus && std::ranges::any_of(dependencyIds(), isOutOfDate)) {
    setStatus(*reopenForWrite(action), kChangedDirectlyAssocStatus);
  }
}
