// Evaluating networks: order, failures, parking, cycles, requests and callbacks.

#include <gmock/gmock.h>

#include "assoc/action_impl.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/scope_guard.h"
#include "database/dictionary.h"
#include "dependencies/dependency_impl.h"
#include "entities/line.h"
#include "support/evaluation_log.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace {

constexpr KvDbAssocStatus kUpToDate = kIsUpToDateAssocStatus;
constexpr KvDbAssocStatus kChanged = kChangedDirectlyAssocStatus;
constexpr KvDbAssocStatus kInputChanged = kChangedTransitivelyAssocStatus;

// As a body this neither follows nor settles, so the action still asks for evaluation when its
// turn is over.
void stayChanged(FollowerBody&) {}

// The chain runs from L1 through A to L2, and from L2 through B to L3, with both actions in one
// network below the top-level one. Tests change L1 or request an action, evaluate, and then look
// at the log, the statuses and the end of L3.
class NetworkEvaluation : public testing::Test, protected FollowerChain {
 protected:
  // The order A, B, network, top-level network is what the ElementsAre lists in the tests rely on.
  std::vector<KvDbAssocStatus> statuses() const { return {statusOf(a), statusOf(b), statusOf(network), statusOf(top)}; }
  KvGePoint3d endOfL3() const { return read<KvDbLine>(l3)->endPoint(); }
  KvDbObjectId newLine() { return line({0, 0, 0}, {1, 0, 0}); }
  // Evaluates before it returns, so the new action is up to date and anything it does later comes
  // from a request made by the test.
  KvDbObjectId cleanAction() {
    const KvDbObjectId id = addFollower(*this, newLine(), newLine());
    evaluate();
    return id;
  }
  // The action's body does this first, and then follows.
  static void before(KvDbObjectId actionId, std::function<void()> deed) {
    // Replaces any earlier hook of the action. If the deed throws, follow is not reached and the
    // output keeps its old place.
    followerBodyOf(actionId)->onEvaluate = [deed](FollowerBody& body) {
      deed();
      body.follow();
    };
  }

  // The names are used in the text entries, while log.evaluated holds the ids themselves, so
  // actions without a name here can be checked through it.
  EvaluationLog log{{{a, "A"}, {b, "B"}, {network, "N"}, {top, "T"}, {l1, "L1"}}};
};

TEST_F(NetworkEvaluation, AnEditIsFollowedFromOutputToInput) {
  stretchTo(20);
  // The edit marks the direct reader of L1 and the networks above it. B is still up to date,
  // although it depends on A; the evaluation has to find it.
  EXPECT_THAT(statuses(), ElementsAre(kInputChanged, kUpToDate, kChanged, kChanged));

  EXPECT_TRUE(evaluate(&log));
  EXPECT_THAT(log.entries, ElementsAre("start T", "collected T", "start A", "end A", "start B", "end B", "end T"));
  EXPECT_THAT(endOfL3(), IsAt(20, 20, 0));
  EXPECT_THAT(statuses(), testing::Each(kUpToDate));
  // Nothing asks any more, so a second call has nothing to do and says so.
  EXPECT_FALSE(evaluate());
}

TEST_F(NetworkEvaluation, AFailedActionStopsNoOtherAndRunsAgainAfterTheNextEdit) {
  // The id carried by the error turns up in the log after the status, as L1.
  before(a, [&] { throw KvError_WithId(Kvsys::eOperationFailed, l1); });
  stretchTo(20);
  EXPECT_TRUE(evaluate(&log));
  EXPECT_THAT(log.entries, ElementsAre("start T", "collected T", "start A", "failed A eOperationFailed L1", "end A",
                                       "start B", "end B", "end T"));
  // Failed is not a status that asks for evaluation, so the network settles although A has not
  // followed.
  EXPECT_THAT(statuses(), ElementsAre(kFailedToEvaluateAssocStatus, kUpToDate, kUpToDate, kUpToDate));

  followerBodyOf(a)->onEvaluate = nullptr;
  // With the hook gone, A would follow again, but something has to mark it first; the new edit of
  // L1 does that.
  stretchTo(30);
  EXPECT_TRUE(evaluate());
  EXPECT_EQ(statusOf(a), kUpToDate);
  EXPECT_THAT(endOfL3(), IsAt(30, 20, 0));
}

// A keeps asking after its turn. While B runs, A shows the parked status, and a request for it
// does not bring it a second turn. At the end A has its former status back, and its network still
// lists it, so both networks remain changed.
TEST_F(NetworkEvaluation, AnActionThatStaysChangedIsParkedUntilTheEnd) {
  followerBodyOf(a)->onEvaluate = stayChanged;
  before(b, [&] {
    EXPECT_EQ(statusOf(a), kParkedAssocStatus);
    KvDbAssocManager::requestToEvaluate(a);
  });
  stretchTo(20);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(a, b));
  EXPECT_THAT(statuses(), ElementsAre(kInputChanged, kUpToDate, kChanged, kChanged));
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActionsToEvaluate(), ElementsAre(a));
}

// Both actions wait for each other, so each pass puts one of them off: first back, then forth,
// then back again. That gives the turns forth, back, forth. The second request for back starts no
// further pass, which is why back is the one left changed.
TEST_F(NetworkEvaluation, ACycleIsBrokenAndEndsWithOneActionChanged) {
  const KvDbObjectId first = newLine();
  const KvDbObjectId second = newLine();
  const KvDbObjectId forth = addFollower(*this, first, second);
  const KvDbObjectId back = addFollower(*this, second, first);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(forth, back, forth));
  EXPECT_EQ(statusOf(forth), kUpToDate);
  EXPECT_EQ(statusOf(back), kChanged);
}

TEST_F(NetworkEvaluation, CancellingLeavesTheRestForTheNextEvaluation) {
  // Becomes true as soon as one action has been evaluated, so A gets its turn and B does not.
  log.isCancelled = [&] { return !log.evaluated.empty(); };
  stretchTo(20);
  evaluate(&log);
  EXPECT_THAT(statuses(), ElementsAre(kUpToDate, kInputChanged, kChanged, kChanged));

  // No edit is needed in between: the statuses left by the cancelled evaluation are enough to
  // bring B its turn.
  evaluate();
  EXPECT_THAT(endOfL3(), IsAt(20, 20, 0));
}

// With both lines gone the followers go too, then the networks left empty, and finally the
// extension dictionary of model space. The last check asks without creating, as it would otherwise
// make the network it looks for.
TEST_F(NetworkEvaluation, NetworksGoWithTheirLastAction) {
  edit(l1)->erase();
  edit(l2)->erase();
  EXPECT_TRUE(evaluate());

  for (const KvDbObjectId id : {a, b, network, top}) EXPECT_TRUE(id.isErased()) << id.handle();
  EXPECT_EQ(read(modelSpace())->extensionDictionary(), kNullId);
  EXPECT_EQ(KvDbAssocNetwork::getInstanceFromDatabase(&database(), /*createIfDoesNotExist=*/false), kNullId);
}

// When B erases them, A has had its turn and is parked, while the third action is still queued
// because it reads what B writes. Neither may be touched afterwards, and no list may keep the
// networks changed.
TEST_F(NetworkEvaluation, ActionsErasedOnTheWayAreDropped) {
  const KvDbObjectId waiting = addFollower(*this, l3, newLine());
  followerBodyOf(a)->onEvaluate = stayChanged;
  before(b, [&] {
    edit(a)->erase();
    edit(waiting)->erase();
  });
  stretchTo(20);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(a, b));
  EXPECT_EQ(statusOf(top), kUpToDate);
}

TEST_F(NetworkEvaluation, AForeignExceptionLeavesNothingParkedQueuedOrRegistered) {
  const KvDbObjectId c = cleanAction();
  followerBodyOf(a)->onEvaluate = stayChanged;
  before(b, [&] {
    KvDbAssocManager::requestToEvaluate(c);
    // Not a KvError. Those are recorded as the failure of one action, while this one passes
    // through the evaluation to the caller.
    throw std::runtime_error("out of luck");
  });
  stretchTo(20);
  EXPECT_THROW(evaluate(&log), std::runtime_error);

  // What the evaluation set aside is put back on the way out: A gets its former status again, and
  // the request for the third action is carried out rather than lost.
  EXPECT_EQ(statusOf(a), kInputChanged);
  EXPECT_EQ(statusOf(c), kChanged);
  EXPECT_EQ(KvDbAssocManager::removeGlobalEvaluationCallback(&log), Kvsys::eKeyNotFound);
  EXPECT_FALSE(KvDbAssocManager::isActionEvaluationInProgress(&database()));
}

TEST_F(NetworkEvaluation, ATopLevelNetworkThatAsksForNothingIsLeftAloneWithItsCallback) {
  stretchTo(20);
  for (const KvDbAssocStatus status : {kUpToDate, kFailedToEvaluateAssocStatus, kParkedAssocStatus}) {
    {
      // The inner block closes the network before the evaluation has to open it. The status is
      // written directly, leaving A and the lower network as the edit marked them.
      const auto network = edit<KvDbAssocAction>(top);
      impOf(*network).writeStatus(*network, status);
    }
    EXPECT_FALSE(KvDbAssocManager::evaluateTopLevelNetwork(&database(), &log, 3)) << status;
    EXPECT_THAT(log.entries, IsEmpty()) << status;
    // The callback was passed along with the call. That it is not found shows that it does not
    // stay registered when the call returns early.
    EXPECT_EQ(KvDbAssocManager::removeGlobalEvaluationCallback(&log), Kvsys::eKeyNotFound) << status;
    EXPECT_EQ(statusOf(top), status);
  }
  EXPECT_EQ(statusOf(a), kInputChanged);
}

TEST_F(NetworkEvaluation, AStrangerInThePlaceOfTheTopLevelNetworkIsNotEvaluated) {
  const KvDbObjectId inner = read(top)->ownerId();
  // Takes the real top-level network out of its place and puts a plain dictionary under the same
  // key. The evaluation answers false, while asking whether one is in progress throws.
  edit<KvDbDictionary>(inner)->remove(KvDbAssocNetwork::kDefaultDictionaryKey);
  edit<KvDbDictionary>(inner)->setAt(KvDbAssocNetwork::kDefaultDictionaryKey, *makeObject<KvDbDictionary>());
  stretchTo(20);

  EXPECT_FALSE(KvDbAssocManager::evaluateTopLevelNetwork(&database(), &log, 3));
  EXPECT_THAT(log.entries, IsEmpty());
  EXPECT_EQ(KvDbAssocManager::removeGlobalEvaluationCallback(&log), Kvsys::eKeyNotFound);
  EXPECT_THROW(KvDbAssocManager::isActionEvaluationInProgress(&database()), KvError_NotThatKindOfClass);
  EXPECT_EQ(statusOf(a), kInputChanged);
}

// A network lists actions to evaluate only while it is changed, and the next evaluation takes them up.
TEST_F(NetworkEvaluation, AFailedTopLevelNetworkTriesTheActionsThatWaitAgainNextTime) {
  // The error comes from the callback, not from an action. The lambda names its return type
  // because it has no return statement from which bool could follow.
  log.isCancelled = []() -> bool { kvThrow(Kvsys::eOperationFailed); };
  stretchTo(20);
  evaluate(&log);
  EXPECT_THAT(log.entries, Contains(StartsWith("failed")));
  // The failure is logged without being thrown at the caller, and the network goes on asking. That
  // lets the plain call further down finish the work without another edit.
  EXPECT_THAT(read<KvDbAssocNetwork>(top)->getActionsToEvaluate(), Not(IsEmpty()));
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);

  EXPECT_TRUE(evaluate());
  EXPECT_THAT(endOfL3(), IsAt(20, 20, 0));
  EXPECT_EQ(statusOf(top), kIsUpToDateAssocStatus);
}

// The body of A calls evaluate while an evaluation runs. A single "collected" entry shows that
// neither this call nor the network two levels down began one of its own. The deep network holds
// no action and is erased on the way.
TEST_F(NetworkEvaluation, DeepNetworksAndReentrantCallsStartNoSecondEvaluation) {
  const KvDbObjectId deep = addObject<KvDbAssocNetwork>();
  edit<KvDbAssocNetwork>(network)->addAction(deep, /*isOwned=*/true);
  edit<KvDbAssocNetwork>(deep)->setStatus(kChanged);
  before(a, [&] {
    EXPECT_TRUE(KvDbAssocManager::isActionEvaluationInProgress(&database()));
    evaluate();
  });
  stretchTo(20);
  evaluate(&log);

  EXPECT_EQ(std::ranges::count_if(log.entries, [](const auto& entry) { return entry.starts_with("collected"); }), 1);
  EXPECT_THAT(log.evaluated, ElementsAre(a, b));
  EXPECT_TRUE(deep.isErased());
  EXPECT_THAT(endOfL3(), IsAt(20, 20, 0));
}

TEST_F(NetworkEvaluation, AnErrorBehindAReaderEndsOnlyThatPartOfTheCollection) {
  const KvDbObjectId c = addFollower(*this, l2, newLine());
  evaluate();
  // B and the new action both read L2. The error thrown while B is being collected must not keep
  // the other reader from being collected and evaluated.
  followerBodyOf(b)->onCollect = [](auto&) { kvThrow(Kvsys::eOperationFailed); };
  stretchTo(20);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(a, c));
  EXPECT_EQ(statusOf(b), kInputChanged);
}

// Q waits for P from the start; R, ordered after them, reads a line whose chain of dependencies runs on into an
// action, which stops the ordering half made.
TEST_F(NetworkEvaluation, AnOrderingThatFailsLeavesNoReactorBehind) {
  const KvDbObjectId between = newLine();
  addFollower(*this, newLine(), between);
  addFollower(*this, between, newLine());
  const KvDbObjectId r = addFollower(*this, newLine(), newLine());
  KvDbObjectIdArray reads;
  ASSERT_EQ(read<KvDbAssocAction>(r)->getDependencies(true, false, reads), Kvsys::eOk);
  // The next link should lead to another dependency; here it leads to the action R itself, so
  // walking the chain fails partway through the ordering.
  edit<KvDbAssocDependency>(reads.first())->imp().setNextDependencyOnObject(r);
  // Counted before the evaluation, so any reactor added for the ordering and left behind shows up
  // as a difference.
  const std::size_t reactorCount = database().objectReactors().size();

  evaluate(&log);
  EXPECT_THAT(log.evaluated, IsEmpty());
  EXPECT_EQ(database().objectReactors().size(), reactorCount);
  EXPECT_FALSE(KvDbAssocManager::isActionEvaluationInProgress(&database()));
  stretchTo(30);  // tells every reactor of the database
}

// Recursion along the chain would need a depth of 20,000 here. Each follower adds 10 to y, so the
// last line ends at 20 + 10 * 20,000 = 200,020.
TEST_F(NetworkEvaluation, ALongChainNeedsNoDeepStack) {
  constexpr int kLength = 20'000;
  KvDbObjectId last = l3;
  for (int i = 0; i < kLength; ++i) {
    // Hands out the previous line as the input and puts a new one in its place as the output: the
    // first action reads L3, the next one reads what the first one writes.
    const KvDbObjectId input = std::exchange(last, newLine());
    addFollower(*this, input, last);
  }
  evaluate();
  EXPECT_THAT(read<KvDbLine>(last)->endPoint(), IsAt(10, 20 + 10 * kLength, 0));
}

using EvaluationRequests = NetworkEvaluation;

TEST_F(EvaluationRequests, MadeDuringAPassWaitForTheNextAndTheFirstCounts) {
  const KvDbObjectId c = cleanAction();
  // The second request asks for erasure but comes too late to count, so the action is evaluated
  // and lives on. Its status is still up to date inside the body, because requests are applied
  // after the pass.
  before(a, [&] {
    EXPECT_EQ(KvDbAssocManager::requestToEvaluate(c, kChanged), Kvsys::eOk);
    KvDbAssocManager::requestToEvaluate(c, kErasedAssocStatus);
    EXPECT_EQ(statusOf(c), kUpToDate);
  });
  stretchTo(20);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(a, b, c));
  EXPECT_EQ(std::ranges::count(log.entries, "collected T"), 2);
  EXPECT_EQ(statusOf(c), kUpToDate);
}

// A asks for itself in each of its turns. The first request brings a second pass, in which B
// follows again as a reader. The request from that pass is not new, so it only marks A and leaves
// it for a later call.
TEST_F(EvaluationRequests, RepeatedInALaterPassAreLeftForTheNextEvaluation) {
  before(a, [&] { KvDbAssocManager::requestToEvaluate(a); });
  stretchTo(20);
  evaluate(&log);

  EXPECT_THAT(log.evaluated, ElementsAre(a, b, a, b));
  EXPECT_EQ(statusOf(a), kChanged);
}

TEST_F(EvaluationRequests, MadeDuringCollectionJoinThePass) {
  const KvDbObjectId requested = cleanAction();
  const KvDbObjectId reported = cleanAction();
  followerBodyOf(a)->onCollect = [&](KvDbActionsToEvaluateCallback& callback) {
    // Unlike a request made from onEvaluate, this one takes effect immediately, as the next line
    // checks. Both added actions are therefore evaluated in the same pass, and "collected T"
    // appears once.
    KvDbAssocManager::requestToEvaluate(requested, kChangedNoDifferenceAssocStatus);
    EXPECT_EQ(statusOf(requested), kChangedNoDifferenceAssocStatus);
    callback.needsToEvaluate(reported, kChanged, /*ownedActionsAlso=*/false);
  };
  stretchTo(20);
  evaluate(&log);

  // B is ready after A, and has the higher priority, but does not overtake an action that was ready before.
  EXPECT_THAT(log.evaluated, ElementsAre(reported, a, requested, b));
  EXPECT_EQ(std::ranges::count(log.entries, "collected T"), 1);
}

TEST_F(EvaluationRequests, AreRefusedForOtherStatusesAndWithoutADatabase) {
  for (const KvDbAssocStatus status : {kUpToDate, kFailedToEvaluateAssocStatus, kParkedAssocStatus}) {
    EXPECT_EQ(KvDbAssocManager::requestToEvaluate(a, status), Kvsys::eInvalidInput);
  }
  EXPECT_EQ(KvDbAssocManager::requestToEvaluate(kNullId), Kvsys::eNullObjectId);
  // Confirms that the refused requests marked nothing on their way.
  EXPECT_FALSE(evaluate());
}

TEST_F(EvaluationRequests, ForAnObjectReachItsReadersAndWritersEvenInALoopedChain) {
  KvDbObjectIdArray chain;
  KvDbAssocDependency::getDependenciesOnObject(read(l2).get(), true, true, chain);
  // Ties the end of the chain back to its beginning, so a walk that merely looks for the end of
  // the chain would not finish.
  edit<KvDbAssocDependency>(chain.last())->imp().setNextDependencyOnObject(chain.first());

  KvDbAssocManager::requestToEvaluate(l2);
  // A writes L2 and gets the requested status itself; B reads L2 and is marked as having a changed
  // input.
  EXPECT_THAT(statuses(), ElementsAre(kChangedNoDifferenceAssocStatus, kInputChanged, kChanged, kChanged));
  evaluate(&log);
  EXPECT_THAT(log.evaluated, ElementsAre(a, b));
}

TEST_F(EvaluationRequests, ForANetworkReachEveryActionBelowItOnceEvenIfItContainsItself) {
  KvDbAssocManager::requestToEvaluate(top, kChanged, /*ownedActionsAlso=*/false);
  EXPECT_THAT(statuses(), ElementsAre(kUpToDate, kUpToDate, kUpToDate, kChanged));

  // The lower network now lists the network that contains it, without owning it. Going down
  // through the members would therefore come back to the top, both in this request and in the one
  // made during collection below.
  edit<KvDbAssocNetwork>(network)->addAction(top, /*isOwned=*/false);
  KvDbAssocManager::requestToEvaluate(top, kChanged, /*ownedActionsAlso=*/true);
  EXPECT_THAT(statuses(), testing::Each(kChanged));
  followerBodyOf(a)->onCollect = [&](auto& callback) { callback.needsToEvaluate(top, kChanged, true); };
  evaluate(&log);
  EXPECT_THAT(log.evaluated, ElementsAre(a, b));
}

TEST_F(EvaluationRequests, ToEraseAnActionAreCarriedOutByTheNextEvaluation) {
  KvDbAssocManager::requestToEvaluate(a, kErasedAssocStatus);
  // The request only marks the action. It still exists, and its networks ask for evaluation, which
  // is when it is erased without having a turn.
  EXPECT_THAT(statuses(), ElementsAre(kErasedAssocStatus, kUpToDate, kChanged, kChanged));

  evaluate(&log);
  EXPECT_THAT(log.evaluated, IsEmpty());
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActions(), ElementsAre(b));
  EXPECT_EQ(statusOf(top), kUpToDate);
}

TEST_F(NetworkEvaluation, GlobalCallbacksAreAskedInOrderAndTheFirstKeepsAnOrder) {
  std::vector<int> asked;
  std::array<EvaluationLog, 4> callbacks;
  // Declared after the callbacks and so run before they are destroyed; otherwise the manager would
  // keep pointers to dead objects if the test ended early.
  const KvScopeExit unregister([&] {
    for (EvaluationLog& callback : callbacks) KvDbAssocManager::removeGlobalEvaluationCallback(&callback);
  });
  // Callback 3 asks for order 2, which callback 1 already holds. It is told eOk all the same, but
  // hears nothing. The counter is raised in the registering call, after the lambda has copied its
  // value.
  for (int i = 0; const int order : {7, 2, 4, 2}) {
    callbacks[i].isCancelled = [&asked, i] {
      asked.push_back(i);
      return i == 2;
    };
    EXPECT_EQ(KvDbAssocManager::addGlobalEvaluationCallback(&callbacks[i++], order), Kvsys::eOk);
  }
  EXPECT_EQ(KvDbAssocManager::addGlobalEvaluationCallback(nullptr, 1), Kvsys::eInvalidInput);

  // The same callback under a second order hears everything twice, and loses its lowest registration afterwards.
  stretchTo(20);
  KvDbAssocManager::evaluateTopLevelNetwork(&database(), &callbacks[0], 9);
  // Asked by ascending order: callback 1 has order 2 and callback 2 has order 4. The latter
  // cancels, so callback 0, with orders 7 and 9, is not asked.
  EXPECT_THAT(asked, ElementsAre(1, 2));
  // The cancelled evaluation reports three events, and two registrations double them. Afterwards
  // order 7 is gone and 9 remains, as the list of orders shows.
  EXPECT_EQ(callbacks[0].entries.size(), 6);
  EXPECT_EQ(callbacks[1].entries.size(), 3);
  EXPECT_THAT(callbacks[3].entries, IsEmpty());

  KvArray<KvDbAssocEvaluationCallback*> registered;
  KvArray<int> orders;
  KvDbAssocManager::getGlobalEvaluationCallbacks(registered, orders);
  EXPECT_THAT(orders, ElementsAre(2, 4, 9));
  EXPECT_THAT(registered, ElementsAre(&callbacks[1], &callbacks[2], &callbacks[0]));
}

}  // namespace

namespace {

// Two deep networks, each with one changed follower; the second network also reads a line. When the followers are
// done only the networks are left, with the priorities they had at the start, and the order is sorted again.
class ASortAfterTheFollowers : public NetworkEvaluation {
 protected:
  ASortAfterTheFollowers() {
    for (KvDbObjectId* const deep : {&first, &second}) {
      *deep = addObject<KvDbAssocNetwork>();
      edit<KvDbAssocNetwork>(network)->addAction(*deep, /*isOwned=*/true);
      const KvDbObjectId follower = addFollowerAction(*deep);
      addDependency(follower, newLine(), Access::kRead);
      addDependency(follower, newLine(), Access::kWrite);
      (deep == &first ? firstFollower : secondFollower) = follower;
      // Marks the deep network, and the networks above it, so that the evaluation goes down to its
      // follower.
      edit<KvDbAssocNetwork>(*deep)->setStatus(kChanged);
    }
    // The network itself is the reader here, not its follower.
    readByTheNetwork = addDependency(second, watched, Access::kRead);
  }

  KvDbObjectId first;
  KvDbObjectId second;
  KvDbObjectId firstFollower;
  KvDbObjectId secondFollower;
  // Created by its initializer before the constructor's body runs, which attaches a dependency to
  // it.
  KvDbObjectId watched = newLine();
  KvDbObjectId readByTheNetwork;
};

TEST_F(ASortAfterTheFollowers, EvaluatesTheTopNetworkToItsEnd) {
  // Which of the two followers goes first is left open; the point is that the sort afterwards
  // succeeds and the networks settle.
  evaluate(&log);
  EXPECT_THAT(log.evaluated, testing::UnorderedElementsAre(firstFollower, secondFollower));
  EXPECT_THAT(log.entries, testing::Not(testing::Contains(testing::StartsWith("failed"))));
  EXPECT_EQ(statusOf(top), kUpToDate);
}

// A follower leaves the chain of dependencies on the watched line leading on into an action. Nothing that reads the
// line changes, so the sort has no cause to walk that chain again, and the top network is evaluated to its end.
TEST_F(ASortAfterTheFollowers, IsNotStoppedByAChainThatABodyDamagedOnALineNobodyChanged) {
  for (const KvDbObjectId follower : {firstFollower, secondFollower}) {
    // Both followers do the same damage, so the chain is broken whichever of them runs first, and
    // before the sort that comes after them.
    before(follower,
           [&] { edit<KvDbAssocDependency>(readByTheNetwork)->imp().setNextDependencyOnObject(firstFollower); });
  }
  evaluate(&log);
  EXPECT_THAT(log.evaluated, testing::UnorderedElementsAre(firstFollower, secondFollower));
  EXPECT_THAT(log.entries, testing::Not(testing::Contains(testing::StartsWith("failed"))));
  EXPECT_EQ(statusOf(top), kUpToDate);
}

}  // namespace
