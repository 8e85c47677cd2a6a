/*
 * Replaces items of a grid array by other entities and follows such a modification through
 * evaluation, saving, copying, resetting and erasing. The replace helpers create a modify body and
 * return its id with those of its block and of the action that owns it. A changed or marked array
 * only shows its new state after drawing.evaluate(), so most tests change something, evaluate and
 * then ask which blocks the items show. The circle stands for a substitute because the array's own
 * source is made of something else.
 */
#include "arrays/drawn_array.h"
#include "arrays/modify/modify_body_impl.h"
#include "dependencies/records.h"
#include "entities/circle.h"
#include "subent/subent_index.h"
#include "support/every_file_format.h"

namespace {

using ModifyBody = KvDbAssocArrayModifyActionBody;

struct Replacement {
  KvDbObjectId bodyId;
  KvDbObjectId blockId;
  KvDbObjectId actionId;

  // A modification has ended only when both its action and its block are gone. One without the
  // other would be a leftover.
  bool hasEnded() const { return actionId.isErased() && blockId.isErased(); }
};

Replacement replace(const DrawnArray& array, const KvArray<KvDbItemLocator>& locators, const KvDbObjectIdArray& ids,
                    const KvDbVertexRef& basePoint) {
  KvDbObjectId bodyId;
  EXPECT_EQ(ModifyBody::createInstance(array.id, locators, ids, basePoint, bodyId), Kvsys::eOk);
  // The source block of a modify body holds the substitutes, and the body's owner is its action.
  return {bodyId, read<ModifyBody>(bodyId)->getArraySourceBTR(), read(bodyId)->ownerId()};
}

// By a circle, and evaluates.
Replacement replace(Drawing& drawing, const DrawnArray& array, const KvArray<KvDbItemLocator>& locators) {
  const KvGePoint3d center(50, 50, 0);
  const KvDbObjectId circleId = drawing.add<KvDbCircle>(center, KvGeVector3d::kZAxis, 1);
  // With the base point at the circle's centre, the copy in the block is centred on the origin,
  // which itemsShowingCircle looks for.
  const Replacement replacement = replace(array, locators, {circleId}, KvDbVertexRef(center));
  // The block takes over the substitute, so the entity in the drawing is erased as soon as the
  // body is created.
  EXPECT_TRUE(circleId.isErased());
  drawing.evaluate();
  return replacement;
}

std::vector<KvDbItemLocator> itemsShowingCircle(const DrawnArray& array) {
  KvArray<KvDbItemLocator> all;
  array.body()->getItems(all);
  std::vector<KvDbItemLocator> found;
  for (const KvDbItemLocator& locator : all) {
    const auto block = read<KvDbBlockTableRecord>(array.item(locator)->blockTableRecord());
    // For a first entity that is no circle this gives null, so an item showing the array's source
    // is passed over.
    const auto circle = open<KvDbCircle>(block->entityIds().first());
    if (circle && circle->center().isEqualTo({})) found.push_back(locator);
  }
  return found;
}

constexpr KvDbItemLocator kFirst(0, 0, 0), kSecond(1, 0, 0), kThird(2, 0, 0);
using testing::ElementsAre;

struct ArrayModification : testing::Test {
  Drawing drawing;
  const DrawnArray array = DrawnArray::grid(drawing);
};

TEST_P(EveryFileFormat, AReplacedItemKeepsItsSubstituteUntilItIsReset) {
  // The drawing is local because the parameterised fixture supplies only the file format.
  Drawing drawing;
  const auto saved = DrawnArray::grid(drawing);
  const Replacement replacement = replace(drawing, saved, {kSecond});
  EXPECT_THAT(itemsShowingCircle(saved), ElementsAre(kSecond));

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto array = saved.in(loaded);
  // Ids belong to one database, so those noted before saving have to be mapped to the loaded one.
  const KvDbObjectId actionId = loaded.counterpartOf(replacement.actionId);
  const KvDbObjectId blockId = loaded.counterpartOf(replacement.blockId);
  // A new column count makes the array lay its items out again, which must not lose the
  // substitute.
  array.as<Rectangular>().setColumnCount(4);
  loaded.evaluate();
  EXPECT_THAT(itemsShowingCircle(array), ElementsAre(kSecond));

  ArrayBody::resetArrayItems(array.id, {}, /*resetAll=*/true);
  // Resetting alone does not swap the blocks back. The array is marked so that the next evaluation
  // does.
  array.mark();
  loaded.evaluate();
  EXPECT_EQ(array.item(kSecond)->blockTableRecord(), array.sourceBlock());
  EXPECT_TRUE(actionId.isErased());
  EXPECT_TRUE(blockId.isErased());
}

TEST_F(ArrayModification, TakesItsItemsOverAndGivesThemBackOneByOne) {
  // kFirst is named twice on purpose. One reset has to remove both entries, and the rest keep the
  // order in which they were given.
  const Replacement replacement = replace(drawing, array, {kThird, kFirst, kSecond, kFirst});
  const auto body = edit<ModifyBody>(replacement.bodyId);
  EXPECT_EQ(body->getArrayEntity(), array.id);
  EXPECT_EQ(body->getItemAt(kSecond)->entityProvider(), array.item(kSecond).id());
  EXPECT_EQ(body->deleteItem({0, 1, 0}), Kvsys::eIndexOutOfRange);
  EXPECT_TRUE(body->imp().controlsItem(kFirst));
  // An item is controlled by one body at a time, so the array's body lets go of what the
  // modification takes and regains it on reset.
  EXPECT_FALSE(array.body()->imp().controlsItem(kFirst));

  ArrayBody::resetArrayItems(array.id, {kFirst});
  KvArray<KvDbItemLocator> locators;
  body->getOverridenItems(locators);
  EXPECT_THAT(locators, ElementsAre(kThird, kSecond));
  EXPECT_FALSE(body->imp().controlsItem(kFirst));
  EXPECT_TRUE(array.body()->imp().controlsItem(kFirst));
}

TEST_F(ArrayModification, AllModificationsOfAnArrayFollowIt) {
  for (int row = 0; row < 4; ++row) replace(drawing, array, {{0, row, 0}});
  array.as<Rectangular>().setColumnSpacing(7);
  drawing.evaluate();
  EXPECT_EQ(itemsShowingCircle(array).size(), 4u);
  // A second evaluation finds nothing left to do, so the modifications do not keep marking each
  // other as changed.
  EXPECT_FALSE(drawing.evaluate());
}

TEST_F(ArrayModification, TheNewerOfTwoWinsAnItem) {
  const Replacement older = replace(drawing, array, {kFirst, kSecond});
  const Replacement newer = replace(drawing, array, {kSecond});
  array.mark();
  drawing.evaluate();
  EXPECT_EQ(array.item(kFirst)->blockTableRecord(), older.blockId);
  EXPECT_EQ(array.item(kSecond)->blockTableRecord(), newer.blockId);

  // The reset takes the item from both modifications. The older one does not come back into force,
  // and the item shows the array's source.
  ArrayBody::resetArrayItems(array.id, {kSecond});
  array.mark();
  drawing.evaluate();
  EXPECT_THAT(itemsShowingCircle(array), ElementsAre(kFirst));
}

TEST_F(ArrayModification, PassesOverADeletedItem) {
  const Replacement replacement = replace(drawing, array, {kFirst, kSecond});
  array.body()->deleteItem(kFirst);
  array.mark();
  drawing.evaluate();
  EXPECT_THAT(itemsShowingCircle(array), ElementsAre(kSecond));
  // An item that is no longer there is not an error for the modification, whose action still ends
  // up to date.
  EXPECT_EQ(read<KvDbAssocAction>(replacement.actionId)->status(), kIsUpToDateAssocStatus);
}

TEST_F(ArrayModification, PassesOverAnItemWhoseReferenceIsErased) {
  const Replacement replacement = replace(drawing, array, {kFirst, kSecond});
  // Here only the item's block reference goes. The array's body is not told that the item was
  // deleted.
  array.item(kFirst)->erase();
  array.mark();
  drawing.evaluate();
  EXPECT_EQ(array.item(kSecond)->blockTableRecord(), replacement.blockId);
  EXPECT_EQ(read<KvDbAssocAction>(replacement.actionId)->status(), kIsUpToDateAssocStatus);
}

TEST_F(ArrayModification, EndsWithItsLastItemAndWithTheArray) {
  // The grid has no such item, so the modification controls nothing and ends in its first
  // evaluation.
  EXPECT_TRUE(replace(drawing, array, {{9, 9, 9}}).hasEnded());
  const Replacement replacement = replace(drawing, array, {kFirst});
  EXPECT_FALSE(replacement.hasEnded());
  array.entity()->erase();
  drawing.evaluate();
  EXPECT_TRUE(replacement.hasEnded());
}

TEST_F(ArrayModification, GivesItsItemsBackWhenItsBlockIsErased) {
  const Replacement replacement = replace(drawing, array, {kSecond});
  edit(replacement.blockId)->erase();
  drawing.evaluate();
  // Without its block the modification has nothing to show, so it ends and the array's body
  // controls the item again.
  EXPECT_TRUE(replacement.hasEnded());
  EXPECT_EQ(array.item(kSecond)->blockTableRecord(), array.sourceBlock());
  EXPECT_TRUE(array.body()->imp().controlsItem(kSecond));
}

TEST_F(ArrayModification, KeepsABasePointOnASubstituteAtTheOrigin) {
  const KvDbObjectIdArray lineIds = {drawing.line({5, 5, 0}, {6, 5, 0}), drawing.line({5, 8, 0}, {6, 8, 0})};
  const Replacement replacement = replace(array, {kFirst}, lineIds, KvDbVertexRef(lineIds[0], kStartVertex, {5, 5, 0}));
  drawing.evaluate();
  const KvDbObjectIdArray copyIds = read<ModifyBody>(replacement.bodyId)->getSourceEntities();

  // In the block the lines start at 0, 0 and 0, 3. Moving the first by 1, 2 carries the base point
  // along, and evaluation shifts the whole block back by the same amount: the second line goes to
  // 0 - 1, 3 - 2.
  edit<KvDbLine>(copyIds[0])->transformBy(shiftBy(1, 2));
  drawing.evaluate();
  EXPECT_THAT(read<KvDbLine>(copyIds[0])->startPoint(), IsAt(0, 0, 0));
  EXPECT_THAT(read<KvDbLine>(copyIds[1])->startPoint(), IsAt(-1, 1, 0));

  edit(copyIds[0])->erase();
  drawing.evaluate();
  KvDbObjectIdArray dependencyIds;
  read<ModifyBody>(replacement.bodyId)->getDependencies(true, true, dependencyIds);
  // Once the base point's line is erased, its dependency goes too. The same two remain as for a
  // base point that was never followed, as the next test shows.
  EXPECT_EQ(dependencyIds.length(), 2);
}

TEST_F(ArrayModification, DoesNotFollowABasePointOnAnotherEntity) {
  const KvDbObjectId otherId = drawing.line({5, 5, 0}, {6, 5, 0});
  const Replacement replacement =
      replace(array, {kFirst}, {drawing.line({}, {1, 0, 0})}, KvDbVertexRef(otherId, kStartVertex, {5, 5, 0}));
  KvDbObjectIdArray dependencyIds;
  read<ModifyBody>(replacement.bodyId)->getDependencies(true, true, dependencyIds);
  EXPECT_EQ(dependencyIds.length(), 2);
}

TEST_F(ArrayModification, NeedsAnArrayAndSubstitutes) {
  const KvDbObjectId lineId = drawing.line({}, {1, 0, 0});
  // The seed is read after the line is made. If it is unchanged at the end, the refused calls
  // added no object to the database.
  const KvDbHandle seed = drawing.database().handleSeed();
  KvDbObjectId bodyId;
  EXPECT_EQ(ModifyBody::createInstance(array.id, {kFirst}, {}, {}, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(ModifyBody::createInstance(array.id, {kFirst}, {kNullId}, {}, bodyId), Kvsys::eNoDatabase);
  EXPECT_EQ(ModifyBody::createInstance(lineId, {kFirst}, {lineId}, {}, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(drawing.database().handleSeed(), seed);
}

TEST_F(ArrayModification, IsCopiedWithItsArray) {
  const Replacement replacement = replace(drawing, array, {kSecond});
  const auto copy = array.copy();
  copy.as<Rectangular>().setColumnCount(4);
  drawing.evaluate();
  EXPECT_THAT(itemsShowingCircle(copy), ElementsAre(kSecond));
  // The copy has a block of its own, so resetting its item below leaves the original's substitute
  // in place.
  EXPECT_NE(copy.item(kSecond)->blockTableRecord(), replacement.blockId);

  ArrayBody::resetArrayItems(copy.id, {kSecond});
  copy.mark();
  array.mark();
  drawing.evaluate();
  EXPECT_THAT(itemsShowingCircle(copy), ElementsAre());
  EXPECT_THAT(itemsShowingCircle(array), ElementsAre(kSecond));
}

TEST_F(ArrayModification, SubstitutesMoveWithTheBasePointAndAreWhatExplodes) {
  replace(drawing, array, {kFirst});
  // Erasing the action takes the second modification out of play, so only the first item still has
  // a live one when the base point moves.
  edit(replace(drawing, array, {kSecond}).actionId)->erase();
  ASSERT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({-3, 7, 0})), Kvsys::eOk);
  drawing.evaluate();

  KvDbObjectIdArray ids;
  ASSERT_EQ(ArrayBody::explode(array.entity().get(), ids), Kvsys::eOk);
  EXPECT_THAT(read<KvDbCircle>(ids[0])->center(), IsAt(1, 0.5, 0));
  EXPECT_THAT(read<KvDbLine>(ids[4])->startPoint(), IsAt(3, 0, 0));
}

TEST_F(ArrayModification, TrustsNoCountInItsRecord) {
  const Groups sound = groupsOf(*read(replace(drawing, array, {{2, 3, 0}}).bodyId));
  // The record ends with a count of one and then that item's locator, 2, 3, 0.
  EXPECT_THAT(Groups(sound.end() - 6, sound.end()),
              ElementsAre(marker(L"ZeRiAssocArrayModifyActionBody"), number(70, 0), number(90, 1), number(90, 2),
                          number(90, 3), number(90, 0)));
  for (const int count : {1, -1, INT_MAX}) {
    Groups groups = sound;
    // Fourth from the end is the count. The value 1 is the control case. A negative count and one
    // far beyond the groups that follow must both be refused.
    groups.end()[-4] = number(90, count);
    EXPECT_EQ(readGroups(*makeObject<ModifyBody>(), groups), count == 1 ? Kvsys::eOk : Kvsys::eUnsupportedVersion);
  }
}

}  // namespace
