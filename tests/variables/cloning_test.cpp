/*
 * Copies variables within a network, between networks and between drawings, then checks the names,
 * expressions and values that result. The tests go through copy, which sets the copy mode, picks
 * the clone function and answers the clones in the order of the ids given. They read the outcome
 * as one line of text from contentsOf, or change an input, evaluate and look at which variables
 * follow. CopiedVariables supplies a source network and a second network in the same drawing.
 */
#include "database/cloning/deep_clone.h"
#include "support/file_format.h"
#include "variables/fixture.h"

namespace {

using enum KvDb::DeepCloneContext;
using testing::ElementsAre;

// The source network has k = 0.123456789, d1 = 5 and w = d1*2.
struct CopiedVariables : Network, testing::Test {
  // Members are initialized in the order of their declaration, so d1 is there when the expression
  // of w names it.
  KvDbObjectId k = add(L"k", 0.123456789);
  KvDbObjectId d1 = add(L"d1", 5);
  KvDbObjectId w = add(L"w", L"d1*2");
  // Belongs to paper space, which gives the tests a second set of names within one database.
  KvDbObjectId otherNetwork = KvDbAssocNetwork::getInstanceFromObject(paperSpace(), /*createIfDoesNotExist=*/true);
};

// Answers the clones.
KvDbObjectIdArray copy(const KvDbObjectIdArray& ids, KvDbObjectId ownerId, int mode = 0,
                       KvDb::DeepCloneContext context = kCopyContext) {
  // The first id supplies the source database, so ids must not be empty.
  KvDbIdMapping idMap(*ids[0].database(), *ownerId.database(), context);
  // The mode is stored in the source database and stays there after the call, which is why each
  // copy sets it again, to 0 by default.
  idMap.origDb().state().copyMode = static_cast<std::int16_t>(mode);
  const auto clone = idMap.isWithinOneDatabase() ? kvdbDeepCloneObjects : kvdbWblockCloneObjects;
  EXPECT_EQ(clone(ids, ownerId, idMap), Kvsys::eOk);
  KvDbObjectIdArray clones;
  for (const KvDbObjectId id : ids) clones.append(idMap.cloneOf(id));
  return clones;
}

// Gives "name:expression" for each variable in the network's order. A variable that holds a plain
// value has nothing after the colon, as in "k: d1: w:d1*2".
std::string contentsOf(KvDbObjectId networkId) {
  std::string text;
  // Copying the ids lets the loop go on after the temporary pointer from read is gone.
  for (const KvDbObjectId id : KvDbObjectIdArray(read<KvDbAssocNetwork>(networkId)->getActions())) {
    text += (text.empty() ? "" : " ") + nameOf(id).toUtf8() + ':' + expressionOf(id).toUtf8();
  }
  return text;
}

TEST_F(CopiedVariables, GetFreeNamesAndFollowEachOther) {
  // The reader and its input are copied together, so w1 reads the copy d2. Setting d2 to 6 gives
  // w1 = 12, while w still has 5*2 = 10.
  const KvDbObjectIdArray clones = copy({d1, w}, network);
  EXPECT_EQ(contentsOf(network), "k: d1: w:d1*2 d2: w1:d2*2");
  setValue(clones[0], 6.0);
  evaluate();
  EXPECT_EQ(valueOf(clones[1]), 12);
  EXPECT_EQ(valueOf(w), 10);
}

TEST_F(CopiedVariables, AReaderCopiedAloneReadsTheSameVariable) {
  const KvDbObjectId second = add(L"second", L"d1+1");
  // The owner is model space itself, not its network. As d1 is not among the copied ids, the clone
  // goes on reading the original.
  const KvDbObjectId clone = copy({w}, modelSpace())[0];
  setValue(d1, 6.0);
  evaluate();
  EXPECT_EQ(valueOf(clone), 12);
  EXPECT_EQ(valueOf(w), 12);

  KvDbObjectIdArray readers;
  KvDbAssocAction::getActionsDependentOnObject(read(d1).get(), true, false, readers);
  EXPECT_THAT(readers, ElementsAre(w, second, clone));
}

TEST_F(CopiedVariables, Numbering) {
  // A trailing number is counted up and loses its leading zeros. The eight digits of z12345678 are
  // left as they are and get a 1 appended, and a name that begins with an asterisk may occur
  // twice.
  const std::pair<KvString, KvString> cases[] = {
      {L"x9", L"x10"}, {L"y007", L"y8"}, {L"z12345678", L"z123456781"}, {L"*3", L"*3"}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(nameOf(copy({add(name, 1)}, network)[0]), expected);

  // A new name avoids those of the variables that are yet to be placed.
  addVariable(otherNetwork, L"D1", 1.0);
  // D1 takes the name d1, since case is ignored. The next choice, d2, belongs to a variable in the
  // same copy, so d1 becomes d3 and d2 keeps its name.
  copy({d1, add(L"d2", 1)}, otherNetwork);
  EXPECT_EQ(contentsOf(otherNetwork), "D1: d3: d2:");

  // Adds 117 variables to the three already there. With 120 in the network the new name is d121,
  // although d4 is free.
  for (int i = 3; i < 120; ++i) addVariable(otherNetwork, KvString::format(L"n%d", i), 1.0);
  EXPECT_EQ(nameOf(copy({d1}, otherNetwork)[0]), L"d121");
}

TEST(CopyMode, DecidesWhatBecomesOfTheNames) {
  // m = n+1 and w = m*x are copied to where there is another n; x comes along.
  const std::string frozen = "n: w:12 x:";
  // Here m stays behind and its value 3 takes its place, while w still reads the copied x.
  const std::string partlyFrozen = "n: w:3*x x:4";
  // Here m comes along but reads the n of the destination, which is 9, so w becomes 10*4 = 40.
  const std::string reusing = "n: w:m*x x: m:n+1";
  // Here n comes along too. The destination has an n already, so it arrives as n1 and w keeps its
  // value of 12.
  const std::string complete = "n: w:m*x x: m:n1+1 n1:";
  // The position in each list is the copy mode, from 0 to 4.
  const std::tuple<KvDb::DeepCloneContext, std::vector<std::string>> cases[] = {
      {kCopyContext, {frozen, frozen, frozen, reusing, complete}},
      {kExplodeContext, {complete, complete, complete, complete, complete}},
      {kBlockContext, {frozen, partlyFrozen, complete, complete, complete}},
      {kWblockContext, {frozen, partlyFrozen, complete, complete, complete}},
      {kWorkingSetContext, {frozen, partlyFrozen, frozen, reusing, complete}}};
  for (const auto& [context, expected] : cases) {
    for (int mode = 0; mode < std::ssize(expected); ++mode) {
      SCOPED_TRACE(testing::Message() << "context " << context << ", mode " << mode);
      Network source, destination;
      source.add(L"n", 2);
      source.add(L"m", L"n+1");
      const KvDbObjectId x = source.add(L"x", 4);
      const KvDbObjectId w = source.add(L"w", L"m*x");
      destination.add(L"n", 9);
      source.evaluate();

      const KvDbObjectIdArray clones = copy({w, x}, destination.network, mode, context);
      destination.evaluate();
      EXPECT_EQ(contentsOf(destination.network), expected[mode]);
      EXPECT_EQ(valueOf(clones[0]), expected[mode] == reusing ? 40 : 12);
      setExpression(clones[1], L"1");
      destination.evaluate();
      // With x = 1, the reusing copy gives 10*1, the frozen one stays at 12 and the others give
      // 3*1.
      EXPECT_EQ(valueOf(clones[0]), expected[mode] == reusing ? 10 : expected[mode] == frozen ? 12 : 3);
      EXPECT_EQ(contentsOf(source.network), "n: m:n+1 x: w:m*x");
      EXPECT_FALSE(source.evaluate());
    }
  }
}

TEST_F(CopiedVariables, FreezingKeepsTheExactValue) {
  const KvDbObjectId same = add(L"same", L"k");
  EXPECT_EQ(expressionOf(copy({same}, otherNetwork)[0]), L"0.123456789");

  const KvDbObjectId mixed = add(L"mixed", L"-k+d1");
  // Only d1 is copied with its reader, so k turns into its number. The parentheses keep the
  // leading minus applying to the whole sum, as it does before a name.
  EXPECT_EQ(expressionOf(copy({mixed, d1}, otherNetwork, 1, kBlockContext)[0]), L"-(0.123456789)+d1");

  setValue(k, L"12");
  // The value is text and must arrive as text, not as the number 12.
  EXPECT_EQ(valueOf(copy({k}, otherNetwork, 1, kBlockContext)[0]), L"12");
}

TEST_F(CopiedVariables, AnInputIsBroughtAlongOnceAndNeverIntoItsOwnNetwork) {
  const KvDbObjectId twice = add(L"twice", L"d1+w");
  variable(d1)->setDescription(L"Depth");
  addVariable(otherNetwork, L"d1", 1.0);
  // Both twice and w read d1, yet a single d2 arrives and both copies read it.
  copy({twice}, otherNetwork, 4);
  EXPECT_EQ(contentsOf(otherNetwork), "d1: twice:d2+w d2: w:d2*2");
  EXPECT_EQ(variable(variableNamed(otherNetwork, L"d2"))->description(), L"Depth");

  // Within its own network the copy can read the originals, so even mode 4 brings nothing along.
  copy({twice}, network, 4);
  EXPECT_EQ(contentsOf(network), "k: d1: w:d1*2 twice:d1+w twice1:d1+w");
}

TEST_F(CopiedVariables, AnInputBringsItsExtendedDataIntoAnotherDrawing) {
  variable(d1)->setXData({L"note", w, k});
  Drawing other;
  const KvDbObjectId reader = copy({w}, other.spaceNetwork(), 4)[0];
  const KvDbObjectId input = variableNamed(other.spaceNetwork(), L"d1");
  // References in the extended data follow the clones: w becomes its copy, and k, which was not
  // copied, becomes null.
  EXPECT_THAT(read(input)->xData(), ElementsAre(L"note", reader, kNullId));

  for (const auto format : kBothFileTypes) {
    const Drawing loaded = other.savedAndLoaded(format);
    EXPECT_THAT(read(loaded.counterpartOf(input))->xData(),
                ElementsAre(L"note", loaded.counterpartOf(reader), kNullId));
  }
}

TEST_F(CopiedVariables, ALongChainIsBroughtAlongWithoutRecursion) {
  constexpr int kLength = 5000;
  KvDbObjectId last = d1;
  for (int i = 2; i <= kLength; ++i) last = add(KvString::format(L"d%d", i), nameOf(last) + L"+1");
  // d1 is 5 and each of the 4999 later links adds 1, which gives 5004. A walk that recursed once
  // per link would need 5000 nested calls.
  EXPECT_EQ(valueOf(copy({last}, otherNetwork, 4)[0]), 4 + kLength);
  EXPECT_EQ(read<KvDbAssocNetwork>(otherNetwork)->getActions().length(), kLength);
}

TEST_F(CopiedVariables, InACopiedBlockTheyFollowEachOther) {
  const KvDbObjectId blockId = block(L"Bolt");
  const KvDbObjectId inner = KvDbAssocNetwork::getInstanceFromObject(blockId, /*createIfDoesNotExist=*/true);
  addVariable(inner, L"a", 2.0);
  addVariable(inner, L"b", L"a+1");
  Drawing destination;
  const KvDbObjectId clone = copy({blockId}, destination.database().blockTableId(), 1, kWblockContext)[0];
  // Nothing is created here, so the network must have come along with the block.
  const KvDbObjectId copied = KvDbAssocNetwork::getInstanceFromObject(clone, /*createIfDoesNotExist=*/false);
  setValue(variableNamed(copied, L"a"), 7.0);
  destination.evaluate();
  EXPECT_EQ(valueOf(variableNamed(copied, L"b")), 8);
}

TEST_F(CopiedVariables, AppendingNeedsARunningClone) {
  // This mapping was not handed to a clone function, so there is no running copy for the variable
  // to join.
  KvDbIdMapping idMap(database());
  KvDbIdPair pair;
  EXPECT_THAT([&] { edit(d1)->appendToOwner(pair, *edit(otherNetwork), idMap); },
              testing::Throws<KvError>(testing::Property(&KvError::status, Kvsys::eUndefinedVariable)));
}

}  // namespace
