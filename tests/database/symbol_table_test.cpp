/*
 * Checks that symbol tables find records by name, and that a block table record knows its entities
 * and the references to it, through adding, renaming, erasing, unerasing and copying. Each test
 * builds its own drawing, changes records through edit or open, and then reads the tables or
 * blocks again by id. A change to a line or reference therefore has to show up in the lists of a
 * block that the test did not touch itself.
 */
#include <set>

#include <gmock/gmock.h>

#include "database/block_table.h"
#include "database/draw_order.h"
#include "database/geometry_service.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "filing/dwg_filer.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

using KvDbSymbolUtilities::getBlockId;
using KvDbSymbolUtilities::getLayerId;
using KvDbSymbolUtilities::nameOf;
using testing::ElementsAre;
using testing::IsEmpty;

KvDbObjectIdArray referencesTo(KvDbObjectId blockId) {
  return read<KvDbBlockTableRecord>(blockId)->getBlockReferenceIds();
}

TEST(SymbolTable, ANewDrawingHasItsStandardRecordsAndKeepsThem) {
  Drawing drawing;
  const KvDbDatabase& database = drawing.database();
  EXPECT_TRUE(database.hasSoundRoots());
  EXPECT_FALSE(KvDbDatabase(KvDbDatabase::kNoObjects).hasSoundRoots());
  EXPECT_EQ(getBlockId(database, L"*Model_Space"), kvdbDatabaseService().modelSpaceId(database));
  EXPECT_EQ(getBlockId(database, L"*Paper_Space"), drawing.paperSpace());
  EXPECT_EQ(getLayerId(database, L"0"), database.clayer());
  EXPECT_EQ(KvDbSymbolUtilities::getLinetypeId(database, L"BYBLOCK"), database.byBlockLinetype());

  // Model space and layer zero refuse to be erased, which is why the roots are still sound
  // afterwards.
  EXPECT_EQ(edit(drawing.modelSpace())->erase(), Kvsys::eNotApplicable);
  EXPECT_EQ(edit(database.layerZero())->erase(), Kvsys::eNotApplicable);
  EXPECT_TRUE(database.hasSoundRoots());
}

TEST(SymbolTable, NamesAreUniqueThroughRenamingAndErasing) {
  Drawing drawing;
  const KvDbObjectId walls = drawing.layer(L"Walls");
  const KvDbObjectId doors = drawing.layer(L"Doors");
  // Names are compared without regard to case, so WALLS collides with Walls.
  EXPECT_EQ(statusThrownBy([&] { drawing.layer(L"WALLS"); }), Kvsys::eDuplicateKey);
  EXPECT_EQ(statusThrownBy([&] { drawing.layer(L""); }), Kvsys::eInvalidInput);
  EXPECT_EQ(statusThrownBy([&] {
              edit<KvDbLayerTable>(drawing.database().layerTableId())->add(*makeObject<KvDbBlockTableRecord>(L"b"));
            }),
            Kvsys::eWrongObjectType);

  // The refused rename leaves the record usable under its old name. The accepted one moves the
  // lookup entry: "gates" finds the record and "Doors" finds nothing.
  EXPECT_EQ(edit<KvDbLayerTableRecord>(doors)->setName(L"walls"), Kvsys::eDuplicateKey);
  EXPECT_EQ(edit<KvDbLayerTableRecord>(doors)->setName(L"Gates"), Kvsys::eOk);
  EXPECT_EQ(getLayerId(drawing.database(), L"gates"), doors);
  EXPECT_EQ(getLayerId(drawing.database(), L"Doors"), kNullId);

  edit(walls)->erase();
  EXPECT_EQ(getLayerId(drawing.database(), L"Walls"), kNullId);
  // An erased record gives its name free, so a new Walls can be added. The table then lists the
  // new record at the end and omits the erased one.
  const KvDbObjectId newWalls = drawing.layer(L"Walls");
  EXPECT_EQ(getLayerId(drawing.database(), L"Walls"), newWalls);
  EXPECT_THAT(read<KvDbLayerTable>(drawing.database().layerTableId())->recordIds(),
              ElementsAre(drawing.database().layerZero(), doors, newWalls));
}

TEST(Block, AnonymousBlocksGetUniqueNames) {
  Drawing drawing;
  // The name that the block after it would get first.
  const KvString taken = L"*U" + std::to_wstring(drawing.database().handleSeed() + 1);
  // The braces evaluate from left to right, so the first block claims the name that the second
  // would have been given. The last asks for a name already in use and, unlike a layer, gets
  // another one instead of eDuplicateKey.
  const std::vector blocks = {drawing.block(taken), drawing.block(), drawing.block(), drawing.block(taken)};

  std::set<KvString> names;
  for (const KvDbObjectId id : blocks) {
    names.insert(nameOf(id));
    EXPECT_TRUE(read<KvDbBlockTableRecord>(id)->isAnonymous());
    EXPECT_EQ(getBlockId(drawing.database(), nameOf(id)), id);
  }
  EXPECT_EQ(names.size(), 4);
  EXPECT_FALSE(names.contains(L"*U"));
  EXPECT_EQ(nameOf(blocks[0]), taken);
}

TEST(Block, RegisteredObjectsKeepTheirIdsWhenTheyJoin) {
  Drawing drawing;
  KvDbDatabase& database = drawing.database();
  const auto block = makeObject<KvDbBlockTableRecord>(L"*U");
  // The block gets its id from the database before the block table knows it, and the line likewise
  // before it has a block. Joining must keep both ids, because the reference inserted in between
  // already points to the block's.
  const KvDbObjectId blockId = kvdbDatabaseService().addObject(database, *block, database.blockTableId());
  const KvDbObjectId lineId = drawing.addObject<KvDbLine>();

  EXPECT_EQ(kvdbGeometryService().appendEntity(*block, *read<KvDbLine>(lineId)), lineId);
  const KvDbObjectId referenceId = drawing.insert(blockId);
  const auto table = edit<KvDbBlockTable>(database.blockTableId());
  EXPECT_EQ(table->add(*block), blockId);
  EXPECT_EQ(statusThrownBy([&] { table->add(*block); }), Kvsys::eDuplicateKey);

  EXPECT_EQ(read<KvDbLine>(lineId)->blockId(), blockId);
  EXPECT_THAT(block->entityIds(), ElementsAre(lineId));
  EXPECT_THAT(block->getBlockReferenceIds(), ElementsAre(referenceId));
}

TEST(Block, ErasingTakesItsEntitiesAlongAndBack) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block();
  const std::vector lines = {drawing.addTo<KvDbLine>(block), drawing.addTo<KvDbLine>(block),
                             drawing.addTo<KvDbLine>(block)};
  // This line is erased on its own, before its block, so unerasing the block brings back the other
  // two and leaves this one erased.
  edit(lines[1])->erase();
  // A clone of the block record starts without entities, whatever its source holds.
  EXPECT_THAT(cloneOf(*read<KvDbBlockTableRecord>(block))->entityIds(), IsEmpty());

  edit(block)->erase();
  EXPECT_TRUE(lines[0].isErased() && lines[2].isErased());
  open(block, kForWrite, kOpenErased)->erase(false);
  EXPECT_THAT(read<KvDbBlockTableRecord>(block)->entityIds(), ElementsAre(lines[0], lines[2]));
  // Unerased by itself, the line returns to its old place between the other two, not to the end.
  open(lines[1], kForWrite, kOpenErased)->erase(false);
  EXPECT_THAT(read<KvDbBlockTableRecord>(block)->entityIds(), testing::ElementsAreArray(lines));
}

TEST(Block, KnowsItsReferencesHoweverTheyGetItsId) {
  Drawing drawing;
  const KvDbObjectId a = drawing.block();
  const KvDbObjectId b = drawing.block();
  const std::vector references = {drawing.insert(a), drawing.insert(a), drawing.insert(a)};

  edit(references[1])->erase();
  // Redirecting moves the reference from the list of a to that of b. With references[1] erased, a
  // is left with references[0].
  edit<KvDbBlockReference>(references[2])->setBlockTableRecord(b);
  EXPECT_THAT(referencesTo(a), ElementsAre(references[0]));

  // A clone that is in no drawing does not count as a reference; it appears in the list once it is
  // appended.
  const auto copy = cloneOf(*read<KvDbBlockReference>(references[2]));
  EXPECT_THAT(referencesTo(b), ElementsAre(references[2]));
  drawing.append(drawing.modelSpace(), *copy);
  EXPECT_THAT(referencesTo(b), ElementsAre(references[2], copy.id()));

  KvDbDwgFiler translation(KvDb::kIdXlateFiler, &drawing.database());
  read(references[0])->dwgOutFields(translation);
  // Reading translated ids back in changes the block without a call to setBlockTableRecord, and
  // the lists must follow all the same. references[0] is the last to reach b and yet stands first,
  // so the list does not keep the order of arrival.
  translation.replaceIds([&](KvDbObjectId id, KvDb::ReferenceType) { return id == a ? b : id; });
  ASSERT_EQ(edit(references[0])->dwgInFields(translation), Kvsys::eOk);
  EXPECT_THAT(referencesTo(a), IsEmpty());
  EXPECT_THAT(referencesTo(b), ElementsAre(references[0], references[2], copy.id()));

  // The new object takes over the id of references[2] and points to a, so that id leaves b's list
  // and joins a's.
  edit(references[2])->handOverTo(*makeObject<KvDbBlockReference>(KvGePoint3d(), a));
  open(references[1], kForWrite, kOpenErased)->erase(false);
  EXPECT_THAT(referencesTo(a), ElementsAre(references[1], references[2]));
  EXPECT_THAT(referencesTo(b), ElementsAre(references[0], copy.id()));
}

TEST(Block, AReferenceOfAnotherDrawingIsNoneOfItsAndMayOutliveIt) {
  Drawing other;
  KvDbObjectId reference;
  {
    Drawing drawing;
    const KvDbObjectId block = drawing.block();
    // The reference lives in another drawing than its block, so the block does not list it. The
    // drawing with the block ends with this scope, while the reference keeps the id.
    reference = other.insert(block);
    EXPECT_THAT(referencesTo(block), IsEmpty());
  }
  const KvDbObjectId ownBlock = other.block();
  // The old block is gone by now, and switching to a new one has to work without it.
  edit<KvDbBlockReference>(reference)->setBlockTableRecord(ownBlock);
  EXPECT_THAT(referencesTo(ownBlock), ElementsAre(reference));
}

TEST(Block, EntitiesMoveAboveAnErasedOneInTheDrawOrder) {
  Drawing drawing;
  std::vector<KvDbObjectId> lines(5);
  for (KvDbObjectId& id : lines) id = drawing.add<KvDbLine>();
  const auto table = [&] { return KvDbSortentsTable::of(*read<KvDbBlockTableRecord>(drawing.modelSpace())); };
  edit(lines[1])->erase();

  // The erased line still marks a position. From 0, 1, 2, 3, 4, moving 4 and 0 above 1 gives 1, 0,
  // 4, 2, 3: the moved lines keep their order among themselves, not that of the argument.
  EXPECT_EQ(table()->moveAbove({lines[4], lines[0]}, lines[1]), Kvsys::eOk);
  // An entity cannot be moved above itself, nor, as the next line shows, can one from another
  // block be moved here.
  EXPECT_EQ(table()->moveAbove({lines[2]}, lines[2]), Kvsys::eInvalidInput);
  EXPECT_EQ(table()->moveAbove({drawing.addTo<KvDbLine>(drawing.block())}, lines[2]), Kvsys::eInvalidInput);
  const KvDbObjectId later = drawing.add<KvDbLine>();
  EXPECT_THAT(table()->drawOrder(), ElementsAre(lines[0], lines[4], lines[2], lines[3], later));
}

}  // namespace
