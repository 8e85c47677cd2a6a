/*
 * Checks which names a variable may take, how a rename reaches the expressions that read it, and
 * how lookup by name keeps up with renaming, erasing and moving between networks. Each test starts
 * from its own evaluated a = 2, b = a+1 and c = b*2, makes a change and then asks by name, so a
 * stale entry shows up as a wrong id. Global callbacks outlive a test, so the one that adds them
 * also removes them.
 */
#include "variables/fixture.h"
#include "variables/named_object_index.h"
#include "variables/variable_callback.h"

namespace {

struct Names : ThreeVariables, testing::Test {
  static Kvsys::ErrorStatus rename(KvDbObjectId id, const KvString& name, bool updatesExpressions = true) {
    return variable(id)->setName(name, updatesExpressions);
  }
  // A variable that has its name before it has a network, so that nothing checks it.
  KvDbObjectId adopt(const KvString& name) {
    // Lets a network hold namesakes or nameless variables, which setName with its default flag
    // refuses for a variable already in the network.
    const KvDbObjectId id = addObject<KvDbAssocVariable>();
    rename(id, name);
    edit<KvDbAssocNetwork>(network)->addAction(id, /*isOwned=*/true);
    return id;
  }
};

TEST_F(Names, RenamingRewritesTheReadersAndTellsOtherActions) {
  // Reads a twice, in both cases, and calls abs, which also begins with that letter: the rename
  // has to replace whole identifiers, ignoring case, and leave the function alone.
  const KvDbObjectId other = add(L"other", L"A*a + abs(b)");
  const KvDbObjectId foreignDependency = addValueDependencyOn(a);
  // Brings the new dependency up to date first, so that the changed status seen below comes from
  // the rename.
  evaluate();
  {
    const auto renamed = variable(a);
    ASSERT_EQ(renamed->setName(L"Len", /*updateReferencingExpressions=*/true), Kvsys::eOk);
    EXPECT_EQ(statusOf(foreignDependency), kChangedDirectlyAssocStatus);
    // Only the readers are told: the variable's own value is the same under the new name.
    EXPECT_EQ(renamed->status(), kIsUpToDateAssocStatus);
  }
  EXPECT_EQ(expressionOf(b), L"Len+1");
  EXPECT_EQ(expressionOf(other), L"Len*Len + abs(b)");
  EXPECT_EQ(variable(c)->findObjectByName(L"LEN", KvDbAssocVariable::desc()), a);
  EXPECT_EQ(named(L"a"), kNullId);

  // Evaluates through the rewritten text: Len = 3 gives b = 4, so other is 3*3 + 4 = 13.
  setValue(a, 3.0);
  evaluate();
  EXPECT_EQ(valueOf(other), 13);

  // A variable may take its own name in different case. Without the update flag, the readers keep
  // their old spelling.
  ASSERT_EQ(rename(a, L"LEN", /*updatesExpressions=*/false), Kvsys::eOk);
  EXPECT_EQ(expressionOf(b), L"Len+1");
}

TEST_F(Names, SetNameRefusesWhatAnExpressionCouldNotUse) {
  const std::pair<KvString, Kvsys::ErrorStatus> cases[] = {
      {L"A", Kvsys::eOperationFailed}, {L"pi", Kvsys::eDuplicateKey}, {L"Random", Kvsys::eDuplicateKey},
      {L"1x", Kvsys::eInvalidInput},   {L"", Kvsys::eInvalidInput},   {L"*7", Kvsys::eInvalidInput}};
  for (const auto& [name, status] : cases) EXPECT_EQ(rename(b, name), status) << name.toUtf8();
  EXPECT_EQ(nameOf(b), L"b");
  EXPECT_EQ(expressionOf(c), L"b*2");
  EXPECT_FALSE(variable(b)->isAnonymous());

  // The same two names that were refused above pass once no expression has to be rewritten, and
  // both make the variable anonymous.
  for (const KvString name : {L"*7", L""}) {
    EXPECT_EQ(rename(b, name, /*updatesExpressions=*/false), Kvsys::eOk);
    EXPECT_TRUE(variable(b)->isAnonymous());
  }
}

TEST_F(Names, Validation) {
  // The length limit lies between 256 and 257 characters. B is accepted because it is the
  // variable's own name. This check lets random through, whereas setName above refuses Random.
  const std::tuple<KvString, Kvsys::ErrorStatus, KvString> cases[] = {
      {std::wstring(256, L'x'), Kvsys::eOk, {}},
      {std::wstring(257, L'x'), Kvsys::eInvalidVariableName, {}},
      {L"B", Kvsys::eOk, {}},
      {L"_Länge_1", Kvsys::eOk, {}},
      {L"random", Kvsys::eOk, {}},
      {L"Pi", Kvsys::eDuplicateKey, L"Duplicate built-in constant name"},
      {L"E", Kvsys::eDuplicateKey, L"Duplicate built-in constant name"},
      {L"A", Kvsys::eDuplicateKey, L"Duplicate variable name"},
      {L"1x", Kvsys::eInvalidVariableName, {}},
      {L"x y", Kvsys::eInvalidVariableName, {}},
      {L"x.y", Kvsys::eInvalidVariableName, {}}};
  for (const auto& [name, status, text] : cases) {
    EXPECT_EQ(variable(b)->validateNameAndExpression(name, {}, message), status) << name.toUtf8();
    // The message is reused from case to case and starts as "left over", so an empty text here
    // proves that the call cleared it.
    EXPECT_EQ(message, text);
  }
}

struct Judge : KvDbAssocVariableCallback {
  explicit Judge(Kvsys::ErrorStatus answer) : verdict(answer) {}
  bool check(const KvDbObject*) override { return verdict == Kvsys::eOk; }
  Kvsys::ErrorStatus validateNameAndExpression(const KvDbAssocVariable*, const KvString& name, const KvString&,
                                               KvString& errorMessage) override {
    // Appending leaves one copy of the name per call, which lets the test count how many callbacks
    // were asked.
    errorMessage += name;
    return verdict;
  }
  Kvsys::ErrorStatus verdict;
};

TEST_F(Names, CallbacksAreAskedLastAndUntilOneRefuses) {
  Judge lenient(Kvsys::eOk), strict(Kvsys::eAlreadyExists);
  // The null entry adds nothing, while a repeated callback is asked again: two lenient calls and
  // the strict one give "xxx", and the last lenient one is not reached.
  const std::initializer_list<Judge*> added = {&lenient, nullptr, &lenient, &strict, &lenient};
  for (Judge* const judge : added) KvDbAssocVariable::addGlobalCallback(judge);
  EXPECT_EQ(variable(b)->validateNameAndExpression(L"x", L"a", message), Kvsys::eAlreadyExists);
  EXPECT_EQ(message, L"xxx");
  // The name itself is judged first, so the strict callback's eAlreadyExists does not appear.
  EXPECT_EQ(variable(b)->validateNameAndExpression(L"1x", L"a", message), Kvsys::eInvalidVariableName);
  EXPECT_FALSE(KvDbAssocVariable::globalCallback()->check(nullptr));

  KvDbAssocVariable::removeGlobalCallback(&strict);
  // Takes away one of the three registrations of this callback; the two that remain give "xx".
  KvDbAssocVariable::removeGlobalCallback(&lenient);
  EXPECT_EQ(variable(b)->validateNameAndExpression(L"x", L"a", message), Kvsys::eOk);
  EXPECT_EQ(message, L"xx");
  EXPECT_TRUE(KvDbAssocVariable::globalCallback()->check(nullptr));
  // The judges are locals, so a pointer left registered would dangle after this test. Going
  // through the whole list also repeats removals already made.
  for (Judge* const judge : added) KvDbAssocVariable::removeGlobalCallback(judge);
}

TEST_F(Names, OnlyANetworkGetsAnIndexAndOnlyOnRequest) {
  const auto index = [](KvDbObjectId id, bool create) {
    return KvDbNamedObjectIndex::getIndex(read(id).get(), KvDbAssocVariable::desc(), create);
  };
  EXPECT_EQ(index(topLevelNetwork(), false), nullptr);
  // Even on request a variable gets no index, as it is not a network.
  EXPECT_EQ(index(a, true), nullptr);
  ASSERT_NE(index(network, false), nullptr);
  EXPECT_EQ(KvDbNamedObjectIndexNode::attach(read(addFollowerAction(network)).get(), index(network, false)), nullptr);

  // An index can be made for a class whose objects have no names; it is the lookup that throws.
  const auto unnamedKind = KvDbNamedObjectIndex::getIndex(read(topLevelNetwork()).get(), KvDbAssocAction::desc(), true);
  EXPECT_THROW(unnamedKind->findByName(L"a"), KvError_NotThatKindOfClass);
}

TEST_F(Names, TheIndexFollowsEveryChangeOfAnOpenVariable) {
  const auto first = variable(a);
  first->setName(L"one", true);
  // Sends the notifications while the variable is still open. The second rename must then be
  // followed without another such call.
  first->xmitPropagateModify();
  EXPECT_EQ(named(L"one"), a);
  first->setName(L"two", true);
  EXPECT_EQ(named(L"two"), a);
  EXPECT_EQ(named(L"one"), kNullId);
}

TEST_F(Names, AnEmptyNameIsNeverIndexed) {
  const KvDbObjectId first = adopt({});
  const KvDbObjectId second = adopt({});
  EXPECT_EQ(named({}), kNullId);
  edit(first)->erase();
  // Leaving the empty name must work although its other holder is already erased and neither was
  // ever found under it.
  rename(second, L"x");
  EXPECT_EQ(named({}), kNullId);
  EXPECT_EQ(named(L"x"), second);
}

TEST_F(Names, OfTwoNamesakesTheFirstKeepsTheName) {
  const KvDbObjectId erased = adopt(L"A");
  const KvDbObjectId renamed = adopt(L"A");
  EXPECT_EQ(named(L"a"), a);
  // Erasing or renaming a later namesake must not take away the entry that belongs to a.
  edit(erased)->erase();
  rename(renamed, L"x");
  EXPECT_EQ(named(L"a"), a);
  EXPECT_EQ(named(L"x"), renamed);
}

TEST_F(Names, TheIndexFollowsMembership) {
  const auto holder = edit<KvDbAssocNetwork>(network);
  holder->removeAction(c, /*alsoEraseIt=*/false);
  EXPECT_EQ(named(L"c"), kNullId);
  holder->addAction(c, /*isOwned=*/true);
  EXPECT_EQ(named(L"c"), c);

  EXPECT_EQ(variableNamed(topLevelNetwork(), L"c"), kNullId);
  // For a moment c belongs to both networks. Removing it from the first must leave its entry in
  // the second.
  edit<KvDbAssocNetwork>(topLevelNetwork())->addAction(c, /*isOwned=*/true);
  holder->removeAction(c, /*alsoEraseIt=*/false);
  EXPECT_EQ(variableNamed(topLevelNetwork(), L"c"), c);
  EXPECT_EQ(named(L"c"), kNullId);

  // Erasing alone frees the name, with no removeAction beforehand.
  edit(b)->erase();
  EXPECT_EQ(named(L"b"), kNullId);
}

TEST_F(Names, TheVariablesOfAnUnerasedNetworkAreFoundAgain) {
  const auto holder = edit(network);
  holder->erase();
  // The variables are not added again: b has to be found once its network is back.
  holder->erase(false);
  EXPECT_EQ(named(L"b"), b);
}

// Un-erasing a variable does nothing of its own: bringing back the network's lists is the work of the host's undo,
// which restores the network along with the variable. A bare un-erase leaves the variable out of its network: it is
// not found by name, its name is free, and only a change of its inputs, not one of its own, gets it evaluated.
TEST_F(Names, AnUnerasedVariableStaysOutOfItsNetwork) {
  const KvDbObjectId d = add(L"d", L"a*10");
  evaluate();
  {
    const auto erased = edit(d);
    erased->erase();
    erased->erase(false);
  }
  EXPECT_FALSE(d.isErased());
  EXPECT_FALSE(read<KvDbAssocNetwork>(network)->getActions().contains(d));
  EXPECT_EQ(named(L"d"), kNullId);

  const KvDbObjectId namesake = add(L"d", L"a*100");
  EXPECT_EQ(named(L"D"), namesake);
  // Both readers of a are evaluated, the member to 3*100 = 300 and the outsider to 3*10 = 30.
  setValue(a, 3.0);
  evaluate();
  EXPECT_EQ(valueOf(namesake), 300);
  EXPECT_EQ(valueOf(d), 30);

  // No input has changed this time, so evaluation passes d by and the mark stays.
  variable(d)->setStatus(kChangedDirectlyAssocStatus);
  EXPECT_FALSE(evaluate());
  EXPECT_EQ(statusOf(d), kChangedDirectlyAssocStatus);
}

}  // namespace
