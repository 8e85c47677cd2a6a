/*
 * Orders, places, copies and files single array items, then reads damaged item lists into
 * rectangular parameters. The filing tests share one path: dxfOf turns an object into a list of
 * groups, itemHead builds the fixed start of an expected record, and readDxf feeds a list back
 * through a filer. Since a record is a plain list here, a test can compare it group by group or
 * change one group and see the read refused.
 */
#include "arrays/laid_out.h"
#include "arrays/parameters/common_parameters_impl.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "dependencies/records.h"
#include "geometry/angle.h"
#include "support/drawing.h"

namespace {

KvGeMatrix3d turnedAt(double x) {
  // The translation is set after the rotation, so x is the final place and is not itself turned.
  return KvGeMatrix3d::rotation(KvGe::kHalfPi, KvGeVector3d::kZAxis).setTranslation({x, 0, 0});
}

template <class Part>
Groups dxfOf(const Part& part) {
  KvDbDxfFiler filer(KvDb::kCopyFiler);
  EXPECT_EQ(part.dxfOutFields(filer), Kvsys::eOk);
  return filer.groups();
}

template <class Part>
Kvsys::ErrorStatus readDxf(Part& part, const Groups& groups) {
  KvDbDxfFiler filer(KvDb::kCopyFiler);
  filer.setGroups(groups);
  return part.dxfInFields(filer);
}

Groups itemHead(int flags, int version = 0) {
  // Six groups stand before whatever data the flags call for, which is why the indices into a
  // whole record below start at 6.
  return {marker(L"ZeRiAssocArrayItem"),
          number(90, version),
          number(90, 1),
          number(90, 2),
          number(90, 3),
          number(90, flags)};
}

struct ArrayItemTest : testing::Test {
  Drawing drawing;
  // Both ids come from the drawing, so it has to be declared above them. Plain lines will do, even
  // as a modify body, because these tests only compare the ids.
  KvDbObjectId entity = drawing.line({0, 0, 0}, {1, 0, 0});
  KvDbObjectId modifyBody = drawing.line({0, 0, 0}, {2, 0, 0});
  KvSmartPtr<KvDbAssocArrayItem> item = makeCounted<KvDbAssocArrayItem>();
  KvSmartPtr<KvDbAssocArrayItem> copy = makeCounted<KvDbAssocArrayItem>();
};

TEST(ItemLocator, OrdersByItemThenRowThenLevel) {
  EXPECT_LT(KvDbItemLocator(0, 5, 9), KvDbItemLocator(1, 0, 0));
  EXPECT_GT(KvDbItemLocator(1, 1, 0), KvDbItemLocator(1, 0, 9));
  // The result is the difference of the first part that is not equal: 3 - 1 = 2 for the rows here,
  // and 4 - 9 = -5 for the levels below.
  EXPECT_EQ(KvDbItemLocator(2, 3, 4).compareWith({2, 1, 9}), 2);
  EXPECT_EQ(KvDbItemLocator(2, 3, 4).compareWith({2, 3, 9}), -5);
  EXPECT_EQ(KvDbItemLocator(2, 3, 4).compareWith({2, 3, 4}), 0);
}

TEST_F(ArrayItemTest, RelativeTransformActsAboutThePositionAfterTheOwnTurn) {
  item->setDefaultTransform(turnedAt(10));
  item->transformBy(KvGeMatrix3d::translation({0, 7, 0}));
  item->transformBy(turnedAt(1));

  KvGeMatrix3d transform;
  item->getTransform(transform, /*includeRelative=*/true);
  // The second transformBy replaces the first, so the shift by 7 leaves no trace. The position
  // gives 10 + 1 = 11 and the turns add up to 90 + 90 = 180.
  EXPECT_THAT(transform, IsPlacedAt({11, 0, 0}, 180));
  item->getTransform(transform, /*includeRelative=*/false);
  EXPECT_THAT(transform, IsPlacedAt({10, 0, 0}, 90));
}

TEST_F(ArrayItemTest, CopyFromLeavesTheErasedFlag) {
  item->imp().setLocator({1, 2, 3});
  item->imp().setModifyBodyId(modifyBody);
  item->setErased(true);

  ASSERT_EQ(copy->copyFrom(item.get()), Kvsys::eOk);
  EXPECT_EQ(copy->locator(), KvDbItemLocator(1, 2, 3));
  EXPECT_EQ(copy->imp().modifyBodyId(), modifyBody);
  EXPECT_FALSE(copy->isErased());
  EXPECT_EQ(copy->copyFrom(nullptr), Kvsys::eInvalidInput);
}

TEST_F(ArrayItemTest, RecordHoldsOnlyWhatTheFlagsName) {
  const KvDxfGroup position{11, KvGePoint3d(5, 6, 7)};
  item->imp().setLocator({1, 2, 3});
  item->setDefaultTransform(KvGeMatrix3d::translation({5, 6, 7}));
  item->setEntityProvider(entity);
  // A default transform that only moves is filed as one point, and no relative transform is
  // written.
  EXPECT_EQ(dxfOf(*item), itemHead(8) + Groups({position, {330, entity}}));

  item->setErased(true);
  item->imp().setModifyBodyId(modifyBody);
  // With a modify body set, its id takes the place of the entity's in the record.
  EXPECT_EQ(dxfOf(*item), itemHead(0x11) + Groups({position, {330, modifyBody}}));

  item->setDefaultTransform(turnedAt(10));
  item->transformBy(KvGeMatrix3d::translation({0, 0, 5}));
  const Groups full = dxfOf(*item);
  // A turned default transform needs a full matrix of 16 numbers, and the relative one adds
  // another 16. They are filed row by row, so entry 3 is the x shift and entry 11 the z shift.
  ASSERT_EQ(full.size(), 6 + 16 + 16 + 1);
  EXPECT_EQ(full[5], number(90, 0x17));
  EXPECT_EQ(full[6 + 3], KvDxfGroup(40, 10.0));
  EXPECT_EQ(full[6 + 16 + 11], KvDxfGroup(40, 5.0));

  KvDbDwgFiler filer = dwgRecord([&](auto& out) { out.embedded(*item); });
  ASSERT_EQ(copy->dwgInFields(filer), Kvsys::eOk);
  EXPECT_EQ(dxfOf(*copy), full);

  // Flags of 0 name neither an entity nor a modify body, and 9 joins the erased bit to the entity
  // bit. Both read as erased, with no id group after the point.
  for (const int erasedFlags : {0, 9}) {
    const auto read = makeCounted<KvDbAssocArrayItem>();
    ASSERT_EQ(readDxf(*read, itemHead(erasedFlags) + Groups{position}), Kvsys::eOk);
    EXPECT_TRUE(read->isErased());
    EXPECT_THAT(read->imp().transform(), IsPlacedAt({5, 6, 7}));
  }
}

TEST_F(ArrayItemTest, DamagedListsAreRefused) {
  const KvDxfGroup zero = number(90, 0);
  const KvDxfGroup itemClass{1, KvString(L"ZeRiAssocArrayItem")};
  const Groups oneItem = itemHead(1) + Groups{{11, KvGePoint3d()}};
  const auto parameters = makeCounted<KvDbAssocArrayRectangularParameters>();
  EXPECT_EQ(dxfOf(parameters->imp()), Groups({zero, zero}));
  // The undamaged list has to read well first, so that a refusal below comes from the one change
  // made to it.
  ASSERT_EQ(readDxf(parameters->imp(), Groups{zero, number(90, 1), itemClass} + oneItem), Kvsys::eOk);

  const Groups damaged[] = {
      {number(90, 1), zero},
      Groups{zero, number(90, -1), itemClass} + oneItem,
      Groups{zero, number(90, 2'000'000'000), itemClass} + oneItem,
      Groups{zero, number(90, 1), {1, KvString()}} + oneItem,
      Groups{zero, number(90, 1), {1, KvString(L"KvDbLine")}} + oneItem,
      Groups{zero, number(90, 1), itemClass} + itemHead(1, /*version=*/1) + Groups{{11, KvGePoint3d()}},
      Groups{zero, number(90, 1), itemClass} + itemHead(4) + Groups{{11, KvGePoint3d()}},
  };
  for (const Groups& groups : damaged) {
    // The pointer difference prints the index of the failing list.
    EXPECT_EQ(readDxf(parameters->imp(), groups), Kvsys::eUnsupportedVersion) << &groups - damaged;
  }
}

}  // namespace
