/*
 * Runs deep clone, wblock clone and long transactions on small drawings and checks the copies, the
 * ids inside them and the events sent. In the first half a test fills a KvDbIdMapping through one
 * clone call, then asks that map for the copies. CloneLog turns the editor's clone events into
 * words and can step in before ids are translated; Listener counts what a persistent reactor
 * hears. The long transaction tests share a fixture that checks two lines out, edits the working
 * copies and leaves the test to check in or abort.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "database/cloning/long_transaction.h"
#include "database/events.h"
#include "database/object_reactor.h"
#include "database/style_tables.h"
#include "dynblock/dynamic_block.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

// Hears the global editor events only while it lives, so its scope must enclose the clone call
// that it is to record.
struct CloneLog : KvEditorReactorEx {
  CloneLog() { kvrxEvent()->addReactor(this); }
  ~CloneLog() override { kvrxEvent()->removeReactor(this); }

  void beginDeepClone(KvDbDatabase&, KvDbIdMapping&) override { text += "begin "; }
  void objectCloned(const KvDbObject&, KvDbIdMapping&) override { text += "cloned "; }
  void beginDeepCloneXlation(KvDbIdMapping& idMap, Kvsys::ErrorStatus& status) override {
    text += "translate ";
    // What the hook returns goes out through the status parameter, and a status other than eOk
    // turns the rest of the clone into an abort.
    if (beforeTranslation) status = beforeTranslation(idMap);
  }
  void endDeepClone(KvDbIdMapping&) override { text += "end"; }
  void abortDeepClone(KvDbIdMapping&) override { text += "abort"; }

  std::string text;
  // Left empty, it lets translation go ahead without touching the status.
  std::function<Kvsys::ErrorStatus(KvDbIdMapping&)> beforeTranslation;
};

// A persistent reactor that counts what it hears.
struct Listener : KvDbObject {
  // Counted apart from the other notifications, so that a test can tell a copy from a change to
  // the source.
  void copied(const KvDbObject&, const KvDbObject&) override { ++copies; }
  void modified(const KvDbObject&) override { ++others; }
  void erased(const KvDbObject&, bool) override { ++others; }
  int copies = 0;
  int others = 0;
};

KvDbObjectIdArray entitiesOf(KvDbObjectId blockId) { return read<KvDbBlockTableRecord>(blockId)->entityIds(); }

// The clone must not count as a modification of the source, and whatever the hook adds to the map
// before translation must get its ids translated too.
TEST(DeepClone, TranslatesIdsSilentlyAlsoOfObjectsAddedLate) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block(L"Bolt"), inner = drawing.addTo<KvDbLine>(block);
  const KvDbObjectId reference = drawing.insert(block);
  const KvDbObjectId kept = drawing.addObject<Listener>(), cutOff = drawing.addObject<Listener>();
  edit(reference)->addPersistentReactor(kept);
  edit(reference)->addPersistentReactor(cutOff);

  CloneLog log;
  log.beforeTranslation = [&](KvDbIdMapping& idMap) {
    // Between cloning and translation the copy still holds ids of the source side, and the flag
    // says so.
    EXPECT_TRUE(read(idMap.cloneOf(reference))->isKvDbObjectIdsInFlux());
    // The reference already has its clone in this map, so a second request yields nothing.
    EXPECT_FALSE(kvdbDeepClone(*read(reference), idMap, nullptr, true));
    // A source mapped to null is dropped from the copy: cutOff disappears from its reactors, while
    // kept, which has no entry in the map, stays as it is.
    idMap.assign({cutOff, kNullId});
    // A null entry does not stand in the way of a later clone: the next call still copies the
    // block and puts the copy in its place.
    idMap.assign({block, kNullId});
    EXPECT_TRUE(kvdbDeepClone(*read(block), idMap, read(drawing.database().blockTableId()).get(), true));
    return Kvsys::eOk;
  };
  KvDbIdMapping idMap(drawing.database());
  ASSERT_EQ(kvdbDeepCloneObjects({reference}, drawing.modelSpace(), idMap), Kvsys::eOk);
  // The two words after "translate" are the block and the line inside it, both cloned from within
  // the hook.
  EXPECT_EQ(log.text, "begin cloned translate cloned cloned end");

  const auto copy = read<KvDbBlockReference>(idMap.cloneOf(reference));
  const auto blockCopy = read<KvDbBlockTableRecord>(copy->blockTableRecord());
  EXPECT_THAT(entitiesOf(drawing.modelSpace()), ElementsAre(reference, copy.id()));
  // The copy lands in the same block table, where Bolt is taken, so it gets a suffix.
  EXPECT_EQ(KvDbSymbolUtilities::getBlockId(drawing.database(), L"Bolt$1"), blockCopy.id());
  EXPECT_THAT(blockCopy->entityIds(), ElementsAre(idMap.cloneOf(inner)));
  EXPECT_THAT(blockCopy->getBlockReferenceIds(), ElementsAre(copy.id()));
  EXPECT_EQ(read(idMap.cloneOf(inner))->ownerId(), blockCopy.id());
  EXPECT_THAT(copy->persistentReactors(), ElementsAre(kept));
  const auto& listener = static_cast<const Listener&>(*read(kept));
  // One copy heard and nothing else: no modified, no erased.
  EXPECT_EQ(std::pair(listener.copies, listener.others), std::pair(1, 0));
}

// Cloning the block brings its evaluation graph and the node along with a finished owner, while a
// parameter cloned on its own is left for someone else to place.
TEST(DeepClone, LeavesOtherClonesForTheirModuleToPlace) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block(), loose = drawing.addObject<KvDbBlockParameter>(L"loose");
  const KvDbObjectId node =
      KvDbEvalGraph::createGraph(*edit(block), kEnhancedBlockKey)->addNode(*makeObject<KvDbBlockParameter>(L"Length"));
  KvDbIdMapping idMap(drawing.database());
  kvdbDeepCloneObjects({block, loose}, drawing.database().blockTableId(), idMap);

  EXPECT_TRUE(KvDbDynBlockReference::isDynamicBlock(idMap.cloneOf(block)));
  EXPECT_EQ(read<KvDbBlockParameter>(idMap.cloneOf(node))->name(), L"Length");
  EXPECT_TRUE(idMap.compute(node)->isOwnerXlated);
  // The clone already names the block table as owner, but the flag stays false to show that it has
  // not been put in its place there.
  EXPECT_FALSE(idMap.compute(loose)->isOwnerXlated);
  EXPECT_EQ(read(idMap.cloneOf(loose))->ownerId(), drawing.database().blockTableId());
}

// A failure before translation must undo the clones already made, so the database lists the same
// ids as before.
TEST(DeepClone, AnAbortLeavesNoClone) {
  Drawing drawing;
  const KvDbObjectId line = drawing.line({}, {1, 0, 0});
  const std::vector<KvDbObjectId> before = drawing.database().objectIds();
  CloneLog log;
  log.beforeTranslation = [](KvDbIdMapping&) { return Kvsys::eOperationFailed; };
  KvDbIdMapping idMap(drawing.database());
  EXPECT_EQ(kvdbDeepCloneObjects({line}, drawing.modelSpace(), idMap), Kvsys::eOperationFailed);
  EXPECT_EQ(log.text, "begin cloned translate abort");
  EXPECT_EQ(drawing.database().objectIds(), before);
}

// Layers and blocks are matched by name: Shared exists in the destination and is used as it is,
// while New and Bolt are brought over.
TEST(Wblock, BringsWhatTheDestinationLacksAndNoForeignId) {
  Drawing source, destination;
  const KvDbObjectId block = source.block(L"Bolt"), inner = source.addTo<KvDbLine>(block),
                     reference = source.insert(block);
  edit<KvDbEntity>(inner)->setLayer(source.layer(L"New"));
  edit<KvDbEntity>(reference)->setLayer(source.layer(L"Shared"));
  edit(reference)->addPersistentReactor(source.addObject<Listener>());
  const KvDbObjectId shared = destination.layer(L"Shared");

  KvDbIdMapping idMap(source.database(), destination.database(), KvDb::kWblockContext);
  // A deep clone refuses an owner in another database, and the refusal leaves the map fit for the
  // wblock clone that follows.
  EXPECT_EQ(kvdbDeepCloneObjects({reference}, destination.modelSpace(), idMap), Kvsys::eWrongDatabase);
  ASSERT_EQ(kvdbWblockCloneObjects({reference}, destination.modelSpace(), idMap), Kvsys::eOk);
  const auto copy = read<KvDbBlockReference>(entitiesOf(destination.modelSpace()).first());
  EXPECT_EQ(copy->layerId(), shared);
  EXPECT_EQ(copy->blockTableRecord(), KvDbSymbolUtilities::getBlockId(destination.database(), L"Bolt"));
  EXPECT_EQ(read<KvDbEntity>(entitiesOf(copy->blockTableRecord()).first())->layerId(),
            KvDbSymbolUtilities::getLayerId(destination.database(), L"New"));
  // The listener belongs to the source and was not cloned, so its id must not survive in the copy.
  EXPECT_TRUE(copy->persistentReactors().isEmpty());
}

// The parameter chooses where the working copies go: true for the model space of a second drawing,
// false for that of the same one.
class LongTransaction : public testing::TestWithParam<bool> {
 protected:
  KvDbObjectId checkOutAndEdit() {
    const KvDbObjectId workingBlock = (GetParam() ? m_other : m_drawing).modelSpace();
    EXPECT_EQ(m_manager.checkOut({m_edited, m_erased}, workingBlock), Kvsys::eOk);
    // While one transaction is open a second check-out is refused.
    EXPECT_EQ(m_manager.checkOut({m_edited}, workingBlock), Kvsys::eNotApplicable);
    EXPECT_TRUE(m_manager.isInLongTransaction(m_drawing.database()) &&
                m_manager.isInLongTransaction(*workingBlock.database()));
    // The edits go to the working copies, found through the active map; the originals stay
    // untouched until check-in.
    edit<KvDbLine>(m_manager.current()->activeIdMap().cloneOf(m_edited))->setEndPoint({20, 0, 0});
    edit(m_manager.current()->activeIdMap().cloneOf(m_erased))->erase();
    return workingBlock;
  }

  // The manager is not made by the fixture and outlives it, so a test has to finish its
  // transaction before it ends.
  KvApLongTransactionManager& m_manager = *kvapLongTransactionManagerPtr();
  // Members are initialised in the order of declaration, so the drawings must stand before the ids
  // that are made from them.
  Drawing m_drawing, m_other;
  KvDbObjectId m_block = m_drawing.block();
  KvDbObjectId m_edited = m_drawing.addTo<KvDbLine>(m_block), m_erased = m_drawing.addTo<KvDbLine>(m_block);
};
INSTANTIATE_TEST_SUITE_P(InAnotherDatabase, LongTransaction, testing::Bool());

TEST_P(LongTransaction, CheckingInChangesTheOrigins) {
  const KvDbObjectId workingBlock = checkOutAndEdit();
  // Added to the original after check-out, so that it hears just what check-in does to it: one
  // notification.
  const KvDbObjectId listener = m_drawing.addObject<Listener>();
  edit(m_edited)->addPersistentReactor(listener);
  ASSERT_EQ(m_manager.checkIn(), Kvsys::eOk);

  const auto origin = read<KvDbLine>(m_edited);
  EXPECT_EQ(origin->endPoint().x, 20);
  EXPECT_EQ(origin->ownerId(), m_block);
  EXPECT_EQ(origin->layerId(), m_drawing.database().roots().layerZero);
  EXPECT_EQ(static_cast<const Listener&>(*read(listener)).others, 1);
  // The working copy of m_erased was erased, so check-in takes the original out of its block.
  EXPECT_THAT(entitiesOf(m_block), ElementsAre(m_edited));
  EXPECT_TRUE(entitiesOf(workingBlock).isEmpty() && !m_manager.current());
}

TEST_P(LongTransaction, AbortingLeavesThem) {
  const KvDbObjectId workingBlock = checkOutAndEdit();
  ASSERT_EQ(m_manager.abortLongTransaction(), Kvsys::eOk);
  // The end point was never set on the original; 20 was written to the working copy only.
  EXPECT_EQ(read<KvDbLine>(m_edited)->endPoint().x, 0);
  EXPECT_THAT(entitiesOf(m_block), ElementsAre(m_edited, m_erased));
  EXPECT_TRUE(entitiesOf(workingBlock).isEmpty());
  // The abort has closed the transaction, so nothing is left to check in.
  EXPECT_EQ(m_manager.checkIn(), Kvsys::eNotApplicable);
}

}  // namespace
