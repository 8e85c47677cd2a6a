/*
 * Exercises the editing operations of ConstraintsTools on a rectangular and a polar array. SetUp
 * makes and evaluates one array through create(), which fills in id and bodyId; the tests hand the
 * entity or its id to a tool and read the result back as item placements, ArrayProperties or
 * grips. The setters are expected to evaluate the array themselves, so results are read with no
 * evaluation in between. A change made past the tools, such as transformBy on the entity, does
 * need drawing.evaluate(). Calls within a test build on one another, so their order matters.
 */
#include "arrays/edited_array.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/network.h"
#include "entities/line.h"
#include "geometry/line3d.h"

namespace {

using testing::DoubleEq;
using testing::FieldsAre;

// Three columns 3 apart and four rows 1.5 apart, with the entity at (1, 0.5, 0).
struct RectangularEditing : EditedArray {
  void SetUp() override {
    // The spacings of 10 do not survive creation: the tests find 3 and 1.5, which is one and a
    // half times the 2 by 1 extents of the line.
    create(*makeCounted<KvDbAssocArrayRectangularParameters>(10, 10, 10, 3, 4, 1, 0, 90), {0, 0, 0}, {2, 1, 0});
  }
};

TEST_F(RectangularEditing, ChangedCountsRebuildTheArrayAtOnce) {
  const KvDbObjectIdArray before = references();
  EXPECT_TRUE(tools.setArrayItemCount(id, 5));
  EXPECT_EQ(references().length(), 20);
  // Growing from 12 to 20 items must keep the existing references, not replace them with new ones.
  EXPECT_THAT(references(), testing::IsSupersetOf(before));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);

  EXPECT_TRUE(tools.setArrayRowCount(id, 2));
  EXPECT_EQ(references().length(), 10);
  // A refused count leaves the array as it was: 0 is too few, and 40000 is above the largest
  // count, 32767.
  EXPECT_FALSE(tools.setArrayItemCount(id, 0));
  EXPECT_FALSE(tools.setArrayLevelCount(id, 40000));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);

  EXPECT_EQ(properties().kind, ArrayProperties::kRectangular);
  EXPECT_EQ(properties().count, 5);
  EXPECT_DOUBLE_EQ(properties().extent, 12);
  tools.setArrayItemCount(id, 1);
  // Five columns have four gaps of 3, hence 12 above; a single column has no gap, and its extent
  // is one spacing rather than 0.
  EXPECT_DOUBLE_EQ(properties().extent, 3);
}

TEST_F(RectangularEditing, SpacingsMoveTheItemsAndShowInTheRecords) {
  EXPECT_TRUE(tools.setArrayLevelCount(id, 2));
  EXPECT_TRUE(tools.setArrayItemSpacing(id, 7));
  EXPECT_TRUE(tools.setArrayRowSpacing(id, -5));
  EXPECT_TRUE(tools.setArrayRowElevation(id, 0.5));
  EXPECT_TRUE(tools.setArrayLevelSpacing(id, 20));
  // x is 2 * 7 and y is 3 * -5; z is one level of 20 plus three rows that each rise by 0.5.
  EXPECT_THAT(placement({2, 3, 1}), IsPlacedAt({14, -15, 21.5}));

  const ArrayProperties p = properties();
  EXPECT_EQ(std::tie(p.spacing, p.rows, p.rowSpacing, p.rowElevation, p.levels, p.levelSpacing),
            std::tuple(7, 4, -5, 0.5, 2, 20));
  const GripBase grips = gripBase();
  ASSERT_TRUE(grips.rectangular && !grips.polar && !grips.path);
  EXPECT_THAT(*grips.rectangular, FieldsAre(IsAt(1, 0.5, 0), 3, 4, 2, 7, -5, 20, 0.5, DoubleEq(90)));
}

TEST_F(RectangularEditing, TheLowestKnownBitOfAMaskCounts) {
  // 0x7 also contains 0x4, the spacing, but takes an integer, so a lower bit has won; likewise
  // 0xC0 and 0x80 must end up as different values. 0x201 is accepted, yet reading it leaves both
  // outputs untouched.
  expectKeptApart(&ConstraintsTools::setRectArrayProperty, &ConstraintsTools::getRectArrayProperties,
                  {{0x7, 2, kUnset},
                   {0x4, kUnset, 7},
                   {0x8, 5, kUnset},
                   {0x10, kUnset, 8},
                   {0x20, 3, kUnset},
                   {0xC0, kUnset, 9},
                   {0x80, kUnset, 0.5},
                   {0x100, kUnset, 180},
                   {0x201, kUnset, kUnset}});
  // The last item of 2 columns, 5 rows and 3 levels. The axis angle of 180 sends the rows along
  // -x, so x is 7 - 4 * 8, and z is 2 * 9 + 4 * 0.5.
  EXPECT_THAT(placement({1, 4, 2}), IsPlacedAt({7 - 32, 0, 20}));
  EXPECT_FALSE(tools.setRectArrayProperty(id, kRectRowCount, 0, 0));
}

TEST_F(RectangularEditing, OperationsOfOtherKindsAndOtherEntitiesFail) {
  int integer = kUnset;
  double real = kUnset;
  bool flag = true;
  EXPECT_EQ(tools.getArrayType(id), ArrayKind::kRectangular);
  EXPECT_FALSE(tools.setPolarArrayFillAngle(id, 90));
  EXPECT_FALSE(tools.setPathArrayFillPath(id, true));
  EXPECT_FALSE(tools.getPathArrayLength(id, real, flag));
  // The id must be that of the array's entity; the id of its action body is not accepted.
  EXPECT_FALSE(tools.getArrayRowAndLevelCount(bodyId, integer, integer));
  // Getters that fail must leave their outputs as the caller set them.
  EXPECT_TRUE(integer == kUnset && real == kUnset && flag);
  EXPECT_EQ(tools.getPathArrayUsableLength(id), 0);
  EXPECT_TRUE(tools.getPathArrayCurve(id).isEmpty());

  EXPECT_TRUE(tools.isAssociativeArray(entity().get()) && tools.hasControllingActionBody(entity().get()));
  EXPECT_EQ(tools.getControllingActionBody(entity().get()), bodyId);
  // An item's reference lies inside the array's block and is a block reference too, but it is not
  // itself an array.
  for (const KvDbObjectId other : {references().first(), drawing.line({}, {1, 0, 0}), kNullId}) {
    const auto otherEntity = open<KvDbEntity>(other);
    EXPECT_EQ(tools.getArrayType(other), ArrayKind::kNone);
    EXPECT_FALSE(tools.setArrayRowCount(other, 2));
    EXPECT_FALSE(tools.isAssociativeArray(otherEntity.get()) || tools.hasControllingActionBody(otherEntity.get()));
  }
}

TEST_F(RectangularEditing, KnowsAndEvaluatesTheNetwork) {
  EXPECT_TRUE(tools.isAssocNetworkClass(KvDbAssocNetwork::desc()));
  EXPECT_FALSE(tools.isAssocNetworkClass(KvDbAssocAction::desc()));
  EXPECT_FALSE(tools.evaluateTopLevelNetwork(nullptr));
  // The result tells whether anything was evaluated, so an up-to-date drawing gives false until
  // the body is marked as changed below.
  EXPECT_FALSE(tools.evaluateTopLevelNetwork(&drawing.database()));
  edit<KvDbAssocArrayActionBody>(bodyId)->setStatus(kChangedDirectlyAssocStatus);
  EXPECT_TRUE(tools.evaluateTopLevelNetwork(&drawing.database()));
}

TEST_F(RectangularEditing, GeometryIsReadAndWrittenByName) {
  const KvDbEdgeRef axis(KvGeLine3d({}, {0, 1, 0}));
  KvDbVertexRef stale;
  // Starts out pointing at a real object, so that the failed call can be seen to reset the pointer
  // to null.
  KvDbGeomRef* geomRef = &stale;
  EXPECT_FALSE(tools.getArrayGeomParam(entity().get(), L"RowProfile", geomRef));
  EXPECT_EQ(geomRef, nullptr);

  EXPECT_TRUE(tools.setArrayGeomParam(entity().get(), L"RowProfile", &axis));
  // The profile gives the direction along which the columns follow each other: two spacings of 3
  // now run along y, and the item is not turned.
  EXPECT_THAT(placement({2, 0, 0}), IsPlacedAt({0, 6, 0}));
  ASSERT_TRUE(tools.getArrayGeomParam(entity().get(), L"RowProfile", geomRef));
  EXPECT_THAT(typedCast<KvDbEdgeRef>(geomRef)->curve()->evalDerivative(0), IsAt(0, 1, 0));
  // A successful get hands over an object that the caller has to destroy.
  kvrxDestroy(geomRef);

  const KvDbObjectId line = drawing.line({}, {1, 0, 0});
  // The reference is made while the line still exists, so that it refers to an erased entity when
  // it is passed on.
  const KvDbEdgeRef gone(*read<KvDbLine>(line));
  edit(line)->erase();
  EXPECT_FALSE(tools.setArrayGeomParam(entity().get(), L"RowProfile", &gone));
  EXPECT_FALSE(tools.setArrayGeomParam(entity().get(), L"RowProfile", nullptr));
}

TEST_F(RectangularEditing, TheSourceBasePointMoves) {
  KvGePoint3d point;
  EXPECT_TRUE(tools.setArraySourceBasePoint(entity().get(), {2, 1, 0}));
  EXPECT_TRUE(tools.getArraySourceBasePoint(entity().get(), point));
  EXPECT_THAT(point, IsAt(2, 1, 0));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

// Four items on a circle of radius 10.
struct PolarEditing : EditedArray {
  void SetUp() override { createRing(90, 4); }
  // The middle of the line is at (10, 0, 0), which gives the radius about the origin. A second
  // call points id and bodyId at the new array.
  void createRing(double angle, int count) {
    create(*makeCounted<KvDbAssocArrayPolarParameters>(angle, 1, 1, count, 1, 1, 0), {9, 0, 0}, {11, 0, 0});
  }

  void expectAngles(double between, double fill) const {
    EXPECT_NEAR(properties().spacing, between, 1e-9);
    EXPECT_NEAR(properties().extent, fill, 1e-9);
  }
};

TEST_F(PolarEditing, OnlyTheMaskFitsTheAngleToANewCount) {
  EXPECT_EQ(tools.getArrayType(id), ArrayKind::kPolar);
  EXPECT_EQ(properties().kind, ArrayProperties::kPolar);
  EXPECT_THAT(placement({3, 0, 0}), IsPlacedAt({0, -10, 0}, 270));
  // The plain setter changes the count alone: three items stay 90 apart and the fill angle still
  // reads 360.
  EXPECT_TRUE(tools.setArrayItemCount(id, 3));
  expectAngles(90, 360);

  // The masked setter spreads the items anew, 360 / 6 = 60 apart.
  EXPECT_TRUE(tools.setPolarArrayProperty(id, kPolarItemCount, 6, 0));
  EXPECT_THAT(placement({1, 0, 0}), IsPlacedAt({5, 5 * std::sqrt(3), 0}, 60));
  EXPECT_TRUE(tools.setPolarArrayFillAngle(id, 540));
  EXPECT_TRUE(tools.setArrayItemSpacing(id, 20));
  expectAngles(20, 540);
  tools.setPolarArrayProperty(id, kPolarItemCount, 6, 0);
  // A fill of 540 is spread as 540 - 360 = 180, an open arc with five gaps of 36, while the stored
  // fill stays 540. With one item there is no gap, and the whole 180 becomes the angle.
  expectAngles(36, 540);
  tools.setPolarArrayProperty(id, kPolarItemCount, 1, 0);
  expectAngles(180, 540);
}

TEST_F(PolarEditing, AFullCircleSurvivesRounding) {
  // In doubles 14.4 * 25 comes out just above 360. Reduced by a full turn it would leave an arc of
  // almost nothing instead of a circle.
  createRing(14.4, 25);
  ASSERT_GT(properties().extent, 360);
  EXPECT_TRUE(tools.setPolarArrayProperty(id, kPolarItemCount, 8, 0));
  expectAngles(45, 360);
}

TEST_F(PolarEditing, EachAngleFitsTheOther) {
  struct Case {
    int mask;
    double angle;
    bool isAccepted;
    double between, fill;
  };
  tools.setArrayItemCount(id, 5);
  // Each case starts from the angles the previous one left. With five items a fill of 270 has four
  // gaps of 67.5, and a full circle has five of 72. Setting 270 again changes nothing and returns
  // false. An angle of 400 counts as 40; one of 90 is refused, as four gaps would bring the fifth
  // item onto the first; 100 goes past a full turn and becomes an even circle.
  for (const Case& c : {Case{kPolarFillAngle, -90, true, 67.5, 270},
                        {kPolarFillAngle, 270, false, 67.5, 270},
                        {kPolarFillAngle, 720, true, 72, 360},
                        {kPolarAngleBetweenItems, 400, true, 40, 160},
                        {kPolarAngleBetweenItems, 90, false, 40, 160},
                        {kPolarFillAngle, 0, true, 72, 360},
                        {kPolarAngleBetweenItems, -10, true, -10, -40},
                        {kPolarAngleBetweenItems, 100, true, 72, 360}}) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(tools.setPolarArrayProperty(id, c.mask, 0, c.angle), c.isAccepted);
    expectAngles(c.between, c.fill);
  }
  tools.setArrayItemCount(id, 1);
  EXPECT_TRUE(tools.setPolarArrayProperty(id, kPolarAngleBetweenItems, 0, 0));
  expectAngles(360, 360);
}

TEST_F(PolarEditing, FlagsTurnTheRingRound) {
  EXPECT_TRUE(properties().rotateItems && properties().polarDirection);
  EXPECT_TRUE(tools.setPolarArrayDirectionReversed(id, true));
  EXPECT_THAT(placement({1, 0, 0}), IsPlacedAt({0, -10, 0}, -90));
  EXPECT_TRUE(tools.setPolarArrayNoRotateItems(id, true));
  EXPECT_THAT(placement({1, 0, 0}), IsPlacedAt({0, -10, 0}));
  // Both properties have the opposite sense of their setters: they are true for items that rotate
  // and for a direction that is not reversed.
  EXPECT_FALSE(properties().rotateItems || properties().polarDirection);
}

TEST_F(PolarEditing, MaskedValuesShowInTheGripsOfAMovedArray) {
  expectKeptApart(&ConstraintsTools::setPolarArrayProperty, &ConstraintsTools::getPolarArrayProperties,
                  {{0x2, 5, kUnset},
                   {0x4, 2, kUnset},
                   {0x8, kUnset, 7},
                   {0x10, 3, kUnset},
                   {0x20, kUnset, 8},
                   {0x40, kUnset, 9},
                   {0x80, 0, kUnset},
                   {0x100, kUnset, 30},
                   {0x400, 1, kUnset},
                   {0x800, kUnset, 20},
                   {0x1000, kUnset, kUnset}});
  int integer = 0;
  double fillAngle = 0;
  // The fill angle is left out of the list above because it depends on the angle between items:
  // four gaps of 30 make 120.
  tools.getPolarArrayProperties(id, 0x200, integer, fillAngle);
  EXPECT_DOUBLE_EQ(fillAngle, 120);
  edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation({100, 50, 0}));
  drawing.evaluate();

  const GripBase grips = gripBase();
  ASSERT_TRUE(grips.polar && !grips.rectangular && !grips.path);
  // The centre moved with the entity to (100, 50, 0), and the base point lies one radius of 20
  // from it.
  EXPECT_THAT(*grips.polar, FieldsAre(IsAt(120, 50, 0), IsAt(100, 50, 0), 20, 1, 5, 2, 3, 0, 7, 8, DoubleEq(30),
                                      DoubleEq(120), 9, true));
}

}  // namespace
