/*
 * Checks how a dependency works with the body object attached to it: it asks the body first and
 * falls back on its own defaults where the body has no answer. The scripted body returns a preset
 * result and logs the calls it hears. Further tests cover cases in which the body is passed over,
 * replaced by another kind of object or erased with its dependency.
 */
#include "dependencies/dependency_body.h"

#include "assoc/action.h"
#include "dependencies/dependency.h"
#include "dependencies/records.h"
#include "support/follower.h"

namespace {

using testing::ElementsAre;

struct ScriptedBody : KvDbAssocDependencyBody {
  void evaluateOverride() override { heard.push_back("evaluate"); }
  Kvsys::ErrorStatus updateDependentOnObjectOverride() override { return result; }
  Kvsys::ErrorStatus hasCachedValueOverride(bool& out) const override { return reply(out); }
  Kvsys::ErrorStatus isRelevantChangeOverride(bool& out) const override { return reply(out); }
  // The logged number is the status at the moment of the call, which shows whether the dependency
  // changed before or after its body heard.
  void erasedOverride(const KvDbObject&, bool) override { heard.push_back("erased in " + std::to_string(status())); }
  void modifiedOverride(const KvDbObject&) override { heard.push_back("modified in " + std::to_string(status())); }
  void clonedOverride(const KvDbObject&, const KvDbObject&) override { heard.push_back("cloned"); }

  Kvsys::ErrorStatus reply(bool& out) const {
    out = answer;
    return result;
  }

  // With eNotImplemented the body declines to answer, and the dependency uses its defaults.
  Kvsys::ErrorStatus result = Kvsys::eNotImplemented;
  bool answer = false;
  std::vector<std::string> heard;
};

struct DependencyBody : Drawing, testing::Test {
  DependencyBody() {
    // The body joins the database first because the dependency refers to it by id. Delegation is
    // then switched off, since a delegating dependency does not ask its body.
    dependency->setDependencyBody(database().addKvDbObject(*body));
    dependency->setIsDelegatingToOwningAction(false);
  }

  KvDbObjectId target = line({}, {1, 0, 0});
  KvDbObjectId action = addObject<KvDbAssocAction>();
  KvDbObjectPtr<KvDbAssocDependency> dependency =
      edit<KvDbAssocDependency>(addDependency(action, target, Access::kRead));
  KvDbObjectPtr<ScriptedBody> body = makeObject<ScriptedBody>();
};

TEST_F(DependencyBody, AnswersFirst) {
  const struct {
    Kvsys::ErrorStatus result;
    bool answer, hasCachedValue, isRelevant;
    Kvsys::ErrorStatus update;
  } cases[] = {{Kvsys::eOk, true, true, true, Kvsys::eOk},
               {Kvsys::eOk, false, false, false, Kvsys::eOk},
               {Kvsys::eNotImplemented, false, false, true, Kvsys::eOk},
               {Kvsys::eInvalidInput, true, false, false, Kvsys::eInvalidInput}};
  // With eOk the body's answer counts. With eNotImplemented the defaults apply: no cached value,
  // but a relevant change. With another error the answer is dropped, so true becomes false twice,
  // and the update returns the error.
  for (const auto& expected : cases) {
    body->result = expected.result;
    body->answer = expected.answer;
    EXPECT_EQ(dependency->hasCachedValue(), expected.hasCachedValue);
    EXPECT_EQ(dependency->isRelevantChange(), expected.isRelevant);
    EXPECT_EQ(dependency->updateDependentOnObject(), expected.update);
  }
}

TEST_F(DependencyBody, HearsAfterTheDependency) {
  edit(target)->assertWriteEnabled();
  dependency->evaluate();
  read(target)->notifyCopied(*read(target)->clone());
  edit(target)->erase();
  // The status is already 1 when the body hears of the edit and 5 when it hears of the erasing, so
  // the dependency changes first.
  EXPECT_THAT(body->heard, ElementsAre("modified in 1", "evaluate", "cloned", "erased in 5"));
}

TEST_F(DependencyBody, IsPassedOverByADelegatingDependency) {
  dependency->setIsDelegatingToOwningAction(true);
  dependency->setStatus(kChangedDirectlyAssocStatus);
  // The body would now answer eOk with false, so the true below can't come from it.
  body->result = Kvsys::eOk;
  EXPECT_TRUE(dependency->isRelevantChange());
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kIsUpToDateAssocStatus);
  EXPECT_THAT(body->heard, ElementsAre());
}

TEST_F(DependencyBody, AnotherKindOfObjectInItsPlaceBlocksTheDefaults) {
  // With an action in the body's place, evaluating leaves the status as it is and updating returns
  // an error. A null id instead means no body, and the defaults work again.
  dependency->setDependencyBody(addObject<KvDbAssocAction>());
  dependency->setStatus(kChangedDirectlyAssocStatus);
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kChangedDirectlyAssocStatus);
  EXPECT_EQ(dependency->updateDependentOnObject(), Kvsys::eNotThatKindOfClass);

  EXPECT_EQ(dependency->setDependencyBody(kNullId), Kvsys::eOk);
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kIsUpToDateAssocStatus);
}

TEST_F(DependencyBody, SpeaksForItsParentAndGoesWithIt) {
  EXPECT_EQ(body->owningAction(), action);
  EXPECT_EQ(body->dependentOnObject(), target);
  EXPECT_EQ(body->setStatus(kChangedDirectlyAssocStatus), Kvsys::eOk);
  // The body passes the status on to its dependency, which in turn marks the action as changed
  // transitively.
  EXPECT_EQ(statusOf(action), kChangedTransitivelyAssocStatus);

  dependency->erase();
  EXPECT_TRUE(body->isErased());
  EXPECT_FALSE(body->isAttachedToObject());
  // With an owner that is not a dependency, setStatus can return an error, while status, which
  // returns the value itself, throws.
  body->setOwnerId(action);
  EXPECT_EQ(body->setStatus(kChangedDirectlyAssocStatus), Kvsys::eOwnerNotDependency);
  EXPECT_THROW(body->status(), KvError_NotThatKindOfClass);
}

TEST_F(DependencyBody, Record) {
  EXPECT_EQ(groupsOf(*body), (Groups{marker(L"ZeRiAssocDependencyBody"), number(90, 1)}));
  // The class marker is missing in front of the version.
  EXPECT_EQ(readGroups(*body, {number(90, 1)}), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readDwg(*body, [](auto& out) { out.int16(1); }), Kvsys::eOk);
  EXPECT_EQ(readDwg(*body, [](auto& out) { out.int16(2); }), Kvsys::eUnsupportedVersion);
}

}  // namespace
