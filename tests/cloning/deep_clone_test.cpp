/*
 * Checks what becomes of actions and their dependencies when the objects they work on are copied,
 * within one drawing or into another. Tests build a small chain in which one line follows another,
 * run a clone through an id mapping, and look up the results with cloneOf. Stretching the copied
 * input and evaluating then shows whether the copy works by itself, while the source must stay as
 * it was. A hooked action body lets a test step into the cloning, and its log tells which stages
 * were reached. During a clone a context belongs to the database, and none may be left afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/cloning/clone_context.h"
#include "assoc/cloning/clone_support.h"
#include "assoc/network_impl.h"
#include "base/scope_guard.h"
#include "database/audit_info.h"
#include "database/block_table.h"
#include "database/events.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"
#include "dynblock/dynamic_block.h"
#include "entities/line.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

// A body that tells the test of the clone hooks. Its hooks are shared, since a clone has only what is filed.
class HookedBody : public FollowerBody {
 public:
  KV_RX_CLASS(HookedBody, FollowerBody);

  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbIdMapping& idMap, KvDbObjectIdArray& ids) override {
    FollowerBody::addMoreObjectsToDeepCloneOverride(idMap, ids);
    // Runs within the cloning, so that a test can add to the ids still to be cloned, look at the
    // context or throw.
    if (addMore) addMore(parentAction(), idMap, ids);
    return Kvsys::eOk;
  }
  Kvsys::ErrorStatus transformActionByOverride(const KvGeMatrix3d& matrix) override {
    // Ends with a separator, unlike the entries of the last stage, so that the whole log shows the
    // order and number of the calls.
    log += "moved by " + std::to_string(int(matrix.translation().x)) + ", ";
    return Kvsys::eOk;
  }
  Kvsys::ErrorStatus postProcessAfterDeepCloneOverride(KvDbIdMapping&) override {
    // Logged before the throw, so a failing hook still leaves its trace.
    log += "finished";
    if (failure != Kvsys::eOk) kvThrow(failure);
    return Kvsys::eOk;
  }
  Kvsys::ErrorStatus postProcessAfterDeepCloneCancelOverride(KvDbIdMapping&) override {
    log += "cancelled";
    return Kvsys::eOk;
  }

  static inline std::function<void(KvDbObjectId, KvDbIdMapping&, KvDbObjectIdArray&)> addMore;
  static inline std::string log;
  static inline Kvsys::ErrorStatus failure;
};
KV_DEFINE_RX_CLASS(HookedBody, rx::filed(L"HookedBody", L"HOOKEDBODY"));

KvDbObjectId networkOf(KvDbObjectId blockId) {
  // Does not create a network, so that asking for one cannot bring about what a test expects to
  // find.
  return KvDbAssocNetwork::getInstanceFromObject(blockId, /*createIfDoesNotExist=*/false);
}
KvDbObjectIdArray actionsOf(KvDbObjectId networkId) { return read<KvDbAssocNetwork>(networkId)->getActions(); }
KvGePoint3d endOf(KvDbObjectId lineId) { return read<KvDbLine>(lineId)->endPoint(); }
void stretch(KvDbObjectId lineId, double x) { edit<KvDbLine>(lineId)->setEndPoint({x, 0, 0}); }
// The index follows the order in which addAction adds the dependencies: 0 is the input, 1 the
// output.
KvDbObjectId dependencyOf(KvDbObjectId actionId, int index) {
  return impOf(*read<KvDbAssocAction>(actionId)).dependencyIds()[index];
}

// In the model space or a block: L2 follows L1 through the action A.
class Cloning : public testing::Test, public Drawing {
 protected:
  // L1 runs from (0, 0) to (10, 0). L2 gets its place only from the evaluation, which puts it 10
  // higher, with its end at (10, 10).
  void build(KvDbObjectId blockId) {
    l1 = addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(10, 0, 0));
    l2 = addTo<KvDbLine>(blockId);
    a = addAction(blockId, l1, l2);
    evaluate();
  }

  KvDbObjectId addAction(KvDbObjectId blockId, KvDbObjectId input, KvDbObjectId output) {
    const KvDbObjectId id =
        addFollowerAction(KvDbAssocNetwork::getInstanceFromObject(blockId, /*createIfDoesNotExist=*/true));
    HookedBody::rxInit();
    // The action comes with a plain follower body, which gives way to one with hooks. The class
    // has to be registered before an object of it is made.
    followerBodyOf(id)->erase();
    edit<KvDbAssocAction>(id)->setActionBody(addObject<HookedBody>());
    addDependency(id, input, Access::kRead);
    addDependency(id, output, Access::kWrite);
    return id;
  }

  // Holds only while the source has its first shape and its two dependencies. It also covers the
  // database, which must have no clone context left.
  void expectSourceUntouched() {
    EXPECT_THAT(endOf(l2), IsAt(10, 10, 0));
    EXPECT_EQ(statusOf(a), kIsUpToDateAssocStatus);
    EXPECT_THAT(read(l1)->persistentReactors(), ElementsAre(dependencyOf(a, 0)));
    EXPECT_THAT(dependencyChainOf(*read(l2)), ElementsAre(dependencyOf(a, 1)));
    EXPECT_FALSE(findNetCloneCtx(&database()));
  }

  // The hooks outlive the fixture, and some of them capture it by reference, so they must not
  // reach the next test.
  void TearDown() override {
    HookedBody::addMore = nullptr;
    HookedBody::log.clear();
    HookedBody::failure = Kvsys::eOk;
  }

  // Declared before the mappings, since wblock is made from its database.
  Drawing other;
  KvDbIdMapping copy{database()};
  KvDbIdMapping wblock{database(), other.database(), KvDb::kWblockContext};
  KvDbObjectId l1, l2, a;
};

TEST_F(Cloning, ACopyIsAssociativeAmongItsOwnObjects) {
  build(modelSpace());
  installNetworkCloneSupport();
  ASSERT_EQ(kvdbDeepCloneObjects({l1, l2}, modelSpace(), copy), Kvsys::eOk);
  // Only the lines were asked for; the action comes along because its input is copied.
  const KvDbObjectId clone = copy.cloneOf(a);
  EXPECT_THAT(actionsOf(spaceNetwork()), ElementsAre(a, clone));
  EXPECT_EQ(impOf(*read<KvDbAssocAction>(clone)).actionIndex(), 2);
  // The clone starts out of date, with both dependencies marked as touched, so that the next
  // evaluation takes it up.
  EXPECT_EQ(statusOf(clone), kChangedTransitivelyAssocStatus);
  for (const int index : {0, 1}) EXPECT_EQ(statusOf(dependencyOf(clone, index)), kChangedNoDifferenceAssocStatus);
  // A hook called twice would have logged the word twice.
  EXPECT_EQ(HookedBody::log, "finished");

  // Settles the fresh clone first, so that the second evaluation answers to the stretch alone.
  evaluate();
  stretch(copy.cloneOf(l1), 20);
  evaluate();
  EXPECT_THAT(endOf(copy.cloneOf(l2)), IsAt(20, 10, 0));
  expectSourceUntouched();
}

TEST_F(Cloning, ADependencyOnWhatStaysBehindIsCutOff) {
  build(modelSpace());
  kvdbDeepCloneObjects({l1}, modelSpace(), copy);
  // L2 was not copied. If the copied output still led to it, the copied action would write to the
  // source's line.
  const auto output = read<KvDbAssocDependency>(dependencyOf(copy.cloneOf(a), 1));
  EXPECT_EQ(output->status(), kErasedAssocStatus);
  EXPECT_EQ(output->dependentOnObject(), kNullId);

  stretch(copy.cloneOf(l1), 20);
  evaluate();
  // Erasing the clone must not take anything from L2 either.
  edit(copy.cloneOf(a))->erase();
  expectSourceUntouched();
}

TEST_F(Cloning, AnOutputAloneLeavesItsActionBehind) {
  build(modelSpace());
  kvdbDeepCloneObjects({l2}, modelSpace(), copy);
  EXPECT_EQ(copy.cloneOf(a), kNullId);
  // The copy must not keep a reactor that belongs to the source's dependency.
  EXPECT_TRUE(read(copy.cloneOf(l2))->persistentReactors().isEmpty());
}

TEST_F(Cloning, WhatActionsAskForBringsFurtherActions) {
  build(modelSpace());
  // B reads what A writes, so the lines form a chain from L1 through L2 to L3.
  const KvDbObjectId l3 = line({}, {}), b = addAction(modelSpace(), l2, l3), target = block();
  HookedBody::addMore = [](KvDbObjectId actionId, KvDbIdMapping&, KvDbObjectIdArray& ids) {
    // Each action asks for the objects it writes. Copying L1 brings A, which asks for L2; that
    // brings B, which asks for L3. The search has to go on until nothing new turns up.
    read<KvDbAssocAction>(actionId)->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, ids);
  };
  kvdbDeepCloneObjects({l1}, target, copy);
  EXPECT_THAT(read<KvDbBlockTableRecord>(target)->entityIds(),
              ElementsAre(copy.cloneOf(l1), copy.cloneOf(l2), copy.cloneOf(l3)));
  EXPECT_THAT(actionsOf(networkOf(target)), ElementsAre(copy.cloneOf(a), copy.cloneOf(b)));

  stretch(copy.cloneOf(l1), 20);
  evaluate();
  // Each action adds 10 to the height, so L3 ends at 20, and its x is that of the stretched copy
  // of L1.
  EXPECT_THAT(endOf(copy.cloneOf(l3)), IsAt(20, 20, 0));
  EXPECT_THAT(endOf(l3), IsAt(10, 20, 0));
}

TEST_F(Cloning, ABlockTakesItsNetworkAlong) {
  const KvDbObjectId source = block(L"Pair");
  build(source);
  ASSERT_EQ(kvdbWblockCloneObjects({source}, other.database().blockTableId(), wblock), Kvsys::eOk);
  ASSERT_EQ(kvdbDeepCloneObjects({source}, database().blockTableId(), copy), Kvsys::eOk);

  // The pairs hold references, so that the loop works on the drawings and mappings themselves:
  // first the other drawing, then this one.
  for (const auto& [drawing, idMap] : {std::pair<Drawing&, KvDbIdMapping&>(other, wblock), {*this, copy}}) {
    const KvDbObjectId network = networkOf(idMap.cloneOf(source));
    EXPECT_THAT(actionsOf(network), ElementsAre(idMap.cloneOf(a)));
    // The top-level network must list the block's network, or evaluation would not reach it, but
    // only once and without owning it.
    EXPECT_EQ(std::ranges::count(actionsOf(drawing.topLevelNetwork()), network), 1);
    EXPECT_NE(read(network)->ownerId(), drawing.topLevelNetwork());
    stretch(idMap.cloneOf(l1), 20);
    drawing.evaluate();
    EXPECT_THAT(endOf(idMap.cloneOf(l2)), IsAt(20, 10, 0));
    EXPECT_EQ(statusOf(drawing.topLevelNetwork()), kIsUpToDateAssocStatus);
  }
  expectSourceUntouched();
}

TEST_F(Cloning, InsertingADrawingBringsAllActionsOfItsModelSpace) {
  build(modelSpace());
  KvDbIdMapping insert(database(), other.database(), KvDb::kInsertContext);
  // In a plain copy an output alone leaves its action behind. Inserting a drawing takes the
  // actions of the model space whatever the ids name.
  kvdbWblockCloneObjects({l2}, other.modelSpace(), insert);
  EXPECT_THAT(actionsOf(other.spaceNetwork()), ElementsAre(insert.cloneOf(a)));
}

TEST_F(Cloning, ANetworkCopiedByItselfIsReachedFromTheTop) {
  build(modelSpace());
  const KvDbObjectId target = block();
  ASSERT_EQ(kvdbDeepCloneObjects({spaceNetwork()}, target, copy), Kvsys::eOk);
  // Here the network itself is the object cloned, and the block it goes to has to find it as its
  // own.
  const KvDbObjectId network = copy.cloneOf(spaceNetwork());
  ASSERT_EQ(networkOf(target), network);

  EXPECT_EQ(read<KvDbAssocAction>(network)->owningNetwork(), topLevelNetwork());
  EXPECT_EQ(std::ranges::count(actionsOf(topLevelNetwork()), network), 1);
  EXPECT_NE(read(network)->ownerId(), topLevelNetwork());

  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  database().audit(audit);
  // An empty report means that the audit had nothing to mend, so the links were already right
  // after the copy.
  EXPECT_THAT(audit.report(), testing::IsEmpty());
  EXPECT_EQ(networkOf(target), network);
}

TEST_F(Cloning, ANetworkGoesOnlyToABlockThatHasNone) {
  build(modelSpace());
  const KvDbObjectId target = block();
  kvdbDeepCloneObjects({spaceNetwork()}, target, copy);
  EXPECT_EQ(networkOf(target), copy.cloneOf(spaceNetwork()));

  KvDbIdMapping again(database());
  kvdbDeepCloneObjects({spaceNetwork()}, target, again);
  // The block keeps the network of the first copy; the second does not replace it.
  EXPECT_EQ(networkOf(target), copy.cloneOf(spaceNetwork()));

  KvDbIdMapping withEntity(database());
  // An entity can hold a network as well, but the clone of such a network does not survive. The
  // source keeps its own.
  const KvDbObjectId holder = line({}, {}),
                     network = KvDbAssocNetwork::getInstanceFromObject(holder, /*createIfDoesNotExist=*/true);
  kvdbDeepCloneObjects({holder}, modelSpace(), withEntity);
  EXPECT_TRUE(withEntity.cloneOf(network).isErased());
  EXPECT_TRUE(network.isValid());
}

TEST_F(Cloning, TheInnermostContextCarriesATransformToTheClones) {
  build(modelSpace());
  HookedBody::addMore = [&](KvDbObjectId, KvDbIdMapping&, KvDbObjectIdArray&) {
    KvDbIdMapping inner(database());
    // A second context for the same database hides the outer one until it is detached.
    attachNetCloneCtx(inner);
    EXPECT_EQ(findNetCloneCtx(&database())->idMapping(), &inner);
    detachNetCloneCtx(database());
    // The first argument is refused, which must not keep the next transform from being accepted.
    EXPECT_FALSE(findNetCloneCtx(&database())->setTransform({}));
    EXPECT_TRUE(findNetCloneCtx(&database())->setTransform(KvGeMatrix3d::translation({7, 0, 0})));
  };
  kvdbDeepCloneObjects({l1, l2}, modelSpace(), copy);
  // The body is moved before it is finished, and by the outer context's transform.
  EXPECT_EQ(HookedBody::log, "moved by 7, finished");
}

TEST_F(Cloning, AFailureLeavesNoContextAndNoHarm) {
  build(modelSpace());
  const std::vector<KvDbObjectId> before = database().objectIds();
  HookedBody::addMore = [&](KvDbObjectId, KvDbIdMapping& idMap, KvDbObjectIdArray&) {
    // Throws only once A has its clone, so that there are new objects to take back.
    if (idMap.cloneOf(a)) kvThrow(Kvsys::eOperationFailed);
  };
  EXPECT_EQ(kvdbDeepCloneObjects({l1, l2}, modelSpace(), copy), Kvsys::eOperationFailed);
  // Every object made before the failure is gone again, and the error comes back as a status.
  EXPECT_EQ(database().objectIds(), before);
  EXPECT_EQ(HookedBody::log, "cancelled");
  expectSourceUntouched();

  HookedBody::addMore = nullptr;
  // Now the failure comes in the last stage, when the clones are complete. A new mapping is used,
  // since the old one has been through a clone.
  HookedBody::failure = Kvsys::eInvalidInput;
  KvDbIdMapping failsAtTheEnd(database());
  EXPECT_EQ(kvdbDeepCloneObjects({l1, l2}, modelSpace(), failsAtTheEnd), Kvsys::eInvalidInput);
  expectSourceUntouched();
}

TEST_F(Cloning, ALoopedChainEnds) {
  build(modelSpace());
  const KvDbObjectId second = addDependency(a, l1, Access::kRead);
  // Leads the second dependency's link back to the first, so that following the links would go
  // round without end.
  read<KvDbAssocDependency>(second)->imp().setNextDependencyOnObject(dependencyOf(a, 0));
  EXPECT_EQ(kvdbDeepCloneObjects({l1, l2}, modelSpace(), copy), Kvsys::eOk);
  EXPECT_EQ(dependencyChainOf(*read(copy.cloneOf(l1))).size(), 2u);
}

// Three actions read L1, and the chain of a copy runs the other way round from the copy's reactors. An audit that meets
// a link of that chain leading on to another kind of object, at its start, in its middle or at its end, keeps its
// order.
TEST_F(Cloning, TheAuditOfACopysDamagedChainKeepsItsOrder) {
  build(modelSpace());
  // Each further action gets an output line of its own, so that L1 is the only thing they share.
  for (int i = 0; i < 2; ++i) addAction(modelSpace(), l1, addTo<KvDbLine>(modelSpace()));
  evaluate();
  installNetworkCloneSupport();
  const auto linkBack = [](KvDbObjectId id, KvDbObjectId to) {
    edit<KvDbAssocDependency>(id)->imp().setPrevDependencyOnObject(to);
  };
  const auto linkOn = [](KvDbObjectId id, KvDbObjectId to) {
    edit<KvDbAssocDependency>(id)->imp().setNextDependencyOnObject(to);
  };
  // The start of the chain is damaged in its link back, the middle and the end in their links on.
  // Each is made to lead to the line itself, which is no dependency.
  const struct {
    std::size_t damaged;
    void (*damage)(KvDbObjectId, KvDbObjectId);
  } cases[] = {{0, linkBack}, {1, linkOn}, {2, linkOn}};
  for (const auto& [damaged, damage] : cases) {
    // Each case damages a new copy, whose chain is whole to begin with.
    KvDbIdMapping mapping{database()};
    ASSERT_EQ(kvdbDeepCloneObjects({l1}, modelSpace(), mapping), Kvsys::eOk);
    const KvDbObjectId clone = mapping.cloneOf(l1);
    const std::vector<KvDbObjectId> chain = dependencyChainOf(*read(clone));
    ASSERT_EQ(chain.size(), 3u);
    // Rebuilding the chain from the reactors would turn it round, and the comparison below would
    // show it.
    EXPECT_THAT(read(clone)->persistentReactors(), ElementsAre(chain[2], chain[1], chain[0]));
    damage(chain[damaged], clone);

    KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
    database().audit(audit);
    // One fix means that only the damaged link was mended, and that nothing is left over from the
    // case before.
    EXPECT_EQ(audit.numFixes(), 1) << damaged;
    EXPECT_EQ(dependencyChainOf(*read(clone)), chain) << damaged;
  }
}

TEST_F(Cloning, DependenciesOnBlockParametersAreRedirected) {
  const KvDbObjectId source = block(L"Dynamic");
  build(source);
  const auto addParameter = [](KvDbObjectId blockId, const wchar_t* name) {
    return KvDbEvalGraph::createGraph(*edit(blockId), kEnhancedBlockKey)
        ->addNode(*makeObject<KvDbBlockParameter>(name));
  };
  const KvDbObjectId parameter = addParameter(source, L"Length");
  const KvDbObjectId dependency = addDependency(a, parameter, Access::kRead);
  HookedBody::addMore = [&](KvDbObjectId, KvDbIdMapping& idMap, KvDbObjectIdArray& ids) {
    // Tells the context that the action depends on the parameter, whose block is not being copied.
    findNetCloneCtx(&idMap.destDb())->addEvalGraphDependency(a, parameter);
    if (!idMap.isWithinOneDatabase()) ids.append(parameter);
  };

  kvdbDeepCloneObjects({l1, l2}, modelSpace(), copy);
  // Within one drawing there is still only one parameter, so the source's dependency and the
  // clone's both hang on it.
  EXPECT_THAT(dependencyChainOf(*read(parameter)), ElementsAre(dependency, copy.cloneOf(dependency)));

  const KvDbObjectId namesake = other.block(L"Dynamic");
  // Another parameter comes first, so a match by position would pick the wrong one; it has to go
  // by name.
  addParameter(namesake, L"Width");
  const KvDbObjectId match = addParameter(namesake, L"Length");
  // Entered beforehand, so that the source block counts as translated to its namesake in the other
  // drawing.
  wblock.assign({source, namesake});
  kvdbWblockCloneObjects({l1, l2}, namesake, wblock);
  EXPECT_THAT(dependencyChainOf(*read(match)), ElementsAre(wblock.cloneOf(dependency)));
}

TEST_F(Cloning, AnActionRecordedTwiceIsAppendedOnce) {
  build(modelSpace());
  const KvDbObjectId clone = addObject<KvDbAssocAction>();
  // Stands in for a clone already made, so that the context can be tried without running a whole
  // clone.
  copy.assign({.key = a, .value = clone, .isCloned = true});
  attachNetCloneCtx(copy);
  const KvScopeExit detach([&] { detachNetCloneCtx(database()); });
  const auto context = findNetCloneCtx(&database());
  context->recordClonedAction(*read(a));
  context->recordClonedAction(*read(a));
  // A line is no action, so recording it has no effect.
  context->recordClonedAction(*read(l1));
  EXPECT_THAT(context->appendPendingActions(), ElementsAre(a));
  // The list of records keeps the repetition; only the appending drops it.
  EXPECT_THAT(context->clonedActions(), ElementsAre(a, a));
  EXPECT_TRUE(copy.compute(a)->isOwnerXlated);
}

TEST(VariableNameRegistry, FindsAnEntryByEitherNameInAnyCase) {
  VariableNameRegistry registry;
  registry.addPresentName(L"d1");
  EXPECT_TRUE(registry.addSourceName(L"d1"));
  EXPECT_FALSE(registry.addSourceName(L"D1"));
  const VariableNameEntry* const entry = registry.findByOldName(L"D1");
  EXPECT_FALSE(entry->nameChanged);

  // Gives the existing entry for d1 its new name instead of adding another. The pointer taken
  // above stays good, and d1 is still found as a present name, which makes two new names: d1 and
  // d3.
  registry.addName(L"d1", L"d3");
  EXPECT_EQ(registry.findByNewName(L"D3"), entry);
  EXPECT_TRUE(entry->nameChanged && entry->newName == L"d3");
  EXPECT_FALSE(registry.findByNewName(L"d1")->nameChanged);
  EXPECT_EQ(registry.newNameCount(), 2);
}

}  // namespace
