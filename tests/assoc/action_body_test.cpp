// Making a body, and what a body does through its action.

#include "assoc/action_body_impl.h"
#include "assoc/action_fixture.h"
#include "assoc/manager.h"
#include "assoc/restore_entity_state_body.h"
#include "database/dictionary.h"
#include "dependencies/params/object_param.h"
#include "entities/line.h"

namespace {

using testing::ElementsAre;

class ActionBody : public ActionFixture {
 protected:
  KvDbObjectPtr<KvDbEntity> checkAccompanying() {
    return KvDbImpAssocActionBody::getImpObject(body().get())->checkAccompanying(actionId, *action());
  }

  KvDbObjectId madeActionId;
  KvDbObjectId madeBodyId;
  KvString text;
};

TEST_F(ActionBody, IsMadeWithAnActionThatDoesNotKnowItYet) {
  ASSERT_EQ(KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(ProbeBody::desc(), networkId, madeActionId,
                                                                            madeBodyId),
            Kvsys::eOk);
  const auto made = read<KvDbAssocAction>(madeActionId);
  EXPECT_EQ(made->ownerId(), networkId);
  EXPECT_EQ(made->actionBody(), kNullId);
  EXPECT_EQ(read<ProbeBody>(madeBodyId)->parentAction(), madeActionId);
  EXPECT_EQ(read<ProbeBody>(madeBodyId)->owningNetwork(), networkId);
  EXPECT_THAT(read<KvDbAssocNetwork>(networkId)->getActions(), ElementsAre(actionId, madeActionId));
}

TEST_F(ActionBody, AWrongClassOrNetworkLeavesNothingBehind) {
  const std::pair<const KvRxClass*, KvDbObjectId> cases[] = {{ProbeBody::desc(), actionId},
                                                             {ProbeBody::desc(), kNullId},
                                                             {KvDbLine::desc(), networkId},
                                                             {KvDbAssocActionBody::desc(), networkId},
                                                             {nullptr, networkId}};
  const auto objectsBefore = database().objectIds();
  for (const auto& [bodyClass, ownerId] : cases) {
    EXPECT_EQ(
        KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, ownerId, madeActionId, madeBodyId),
        Kvsys::eInvalidInput);
  }
  EXPECT_EQ(database().objectIds(), objectsBefore);
  EXPECT_FALSE(madeActionId || madeBodyId);
}

TEST_F(ActionBody, WorksOnItsAction) {
  EXPECT_EQ(body()->setValueParam(L"Len", 2.5, {}, {}, text, true), Kvsys::eOk);
  body()->setValueParamUnitType(L"Len", KvValue::kDistance);
  KvDbObjectId paramId;
  int index = 0;
  body()->addParam(L"Edge", KvDbAssocObjectActionParam::desc(), paramId, index);
  const KvDbObjectId dependencyId = addObject<KvDbAssocDependency>();
  body()->addDependency(dependencyId);

  KvDbEvalVariant value;
  body()->getValueParam(L"Len", value, text, text);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(body()->valueParamUnitType(L"Len"), KvValue::kDistance);
  EXPECT_EQ(body()->status(), kChangedDirectlyAssocStatus);
  EXPECT_THAT(action()->ownedParams(), ElementsAre(body()->paramAtName(L"Edge")));
  EXPECT_EQ(read(dependencyId)->ownerId(), actionId);
  body()->removeDependency(dependencyId, /*alsoEraseIt=*/true);
  EXPECT_TRUE(dependencyId.isErased());
}

TEST_F(ActionBody, AnswersForAnActionThatIsMissing) {
  const auto orphan = body();
  KvDbObjectIdArray ids;
  action()->erase();
  EXPECT_EQ(orphan->status(), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(orphan->setStatus(kIsUpToDateAssocStatus), Kvsys::eWasErased);
  EXPECT_EQ(orphan->getDependencies(true, true, ids), Kvsys::eNoOwningAction);
  EXPECT_EQ(orphan->removeAllDependencies(true), Kvsys::eNoOwningAction);
  EXPECT_EQ(orphan->setValueParam(L"Len", 2.5, {}, {}, text, true), Kvsys::eNoOwningAction);
  EXPECT_EQ(statusThrownBy([&] { orphan->evaluateDependencies(); }), Kvsys::eWasErased);

  orphan->setOwnerId(addLine());
  EXPECT_EQ(orphan->setStatus(kIsUpToDateAssocStatus), Kvsys::eNotThatKindOfClass);
  EXPECT_THROW(orphan->status(), KvError_NotThatKindOfClass);
}

TEST_F(ActionBody, AccompaniesTheFirstEntityThatItWrites) {
  const KvDbObjectId outputId = addLine();
  depend(actionId, kReads, addLine());
  depend(actionId, kWrites, outputId);
  depend(actionId, kWrites, addLine());
  EXPECT_EQ(checkAccompanying().id(), outputId);
  EXPECT_TRUE(checkAccompanying()->isWriteEnabled());
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);

  edit(outputId)->erase();
  action()->setStatus(kIsUpToDateAssocStatus);
  EXPECT_FALSE(checkAccompanying());
  EXPECT_EQ(statusOfObject(actionId), kErasedAssocStatus);
  EXPECT_EQ(statusOfObject(networkId), kIsUpToDateAssocStatus);
}

TEST_F(ActionBody, AnOutputThatIsNoEntityFailsTheAction) {
  depend(actionId, kWrites, addObject<KvDbDictionary>());
  action()->setStatus(kChangedDirectlyAssocStatus);
  EXPECT_FALSE(checkAccompanying());
  EXPECT_EQ(statusOfObject(actionId), kFailedToEvaluateAssocStatus);

  // The network was not told and still lists the action; the next change must not list it twice.
  action()->setStatus(kChangedDirectlyAssocStatus);
  KvDbAssocManager::evaluateTopLevelNetwork(&database());
  EXPECT_EQ(statusOfObject(networkId), kIsUpToDateAssocStatus);
}

TEST_F(ActionBody, RestoringAnEntityStateLeavesTheActionChanged) {
  const KvDbObjectId restoringId = addAction(KvDbAssocRestoreEntityStateActionBody::desc());
  edit<KvDbAssocAction>(restoringId)->setStatus(kChangedDirectlyAssocStatus);
  KvDbAssocManager::evaluateTopLevelNetwork(&database());
  EXPECT_EQ(statusOfObject(restoringId), kChangedDirectlyAssocStatus);
}

}  // namespace
