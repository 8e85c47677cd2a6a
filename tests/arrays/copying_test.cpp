/*
 * Copies and explodes whole arrays and checks that the results stand on their own. Copies are made
 * by deep cloning within a drawing or by kvdbWblockCloneObjects into another, then changed and
 * evaluated, partly beside their original. Explosion is judged by the ids it returns, which run
 * item by item, and by the places of the new lines.
 */
#include "arrays/drawn_array.h"
#include "database/draw_order.h"

namespace {

KvDbObjectIdArray explode(const DrawnArray& array) {
  // Starts with an id in the list: the 12 ids that come back for a grid show that the list is
  // replaced and not appended to.
  KvDbObjectIdArray ids = {array.id};
  EXPECT_EQ(ArrayBody::explode(array.entity().get(), ids), Kvsys::eOk);
  return ids;
}

TEST(ArrayCopying, ACopyHasItsOwnBlocksAndAction) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  const auto copy = array.copy();
  EXPECT_NE(copy.actionId, array.actionId);
  EXPECT_NE(copy.sourceBlock(), array.sourceBlock());
  EXPECT_EQ(copy.item({2, 3, 0})->blockTableRecord(), copy.sourceBlock());
  EXPECT_EQ(copy.as<Rectangular>().owner()->objectId(), copy.bodyId);
  EXPECT_TRUE(read(copy.actionId)->persistentReactors().isEmpty());

  copy.entity()->transformBy(shiftBy(0, 20));
  copy.as<Rectangular>().setColumnCount(2);
  drawing.evaluate();
  EXPECT_EQ(copy.references().length(), 8);
  EXPECT_THAT(copy.seenStart({1, 0, 0}), IsAt(3, 20, 0));
  EXPECT_EQ(array.references().length(), 12);
  EXPECT_EQ(array.as<Rectangular>().columnCount(), 3);
}

TEST(ArrayCopying, AnArrayWorksInAnotherDrawing) {
  Drawing drawing, other;
  const auto array = DrawnArray::ring(drawing);
  KvDbIdMapping idMap(drawing.database(), other.database(), KvDb::kWblockContext);
  ASSERT_EQ(kvdbWblockCloneObjects({array.id}, other.modelSpace(), idMap), Kvsys::eOk);

  const DrawnArray copy(idMap.cloneOf(array.id));
  copy.as<Polar>().setItemCount(2);
  other.evaluate();
  // With 2 items instead of 4 the angle between them is still 90 degrees, so the second stays at
  // (0, 10).
  EXPECT_THAT(copy.positions(), AreAt({{10, 0, 0}, {0, 10, 0}}));
  EXPECT_EQ(copy.sourceBlock().database(), &other.database());
}

TEST(ArrayCopying, ACopyFollowsAPathOnlyWhenThatWasCopiedWithIt) {
  Drawing drawing;
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const auto array = DrawnArray::along(drawing, pathId);
  const auto alone = array.copy();
  const auto withPath = array.copy({pathId});
  KvDbIdMapping pathAlone(drawing.database());
  ASSERT_EQ(kvdbDeepCloneObjects({pathId}, drawing.modelSpace(), pathAlone), Kvsys::eOk);
  EXPECT_TRUE(read(pathAlone.cloneOf(pathId))->persistentReactors().isEmpty());

  edit<KvDbLine>(pathId)->setEndPoint({20, 0, 0});
  // The dependency on the path comes first in an array that has one, so this leads to the copied
  // path.
  edit<KvDbLine>(read<KvDbAssocDependency>(withPath.dependencies().first())->dependentOnObject())
      ->setEndPoint({4, 0, 0});
  drawing.evaluate();
  // At 3 apart, lengths of 20 and 4 take 6 + 1 and 1 + 1 items. The array copied alone has lost
  // its dependency on the path, which leaves 3 of 4, and keeps its 4 items.
  EXPECT_EQ(array.references().length(), 7);
  EXPECT_EQ(withPath.references().length(), 2);
  EXPECT_EQ(alone.references().length(), 4);
  EXPECT_EQ(alone.dependencies().length(), 3);
  EXPECT_EQ(alone.status(), kIsUpToDateAssocStatus);
}

TEST(ArrayExplosion, LeavesTheItemsEntitiesInThePlaceOfTheArray) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  const KvDbObjectId laterId = drawing.line({}, {1, 1, 1});
  KvDbObjectIdArray ids;
  EXPECT_EQ(ArrayBody::explode(read<KvDbEntity>(laterId).get(), ids), Kvsys::eInvalidInput);

  ids = explode(array);
  ASSERT_EQ(ids.length(), 12);
  EXPECT_THAT(read<KvDbLine>(ids.last())->startPoint(), IsAt(6, 4.5, 0));
  EXPECT_THAT(read<KvDbLine>(ids.last())->endPoint(), IsAt(8, 5.5, 0));
  const KvDbObjectIdArray order = KvDbSortentsTable::of(*read<KvDbBlockTableRecord>(drawing.modelSpace()))->drawOrder();
  // The source line stays first in the order and the later line last; the 12 new lines fill the
  // array's place between them.
  EXPECT_EQ(KvDbObjectIdArray(order.begin() + 1, order.end() - 1), ids);
  EXPECT_EQ(order.last(), laterId);
  drawing.evaluate();
  EXPECT_TRUE(array.actionId.isErased());
}

TEST(ArrayExplosion, GoesItemByItemAndHonoursTheOriginAndTheEditedItems) {
  Drawing drawing;
  const auto parameters = makeCounted<Rectangular>(1, 1, 1, 3);
  parameters->setBasePlane(KvDbVertexRef({0, 100, 0}), KvGeVector3d::kZAxis);
  const auto array = DrawnArray::create({drawing.line({}, {2, 0, 0}), drawing.line({0, 2, 0}, {2, 2, 0})}, parameters);
  array.body()->deleteItem({1, 0, 0});
  array.body()->transformItemBy({2, 0, 0}, shiftBy(0, 0, 5));
  array.entity()->transformBy(quarterTurn());
  drawing.evaluate();
  // The base plane and the item's own shift put the start of column 2 at (6, 100, 5), and the
  // quarter turn takes (x, y) to (-y, x), hence (-100, 6, 5).
  EXPECT_THAT(array.seenStart({2, 0, 0}), IsAt(-100, 6, 5));

  std::vector<KvGePoint3d> starts;
  for (const KvDbObjectId id : explode(array)) starts.push_back(read<KvDbLine>(id)->startPoint());
  // Column 1 is deleted, so two items of two lines each give 4 starts.
  EXPECT_THAT(starts, AreAt({{-100, 0, 0}, {-102, 0, 0}, {-100, 6, 5}, {-102, 6, 5}}));
}

}  // namespace
