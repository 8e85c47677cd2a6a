/*
 * Turns reports into a list of actions by working off a stack of steps. What a step leads to
 * gathers in m_nextSteps, and followReports moves it onto m_stack before it performs the next one.
 * Writers lead to their outputs, outputs to the dependencies that read them, and those to their
 * actions. finishPass hands over the list and must be called before the next pass, or the actions
 * visited so far would not be collected again.
 */
#include "assoc/evaluation/collector.h"

#include "assoc/action.h"
#include "base/scope_guard.h"
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"

void ActionCollector::report(KvDbObjectId objectId, KvDbAssocStatus status) {
  m_nextSteps.push_back({Task::kVisit, objectId, status});
  if (!m_isWalking) followReports();
}

void ActionCollector::followReports() {
  const KvScopedValue walking(m_isWalking, true);
  // A call from within a running walk works only on the steps above this mark and leaves the outer
  // ones alone.
  const std::size_t stackBase = m_stack.size();
  const KvScopeExit dropUnfinishedSteps([&] {
    m_stack.resize(stackBase);
    m_nextSteps.clear();
  });

  while (!m_nextSteps.empty() || m_stack.size() > stackBase) {
    // Reversed, so that the first step ends on top: A and B go on as B, A, and all that A leads to
    // is done before B.
    m_stack.insert(m_stack.end(), m_nextSteps.rbegin(), m_nextSteps.rend());
    m_nextSteps.clear();
    // A copy, since performing the step may grow the stack and move its elements.
    const Step step = m_stack.back();
    m_stack.pop_back();
    try {
      perform(step);
    } catch (const KvError&) {
      if (!abandonReader(stackBase)) throw;
    }
  }
}

std::vector<KvDbObjectId> ActionCollector::finishPass() {
  m_isVisited.clear();
  return std::exchange(m_actions, {});
}

void ActionCollector::perform(const Step& step) {
  const auto object = open(step.id, kForWrite);
  if (!object) return;

  switch (step.task) {
    case Task::kVisit:
      if (const KvDbAssocDependency* const dependency = KvDbAssocDependency::cast(object.get())) {
        visitDependency(*dependency);
      } else {
        visitObject(*object, step.status);
      }
      break;
    case Task::kVisitOutput:
      // Asked again here, because steps done since this one was queued may have visited the
      // output.
      if (!m_isVisited.valueOf(step.id)) visitObject(*object, step.status);
      break;
    case Task::kVisitReader: visitReader(*typedCast<KvDbAssocDependency>(object.get())); break;
    case Task::kSchedule:
      m_actions.push_back(step.id);
      // An action is itself an object that others may read.
      goOnToReadersOf(*object);
      break;
    case Task::kContainErrors: break;
  }
}

// Drops the rest of what the latest reader led to; false when the walk has not come through a reader.
bool ActionCollector::abandonReader(std::size_t stackBase) {
  while (m_stack.size() > stackBase && m_stack.back().task != Task::kContainErrors) m_stack.pop_back();
  return m_stack.size() > stackBase;
}

void ActionCollector::visitAction(KvDbAssocAction& action, KvDbAssocStatus status) {
  if (action.status() == kErasedAssocStatus) {
    action.erase();
    return;
  }
  if (!isRequestStatus(status)) return;
  // A second visit still sets the status, but the action reports and is scheduled only once.
  action.setStatus(status);
  if (!markVisited(action.objectId())) return;
  action.getDependentActionsToEvaluate(m_graph);
  // Queued behind the action's own reports. If A writes what B reads, B is listed first and A
  // last, and of equal priorities the last is evaluated first.
  m_nextSteps.push_back({Task::kSchedule, action.objectId()});
}

void ActionCollector::visitDependency(const KvDbAssocDependency& dependency) {
  if (dependency.isWriteDependency()) m_nextSteps.push_back({Task::kVisitOutput, dependency.dependentOnObject()});
  goOnToReader(dependency);
}

void ActionCollector::visitObject(KvDbObject& object, KvDbAssocStatus status) {
  if (KvDbAssocAction* const action = KvDbAssocAction::cast(&object)) {
    visitAction(*action, status);
  } else if (isRequestStatus(status) && markVisited(object.objectId())) {
    goOnToReadersOf(object);
  }
}

void ActionCollector::visitReader(KvDbAssocDependency& dependency) {
  const KvDbObjectId readerId = dependency.owningAction();
  if (!dependency.isReadDependency() || !open<KvDbAssocAction>(readerId) || m_isVisited.valueOf(readerId)) return;
  // Goes straight onto the stack, so that the visit queued below comes to lie above it.
  m_stack.push_back({Task::kContainErrors, kNullId});
  dependency.setStatus(kChangedTransitivelyAssocStatus);
  m_nextSteps.push_back({Task::kVisit, readerId});
}

void ActionCollector::goOnToReadersOf(const KvDbObject& object) {
  checkedDependencyChainOf(object, m_chain);
  for (const KvDbObjectId id : m_chain) {
    if (const auto dependency = open<KvDbAssocDependency>(id)) goOnToReader(*dependency);
  }
}

// A dependency that reads for an action visited already, like those of an action on what it writes itself, leads
// nowhere; and no action is visited twice in a pass.
void ActionCollector::goOnToReader(const KvDbAssocDependency& dependency) {
  if (dependency.isReadDependency() && !m_isVisited.valueOf(dependency.owningAction())) {
    m_nextSteps.push_back({Task::kVisitReader, dependency.objectId()});
  }
}
