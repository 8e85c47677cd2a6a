// Action parameters and value parameters.

#include <numbers>

#include "assoc/action_fixture.h"
#include "database/cloning/id_mapping.h"
#include "database/compound_object_id.h"
#include "dependencies/params/object_param.h"
#include "dependencies/value_dependency.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Values = KvArray<KvDbEvalVariant>;

// As much of a variable as an action sees.
class InputVariable : public KvDbAssocAction, public KvDbAssocValueSource {
 public:
  enum Naming { kNamed, kAnonymous };

  // The base is told not to create its own implementation object, since the one set here must
  // answer whether the variable is anonymous.
  InputVariable(KvDbEvalVariant value, Naming naming) : KvDbAssocAction(kAssocDoNotCreateImpObject), m_value(value) {
    setImpObject(std::make_unique<Imp>(naming));
  }
  KvDbEvalVariant currentValue() const override { return m_value; }

 private:
  struct Imp : KvDbImpAssocAction {
    explicit Imp(Naming given) : naming(given) {}
    bool isAnonymousVariable() const override { return naming == kAnonymous; }
    Naming naming;
  };

  KvDbEvalVariant m_value;
};

class ActionParams : public ActionFixture {
 protected:
  struct Input {
    KvDbObjectId variableId;
    KvDbObjectId dependencyId;
  };

  // Lets a new variable feed a value, which is -1 until the action is evaluated.
  Input feed(const KvString& name, int index, const KvDbEvalVariant& value,
             InputVariable::Naming naming = InputVariable::kNamed) {
    // The value is tied to the variable through a dependency, and both must exist before they are
    // attached. The variable is owned by the network and the dependency by the action.
    const Input input = {addObject<InputVariable>(value, naming), addObject<KvDbAssocValueDependency>()};
    edit<KvDbAssocNetwork>(networkId)->addAction(input.variableId, /*isOwned=*/true);
    edit<KvDbAssocDependency>(input.dependencyId)->attachToObject(input.variableId);
    action()->addDependency(input.dependencyId);
    // This has to come before the next line, because it creates the value parameter and makes its
    // list long enough for the index.
    setParamValue(actionId, name, -1.0, index);
    // Despite its name, inputVariableId takes the id of the value dependency, not that of the
    // variable.
    imp().valueParam(name)->params().edit()[index].inputVariableId = input.dependencyId;
    return input;
  }

  ActionReports reports;
  KvString text;
};

// Names are case-sensitive and positions count per name. With "edge" in between, the second "Edge"
// has position 1 under its name but index 2 in the whole list, which is why 3 lies outside for
// both lookups.
TEST_F(ActionParams, AreFoundByExactNameAndPosition) {
  const KvDbObjectId firstId = addParam(actionId, L"Edge");
  const KvDbObjectId otherId = addParam(actionId, L"edge");
  const KvDbObjectId secondId = addParam(actionId, L"Edge");

  EXPECT_EQ(read(firstId)->ownerId(), actionId);
  EXPECT_THAT(action()->paramsAtName(L"Edge"), ElementsAre(firstId, secondId));
  EXPECT_THAT(action()->paramsAtName(L"edge"), ElementsAre(otherId));
  EXPECT_EQ(action()->paramAtName(L"Edge", 1), secondId);
  EXPECT_EQ(action()->paramAtIndex(1), otherId);
  for (const int outside : {-1, 3}) {
    EXPECT_EQ(action()->paramAtName(L"Edge", outside), kNullId);
    EXPECT_EQ(action()->paramAtIndex(outside), kNullId);
  }
}

// All calls share one id. It has to stay null through the four refusals, and the last call then
// fills it although it also reports an error.
TEST_F(ActionParams, AreMadeOnlyWhenMissingAndPossible) {
  const KvDbObjectId existingId = addParam(actionId, L"Edge");
  const KvRxClass* const paramClass = KvDbAssocObjectActionParam::desc();
  KvDbObjectId id;
  const auto add = [&](KvDbAssocAction& owner, const KvRxClass* rxClass, int index) {
    return owner.addParam(L"Edge", rxClass, id, index);
  };

  EXPECT_EQ(add(*action(), paramClass, -1), Kvsys::eInvalidInput);
  EXPECT_EQ(add(*action(), KvDbAssocDependency::desc(), 1), Kvsys::eOperationFailed);
  EXPECT_EQ(add(*action(), nullptr, 1), Kvsys::eOperationFailed);
  // This action was never put into a network, unlike the fixture's own.
  EXPECT_EQ(add(*makeObject<KvDbAssocAction>(), paramClass, 0), Kvsys::eNoOwningAction);
  EXPECT_EQ(id, kNullId);
  // A taken index is answered with the parameter that holds it, so the caller gets a usable id and
  // the count stays at 1.
  EXPECT_EQ(add(*action(), paramClass, 0), Kvsys::eAlreadyExists);
  EXPECT_EQ(id, existingId);
  EXPECT_EQ(action()->paramCount(), 1);
}

TEST_F(ActionParams, AreListedOnceAndRemovedWithOrWithoutErasing) {
  const KvDbObjectId firstId = addParam(actionId, L"A");
  const KvDbObjectId secondId = addParam(actionId, L"B");
  const KvDbObjectId thirdId = addParam(actionId, L"C");
  int index = -1;
  // Adding a listed parameter again changes nothing and answers its present place.
  action()->addParam(secondId, index);
  EXPECT_EQ(index, 1);

  EXPECT_EQ(action()->removeParam(firstId, /*alsoEraseIt=*/false), Kvsys::eOk);
  // The parameter is no longer listed, so the request to erase it is refused and the object lives
  // on, which lets it be added again below.
  EXPECT_EQ(action()->removeParam(firstId, /*alsoEraseIt=*/true), Kvsys::eInvalidInput);
  // The list is now B, C, so A comes back at place 2 rather than at its old place 0.
  action()->addParam(firstId, index);
  EXPECT_EQ(index, 2);
  action()->removeParam(thirdId, /*alsoEraseIt=*/true);
  EXPECT_TRUE(thirdId.isErased());
  EXPECT_THAT(action()->ownedParams(), ElementsAre(secondId, firstId));

  action()->removeAllParams(/*alsoEraseThem=*/false);
  EXPECT_TRUE(firstId.isValid() && secondId.isValid());
  // Just the first parameter is listed again, so the erasing call that follows has no hold on the
  // second.
  action()->addParam(firstId, index);
  action()->removeAllParams(/*alsoEraseThem=*/true);
  EXPECT_TRUE(firstId.isErased());
  EXPECT_EQ(action()->paramCount(), 0);
}

TEST_F(ActionParams, SettingOneValueGrowsTheListAndChangesTheAction) {
  // Setting index 3 of a new name makes four values: the first is the integer 0, the next two are
  // empty and the last is 2.5.
  setParamValue(actionId, L"Len", 2.5, 3);
  EXPECT_EQ(paramValues(actionId, L"Len"), (Values{std::int32_t{0}, {}, {}, 2.5}));
  EXPECT_EQ(statusOfObject(actionId), kChangedDirectlyAssocStatus);
  EXPECT_EQ(statusOfObject(networkId), kChangedDirectlyAssocStatus);

  KvDbEvalVariant value;
  EXPECT_EQ(action()->getValueParam(L"Len", value, text, text, 3), Kvsys::eOk);
  EXPECT_EQ(value, 2.5);
  // An index past the end is reported as a status, whereas a negative one throws.
  EXPECT_EQ(action()->getValueParam(L"Len", value, text, text, 4), Kvsys::eInvalidInput);
  EXPECT_EQ(statusThrownBy([&] { action()->getValueParam(L"Len", value, text, text, -1); }), Kvsys::eInvalidIndex);
  EXPECT_EQ(statusThrownBy([&] { setParamValue(actionId, L"Len", 1.0, -1); }), Kvsys::eInvalidIndex);
}

TEST_F(ActionParams, SettingAllValuesKeepsTheInputsAndTheStatus) {
  const Input input = feed(L"Rows", 0, 7.0);
  setParamValue(actionId, L"Rows", 9.0, 2);
  // Setting single values has marked the action as changed. Going back to up to date makes visible
  // that setting the whole array does not.
  forceStatus(actionId, kIsUpToDateAssocStatus);
  KvArray<KvString> texts = {L"a+1"};
  // Two values replace the three that were there, so the list shrinks. The first value keeps its
  // link to the variable, and the text given here reads back as empty.
  action()->setValueParamArray(L"Rows", {1.0, L"two"}, texts, texts, texts, true);
  EXPECT_EQ(statusOfObject(actionId), kIsUpToDateAssocStatus);

  // The outputs start with old content to prove that they are replaced and not appended to.
  Values values = {5.0};
  KvArray<KvString> evaluators;
  EXPECT_EQ(action()->getValueParamArray(L"Rows", values, texts, evaluators), Kvsys::eOk);
  EXPECT_EQ(values, (Values{1.0, L"two"}));
  EXPECT_THAT(texts, ElementsAre(L"", L""));
  EXPECT_THAT(evaluators, ElementsAre(L"", L""));
  KvDbObjectIdArray inputIds = {actionId};
  action()->valueParamInputVariables(L"Rows", inputIds);
  EXPECT_THAT(inputIds, ElementsAre(input.dependencyId, kNullId));

  KvDbImpValueParam copy = *imp().valueParam(L"Rows");
  // Dropping the links in the copy must not reach the values of the action, which the last check
  // reads once more.
  copy.setValues({3.0}, /*keepInputVariableIds=*/false);
  EXPECT_EQ(copy.params()[0].inputVariableId, kNullId);
  EXPECT_EQ(paramValues(actionId, L"Rows"), values) << "a copy has values of its own";
}

// The stored name is "Len", so "len" is unknown. The value getters and the unit setter answer
// eNoSuchParameter, the other calls eInvalidInput, and the unit getter, which has no status to
// give, answers unitless.
TEST_F(ActionParams, AnUnknownNameHasItsOwnAnswerEverywhere) {
  setParamValue(actionId, L"Len", 2.5);
  KvDbEvalVariant value;
  Values values = {5.0};
  KvArray<KvString> texts = {L"old"};
  KvDbObjectIdArray ids;
  EXPECT_EQ(action()->getValueParam(L"len", value, text, text), Kvsys::eNoSuchParameter);
  EXPECT_EQ(action()->getValueParamArray(L"len", values, texts, texts), Kvsys::eNoSuchParameter);
  // The array getter clears its outputs even when it fails, so no old values are left to be taken
  // for an answer.
  EXPECT_TRUE(values.isEmpty() && texts.isEmpty());
  EXPECT_EQ(action()->setValueParamUnitType(L"len", KvValue::kAngle), Kvsys::eNoSuchParameter);
  EXPECT_EQ(action()->valueParamUnitType(L"len"), KvValue::kUnitless);
  EXPECT_EQ(action()->setValueParamControlledObjectDep(L"len", kNullId), Kvsys::eInvalidInput);
  EXPECT_EQ(action()->valueParamInputVariables(L"len", ids), Kvsys::eInvalidInput);
  EXPECT_EQ(action()->removeValueParam(L"len"), Kvsys::eInvalidInput);
}

// A value with a unit of angle is read from its variable in degrees and kept in radians, so 180
// becomes pi. Text that is no number becomes 0.0, and 0.5, which has no variable, is left alone.
// The length has no such unit and stays the integer 180.
TEST_F(ActionParams, ValuesFollowTheirVariablesBeforeTheBodyRuns) {
  const Input length = feed(L"Len", 1, std::int32_t{180});
  feed(L"Turn", 0, std::int32_t{180});
  feed(L"Turn", 1, L"no number");
  setParamValue(actionId, L"Turn", 0.5, 2);
  action()->setValueParamUnitType(L"Turn", KvValue::kAngle);
  // Touching the variable gives its dependency something to catch up on, which must be done by the
  // time the body runs.
  modifyObject(length.variableId);
  body()->onEvaluate = [&](ProbeBody&) {
    EXPECT_EQ(paramValues(actionId, L"Len"), (Values{std::int32_t{0}, std::int32_t{180}}));
    EXPECT_EQ(paramValues(actionId, L"Turn"), (Values{std::numbers::pi, 0.0, 0.5}));
    EXPECT_EQ(statusOfObject<KvDbAssocDependency>(length.dependencyId), kIsUpToDateAssocStatus);
  };
  action()->evaluate(reports);
  // The expectations above sit in the callback and would pass unnoticed if the body never ran, so
  // the count is checked too.
  EXPECT_EQ(body()->evaluations, 1);
}

// The first evaluation turns 180 into pi. The second finds no variable, and must not take the
// stored pi for degrees, which would give about 0.055.
TEST_F(ActionParams, AnAngleWhoseVariableIsGoneStaysAsItIs) {
  const Input input = feed(L"Turn", 0, 180.0);
  action()->setValueParamUnitType(L"Turn", KvValue::kAngle);
  action()->evaluate(reports);
  edit(input.variableId)->erase();
  action()->evaluate(reports);
  EXPECT_EQ(paramValues(actionId, L"Turn"), Values{std::numbers::pi});
}

TEST_F(ActionParams, VariablesAreClonedOnlyTogetherWithTheAction) {
  const Input length = feed(L"Len", 1, 1.0);
  const Input width = feed(L"Width", 0, 2.0);
  KvDbIdMapping idMap(database());
  KvDbObjectIdArray ids;
  // The action is not among the ids to clone, so it adds none of its variables.
  action()->addMoreObjectsToDeepClone(idMap, ids);
  EXPECT_THAT(ids, IsEmpty());

  ids = {actionId};
  EXPECT_EQ(action()->addMoreObjectsToDeepClone(idMap, ids), Kvsys::eOk);
  // The variables themselves are added, not the dependencies that lead to them.
  EXPECT_THAT(ids, ElementsAre(actionId, length.variableId, width.variableId));
}

TEST_F(ActionParams, AnonymousVariablesGoWithTheValueParameterOrTheAction) {
  const Input anonymous = feed(L"Len", 0, 1.0, InputVariable::kAnonymous);
  const Input named = feed(L"Len", 1, 2.0);
  const Input other = feed(L"Width", 0, 3.0, InputVariable::kAnonymous);

  // Removing the parameter erases the anonymous variable together with its dependency. The named
  // variable may serve others, so it survives, and its dependency stays on the action.
  EXPECT_EQ(action()->removeValueParam(L"Len"), Kvsys::eOk);
  KvArray<KvString> names = {L"old"};
  action()->ownedValueParamNames(names);
  EXPECT_THAT(names, ElementsAre(L"Width"));
  EXPECT_TRUE(anonymous.variableId.isErased() && anonymous.dependencyId.isErased());
  EXPECT_THAT(imp().dependencyIds(), ElementsAre(named.dependencyId, other.dependencyId));

  action()->erase();
  EXPECT_TRUE(other.variableId.isErased());
  // The erased action has left the network too, so the named variable is all that remains there.
  EXPECT_THAT(read<KvDbAssocNetwork>(networkId)->getActions(), ElementsAre(named.variableId));
}

}  // namespace
