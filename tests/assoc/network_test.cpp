// Where networks are kept, and how they keep their lists.

#include "assoc/network.h"

#include <gmock/gmock.h>

#include "database/audit_info.h"
#include "database/dictionary.h"
#include "entities/line.h"
#include "support/follower.h"
#include "support/printers.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// These name the bare bool arguments of the calls below: the first pair goes to the getInstance
// functions, the second to addAction.
constexpr bool kCreate = true;
constexpr bool kOnlyFind = false;
constexpr bool kOwned = true;
constexpr bool kReferenced = false;

// Calls nest: the id found in an outer dictionary is the dictionary that the next call searches.
KvDbObjectId entryOf(KvDbObjectId dictionaryId, const KvString& key) {
  return read<KvDbDictionary>(dictionaryId)->getAt(key);
}
KvDbObjectIdArray actionsOf(KvDbObjectId networkId) { return read<KvDbAssocNetwork>(networkId)->getActions(); }
KvDbObjectIdArray toEvaluateIn(KvDbObjectId networkId) {
  return read<KvDbAssocNetwork>(networkId)->getActionsToEvaluate();
}

TEST(NetworkStorage, NetworksAreMadeOnDemandTwoDictionariesDown) {
  // Each pair holds the name passed in and the key expected at both dictionary levels, so MINE is
  // found under MINE inside MINE.
  for (const auto& [given, key] : {std::pair(L"", L"ACAD_ASSOCNETWORK"), std::pair(L"MINE", L"MINE")}) {
    Drawing drawing;
    KvDbDatabase* const database = &drawing.database();
    const KvDbObjectId space = drawing.modelSpace();
    // Comparing the seed afterwards shows that neither the failed lookups nor the evaluation used
    // up a handle for a new object.
    const KvDbHandle seed = database->handleSeed();
    EXPECT_EQ(KvDbAssocNetwork::getInstanceFromDatabase(database, kOnlyFind, given), kNullId);
    EXPECT_EQ(KvDbAssocNetwork::getInstanceFromObject(space, kOnlyFind, true, given), kNullId);
    EXPECT_FALSE(drawing.evaluate());
    EXPECT_EQ(database->handleSeed(), seed);

    // With the third argument false the space gets its network but the database gets none, as the
    // null lookup below confirms. The same call with true also makes the top-level network.
    const KvDbObjectId network = KvDbAssocNetwork::getInstanceFromObject(space, kCreate, false, given);
    EXPECT_EQ(entryOf(entryOf(read(space)->extensionDictionary(), key), key), network);
    EXPECT_EQ(KvDbAssocNetwork::getInstanceFromDatabase(database, kOnlyFind, given), kNullId);

    // The first pass has to enter the existing space network in the new top-level one. The second
    // shows that asking again adds no second entry.
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(KvDbAssocNetwork::getInstanceFromObject(space, kCreate, true, given), network);
    const KvDbObjectId top = KvDbAssocNetwork::getInstanceFromDatabase(database, kOnlyFind, given);
    EXPECT_EQ(entryOf(entryOf(database->namedObjectsDictionaryId(), key), key), top);
    EXPECT_THAT(actionsOf(top), ElementsAre(network));
    // The top-level network lists the space network as an action but is not its database owner;
    // that is the inner dictionary.
    EXPECT_TRUE(read(network)->ownerId().isKindOf(KvDbDictionary::desc()));
  }
}

TEST(NetworkStorage, AStrangerUnderTheKeyGivesWayWhenANetworkIsAskedFor) {
  Drawing drawing;
  // The network's database owner is the inner dictionary, which is where its entry must be
  // replaced.
  const KvDbObjectId inner = read(drawing.spaceNetwork())->ownerId();
  edit<KvDbDictionary>(inner)->remove(KvDbAssocNetwork::kDefaultDictionaryKey);
  const KvDbObjectId stranger =
      edit<KvDbDictionary>(inner)->setAt(KvDbAssocNetwork::kDefaultDictionaryKey, *makeObject<KvDbDictionary>());

  // The order of these checks matters: the first call yields null, with the stranger erased by
  // then, and the second call yields a network.
  EXPECT_EQ(drawing.spaceNetwork(), kNullId);
  EXPECT_TRUE(stranger.isErased());
  EXPECT_TRUE(drawing.spaceNetwork().isKindOf(KvDbAssocNetwork::desc()));
}

TEST(NetworkStorage, RemovingANetworkDropsItsDictionariesAndErasesItWhenAsked) {
  for (const bool alsoErase : {false, true}) {
    // Each round needs a chain of its own, because the removal takes apart the one it is given.
    FollowerChain drawing;
    KvDbAssocNetwork::removeInstanceFromObject(drawing.modelSpace(), alsoErase);
    EXPECT_EQ(read(drawing.modelSpace())->extensionDictionary(), kNullId);
    // Without erasing, only the way to the network through the dictionaries is gone: network and a
    // live on and the top-level network keeps its entry. Erasing takes all three.
    EXPECT_EQ(drawing.network.isErased(), alsoErase);
    EXPECT_EQ(drawing.a.isErased(), alsoErase);
    EXPECT_EQ(actionsOf(drawing.top).isEmpty(), alsoErase);

    KvDbAssocNetwork::removeInstanceFromDatabase(&drawing.database(), alsoErase);
    EXPECT_EQ(entryOf(drawing.database().namedObjectsDictionaryId(), L"ACAD_ASSOCNETWORK"), kNullId);
    EXPECT_EQ(drawing.top.isErased(), alsoErase);
  }
}

// The fixture is itself a chain, so tests use its members such as top, network, a and b directly.
// The network lists b before a, and the expected lists below depend on that order.
class NetworkMembers : public testing::Test, protected FollowerChain {};

TEST_F(NetworkMembers, AnActionIsAddedOnceAndAChangedOneRaisesTheNetworks) {
  const KvDbObjectId c = addObject<KvDbAssocAction>();
  // The status is set before c belongs to a network, so it is addAction that must put c on the
  // evaluation list and raise the networks.
  edit<KvDbAssocAction>(c)->setStatus(kChangedTransitivelyAssocStatus);
  const auto holder = edit<KvDbAssocNetwork>(network);
  EXPECT_EQ(holder->addAction(c, kOwned), Kvsys::eOk);
  // Refused are an action that is already listed, l1 and null. The list checked next shows that
  // none of them left an entry.
  for (const KvDbObjectId refused : {c, l1, kNullId})
    EXPECT_EQ(holder->addAction(refused, kOwned), Kvsys::eInvalidInput);

  EXPECT_THAT(actionsOf(network), ElementsAre(b, a, c));
  EXPECT_EQ(read(c)->ownerId(), network);
  EXPECT_THAT(toEvaluateIn(network), ElementsAre(c));
  // The status is not copied upwards: c is changed transitively, while top becomes changed
  // directly.
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);

  // c was the only action waiting, so its return to up to date empties the list and lets top
  // settle too.
  edit<KvDbAssocAction>(c)->setStatus(kIsUpToDateAssocStatus);
  EXPECT_THAT(toEvaluateIn(network), IsEmpty());
  EXPECT_EQ(statusOf(top), kIsUpToDateAssocStatus);
}

TEST_F(NetworkMembers, AListedActionThatHasForgottenItsNetworkKeepsItsOneEntry) {
  stretchTo(20);
  // Only the action's own link is cleared; the network still lists a. That is why addAction
  // restores the link and answers eOk, where a listed action that knows its network gets
  // eInvalidInput.
  edit<KvDbAssocAction>(a)->setOwningNetwork(kNullId, /*alsoSetAsDatabaseOwner=*/true);
  EXPECT_EQ(edit<KvDbAssocNetwork>(network)->addAction(a, kReferenced), Kvsys::eOk);
  EXPECT_THAT(actionsOf(network), ElementsAre(b, a));
  EXPECT_THAT(toEvaluateIn(network), ElementsAre(a));

  // The entry of a went from owned to referenced when it was added again, so erasing the network
  // takes b and spares a.
  edit(network)->erase();
  EXPECT_TRUE(b.isErased());
  EXPECT_FALSE(a.isErased());
}

TEST_F(NetworkMembers, AListedActionThatIsRaisedAgainIsNotListedTwice) {
  stretchTo(20);
  // Since the network is not told, it still lists a while a itself is up to date. The next change
  // therefore reports an action whose entry is already there.
  edit<KvDbAssocAction>(a)->setStatus(kIsUpToDateAssocStatus, /*notifyOwningNetwork=*/false);
  edit<KvDbAssocAction>(a)->setStatus(kChangedDirectlyAssocStatus);
  EXPECT_THAT(toEvaluateIn(network), ElementsAre(a));
}

// An action to be erased waits on the list for the evaluation that erases it, and leaves it again when it is given
// another status meanwhile.
TEST_F(NetworkMembers, AnActionToBeErasedWaitsOnTheListUntilItIsGivenAnotherStatus) {
  edit<KvDbAssocAction>(a)->setStatus(kErasedAssocStatus);
  EXPECT_THAT(toEvaluateIn(network), ElementsAre(a));
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);

  edit<KvDbAssocAction>(a)->setStatus(kIsUpToDateAssocStatus);
  EXPECT_THAT(toEvaluateIn(network), IsEmpty());
  EXPECT_EQ(statusOf(top), kIsUpToDateAssocStatus);
}

TEST_F(NetworkMembers, RemovingChangesTheNetworkOnlyForAListedAction) {
  // The network that lists a is not top. The call still clears the owning network of a, but top
  // has lost no entry and so stays up to date.
  edit<KvDbAssocNetwork>(top)->removeAction(a, /*alsoEraseIt=*/false);
  EXPECT_EQ(read<KvDbAssocAction>(a)->owningNetwork(), kNullId);
  EXPECT_EQ(statusOf(top), kIsUpToDateAssocStatus);

  edit<KvDbAssocNetwork>(network)->removeAction(b, /*alsoEraseIt=*/true);
  EXPECT_TRUE(b.isErased());
  // The entry of a is still here although the first call cleared its owning network.
  EXPECT_THAT(actionsOf(network), ElementsAre(a));
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);
}

TEST_F(NetworkMembers, AStatusReachesTheActionsBelowEvenOfANetworkThatContainsItself) {
  // top lists network, and now network lists top. Passing a status down must stop at a network it
  // has already reached, or it would go round without end.
  edit<KvDbAssocNetwork>(network)->addAction(top, kReferenced);
  edit<KvDbAssocNetwork>(top)->setStatus(kChangedNoDifferenceAssocStatus, /*notifyOwningNetwork=*/false,
                                         /*setInOwnedActions=*/true);
  for (const KvDbObjectId id : {top, network, a, b}) EXPECT_EQ(statusOf(id), kChangedNoDifferenceAssocStatus);
  EXPECT_THAT(toEvaluateIn(network), IsEmpty());
}

// A network that still lists actions to evaluate stays changed, but the actions below take the status given.
TEST_F(NetworkMembers, AFailureGivenToTheActionsBelowReachesThemWhileTheirNetworkStaysChanged) {
  stretchTo(20);
  // With nothing waiting, the network would have no reason to stay changed, and the checks below
  // would prove nothing.
  ASSERT_THAT(toEvaluateIn(network), Not(IsEmpty()));
  edit<KvDbAssocNetwork>(network)->setStatus(kFailedToEvaluateAssocStatus, /*notifyOwningNetwork=*/false,
                                             /*setInOwnedActions=*/true);
  EXPECT_EQ(statusOf(network), kChangedDirectlyAssocStatus);
  for (const KvDbObjectId id : {a, b}) EXPECT_EQ(statusOf(id), kFailedToEvaluateAssocStatus);
}

TEST_F(NetworkMembers, AnAuditGivesASpaceNetworkThatNamesAnotherKindOfNetworkBackToTheTopLevelNetwork) {
  // l1 is not a network, and the database owner is left alone, so only the link to the owning
  // network is wrong. The audit counts this as one error.
  edit<KvDbAssocNetwork>(network)->setOwningNetwork(l1, /*alsoSetAsDatabaseOwner=*/false);
  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  database().audit(audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(read<KvDbAssocAction>(network)->owningNetwork(), top);
  // Moving the line after the audit shows that the restored link works: the change climbs to top,
  // and evaluation brings the end of l3 to x = 20.
  stretchTo(20);
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);
  EXPECT_TRUE(evaluate());
  EXPECT_EQ(read<KvDbLine>(l3)->endPoint().x, 20);
}

TEST_F(NetworkMembers, TheIteratorWalksWhatIsLeftInOrder) {
  std::vector<KvDbObjectId> expected = {b, a};
  for (int i = 0; i < 20; ++i) expected.push_back(addFollowerAction(network));
  // The indexes fall so that an erasure never shifts one still to come. Of 22 entries, 0 to 21,
  // this takes the first, the last and the run from 2 to 12, which leaves 9.
  for (const int index : {21, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0}) {
    edit(expected[index])->erase();
    expected.erase(expected.begin() + index);
  }

  const auto holder = read<KvDbAssocNetwork>(network);
  KvDbAssocNetworkIterator iterator(holder.get());
  // There is no current action before the first moveNext, nor after the one that returns false.
  EXPECT_EQ(iterator.current(), kNullId);
  std::vector<KvDbObjectId> walked;
  while (iterator.moveNext()) walked.push_back(iterator.current());
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(iterator.current(), kNullId);
  // A null network is walked like an empty one.
  EXPECT_FALSE(KvDbAssocNetworkIterator(nullptr).moveNext());
}

}  // namespace
