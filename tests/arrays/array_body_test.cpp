/*
 * Tests the body of an associative array: how it finds and edits items, how it is saved and
 * loaded, and how an audit treats damage. Whole arrays come from DrawnArray; several cases change
 * parameters, items or the path, evaluate, and then compare the references in the array block with
 * worked-out positions. The record test stands apart and reads groups into a body without an
 * action. The audit tests damage arrays by hand and expect the broken ones to be erased while the
 * sound ones go on.
 */
#include "arrays/array_body_impl.h"
#include "arrays/drawn_array.h"
#include "base/registry.h"
#include "database/audit_info.h"
#include "database/constraints_interfaces.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/records.h"
#include "support/every_file_format.h"

TEST(ArrayBody, FindsItemsByLocatorAndByPath) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  const auto body = array.body();
  KvDbFullSubentPath path;
  // An empty path and a locator past the last column both give null: with 3 columns the indexes
  // run from 0 to 2.
  EXPECT_EQ(body->getItemAt(path), nullptr);
  EXPECT_EQ(body->getItemAt({3, 0, 0}, path), nullptr);
  EXPECT_EQ(body->deleteItem({3, 0, 0}), Kvsys::eIndexOutOfRange);

  const KvDbAssocArrayItem* const item = body->getItemAt({2, 1, 0}, path);
  // Items lie column by column with the rows inside, so column 2, row 1 of a grid with 4 rows is
  // number 2 * 4 + 1 = 9.
  EXPECT_EQ(path.objectIds(), KvDbObjectIdArray({drawing.modelSpace(), array.id, array.references()[9]}));
  EXPECT_EQ(body->getItemAt(path), item);
  array.as<Rectangular>().setRowCount(5);
  drawing.evaluate();
  // A fifth row lengthens every column, yet the item object and its path stay the same.
  EXPECT_EQ(body->getItemAt(path), item);
  EXPECT_EQ(body->getItemAt(KvDbFullSubentPath(array.id, kNullSubentId)), nullptr);

  KvArray<KvDbItemLocator> locators;
  body->deleteItem({0, 0, 0});
  // getItems appends: the first call adds 14 of the 3 * 5 items, without the erased one, and the
  // second adds all 15. The list therefore starts with (0, 1, 0).
  body->getItems(locators, /*skipErased=*/true);
  body->getItems(locators, /*skipErased=*/false);
  EXPECT_EQ(locators.length(), 14 + 15);
  EXPECT_EQ(locators.first(), KvDbItemLocator(0, 1, 0));
}

TEST(ArrayBody, TheServiceKnowsArraysByTheirEntityAlone) {
  Drawing drawing;
  auto& service = *typedCast<KvRxConstraintsSvr>(kvrxGetService(kConstraintsService));
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const auto path = DrawnArray::along(drawing, pathId);

  EXPECT_EQ(service.arrayEditCommandName(DrawnArray::grid(drawing).entity().get()), L"ARRAY");
  EXPECT_EQ(service.arrayEditCommandName(DrawnArray::ring(drawing).entity().get()), L"POLARARRAY");
  EXPECT_EQ(service.arrayEditCommandName(path.entity().get()), L"PATHARRAY");
  EXPECT_EQ(service.controllingActionBody(path.entity().get(), nullptr), path.bodyId);
  // The path, an item and the source line all have to do with the array, yet only the reference to
  // the array block stands for it.
  for (const KvDbObjectId id : {pathId, path.item({}).id(), path.sourceLine().id(), KvDbObjectId()}) {
    EXPECT_FALSE(ArrayBody::isAssociativeArray(open<KvDbEntity>(id).get()));
    EXPECT_EQ(service.arrayEditCommandName(open<KvDbEntity>(id).get()), L"");
  }

  EXPECT_TRUE(service.isArrayActionBody(path.bodyId));
  EXPECT_FALSE(service.isArrayActionBody(path.actionId));
  path.body()->erase();
  EXPECT_FALSE(service.isArrayActionBody(path.bodyId));
}

TEST_P(EveryFileFormat, EditedItemsStayEditedInALoadedArray) {
  Drawing drawing;
  const auto saved = DrawnArray::grid(drawing);
  saved.body()->deleteItem({1, 0, 0});
  saved.body()->transformItemBy({0, 0, 0}, shiftBy(0, 0, 5));
  // The items were edited on the body, so it is marked as changed for evaluate() to take the edits
  // up.
  saved.mark();
  drawing.evaluate();
  // Moves only the body, after the evaluation. The loaded body stands at (1, 0.5, 0) all the same,
  // the middle of the source line.
  saved.body()->transformBy(shiftBy(77, 0));

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto array = saved.in(loaded);
  EXPECT_THAT(array.body()->getTransform(), IsPlacedAt({1, 0.5, 0}));
  // 12 items less the deleted one, and with a fifth row 15 less one. Item (2, 4, 0) lies at 2 * 3
  // = 6 and 4 * 1.5 = 6.
  EXPECT_EQ(array.references().length(), 11);
  array.as<Rectangular>().setRowCount(5);
  loaded.evaluate();
  EXPECT_EQ(array.references().length(), 14);
  EXPECT_THAT(array.positions().front(), IsAt(0, 0, 5));
  EXPECT_THAT(array.item({2, 4, 0})->position(), IsAt(6, 6, 0));
}

TEST_P(EveryFileFormat, LoadedPolarAndPathArraysGoOnWorking) {
  Drawing drawing;
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const auto path = DrawnArray::along(drawing, pathId);
  const auto ring = DrawnArray::ring(drawing);

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  EXPECT_EQ(ring.in(loaded).status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(path.in(loaded).status(), kChangedTransitivelyAssocStatus) << "a path is looked at anew after loading";
  edit<KvDbLine>(loaded.counterpartOf(pathId))->setEndPoint({20, 0, 0});
  ring.in(loaded).as<Polar>().setRadius(20);
  loaded.evaluate();
  // A path 20 long takes 20 / 3 rounded down, which is 6, and one more: 7 items, the last at 6 * 3
  // = 18.
  EXPECT_THAT(path.in(loaded).positions().back(), IsAt(18, 0, 0));
  EXPECT_THAT(ring.in(loaded).item({1, 0, 0})->blockTransform(), IsPlacedAt({0, 20, 0}, 90));
}

TEST(ArrayBody, ReadsOnlyARecordWithItsVersionParametersAndAWholeTransform) {
  Drawing drawing;
  // entries is the number of transform values that end the record; a whole transform has 16, and
  // 15 are refused.
  const auto record = [](int version, const wchar_t* className, int entries) {
    return Groups{marker(L"ZeRiAssocActionBody"),
                  number(90, 2),
                  marker(L"ZeRiAssocArrayActionBody"),
                  number(90, version),
                  {1, KvString(className)},
                  number(90, 0),
                  number(90, 0)} +
           Groups(entries, {40, 7.0});
  };
  const Groups sound = record(1, L"ZeRiAssocArrayPolarParameters", 16);
  const auto body = makeObject<ArrayBody>();
  EXPECT_THROW(groupsOf(*body), KvError);
  ASSERT_EQ(readGroups(*body, sound), Kvsys::eOk);
  EXPECT_EQ(groupsOf(*body), sound);

  EXPECT_EQ(readGroups(*body, record(2, L"ZeRiAssocArrayPolarParameters", 16)), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readGroups(*body, record(1, L"ZeRiAssocArrayPolarParameters", 15)), Kvsys::eUnsupportedVersion);
  for (const wchar_t* name : {L"", L"ZeRiAssocArrayItem", L"ZeRiAssocArrayCommonParameters", L"ZeRiLine"}) {
    EXPECT_EQ(readGroups(*body, record(1, name, 16)), Kvsys::eUnsupportedVersion);
    // A refused class name leaves the body without parameters, although it had read good ones
    // earlier.
    EXPECT_EQ(body->parameters(), nullptr);
  }
  // Editing an item needs an owning action, which this body never had.
  EXPECT_EQ(body->deleteItem({}), Kvsys::eNoOwningAction);
}

TEST(ArrayBody, AuditEndsAnArrayWithoutSourceBlockParametersOrEntityAndMendsTheLayersOfOthers) {
  Drawing drawing;
  const auto sound = DrawnArray::grid(drawing);
  const auto withoutSources = DrawnArray::grid(drawing);
  const auto withoutParameters = DrawnArray::grid(drawing);
  const auto withABlockForEntity = DrawnArray::grid(drawing);
  // A stray layer is put right without counting as an error: the count stays at 3 for the broken
  // arrays, while the fixing run moves this item to layer 0.
  sound.item({1, 1, 0})->setLayer(drawing.layer(L"Stray"));
  edit(withoutSources.sourceBlock())->erase();
  withoutParameters.body()->imp().setDbAssocArrayParameters(nullptr);
  // The dependency on the array block, which comes first, reads it as well.
  const KvDbObjectId arrayBlock = withABlockForEntity.entity()->blockTableRecord();
  for (const KvDbObjectId id : withABlockForEntity.dependencies()) {
    if (read<KvDbAssocDependency>(id)->dependentOnObject() == arrayBlock) {
      // The entity's own dependency both reads and writes. With the block's dependency made to do
      // both as well, getArrayEntity() gives the block.
      edit<KvDbAssocDependency>(id)->setIsReadDependency(true);
    }
  }
  ASSERT_EQ(withABlockForEntity.body()->getArrayEntity(), arrayBlock);

  // The report-only run comes first because it changes nothing, so both runs meet the same damage.
  for (const auto mode : {KvDbAuditInfo::kReportOnly, KvDbAuditInfo::kFixErrors}) {
    KvDbAuditInfo info(mode);
    for (const DrawnArray& array : {sound, withoutSources, withoutParameters, withABlockForEntity}) {
      read(array.bodyId)->audit(info);
    }
    EXPECT_EQ(info.numErrors(), 3);
    ASSERT_EQ(info.report().size(), 3U);
    EXPECT_THAT(info.report().at(0).toUtf8(),
                testing::HasSubstr(": source block of an associative array: missing (remedy: erased with its action)"));
    EXPECT_THAT(info.report().at(2).toUtf8(),
                testing::HasSubstr(": array entity of an associative array: invalid (remedy: erased with its action)"));
    EXPECT_EQ(info.numFixes(), info.fixErrors() ? 3 : 0);
    EXPECT_EQ(withoutSources.actionId.isErased(), info.fixErrors());
    EXPECT_EQ(withoutParameters.bodyId.isErased(), info.fixErrors());
    EXPECT_EQ(withABlockForEntity.actionId.isErased(), info.fixErrors());
    EXPECT_EQ(sound.item({1, 1, 0})->layer(), info.fixErrors() ? L"0" : L"Stray");
  }
  EXPECT_FALSE(ArrayBody::isAssociativeArray(withoutSources.entity().get()));
  EXPECT_FALSE(ArrayBody::isAssociativeArray(withABlockForEntity.entity().get()));
}

// Two arrays along one path, and the first, whose source block is gone, links the chain of dependencies on the path on
// to the other array's action. Erasing the first lays that chain anew, and the audit goes on.
TEST(ArrayBody, AnAuditErasesAnArrayThroughADamagedChainOfDependencies) {
  Drawing drawing;
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const auto broken = DrawnArray::along(drawing, pathId);
  const auto sound = DrawnArray::along(drawing, pathId);
  edit(broken.sourceBlock())->erase();
  for (const KvDbObjectId id : broken.dependencies()) {
    if (read<KvDbAssocDependency>(id)->dependentOnObject() == pathId) {
      edit<KvDbAssocDependency>(id)->imp().setNextDependencyOnObject(sound.actionId);
    }
  }

  // The first run finds and fixes one error, and the second finds nothing more to do.
  for (const int errors : {1, 0}) {
    KvDbAuditInfo info(KvDbAuditInfo::kFixErrors);
    drawing.database().audit(info);
    EXPECT_EQ(info.numErrors(), errors);
    EXPECT_EQ(info.numFixes(), errors);
  }
  EXPECT_TRUE(broken.actionId.isErased());
  KvDbObjectIdArray onPath;
  EXPECT_EQ(KvDbAssocDependency::getDependenciesOnObject(read(pathId).get(), false, false, onPath), Kvsys::eOk);
  // Only the other array's dependency is left on the path, and it still works: at a length of 20
  // its last item comes to 18.
  ASSERT_EQ(onPath.length(), 1);
  EXPECT_TRUE(sound.dependencies().contains(onPath.first()));
  edit<KvDbLine>(pathId)->setEndPoint({20, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(sound.positions().back(), IsAt(18, 0, 0));
}
