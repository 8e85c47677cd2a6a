// Auditing and comparing actions.

#include "assoc/action_body_impl.h"
#include "assoc/action_fixture.h"
#include "assoc/restore_entity_state_body.h"
#include "database/audit_info.h"
#include "dependencies/value_dependency.h"
#include "filing/proxy.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const wchar_t* kBad = L"Parameters are different! Comparizon is bad!";
constexpr const wchar_t* kOtherClass = L"Objects are different";

class ActionAudit : public ActionFixture {
 protected:
  // Audits without and with fixing; each must report one error, and only the second may fix it.
  void expectOneError(const std::string& about, const std::function<bool()>& isFixed) {
    for (const auto mode : {KvDbAuditInfo::kReportOnly, KvDbAuditInfo::kFixErrors}) {
      KvDbAuditInfo audit(mode);
      action()->audit(audit);
      ASSERT_EQ(audit.numErrors(), 1);
      EXPECT_THAT(audit.report()[0].toUtf8(), HasSubstr(about));
      EXPECT_EQ(audit.numFixes(), audit.fixErrors() ? 1 : 0);
      EXPECT_EQ(isFixed(), audit.fixErrors());
    }
  }
};

TEST_F(ActionAudit, ASoundDrawingHasNoErrorsThoughNetworksHaveNoBody) {
  action()->setStatus(kChangedTransitivelyAssocStatus);
  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  database().audit(audit);
  EXPECT_THAT(audit.report(), IsEmpty());
}

TEST_F(ActionAudit, AnActionThatItsNetworkWantsToEvaluateMustBeChanged) {
  action()->setStatus(kChangedTransitivelyAssocStatus);
  forceStatus(actionId, kIsUpToDateAssocStatus);
  expectOneError("action status", [&] { return statusOfObject(actionId) == kChangedDirectlyAssocStatus; });
}

TEST_F(ActionAudit, AnOwningNetworkOfAnotherKindGivesWayToTheNetworkThatOwnsTheAction) {
  ASSERT_EQ(action()->ownerId(), networkId);
  action()->setOwningNetwork(addLine(), /*alsoSetAsDatabaseOwner=*/false);
  expectOneError(": owning network: invalid (remedy: repaired)",
                 [&] { return action()->owningNetwork() == networkId; });
}

TEST_F(ActionAudit, NullParametersAreRemoved) {
  int index = 0;
  action()->addParam(kNullId, index);
  const KvDbObjectId paramId = addParam(actionId, L"Edge");
  expectOneError("action parameter", [&] { return action()->ownedParams() == KvDbObjectIdArray{paramId}; });
}

TEST_F(ActionAudit, AnActionWithoutABodyIsErased) {
  body()->erase();
  expectOneError("action body", [&] { return actionId.isErased(); });
}

TEST_F(ActionAudit, AProxyCountsAsABody) {
  action()->setActionBody(addObject<KvDbProxyObject>());
  EXPECT_TRUE(action()->isActionBodyAProxy());
  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  action()->audit(audit);
  EXPECT_THAT(audit.report(), IsEmpty());
}

class ActionComparison : public ActionFixture {
 protected:
  ActionComparison() { otherImp().setActionIndex(1); }

  KvDbImpAssocAction& otherImp() const { return impOf(*read<KvDbAssocAction>(otherId)); }
  KvDifferences differences() const { return imp().compareWith(otherImp(), KvDb::kCurrentVersion); }

  const KvDbObjectId otherId = addAction();
};

TEST_F(ActionComparison, NamesTheDifferencesInOrder) {
  depend(actionId, kReads, addLine());
  edit<KvDbAssocAction>(otherId)->addDependency(addObject<KvDbAssocValueDependency>());
  EXPECT_THAT(differences(), ElementsAre(kOtherClass));

  forceStatus(otherId, kFailedToEvaluateAssocStatus);
  otherImp().setActionBody(otherId, addObject<KvDbAssocRestoreEntityStateActionBody>());
  otherImp().setActionIndex(2);
  otherImp().setMaximumAssocDepIndex(9);
  EXPECT_THAT(differences(), ElementsAre(L"notError", kOtherClass, kBad, L"notError", kOtherClass));
}

TEST_F(ActionComparison, EndsAtTheFirstListOfAnotherLength) {
  setParamValue(actionId, L"Len", 1.0);
  setParamValue(otherId, L"Len", 2.0);
  EXPECT_THAT(differences(), IsEmpty()) << "values are not compared";

  otherImp().valueParam(L"Len")->setName(L"len");
  otherImp().setValueParamUnitType(L"len", KvValue::kDistance);
  EXPECT_THAT(differences(), ElementsAre(L"nOrder", kBad));
  setParamValue(otherId, L"Width", 2.0);
  EXPECT_THAT(differences(), ElementsAre(kBad));
  addParam(otherId, L"Edge");
  EXPECT_THAT(differences(), ElementsAre(kBad));
  depend(otherId, kReads, addLine(), /*isOwned=*/false);
  EXPECT_THAT(differences(), ElementsAre(kBad));
}

TEST_F(ActionComparison, ValueParametersCompareTheClassesOfTheirDependencies) {
  const KvDbObjectId plainId = addObject<KvDbAssocDependency>();
  const KvDbObjectId valueId = addObject<KvDbAssocValueDependency>();
  KvDbImpValueParam a;
  KvDbImpValueParam b;
  a.params() = {{1.0, plainId}, {1.0, plainId}};
  b.params() = {{1.0, kNullId}, {1.0, valueId}, {1.0, valueId}};
  a.setControlledObjectDepId(plainId);
  b.setControlledObjectDepId(valueId);
  EXPECT_THAT(a.compareWith(b, KvDb::kCurrentVersion), ElementsAre(kBad, kOtherClass, kOtherClass));
  EXPECT_EQ(statusThrownBy([&] { b.compareWith(a, KvDb::kCurrentVersion); }), Kvsys::eInvalidIndex);

  edit(valueId)->erase();
  EXPECT_THAT(a.compareWith(b, KvDb::kCurrentVersion), ElementsAre(kBad));
}

TEST(FuzzyEqual, ATightToleranceIsAlsoRelative) {
  EXPECT_TRUE(fuzzyEqual(0, 0, 0));
  EXPECT_TRUE(fuzzyEqual(1, 1.25, 0.25));
  EXPECT_TRUE(fuzzyEqual(-1e9, -1e9 - 1, 1e-8));
  EXPECT_FALSE(fuzzyEqual(1e9, 1e9 + 1, 1e-7));
  EXPECT_FALSE(fuzzyEqual(1e9, 1e9 + 1, 1e-10));
}

}  // namespace
