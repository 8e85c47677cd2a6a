// An action's status, its dependencies, the body's first word, and erasing.

#include "assoc/action_fixture.h"
#include "assoc/manager.h"
#include "database/cloning/id_mapping.h"
#include "database/dictionary.h"
#include "geometry/matrix3d.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Action = ActionFixture;

// Statuses 0, 4, 5 and 6 replace whatever was there. Statuses 1 to 3 are ranked, with 1 the
// strongest: 3 over 2 leaves 2, while 1 over 2 gives 1. None of these three gets past 5 or 6, but
// each replaces 0 and 4.
TEST_F(Action, AChangeReplacesOnlyWhatIsWeaker) {
  // The row is the status before, the column the one that is set.
  constexpr int kResults[7][7] = {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 1, 4, 5, 6}, {0, 1, 2, 2, 4, 5, 6},
                                  {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, {0, 5, 5, 5, 4, 5, 6},
                                  {0, 6, 6, 6, 4, 5, 6}};
  for (int before = 0; before < 7; ++before) {
    for (int wanted = 0; wanted < 7; ++wanted) {
      // Each row needs its exact starting status, which setStatus might refuse to write, so it is
      // forced.
      forceStatus(actionId, KvDbAssocStatus{before});
      action()->setStatus(KvDbAssocStatus{wanted}, /*notifyOwningNetwork=*/false);
      EXPECT_EQ(statusOfObject(actionId), kResults[before][wanted]) << wanted << " over " << before;
    }
  }
  EXPECT_EQ(statusOfObject(networkId), kIsUpToDateAssocStatus);
}

TEST_F(Action, NeedsWriteAccessOnlyToChangeItsStatus) {
  forceStatus(actionId, kChangedDirectlyAssocStatus);
  const auto readOnly = read<KvDbAssocAction>(actionId);
  // The weaker status would leave the action as it is, so nothing is written and read access is
  // enough.
  EXPECT_EQ(readOnly->setStatus(kChangedTransitivelyAssocStatus), Kvsys::eOk);
  EXPECT_EQ(statusThrownBy([&] { readOnly->setStatus(kIsUpToDateAssocStatus); }), Kvsys::eNotOpenForWrite);
}

TEST_F(Action, SettingAStatusAgainStillTellsTheNetwork) {
  // Forcing the status leaves the network unaware, so the action can reach its list through the
  // next call alone, although that call changes nothing in the action.
  forceStatus(actionId, kChangedTransitivelyAssocStatus);
  action()->setStatus(kChangedTransitivelyAssocStatus);
  EXPECT_THAT(read<KvDbAssocNetwork>(networkId)->getActionsToEvaluate(), ElementsAre(actionId));
}

TEST_F(Action, AForeignOwningNetworkIsAnErrorOnlyWhenTheStatusChanges) {
  // The owning network is kept apart from the database owner, so it can name a line while ownerId
  // still names the real network.
  action()->setOwningNetwork(addLine(), /*alsoSetAsDatabaseOwner=*/false);
  EXPECT_EQ(action()->ownerId(), networkId);
  // The action is up to date already, so this call gets by without the network. The next one has
  // to notify it and meets a line.
  EXPECT_EQ(action()->setStatus(kIsUpToDateAssocStatus), Kvsys::eOk);
  EXPECT_THROW(action()->setStatus(kChangedDirectlyAssocStatus), KvError_NotThatKindOfClass);
}

TEST_F(Action, DuringAPassOnlyTheEvaluatedActionIsErasedAtOnce) {
  // Both extra actions are up to date, so the pass has no reason to evaluate them until the
  // callback asks for it.
  const KvDbObjectId changedId = addAction();
  const KvDbObjectId doomedId = addAction();
  std::vector<KvDbAssocStatus> seen;
  body()->onEvaluate = [&](ProbeBody& self) {
    // While a pass runs, statuses set on other actions are held back. The evaluated action alone
    // takes its new status at once.
    edit<KvDbAssocAction>(changedId)->setStatus(kChangedDirectlyAssocStatus);
    edit<KvDbAssocAction>(doomedId)->setStatus(kErasedAssocStatus);
    self.setStatus(kErasedAssocStatus);
    // The statuses must be taken inside the callback, because the held back ones are carried out
    // before the pass returns.
    seen = {statusOfObject(changedId), statusOfObject(doomedId), self.status()};
  };
  action()->setStatus(kChangedDirectlyAssocStatus);
  KvDbAssocManager::evaluateTopLevelNetwork(&database());

  EXPECT_THAT(seen, ElementsAre(kIsUpToDateAssocStatus, kIsUpToDateAssocStatus, kErasedAssocStatus));
  // One evaluation shows that the held back change was acted on within the same pass.
  EXPECT_EQ(read<ProbeBody>(read<KvDbAssocAction>(changedId)->actionBody())->evaluations, 1);
  EXPECT_TRUE(doomedId.isErased());
  EXPECT_TRUE(actionId.isErased());
}

// A refused index leaves the old one in place, here 1.
TEST_F(Action, TakesOnlyAPositiveIndex) {
  EXPECT_EQ(imp().setActionIndex(0), Kvsys::eInvalidInput);
  EXPECT_EQ(imp().actionIndex(), 1);
}

// The search climbs from owner to owner, passing over networks and dictionaries until it meets
// another kind of object.
TEST_F(Action, FindsTheObjectAboveItsNetworksAndDictionaries) {
  EXPECT_EQ(action()->objectThatOwnsNetworkInstance(), modelSpace());

  const KvDbObjectId innerId = addObject<KvDbAssocNetwork>();
  edit<KvDbAssocNetwork>(networkId)->addAction(innerId, /*isOwned=*/true);
  // The action now sits two networks deep, and the climb must pass both.
  action()->setOwnerId(innerId);
  EXPECT_EQ(action()->objectThatOwnsNetworkInstance(), modelSpace());

  // A network that owns itself would keep the climb going for ever, so the search has to notice
  // the ring and answer null.
  edit(innerId)->setOwnerId(innerId);
  EXPECT_EQ(action()->objectThatOwnsNetworkInstance(), kNullId) << "a ring of owners";
  // Above the named objects dictionary there is no other object to find.
  action()->setOwnerId(database().namedObjectsDictionaryId());
  EXPECT_EQ(action()->objectThatOwnsNetworkInstance(), kNullId);
}

TEST_F(Action, OwnsAndNumbersTheDependenciesThatItIsGiven) {
  // Starting from 6 makes the numbering visible. The two additions and the repeated one raise it
  // just to 7, so neither the dependency that is merely referred to nor the repetition takes a
  // number.
  imp().setMaximumAssocDepIndex(6);
  const KvDbObjectId ownedId = depend(actionId, kReads, addLine());
  const KvDbObjectId referredId = depend(actionId, kReads, addLine(), /*isOwned=*/false);
  EXPECT_EQ(action()->addDependency(ownedId), Kvsys::eOk);

  EXPECT_THAT(imp().dependencyIds(), ElementsAre(ownedId, referredId));
  EXPECT_EQ(imp().getMaximumAssocDepIndex(), 7);
  EXPECT_EQ(read(ownedId)->ownerId(), actionId);
  EXPECT_TRUE(read<KvDbAssocDependency>(ownedId)->isDelegatingToOwningAction());
  EXPECT_EQ(read(referredId)->ownerId(), kNullId);
  EXPECT_FALSE(read<KvDbAssocDependency>(referredId)->isDelegatingToOwningAction());

  // A null id is reported as a status, but an object of another class throws. Neither may leave an
  // entry behind.
  EXPECT_EQ(action()->addDependency(kNullId), Kvsys::eOperationFailed);
  EXPECT_THROW(action()->addDependency(addLine()), KvError_NotThatKindOfClass);
  EXPECT_EQ(imp().dependencyIds().length(), 2);
}

// Removing without erasing gives the dependency up: it loses its owner but stays attached to the
// line.
TEST_F(Action, RemovesDependenciesWithOrWithoutErasingThem) {
  const KvDbObjectId lineId = addLine();
  const KvDbObjectId firstId = depend(actionId, kReads, lineId);
  const KvDbObjectId middleId = depend(actionId, kReads, lineId);
  const KvDbObjectId lastId = depend(actionId, kReads, lineId, /*isOwned=*/false);

  EXPECT_EQ(action()->removeDependency(middleId, /*alsoEraseIt=*/false), Kvsys::eOk);
  EXPECT_EQ(action()->removeDependency(middleId, /*alsoEraseIt=*/true), Kvsys::eOperationFailed);
  EXPECT_EQ(read(middleId)->ownerId(), kNullId);
  // The last entry moves from place 2 to 1, and its flag must move along, or it would pass for an
  // owned one.
  EXPECT_EQ(imp().findDependenciesArrayIndex(lastId), 1);
  EXPECT_FALSE(imp().dependencies().isOwnedAt(1));

  // Erasing all takes the dependency that is not owned as well. The action itself stays up to
  // date.
  action()->removeAllDependencies(/*alsoEraseThem=*/true);
  EXPECT_THAT(imp().dependencyIds(), IsEmpty());
  EXPECT_TRUE(firstId.isErased() && lastId.isErased());
  EXPECT_EQ(statusOfObject<KvDbAssocDependency>(firstId), kErasedAssocStatus);
  // The erased dependencies have let go of the line, and the one removed earlier still watches it.
  EXPECT_THAT(read(lineId)->persistentReactors(), ElementsAre(middleId));
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);
}

TEST_F(Action, ALongListOfDependenciesHoldsEachOnce) {
  KvDbObjectIdArray ids;
  for (int i = 0; i < 100; ++i) ids.append(depend(actionId, kReads, addLine()));
  action()->removeDependency(ids[70], /*alsoEraseIt=*/false);
  // Of the hundred ids just ids[70] is missing, so it is appended at the end and the other 99
  // calls add nothing.
  for (const KvDbObjectId id : ids) action()->addDependency(id);

  // Rotating the tail brings the expected order about: 0 to 69, then 71 to 99, then 70.
  std::rotate(ids.begin() + 70, ids.begin() + 71, ids.end());
  EXPECT_EQ(imp().dependencyIds(), ids);
}

TEST_F(Action, ListsDependenciesAndTheirObjectsByKind) {
  const KvDbObjectId inputId = addLine();
  const KvDbObjectId outputId = addLine();
  const KvDbObjectId firstReadId = depend(actionId, kReads, inputId);
  const KvDbObjectId writeId = depend(actionId, kWrites, outputId);
  const KvDbObjectId secondReadId = depend(actionId, kReads, inputId);

  // The dependencies are appended without a look at what the array holds, so writeId appears twice
  // in the end. Asking for neither kind adds nothing.
  KvDbObjectIdArray ids = {writeId};
  action()->getDependencies(true, false, ids);
  action()->getDependencies(false, true, ids);
  action()->getDependencies(false, false, ids);
  EXPECT_THAT(ids, ElementsAre(writeId, firstReadId, secondReadId, writeId));

  // Objects, in contrast, are added once: outputId is there already, and inputId comes in a single
  // time for its two readers.
  ids = {outputId};
  action()->getDependentObjects(true, true, ids);
  EXPECT_THAT(ids, ElementsAre(outputId, inputId));
}

TEST_F(Action, IsFoundFromTheObjectsThatItDependsOn) {
  const KvDbObjectId lineId = addLine();
  const KvDbObjectId writerId = addAction();
  depend(actionId, kReads, lineId);
  depend(writerId, kWrites, lineId);
  depend(actionId, kReads, lineId);
  // This dependency has no owner that leads back to the action, so the action is not found among
  // the writers below.
  depend(actionId, kWrites, lineId, /*isOwned=*/false);

  const auto actionsOnLine = [&](bool readers, bool writers) {
    KvDbObjectIdArray ids;
    KvDbAssocAction::getActionsDependentOnObject(read(lineId).get(), readers, writers, ids);
    return ids;
  };
  // Two reading dependencies of one action still list it once.
  EXPECT_THAT(actionsOnLine(true, true), ElementsAre(actionId, writerId));
  EXPECT_THAT(actionsOnLine(true, false), ElementsAre(actionId));
  EXPECT_THAT(actionsOnLine(false, true), ElementsAre(writerId));
}

// Whatever the body answers, success or failure, is passed on and ends the matter. The action
// steps in with its own handling when the answer is eNotImplemented.
TEST_F(Action, ABodyThatAnswersHasTheLastWord) {
  const auto dependency = edit<KvDbAssocDependency>(depend(actionId, kReads, addLine()));
  // The action is not told, so a later change of its status could come just from the calls under
  // test.
  dependency->setStatus(kChangedDirectlyAssocStatus, /*notifyOwningAction=*/false);
  const auto expectOnly = [&](Kvsys::ErrorStatus answer) {
    KvDbObjectIdArray ids;
    EXPECT_EQ(action()->getDependencies(true, true, ids), answer);
    EXPECT_EQ(action()->getDependentObjects(true, true, ids), answer);
    EXPECT_EQ(action()->transformActionBy({}), answer);
    EXPECT_EQ(action()->ownedDependencyStatusChanged(*dependency, kIsUpToDateAssocStatus), answer);
    // The dependency must stay changed, as the body has claimed the evaluation and done nothing.
    action()->evaluateDependency(*dependency);
    EXPECT_THAT(ids, IsEmpty());
    EXPECT_EQ(action()->status(), kIsUpToDateAssocStatus);
    EXPECT_EQ(dependency->status(), kChangedDirectlyAssocStatus);
    // The answer above does not cover this question. ProbeBody declines it while ignoresChanges is
    // false, and the action then takes the change as relevant.
    EXPECT_TRUE(action()->isRelevantDependencyChange(*dependency));
  };

  body()->answer = Kvsys::eOk;
  expectOnly(Kvsys::eOk);
  body()->answer = Kvsys::eOperationFailed;
  expectOnly(Kvsys::eOperationFailed);
  // An object that is no action body cannot be asked, and that error is final in the same way.
  action()->setActionBody(addObject<KvDbDictionary>());
  expectOnly(Kvsys::eNotThatKindOfClass);
  EXPECT_FALSE(action()->isActionBodyAProxy());

  // With its body erased the action falls back on its own handling, and a status change of an
  // owned dependency now marks it as changed.
  edit(action()->actionBody())->erase();
  EXPECT_EQ(action()->transformActionBy({}), Kvsys::eNotImplemented);
  action()->ownedDependencyStatusChanged(*dependency, kIsUpToDateAssocStatus);
  EXPECT_EQ(action()->status(), kChangedTransitivelyAssocStatus);
}

TEST_F(Action, CancellingADeepCloneErasesTheCloneButNoStandIn) {
  const KvDbObjectId otherId = addAction();
  KvDbIdMapping idMap(database());
  // The order matters, since the second round erases the object that the first must leave alone. A
  // pair that is not marked as cloned names an object that existed before.
  for (const bool isCloned : {false, true}) {
    idMap.assign({.key = actionId, .value = otherId, .isCloned = isCloned});
    EXPECT_EQ(action()->postProcessAfterDeepCloneCancel(idMap), Kvsys::eOk);
    EXPECT_EQ(otherId.isErased(), isCloned);
  }
}

TEST_F(Action, ErasingTakesWhatItOwnsAlongAndLeavesOtherActionsOnTheObject) {
  const KvDbObjectId lineId = addLine();
  const KvDbObjectId otherId = addAction();
  const KvDbObjectId dependencyId = depend(actionId, kReads, lineId);
  depend(otherId, kReads, lineId);
  const KvDbObjectId paramId = addParam(actionId, L"Edge");
  setParamValue(actionId, L"Len", 2.5);

  // The pointer is kept so that the erased action can still be asked for its body and its values.
  const auto erased = action();
  erased->erase();

  EXPECT_TRUE(erased->actionBody().isErased() && dependencyId.isErased() && paramId.isErased());
  EXPECT_TRUE(impOf(*erased).valueParams().isEmpty());
  EXPECT_THAT(read<KvDbAssocNetwork>(networkId)->getActions(), ElementsAre(otherId));
  KvDbObjectIdArray readers;
  // The line is asked for its actions to show that the erased one no longer hangs on it, while the
  // other still does.
  KvDbAssocAction::getActionsDependentOnObject(read(lineId).get(), true, true, readers);
  EXPECT_THAT(readers, ElementsAre(otherId));
}

}  // namespace
