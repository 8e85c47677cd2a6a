#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "assoc/evaluation/id_table.h"
#include "assoc/status.h"
#include "database/object_id.h"

class KvDbActionsToEvaluateCallback;
class KvDbAssocAction;
class KvDbAssocDependency;

// Finds the actions of one pass by following outputs to inputs: a changed action reports what it writes, whoever reads
// that is marked as changed in turn, and so on. The walk is depth first, on a stack of its own, and visits each action
// and object once.
class ActionCollector {
 public:
  // Actions make their reports to `graph`, which brings them here.
  explicit ActionCollector(KvDbActionsToEvaluateCallback& graph) : m_graph(graph) {}

  // An action, a dependency or another object needs evaluation. What an action reports during the walk is followed when
  // it has finished reporting; any other report, at once.
  void report(KvDbObjectId objectId, KvDbAssocStatus status);
  // Follows the reports that are waiting, to their ends.
  void followReports();
  // Answers the actions, each after those that it led to, and forgets what was visited.
  std::vector<KvDbObjectId> finishPass();

 private:
  enum class Task : std::uint8_t {
    kVisit,
    kVisitOutput,
    kVisitReader,
    kSchedule,
    // Lies on the stack beneath all that a reader led to. A host error in there ends only that much of the walk.
    kContainErrors,
  };
  struct Step {
    Task task;
    KvDbObjectId id;
    KvDbAssocStatus status = kChangedTransitivelyAssocStatus;
  };

  // False when it was visited before.
  bool markVisited(KvDbObjectId id) { return !std::exchange(m_isVisited[id], true); }
  void perform(const Step& step);
  bool abandonReader(std::size_t stackBase);
  void visitAction(KvDbAssocAction& action, KvDbAssocStatus status);
  void visitDependency(const KvDbAssocDependency& dependency);
  void visitObject(KvDbObject& object, KvDbAssocStatus status);
  void visitReader(KvDbAssocDependency& dependency);
  void goOnToReadersOf(const KvDbObject& object);
  void goOnToReader(const KvDbAssocDependency& dependency);

  KvDbActionsToEvaluateCallback& m_graph;
  std::vector<Step> m_stack;
  std::vector<Step> m_nextSteps;  // what the running step leads to, in order
  bool m_isWalking = false;
  IdTable<bool> m_isVisited;
  std::vector<KvDbObjectId> m_actions;
  std::vector<KvDbObjectId> m_chain;  // the dependencies on the object that is being visited
};
