/*
 * Exercises the evaluation of variables: how changes spread, how expressions are accepted or
 * refused, and how cycles, erased inputs and failures are handled. Most tests start from three
 * variables with a = 2, b = a+1 and c at twice b, so that c is 6. There are two ways to a value:
 * evaluate brings the network up to date and stores the results, while onDemand computes one
 * variable and leaves the stored values alone. The helpers of the fixture share the members value
 * and message, which the next call overwrites.
 */
#include "assoc/action_impl.h"
#include "variables/fixture.h"
#include "variables/variable_impl.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Variables : ThreeVariables, testing::Test {
  // Leaves out the cycle check but still updates the dependencies, which lets a test build a real
  // cycle.
  Kvsys::ErrorStatus setUnchecked(KvDbObjectId id, const KvString& expression) {
    return variable(id)->setExpression(expression, {}, /*checkForCycles=*/false, /*updateDependencies=*/true, message);
  }
  // Passes an empty name, so the expression alone is judged and the variable is not changed.
  Kvsys::ErrorStatus validate(KvDbObjectId id, const KvString& expression) {
    return variable(id)->validateNameAndExpression({}, expression, message);
  }
  Kvsys::ErrorStatus onDemand(KvDbObjectId id) { return variable(id)->evaluateExpression(value, message); }

  KvDbEvalVariant value;
};

TEST_F(Variables, FollowWhatTheyRead) {
  EXPECT_EQ(valueOf(b), 3);
  EXPECT_EQ(valueOf(c), 6);
  setValue(a, 2.5);
  // Setting a value marks the readers at once; their new values come with evaluate.
  EXPECT_EQ(statusOf(a), kChangedDirectlyAssocStatus);
  EXPECT_EQ(statusOf(c), kChangedTransitivelyAssocStatus);

  evaluate();
  EXPECT_EQ(valueOf(b), 3.5);
  EXPECT_EQ(valueOf(c), 7);
  for (const KvDbObjectId id : {a, b, c, dependenciesOf(b)[0], dependenciesOf(c)[0], network}) {
    EXPECT_EQ(statusOf(id), kIsUpToDateAssocStatus);
  }
  EXPECT_TRUE(read<KvDbAssocDependency>(dependenciesOf(b)[0])->isDelegatingToOwningAction());
}

TEST_F(Variables, AnExpressionReplacesTheDependencies) {
  const KvDbObjectId oldDependency = dependenciesOf(c)[0];
  // The new value, 2*3+2 = 8, is there without a call to evaluate, while the status still reports
  // a direct change.
  ASSERT_EQ(setExpression(c, L"A * b + a"), Kvsys::eOk);
  EXPECT_EQ(valueOf(c), 8);
  EXPECT_EQ(expressionOf(c), L"A * b + a");
  EXPECT_EQ(statusOf(c), kChangedDirectlyAssocStatus);
  EXPECT_TRUE(oldDependency.isErased());
  // A and a are the same variable and share one dependency. The order is not that of the text,
  // where A comes first.
  EXPECT_THAT(inputsOf(c), ElementsAre(b, a));
  EXPECT_FALSE(read<KvDbAssocDependency>(dependenciesOf(c)[1])->isWriteDependency());
  read<KvDbAssocValueDependency>(dependenciesOf(c)[1])->getCachedValue(value);
  EXPECT_EQ(value, 2.0);

  // The argument is the very text that is replaced.
  ASSERT_EQ(setExpression(c, variable(c)->expression()), Kvsys::eOk);
  EXPECT_EQ(expressionOf(c), L"A * b + a");

  // The text changes but the dependencies do not, so b is still listed although a*5 does not read
  // it.
  variable(c)->setExpression(L"a*5", {}, /*checkForCycles=*/true, /*updateDependencies=*/false, message);
  EXPECT_THAT(inputsOf(c), ElementsAre(b, a));

  ASSERT_EQ(setExpression(c, {}), Kvsys::eOk);
  EXPECT_THAT(dependenciesOf(c), IsEmpty());
  // Without an expression, c keeps the last value it had, 2*5 = 10.
  EXPECT_EQ(valueOf(c), 10);
}

TEST_F(Variables, ARefusedExpressionChangesNothing) {
  const struct {
    KvDbObjectId id;
    KvString expression;
    Kvsys::ErrorStatus status;
    KvString message;
    KvString evaluatorId;
  } cases[] = {
      {b, L"B+1", Kvsys::eDuplicateKey},
      {b, L"zz+1", Kvsys::eKeyNotFound},
      {b, L"2+", Kvsys::eInvalidInput, L"Unexpected: "},
      {b, L"foo(1)", Kvsys::eInvalidInput, L"Function not found: foo"},
      {b, L"5%0", Kvsys::eExpressionEvaluationFailed},
      {b, L"7", Kvsys::eUnsupportedEvaluator, L"Unsupported evaluator \"X\"", L"X"},
      {a, L"c", Kvsys::eCyclicVariables},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.expression.toUtf8());
    EXPECT_EQ(variable(row.id)->setExpression(row.expression, row.evaluatorId, true, true, message), row.status);
    // The same string serves all rows, so the rows that expect no message also show that the text
    // of an earlier refusal is cleared.
    EXPECT_EQ(message, row.message);
  }
  // None of the refusals may leave a trace: expressions, values, dependencies and the evaluator
  // are as they were.
  EXPECT_EQ(expressionOf(a), L"");
  EXPECT_EQ(expressionOf(b), L"a+1");
  EXPECT_EQ(valueOf(a), 2.0);
  EXPECT_EQ(valueOf(b), 3);
  EXPECT_THAT(inputsOf(b), ElementsAre(a));
  EXPECT_EQ(variable(b)->evaluatorId(), L"ZeRiCalc:1.0");
}

TEST_F(Variables, HoldWhatTheLanguageGives) {
  setValue(a, std::int16_t{3});
  setValue(add(L"text", 0), L"12");
  // Powers group from the left, so 2^3^2 is 8^2 = 64. A minus before a name negates the whole sum:
  // with a = 3, -a+1 is -(3+1) = -4. A variable that holds text counts as 0, which makes text+1
  // equal to 1.
  const std::pair<KvString, KvDbEvalVariant> cases[] = {{L"1+2*3", 7},  {L"7/2", 3.5},    {L"2^3^2", 64},
                                                        {L"-a+1", -4},  {L"10-2.5", 7.5}, {L"a * 4 / 6", 2},
                                                        {L"1'6\"", 18}, {L"text+1", 1},   {L"1/0", HUGE_VAL}};
  for (const auto& [expression, expected] : cases) {
    SCOPED_TRACE(expression.toUtf8());
    ASSERT_EQ(setExpression(c, expression), Kvsys::eOk);
    evaluate();
    EXPECT_EQ(valueOf(c), expected);
    EXPECT_EQ(statusOf(c), kIsUpToDateAssocStatus);
  }
}

TEST_F(Variables, AChangeThatLeavesTheValueIsNotPassedOn) {
  // The random part reveals any new evaluation, since dice would then almost surely get another
  // value.
  const KvDbObjectId dice = add(L"dice", L"a+random");
  evaluate();
  const KvDbEvalVariant thrown = valueOf(dice);
  // Sets the value that a has already. The dependency finds no difference, so dice is brought up
  // to date without being computed again.
  setValue(a, 2.0);
  EXPECT_FALSE(read<KvDbAssocDependency>(dependenciesOf(dice)[0])->isRelevantChange());
  evaluate();
  EXPECT_EQ(valueOf(dice), thrown);
  EXPECT_EQ(statusOf(dice), kIsUpToDateAssocStatus);
  EXPECT_TRUE(variable(dice)->isRelevantDependencyChange(*makeObject<KvDbAssocDependency>()));
}

TEST_F(Variables, AFailedEvaluationKeepsTheValueAndRecovers) {
  // The remainder is 7%2 = 1 at first. With a = 0 it can't be computed, so the variable keeps 1
  // and reports the failure, while c is still evaluated to (0+1)*2 = 2.
  const KvDbObjectId rest = add(L"rest", L"7%a");
  setValue(a, 0.0);
  evaluate();
  EXPECT_EQ(statusOf(rest), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(valueOf(rest), 1);
  EXPECT_EQ(valueOf(c), 2);

  setValue(a, 4.0);
  evaluate();
  EXPECT_EQ(statusOf(rest), kIsUpToDateAssocStatus);
  // The failed status does not stick: once a is 4 the variable is computed again, and 7%4 is 3.
  EXPECT_EQ(valueOf(rest), 3);
}

// Erasing a writes its value into the expressions that read it. With c = 5, -a+c means -(2+5) =
// -7; the text -2+c would give 3 instead, hence the parentheses in -(2)+c. An expression with no
// variables left shrinks to its result, so a*3 becomes 6 and has no dependencies.
TEST(ErasedVariable, BecomesANumberInItsReaders) {
  const struct {
    double a;
    KvString before;
    KvString after;
    KvDbEvalVariant value;
    int dependencies;
  } cases[] = {
      {2, L"a*c", L"2*c", 10, 1},
      {2, L"a*3", L"6", 6, 0},
      {2, L"-a+c", L"-(2)+c", -7, 1},
      {12.3456789, L"a*(c-4)", L"12.3456789*(c-4)", 12.3456789, 1},
      {12.3456789, L"a", L"12.3456789", 12.3456789, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.before.toUtf8());
    // A new drawing for each row, because a is erased in it.
    Network drawing;
    const KvDbObjectId a = drawing.add(L"a", row.a);
    drawing.add(L"c", 5);
    const KvDbObjectId b = drawing.add(L"b", row.before);
    drawing.evaluate();
    edit(a)->erase();
    drawing.evaluate();
    EXPECT_EQ(expressionOf(b), row.after);
    EXPECT_EQ(valueOf(b), row.value);
    EXPECT_EQ(dependenciesOf(b).length(), row.dependencies);
    EXPECT_EQ(statusOf(b), kIsUpToDateAssocStatus);

    // Entering the rewritten text by hand must give the same value, so the text means what the
    // variable holds.
    ASSERT_EQ(setExpression(b, row.after), Kvsys::eOk);
    EXPECT_EQ(valueOf(b), row.value);
  }
}

TEST_F(Variables, TheCycleCheckNamesTheCycle) {
  EXPECT_EQ(validate(a, L"c"), Kvsys::eCyclicVariables);
  // Lists the members of the loop: a would read c, c reads b, and b reads a.
  EXPECT_EQ(message, L"Cycled variables: b, c, a");
  EXPECT_EQ(validate(c, L"a+b+1"), Kvsys::eOk);
  // A successful check empties the message left by the one before.
  EXPECT_EQ(message, L"");
  EXPECT_EQ(validate(c, L"a+X"), Kvsys::eKeyNotFound);
  EXPECT_EQ(message, L"Undefined variable: x");
  EXPECT_EQ(validate(c, L"2+"), Kvsys::eInvalidInput);
  EXPECT_EQ(message, L"LmExpression::Parser::setExpression(\"2+\") => Unexpected: ");

  // A variable outside any network has no place to look up names, so it is refused before its
  // expression matters.
  EXPECT_EQ(makeObject<KvDbAssocVariable>()->validateNameAndExpression(L"x", L"1", message),
            Kvsys::eOwningNetworkNotSet);
  EXPECT_EQ(message, L"Owning network is not set.");
  bool cycleFound = false;
  EXPECT_EQ(impOf(*variable(a)).checkExpression({}, cycleFound, nullptr), Kvsys::eEmptyExpression);
}

TEST_F(Variables, EveryWalkEndsOnACycleThatIsThereAlready) {
  const KvDbObjectId outside = add(L"outside", 1);
  // Closes the loop a, c, b, a without the check, so that the calls below meet a cycle in the
  // stored data.
  ASSERT_EQ(setUnchecked(a, L"c"), Kvsys::eOk);
  EXPECT_EQ(setExpression(b, L"a+outside-1"), Kvsys::eCyclicVariables);
  // The variable outside is not part of the loop, but reading c would lead into it.
  EXPECT_EQ(validate(outside, L"c"), Kvsys::eCyclicVariables);
  EXPECT_EQ(onDemand(c), Kvsys::eCyclicVariables);

  ASSERT_EQ(setUnchecked(b, L"a+outside"), Kvsys::eOk);
  add(L"other", 3);
  // Allowed although b, one of the readers of outside, is on the cycle: what counts is where the
  // inputs of the new expression lead, and other reads nothing.
  EXPECT_EQ(setExpression(outside, L"other"), Kvsys::eOk);
  evaluate();
  EXPECT_EQ(valueOf(outside), 3);
}

TEST_F(Variables, TheWalksVisitSharedInputsOnce) {
  KvString sum = L"a";
  // Each layer has two variables that both read the two below, so 2^50 paths lead from top down to
  // a. A walk that followed every path would not finish in practice. Halving twice and adding
  // gives the same number again, so top equals a.
  for (int layer = 0; layer < 50; ++layer) {
    add(KvString::format(L"l%d", layer), L"(" + sum + L")/2");
    add(KvString::format(L"r%d", layer), L"(" + sum + L")/2");
    sum = KvString::format(L"l%d+r%d", layer, layer);
  }
  const KvDbObjectId top = add(L"top", sum);
  add(L"seed", 7);
  EXPECT_EQ(setExpression(a, L"seed"), Kvsys::eOk);
  EXPECT_EQ(validate(top, sum), Kvsys::eOk);
  // The result is 7, the value of seed, found by way of a without a call to evaluate.
  EXPECT_EQ(onDemand(top), Kvsys::eOk);
  EXPECT_EQ(value, 7);
}

TEST_F(Variables, OnDemandEvaluationLooksAheadAndRemembers) {
  setValue(a, 4.0);
  KvDbObjectIdArray ids;
  KvArray<KvDbEvalVariant> values;
  // Uses the new a = 4 at once, which gives b = 5 and c = 10. The lists receive every variable
  // visited, inputs before their readers.
  ASSERT_EQ(variable(c)->evaluateExpression(ids, values, value, message), Kvsys::eOk);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(message, L"");
  EXPECT_THAT(ids, ElementsAre(a, b, c));
  EXPECT_THAT(values, ElementsAre(4.0, 5, 10));
  // The stored value is still that of the last evaluation.
  EXPECT_EQ(valueOf(c), 6);

  // The lists from the first call serve as a memory: b is found in them, so nothing is added.
  ASSERT_EQ(variable(b)->evaluateExpression(ids, values, value, message), Kvsys::eOk);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(ids.length(), 3);

  // Values given by the caller take precedence over computed ones, so c becomes 50*2 = 100.
  ids = {b};
  values = {50};
  ASSERT_EQ(variable(c)->evaluateExpression(ids, values, value, message), Kvsys::eOk);
  EXPECT_EQ(value, 100);
}

TEST_F(Variables, OnDemandEvaluationSaysWhatIsWrong) {
  // Takes the lists by value because evaluateExpression may add to them.
  const auto withLists = [&](KvDbObjectIdArray ids, KvArray<KvDbEvalVariant> values) {
    return variable(c)->evaluateExpression(ids, values, value, message);
  };
  EXPECT_EQ(withLists({a, b}, {1}), Kvsys::eInvalidInput);
  EXPECT_EQ(withLists({network}, {1}), Kvsys::eNotThatKindOfClass);
  EXPECT_EQ(withLists({add({}, 1)}, {1}), Kvsys::eInvalidInput);
  EXPECT_EQ(message, L"Empty variable object name.");

  const std::tuple<KvString, Kvsys::ErrorStatus, KvString> cases[] = {
      {L"x", Kvsys::eUndefinedVariable, L"Undefined variable: x"},
      {L"a%0", Kvsys::eExpressionEvaluationFailed, L"Can not evaluate expression"},
      {L"2+", Kvsys::eInvalidInput, L"LmExpression::Parser::setExpression(\"2+\") => eInvalidInput"}};
  for (const auto& [expression, status, text] : cases) {
    // Puts text into b that setExpression would refuse. Evaluating c then meets the error one step
    // further down and has to report it.
    forceExpression(b, expression);
    EXPECT_EQ(onDemand(c), status);
    EXPECT_EQ(message, text);
  }
  // An empty value is no result, so a variable without an expression can fail as well.
  setValue(a, {});
  EXPECT_EQ(onDemand(a), Kvsys::eExpressionEvaluationFailed);
  EXPECT_TRUE(value.isEmpty());
}

TEST_F(Variables, AValueDependencyRemembersItsVariable) {
  setValue(a, 5.0);
  const auto dependency = edit<KvDbAssocValueDependency>(addValueDependencyOn(a));
  EXPECT_FALSE(dependency->hasCachedValue());
  dependency->evaluate();
  EXPECT_TRUE(dependency->hasCachedValue());
  EXPECT_FALSE(dependency->isRelevantChange());

  // The cached 5 now differs from the variable's 7, which makes the change relevant.
  setValue(a, 7.0);
  EXPECT_TRUE(dependency->isRelevantChange());
  edit(a)->erase();
  EXPECT_EQ(dependency->getDependentOnObjectValue(value), Kvsys::eOk);
  // After the variable is erased the dependency answers with its cached value. It was not
  // evaluated again after the change to 7, so that value is 5.
  EXPECT_EQ(value, 5.0);
}

TEST_F(Variables, FeedValueParameters) {
  const KvDbObjectId actionId = addFollower(*this, line({}, {1, 0, 0}), line({}, {1, 0, 0}));
  const auto action = [&] { return edit<KvDbAssocAction>(actionId); };
  KvString unused;
  // Ties a parameter of the action to a variable through a value dependency. setValueParam has to
  // come first, because the next line looks up the parameter it creates in order to put the
  // dependency into it.
  const auto feed = [&](const KvString& name, KvDbObjectId variableId) {
    const KvDbObjectId dependencyId = addValueDependencyOn(variableId);
    action()->addDependency(dependencyId);
    action()->setValueParam(name, 0.0, {}, {}, unused, /*silentMode=*/true);
    impOf(*action()).valueParam(name)->params() = {{0.0, dependencyId}};
    return dependencyId;
  };
  const auto parameter = [&](const KvString& name) {
    action()->getValueParam(name, value, unused, unused);
    return value.toDouble().value();
  };
  const KvDbObjectId anonymous = add(L"*1", L"c*15");
  const KvDbObjectId onNamed = feed(L"Length", b);
  const KvDbObjectId onAnonymous = feed(L"Turn", anonymous);
  // Makes the parameter an angle. The variable gives degrees and the parameter holds radians: c*15
  // is 90 at first, hence pi/2, and 180 once a is 5.
  action()->setValueParamUnitType(L"Turn", KvValue::kAngle);
  evaluate();
  EXPECT_EQ(parameter(L"Length"), 3);
  EXPECT_DOUBLE_EQ(parameter(L"Turn"), std::numbers::pi / 2);

  setValue(a, 5.0);
  evaluate();
  EXPECT_EQ(parameter(L"Length"), 6);
  EXPECT_DOUBLE_EQ(parameter(L"Turn"), std::numbers::pi);

  action()->removeValueParam(L"Length");
  action()->removeValueParam(L"Turn");
  // Removing a parameter erases the variable behind it, with its dependency, if that variable is
  // anonymous; the named b may serve others and stays.
  EXPECT_FALSE(b.isErased() || onNamed.isErased());
  EXPECT_TRUE(anonymous.isErased() && onAnonymous.isErased());
}

}  // namespace
