// The evaluation of a single action, without the network's ordering.

#include "assoc/action_fixture.h"
#include "assoc/manager.h"
#include "database/dictionary.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/params/action_param.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs one action through evaluate() and checks the statuses, reported events and priority that
// follow. The fixture gives the action a line to read and a line to write; modifying a line
// changes the dependency on it, and that change moves on to the action's status. A test sets up
// such a change, decides through onEvaluate what the probe body does, and calls evaluateAction(),
// which passes the shared reports object as the callback. The later tests cover priority,
// dependent actions and the repair of a status that disagrees with a dependency.
class ActionEvaluation : public ActionFixture {
 protected:
  void evaluateAction() { action()->evaluate(reports); }
  KvDbAssocStatus inputStatus() const { return statusOfObject<KvDbAssocDependency>(readId); }

  // Members are initialised in the order of their declaration, so both lines must stand before the
  // dependencies that refer to them.
  const KvDbObjectId inputId = addLine();
  const KvDbObjectId outputId = addLine();
  const KvDbObjectId readId = depend(actionId, kReads, inputId);
  const KvDbObjectId writeId = depend(actionId, kWrites, outputId);
  ActionReports reports;
};

TEST_F(ActionEvaluation, AChangedInputCountsMoreThanAChangedOutput) {
  // The dependency itself is still up to date here, and the status handed over with the call does
  // not become the action's.
  action()->ownedDependencyStatusChanged(*edit<KvDbAssocDependency>(readId), kChangedDirectlyAssocStatus);
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);
  // The weaker change comes first, so that the second one shows the status being raised.
  modifyObject(outputId);
  EXPECT_EQ(statusOfObject(actionId), kChangedNoDifferenceAssocStatus);
  modifyObject(inputId);
  EXPECT_EQ(statusOfObject(actionId), kChangedTransitivelyAssocStatus);
}

TEST_F(ActionEvaluation, SuccessBringsDependenciesAndParametersUpToDate) {
  const KvDbObjectId paramId = addParam(actionId, L"Edge");
  // The action is not told, so the parameter's status can be seen to be settled by the evaluation
  // alone.
  edit<KvDbAssocActionParam>(paramId)->setStatus(kChangedDirectlyAssocStatus, /*notifyParentAction=*/false);
  modifyObject(inputId);
  modifyObject(outputId);
  // The callback and the progress flag are checked from inside the body, because they hold just
  // while it runs; after evaluateAction() the flag is down again.
  body()->onEvaluate = [&](ProbeBody& self) {
    EXPECT_TRUE(self.isActionEvaluationInProgress());
    EXPECT_EQ(self.currentEvaluationCallback(), &reports);
    self.setStatus(kIsUpToDateAssocStatus);
  };
  evaluateAction();

  EXPECT_THAT(reports.events, ElementsAre("start", "end"));
  EXPECT_EQ(inputStatus(), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusOfObject<KvDbAssocDependency>(writeId), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusOfObject<KvDbAssocActionParam>(paramId), kIsUpToDateAssocStatus);
  EXPECT_FALSE(action()->isActionEvaluationInProgress());
}

TEST_F(ActionEvaluation, OnlyTheBodyDeclaresTheActionUpToDate) {
  modifyObject(inputId);
  // A body that returns without setting a status leaves the change standing, and so does a missing
  // body below. Both runs still report a start and an end.
  body()->onEvaluate = [](ProbeBody&) {};
  evaluateAction();
  action()->setActionBody(kNullId);
  evaluateAction();

  EXPECT_THAT(reports.events, ElementsAre("start", "end", "start", "end"));
  EXPECT_EQ(statusOfObject(actionId), kChangedTransitivelyAssocStatus);
  EXPECT_EQ(inputStatus(), kChangedDirectlyAssocStatus);
}

TEST_F(ActionEvaluation, AnIrrelevantChangeIsSettledInSilence) {
  // With the change declared irrelevant the body is not run and nothing is reported, yet the
  // dependency, the action and the network all end up to date.
  body()->ignoresChanges = true;
  modifyObject(inputId);
  evaluateAction();

  EXPECT_THAT(reports.events, IsEmpty());
  EXPECT_EQ(body()->evaluations, 0);
  EXPECT_EQ(inputStatus(), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusOfObject(networkId), kIsUpToDateAssocStatus);
}

TEST_F(ActionEvaluation, ADirectChangeAndAnErasedInputAreAlwaysRelevant) {
  body()->ignoresChanges = true;
  // This status is set on the action itself and comes from no dependency, so the body's wish to
  // ignore changes does not count.
  action()->setStatus(kChangedDirectlyAssocStatus);
  evaluateAction();
  EXPECT_EQ(body()->evaluations, 1);

  // Erasing the input gives the action the same status as modifying it would, but here the body
  // runs, and the count goes from 1 to 2.
  edit(inputId)->erase();
  ASSERT_EQ(statusOfObject(actionId), kChangedTransitivelyAssocStatus);
  evaluateAction();
  EXPECT_EQ(body()->evaluations, 2);
}

TEST_F(ActionEvaluation, AHostErrorIsReportedAndFailsTheAction) {
  modifyObject(inputId);
  // The id inside the error is what arrives as the culprit.
  body()->onEvaluate = [&](ProbeBody&) { throw KvError_WithId(Kvsys::eOperationFailed, inputId); };
  evaluateAction();

  EXPECT_THAT(reports.events, ElementsAre("start", "failed", "end"));
  EXPECT_EQ(reports.error, Kvsys::eOperationFailed);
  EXPECT_EQ(reports.culprit, inputId);
  EXPECT_EQ(statusOfObject(actionId), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(inputStatus(), kChangedDirectlyAssocStatus);

  // An error without an id must reset the culprit, since the same reports object still holds
  // inputId from the first run.
  body()->onEvaluate = [](ProbeBody&) { kvThrow(Kvsys::eInvalidIndex); };
  evaluateAction();
  EXPECT_EQ(reports.error, Kvsys::eInvalidIndex);
  EXPECT_EQ(reports.culprit, kNullId);
}

TEST_F(ActionEvaluation, AFailedActionRunsAgainWhenItsInputIsEditedAgain) {
  body()->onEvaluate = [](ProbeBody&) { kvThrow(Kvsys::eOperationFailed); };
  modifyObject(inputId);
  KvDbAssocManager::evaluateTopLevelNetwork(&database());
  ASSERT_EQ(statusOfObject(actionId), kFailedToEvaluateAssocStatus);

  body()->onEvaluate = nullptr;
  // A failure leaves the input dependency changed, as the test above shows, so this edit brings it
  // no new status and must still get the action evaluated.
  modifyObject(inputId);
  KvDbAssocManager::evaluateTopLevelNetwork(&database());
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);
}

TEST_F(ActionEvaluation, AnotherExceptionPassesAndTheCallbackIsRestored) {
  ActionReports innerReports;
  body()->onEvaluate = [&](ProbeBody& self) {
    // The count already includes the running evaluation: it is 1 in the outer run and 2 in the
    // nested one, which therefore throws instead of nesting further.
    if (self.evaluations > 1) throw std::runtime_error("from the nested evaluation");
    EXPECT_THROW(action()->evaluate(innerReports), std::runtime_error);
    EXPECT_EQ(self.currentEvaluationCallback(), &reports);
  };
  evaluateAction();

  // An exception that is no KvError is not turned into a report, so neither "failed" nor "end"
  // follows.
  EXPECT_THAT(innerReports.events, ElementsAre("start"));
  EXPECT_EQ(action()->currentEvaluationCallback(), nullptr);
}

TEST_F(ActionEvaluation, AForeignBodyFailsWithoutAReport) {
  // A dictionary is no action body. The action fails, but no "failed" event is reported.
  action()->setActionBody(addObject<KvDbDictionary>());
  evaluateAction();
  EXPECT_THAT(reports.events, ElementsAre("start", "end"));
  EXPECT_EQ(statusOfObject(actionId), kFailedToEvaluateAssocStatus);
}

TEST_F(ActionEvaluation, PriorityFollowsTheStatusUnlessAnInputIsAboutToChange) {
  // The action now both reads and writes the input, which must not make it wait for itself.
  depend(actionId, kWrites, inputId);
  const std::pair<KvDbAssocStatus, int> kReady[] = {{kIsUpToDateAssocStatus, 1000},
                                                    {kFailedToEvaluateAssocStatus, 1000},
                                                    {kChangedNoDifferenceAssocStatus, 1001},
                                                    {kChangedTransitivelyAssocStatus, 1002},
                                                    {kChangedDirectlyAssocStatus, 1003}};
  for (const auto& [status, priority] : kReady) {
    forceStatus(actionId, status);
    EXPECT_EQ(action()->evaluationPriority(), priority) << "an action does not wait for itself";
  }

  const KvDbObjectId otherId = addAction();
  // A changed action that reads the same input or writes the same output holds nothing back: the
  // priority stays at 1003, from the last status of the loop.
  depend(otherId, kReads, inputId);
  depend(otherId, kWrites, outputId);
  forceStatus(otherId, kChangedDirectlyAssocStatus);
  EXPECT_EQ(action()->evaluationPriority(), 1003);
  // Now the input is about to be written by a changed action, and the priority turns negative.
  // Reading that action directly as well takes it from -1001 to -1002.
  depend(otherId, kWrites, inputId);
  EXPECT_EQ(action()->evaluationPriority(), -1001);
  depend(actionId, kReads, otherId);
  EXPECT_EQ(action()->evaluationPriority(), -1002);
  // A parked action is not waited for, so the priority returns to 1003.
  forceStatus(otherId, kParkedAssocStatus);
  EXPECT_EQ(action()->evaluationPriority(), 1003);
}

TEST_F(ActionEvaluation, PrioritySurvivesALoopInTheChain) {
  const KvDbObjectId secondId = depend(addAction(), kWrites, inputId);
  // Both dependencies are on the same object, and this link leads back to the first, so a walk
  // that trusts the chain to end would not stop.
  edit<KvDbAssocDependency>(secondId)->imp().setNextDependencyOnObject(readId);
  EXPECT_EQ(action()->evaluationPriority(), 1000);
}

TEST_F(ActionEvaluation, OnlyANetworkEvaluationIsToldOfTheOutputs) {
  // A callback that does not belong to a network evaluation must receive no calls, even though the
  // input has changed.
  struct : KvDbActionsToEvaluateCallback {
    void needsToEvaluate(KvDbObjectId, KvDbAssocStatus, bool) override { ++calls; }
    int calls = 0;
  } stranger;
  modifyObject(inputId);
  action()->getDependentActionsToEvaluate(stranger);
  EXPECT_EQ(stranger.calls, 0);
}

TEST_F(ActionEvaluation, AChangedDependencyFromAFileChangesAnUpToDateAction) {
  const auto fixStatus = [&] {
    const auto readOnly = read<KvDbAssocAction>(actionId);
    impOf(*readOnly).fixStatusConsistency(*readOnly);
    return readOnly->status();
  };
  EXPECT_EQ(fixStatus(), kIsUpToDateAssocStatus);

  // Imitates a file in which the dependency is marked as changed and the action has not heard of
  // it.
  edit<KvDbAssocDependency>(writeId)->setStatus(kChangedDirectlyAssocStatus, /*notifyOwningAction=*/false);
  // A failed status outranks the repair; from up to date, the same dependency changes the action
  // and, through it, the network.
  forceStatus(actionId, kFailedToEvaluateAssocStatus);
  EXPECT_EQ(fixStatus(), kFailedToEvaluateAssocStatus);
  forceStatus(actionId, kIsUpToDateAssocStatus);
  EXPECT_EQ(fixStatus(), kChangedDirectlyAssocStatus);
  EXPECT_EQ(statusOfObject(networkId), kChangedDirectlyAssocStatus);
}

}  // namespace
