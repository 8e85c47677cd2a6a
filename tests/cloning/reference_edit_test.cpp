/*
 * Follows objects of a block that are checked out for editing, as clones in another space, and
 * then checked in or abandoned. While the edit lasts, the dependencies let go of the origins and
 * the constraint dimensions of the block are hidden; each way of ending it must bring both back.
 * The tests edit the clones, end the transaction and then drive the origins to see whether the
 * action still works. The transaction manager is shared by the whole process, so each test has to
 * leave it without an open edit.
 */
#include "assoc/cloning/reference_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/network.h"
#include "base/registry.h"
#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/cloning/long_transaction.h"
#include "database/host_services.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/line.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

// A block in which L2 follows L1, with a constraint dimension and a line that nothing depends on.
class ReferenceEdit : public testing::Test, public Drawing {
 protected:
  // The members below have already built the block when this runs. The evaluation puts the end of
  // L2 at (10, 10).
  ReferenceEdit() {
    edit<KvDbDimension>(dimension)->setConstraintObject(true);
    evaluate();
  }

  // Needs an edit in progress, since without one there is no current transaction to ask.
  KvDbObjectId cloneOf(KvDbObjectId id) const { return manager.current()->activeIdMap().cloneOf(id); }
  bool isDimensionVisible() const { return read<KvDbEntity>(dimension)->visibility() == KvDb::kVisible; }

  // Moves L1 itself: L2 follows only if the dependencies hang on the origins again. This changes
  // the drawing, so it belongs after the other checks.
  void expectAllInPlace() {
    EXPECT_TRUE(isDimensionVisible());
    edit<KvDbLine>(l1)->setEndPoint({30, 0, 0});
    evaluate();
    EXPECT_THAT(read<KvDbLine>(l2)->endPoint(), IsAt(30, 10, 0));
  }

  KvApLongTransactionManager& manager = *kvapLongTransactionManagerPtr();
  // The order of these members matters, as each is made from those above it.
  KvDbObjectId origin = block();
  KvDbObjectId l1 = addTo<KvDbLine>(origin, KvGePoint3d(), KvGePoint3d(10, 0, 0));
  KvDbObjectId l2 = addTo<KvDbLine>(origin);
  KvDbObjectId loose = addTo<KvDbLine>(origin);
  KvDbObjectId dimension = addTo<KvDbAlignedDimension>(origin);
  KvDbObjectId a = addFollowerAction(KvDbAssocNetwork::getInstanceFromObject(origin, /*createIfDoesNotExist=*/true));
  KvDbObjectId input = addDependency(a, l1, Access::kRead);
  KvDbObjectId output = addDependency(a, l2, Access::kWrite);
};

TEST_F(ReferenceEdit, CheckingInEvaluatesTheEdit) {
  ASSERT_EQ(manager.checkOut({l1, dimension, l2}, modelSpace()), Kvsys::eOk);
  // The dimension was asked for but gets no clone, and the action is not brought along as it would
  // be in a plain copy.
  EXPECT_TRUE(cloneOf(l1) && cloneOf(l2) && !cloneOf(dimension) && !cloneOf(a));
  EXPECT_FALSE(isDimensionVisible());
  // Neither side may notify a dependency while the edit lasts, so changing the clone leaves the
  // action up to date.
  EXPECT_TRUE(read(l1)->persistentReactors().isEmpty() && read(cloneOf(l1))->persistentReactors().isEmpty());

  edit<KvDbLine>(cloneOf(l1))->setEndPoint({20, 0, 0});
  EXPECT_EQ(statusOf(a), kIsUpToDateAssocStatus);
  ASSERT_EQ(manager.checkIn(), Kvsys::eOk);
  // The origin took the clone's end at x = 20, and the action was evaluated as part of the
  // check-in.
  EXPECT_THAT(read<KvDbLine>(l2)->endPoint(), IsAt(20, 10, 0));
  EXPECT_EQ(statusOf(a), kIsUpToDateAssocStatus);
  expectAllInPlace();
}

TEST_F(ReferenceEdit, DependenciesHearOfAnErasedOrigin) {
  manager.checkOut({l1, l2}, modelSpace());
  edit(cloneOf(l1))->erase();
  manager.checkIn();
  // The erased clone erases its origin, and the action goes with its input.
  EXPECT_TRUE(l1.isErased() && a.isErased());
}

TEST_F(ReferenceEdit, AbandoningPutsAllBack) {
  manager.checkOut({l1, l2}, modelSpace());
  edit<KvDbLine>(cloneOf(l1))->setEndPoint({20, 0, 0});
  manager.abortLongTransaction();
  EXPECT_EQ(statusOf(a), kIsUpToDateAssocStatus);
  expectAllInPlace();
}

TEST_F(ReferenceEdit, DimensionsComeBackAlsoWhenNothingWasWatched) {
  for (const bool keepsEdit : {true, false}) {
    // Nothing depends on this line, so there are no dependencies to put back, yet the dimensions
    // of its block are hidden all the same.
    manager.checkOut({loose}, modelSpace());
    EXPECT_FALSE(isDimensionVisible());
    EXPECT_EQ(keepsEdit ? manager.checkIn() : manager.abortLongTransaction(), Kvsys::eOk);
    EXPECT_TRUE(isDimensionVisible());
  }
}

TEST_F(ReferenceEdit, ABlockWithoutANetworkIsLeftAlone) {
  const KvDbObjectId plain = block();
  const KvDbObjectId watched = addTo<KvDbLine>(plain);
  const KvDbObjectId plainDimension = addTo<KvDbAlignedDimension>(plain);
  edit<KvDbDimension>(plainDimension)->setConstraintObject(true);
  // The reader's action lives in another block, so this block has a watched line but no network of
  // its own.
  const KvDbObjectId reader = addDependency(a, watched, Access::kRead);

  ASSERT_EQ(manager.checkOut({watched, plainDimension}, modelSpace()), Kvsys::eOk);
  EXPECT_FALSE(cloneOf(plainDimension));
  EXPECT_EQ(read<KvDbEntity>(plainDimension)->visibility(), KvDb::kVisible);
  EXPECT_TRUE(isDimensionVisible());
  // Without a network nothing is detached: the dependency keeps its hold throughout the edit.
  EXPECT_TRUE(read(watched)->hasPersistentReactor(reader));
  ASSERT_EQ(manager.checkIn(), Kvsys::eOk);
  EXPECT_TRUE(read(watched)->hasPersistentReactor(reader));
}

// A drawing may go while it is edited; neither it nor the drawings after it may be left with half an edit.
TEST_F(ReferenceEdit, ADestroyedDrawingEndsItsEdit) {
  {
    // Goes at the end of the scope with the clones in it, while the edit is still open.
    Drawing working;
    ASSERT_EQ(manager.checkOut({l1, l2}, working.modelSpace()), Kvsys::eOk);
    edit<KvDbLine>(cloneOf(l1))->setEndPoint({20, 0, 0});
  }
  EXPECT_FALSE(manager.current());
  // The clone's change to 20 is lost, not carried over to the origin.
  EXPECT_THAT(read<KvDbLine>(l2)->endPoint(), IsAt(10, 10, 0));
  expectAllInPlace();

  // Taken before the clone arrives, to show afterwards that it was removed.
  const KvDbObjectIdArray inModelSpace = read<KvDbBlockTableRecord>(modelSpace())->entityIds();
  {
    // This time the drawing with the origins goes, and the clones stay behind in the model space.
    Drawing gone;
    const KvDbObjectId goneBlock = gone.block();
    const KvDbObjectId goneLine = gone.addTo<KvDbLine>(goneBlock);
    const KvDbObjectId action =
        addFollowerAction(KvDbAssocNetwork::getInstanceFromObject(goneBlock, /*createIfDoesNotExist=*/true));
    addDependency(action, goneLine, Access::kRead);
    ASSERT_EQ(manager.checkOut({goneLine}, modelSpace()), Kvsys::eOk);
    edit<KvDbLine>(manager.current()->activeIdMap().cloneOf(goneLine))->setEndPoint({5, 0, 0});
  }
  EXPECT_FALSE(manager.current());
  EXPECT_EQ(read<KvDbBlockTableRecord>(modelSpace())->entityIds(), inModelSpace);
  // A new edit must work from start to end, with nothing left over from the two that were cut
  // short.
  ASSERT_EQ(manager.checkOut({l1, l2}, modelSpace()), Kvsys::eOk);
  edit<KvDbLine>(cloneOf(l1))->setEndPoint({20, 0, 0});
  ASSERT_EQ(manager.checkIn(), Kvsys::eOk);
  EXPECT_THAT(read<KvDbLine>(l2)->endPoint(), IsAt(20, 10, 0));
  expectAllInPlace();
}

// An undo puts back what the edit had, which is no change of its own.
TEST(ObjectModificationReactor, RecordsEditsButNotUndos) {
  Drawing drawing;
  const KvDbObjectId undone = drawing.line({}, {1, 0, 0}), edited = drawing.line({}, {1, 0, 0});
  // Declared after the drawing, so that it goes first, while the objects it watches still exist.
  KvDbAssocNetworkObjectModificationReactor reactor;
  reactor.watch(*read(undone));
  reactor.watch(*read(edited));
  {
    const KvScopedValue undoing(drawing.database().state().isUndoing, true);
    edit<KvDbLine>(undone)->setEndPoint({2, 0, 0});
    // An erasure by an undo is not recorded either, and the reactor stays on the object, as the
    // last line shows.
    edit(undone)->erase();
  }
  EXPECT_THAT(reactor.changedIds(), testing::IsEmpty());

  edit<KvDbLine>(edited)->setEndPoint({2, 0, 0});
  edit<KvDbLine>(edited)->setEndPoint({3, 0, 0});
  // Two edits of one object make one entry, and the erasure below adds none.
  EXPECT_THAT(reactor.changedIds(), testing::ElementsAre(edited));
  edit(edited)->erase();
  EXPECT_THAT(reactor.changedIds(), testing::ElementsAre(edited));
  // After a real erasure there is nothing more to hear, so the reactor has let go of the object.
  EXPECT_THAT(open(edited, kForRead, kOpenErased)->transientReactors(), testing::IsEmpty());
  EXPECT_THAT(open(undone, kForRead, kOpenErased)->transientReactors(), testing::ElementsAre(&reactor));
}

TEST_F(ReferenceEdit, AnErrorDuringTheCheckOutPutsAllBack) {
  struct FailingService : KvDbDatabaseService {
    KvDbObjectIdArray persistentReactors(const KvDbObject& object) override {
      // L2 comes second in the list, so L1 can already have been dealt with when the error
      // strikes.
      if (object.objectId() == failsFor) kvThrow(Kvsys::eOperationFailed);
      return object.persistentReactors();
    }
    KvDbObjectId failsFor;
  } failing;
  failing.failsFor = l2;
  // The capture installs the failing service and keeps the real one. Declared after the service,
  // it puts the real one back before the failing one is destroyed.
  const KvScopeExit restore(
      [real = kvrxSetService(kDatabaseService, &failing)] { kvrxSetService(kDatabaseService, real); });

  manager.checkOut({l1, l2}, modelSpace());
  EXPECT_TRUE(read(l1)->hasPersistentReactor(input));
  expectAllInPlace();
  // Leaves the shared manager without an edit for the next test.
  manager.abortLongTransaction();
}

}  // namespace
