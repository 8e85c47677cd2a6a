/*
 * Checks how array parameters keep their list of items in step with the column, row and level
 * counts. The tests set counts, lay the items out and compare locators, item pointers and the
 * entities that the items own. show() gives items without an entity a line, so the ids it returns
 * tell which items survived a change and which were made anew. load() passes a list through a
 * filer into other parameters, which yields lists that do not match the counts.
 */
#include "arrays/laid_out.h"
#include "arrays/parameters/common_parameters_impl.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "filing/dwg_filer.h"
#include "support/drawing.h"

namespace {

using testing::ElementsAre;
using Locator = KvDbItemLocator;

struct ItemGridTest : testing::Test {
  static KvSmartPtr<KvDbAssocArrayRectangularParameters> grid(int columns, int rows, int levels) {
    return makeCounted<KvDbAssocArrayRectangularParameters>(1, 1, 1, columns, rows, levels);
  }

  static std::vector<Locator> locatorsOf(const KvArray<KvDbAssocArrayItem*>& items) {
    std::vector<Locator> locators;
    for (const KvDbAssocArrayItem* item : items) locators.push_back(item->locator());
    return locators;
  }

  // Lays out, and gives each item a line of its own.
  std::vector<KvDbObjectId> show(const KvDbAssocArrayParameters& parameters) {
    std::vector<KvDbObjectId> ids;
    for (KvDbAssocArrayItem* item : laidOut(parameters)) {
      if (!item->entityProvider()) item->setEntityProvider(drawing.line({}, {1, 0, 0}));
      ids.push_back(item->entityProvider());
    }
    return ids;
  }

  void load(const KvDbAssocArrayParameters& target, const KvDbAssocArrayParameters& source) {
    KvDbDwgFiler filer(KvDb::kFileFiler, &drawing.database());
    source.imp().dwgOutFields(filer);
    ASSERT_EQ(target.imp().dwgInFields(filer), Kvsys::eOk);
    // The items come from the source while the counts remain the target's own; the cached counts
    // have to be taken from those again after reading.
    target.imp().updateCachedCounts();
  }

  Drawing drawing;
  KvSmartPtr<KvDbAssocArrayItem> found;
};

TEST_F(ItemGridTest, LevelsVaryFastestThenRows) {
  const auto parameters = grid(3, 2, 4);
  const auto items = laidOut(*parameters);

  ASSERT_EQ(parameters->imp().getItemAt({1, 1, 2}, found), Kvsys::eOk);
  // (1 * 2 rows + 1) * 4 levels + 2 = 14.
  EXPECT_EQ(found.get(), items[14]);
  EXPECT_EQ(found->locator(), Locator(1, 1, 2));
  for (const Locator& outside : {Locator(3, 0, 0), {0, 2, 0}, {0, 0, 4}, {-1, 0, 0}, {1, 0, -1}}) {
    EXPECT_EQ(parameters->imp().getItemAt(outside, found), Kvsys::eIndexOutOfRange);
  }
  EXPECT_EQ(parameters->getCanonicalForm({-1, -2, -3}), Locator(2, 0, 1));
  // A negative index has the count added once, and nothing is checked against the range: -4 + 3 is
  // still negative, and 9 stays 9.
  EXPECT_EQ(parameters->getCanonicalForm({-4, 9, 0}), Locator(-1, 9, 0));
}

TEST_F(ItemGridTest, SurvivorsKeepTheirEntitiesAndTheOthersAreErased) {
  const auto parameters = grid(2, 2, 2);
  const auto before = show(*parameters);
  KvDbAssocArrayItem* const deleted = laidOut(*parameters)[4];
  deleted->setErased(true);
  parameters->setRowCount(3);
  parameters->setLevelCount(1);
  parameters->setColumnSpacing(5);

  const auto items = laidOut(*parameters);
  EXPECT_THAT(locatorsOf(items), ElementsAre(Locator(0, 0, 0), Locator(0, 1, 0), Locator(0, 2, 0), Locator(1, 0, 0),
                                             Locator(1, 1, 0), Locator(1, 2, 0)));
  // A deleted item keeps its place in the list and its entity, but is not laid out again: its x
  // stays at the old spacing of 1.
  EXPECT_EQ(items[3], deleted);
  EXPECT_EQ(deleted->imp().transform().origin().x, 1);
  EXPECT_EQ(items[4]->imp().transform().origin().x, 5);
  EXPECT_EQ(items[4]->entityProvider(), before[6]);
  EXPECT_EQ(items[5]->entityProvider(), kNullId);
  // Levels vary fastest, so the odd places held the second level, which is gone.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].isErased(), i % 2 == 1) << i;
}

TEST_F(ItemGridTest, CountsThatCannotBeLeaveTheList) {
  const auto parameters = grid(2, 3, 1);
  const auto before = show(*parameters);
  parameters->setValueParam(L"Items", -4);
  parameters->setValueParam(L"Rows", 40000);
  parameters->setValueParam(L"Levels", 1e10);
  parameters->imp().updateCachedCounts();
  // Each of the three values is out of range, so the counts 2, 3 and 1 stay in force and no line
  // is replaced.
  EXPECT_EQ(show(*parameters), before);

  // Each count is allowed, but the product is 2^32, which would wrap to 0 in 32 bits.
  parameters->setColumnCount(2048);
  parameters->setRowCount(2048);
  parameters->setLevelCount(1024);
  KvArray<KvDbAssocArrayItem*> items;
  EXPECT_EQ(parameters->getItems(items), Kvsys::eInvalidInput);
  EXPECT_TRUE(items.isEmpty());
  EXPECT_EQ(parameters->imp().items().length(), 6);
  // Negative indices still resolve against the 2 x 3 x 1 items that are laid out, not against the
  // counts just set.
  EXPECT_EQ(parameters->getCanonicalForm({-1, -1, -1}), Locator(1, 2, 0));
}

TEST_F(ItemGridTest, LoadedItemsThatLagBehindTheCountsAreResized) {
  const auto saved = grid(2, 3, 1);
  const auto before = show(*saved);
  const auto loaded = grid(3, 2, 1);
  load(*loaded, *saved);
  ASSERT_EQ(loaded->imp().getItemAt({1, 0, 0}, found), Kvsys::eOk);
  // Until the next layout the list is still read by its own 2 x 3 shape; under the new counts this
  // locator would be at place 2.
  EXPECT_EQ(found->entityProvider(), before[3]);

  const auto after = show(*loaded);
  // The third row disappears, taking places 2 and 5 with it, and the new third column gets two new
  // lines.
  EXPECT_THAT(after, ElementsAre(before[0], before[1], before[3], before[4], testing::_, testing::_));
  EXPECT_TRUE(before[2].isErased() && before[5].isErased());
}

TEST_F(ItemGridTest, StrayAndDoubleLocatorsOfAFileAreReplaced) {
  const auto saved = grid(4, 1, 1);
  const auto before = show(*saved);
  const auto items = laidOut(*saved);
  // The second item now doubles the first and the fourth lies outside the grid. Both are replaced
  // and their lines erased, while the first holder of a locator stays.
  items[1]->imp().setLocator({0, 0, 0});
  items[3]->imp().setLocator({2'147'483'647, -1, 0});
  const auto loaded = grid(4, 1, 1);
  load(*loaded, *saved);

  EXPECT_THAT(locatorsOf(laidOut(*loaded)),
              ElementsAre(Locator(0, 0, 0), Locator(1, 0, 0), Locator(2, 0, 0), Locator(3, 0, 0)));
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].isErased(), i % 2 == 1) << i;
}

TEST_F(ItemGridTest, GathersGripsAndModifyBodiesOfItsItems) {
  const auto parameters = grid(4, 1, 1);
  const auto ids = show(*parameters);
  const auto items = laidOut(*parameters);
  // Items 0 and 2 share ids[3], item 1 has ids[2] and item 3, deleted next, has ids[0].
  for (int i = 0; i < 4; ++i) items[i]->imp().setModifyBodyId(ids[i == 2 ? 3 : 3 - i]);
  items[3]->setErased(true);
  edit(ids[0])->erase();

  KvDbObjectIdArray bodyIds{ids[0]};
  parameters->imp().getModifyBodyIds(bodyIds);
  // What the array held before is dropped, the shared id appears once, and the deleted item adds
  // nothing.
  EXPECT_THAT(bodyIds, ElementsAre(ids[2], ids[3]));
  KvGePoint3dArray grips;
  parameters->imp().collectItemGrips(grips);
  // All four lines were drawn to end at (1, 0, 0), and one of them has been erased.
  EXPECT_EQ(std::ranges::count(grips, KvGePoint3d(1, 0, 0)), 3);
}

}  // namespace
