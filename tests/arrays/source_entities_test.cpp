#include "arrays/drawn_array.h"

TEST(ArraySources, AreAddedAsCopiesAndRemovedByErasing) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  const KvDbObjectId lineId = drawing.line({5, 5, 0}, {6, 6, 0});
  EXPECT_EQ(array.body()->addSourceEntity(lineId, {1, 2, 0}), Kvsys::eOk);
  EXPECT_EQ(array.body()->addSourceEntity(array.actionId, {}), Kvsys::eInvalidInput);
  EXPECT_EQ(array.body()->addSourceEntity(kNullId, {}), Kvsys::eNoDatabase);
  EXPECT_EQ(array.body()->removeSourceEntity(array.sourceLine().id()), Kvsys::eOk);
  EXPECT_EQ(array.body()->getSourceEntities().length(), 1);
  EXPECT_THAT(array.sourceLine()->startPoint(), IsAt(4, 3, 0));
  EXPECT_THAT(read<KvDbLine>(lineId)->startPoint(), IsAt(5, 5, 0));

  edit(array.sourceBlock())->erase();
  EXPECT_TRUE(array.body()->getSourceEntities().isEmpty());
  EXPECT_EQ(array.body()->addSourceEntity(lineId, {}), Kvsys::eInvalidInput);
}

TEST(ArraySources, ATurnedRectangularArrayStaysInPlaceWhenItsBasePointMoves) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  array.entity()->transformBy(quarterTurn());
  drawing.evaluate();
  KvDbVertexRef stored({9, 9, 9});
  KvGePoint3d position;
  EXPECT_EQ(array.body()->getSourceBasePoint(stored, position), Kvsys::eOk);
  EXPECT_THAT(stored.point(), IsAt(0, 0, 0));
  EXPECT_THAT(position, IsAt(-0.5, 1, 0));

  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({-1, 2, 0})), Kvsys::eOk);
  drawing.evaluate();
  EXPECT_THAT(array.sourceLine()->endPoint(), IsAt(0, 0, 0));
  EXPECT_THAT(array.seenStart({2, 3, 0}), IsAt(-4.5, 6, 0));
}

TEST(ArraySources, APolarArrayTakesItsCircleThroughTheNewBasePoint) {
  Drawing drawing;
  const auto array = DrawnArray::ring(drawing);
  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({0, 7, 2})), Kvsys::eOk);
  drawing.evaluate();
  EXPECT_THAT(array.positions(), AreAt({{0, 7, 2}, {-7, 0, 2}, {0, -7, 2}, {7, 0, 2}}));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(0, 9, 0));
}

TEST(ArraySources, AScaledPathArrayBringsTheNewBasePointOntoItsPath) {
  Drawing drawing;
  const auto array = DrawnArray::along(drawing, drawing.line({}, {0, 10, 0}));
  array.entity()->transformBy(KvGeMatrix3d::scaling(2));
  drawing.evaluate();
  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({4, 2, 1})), Kvsys::eOk);
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(-4, 6, -1));

  array.as<AlongPath>().setPath(KvDbEdgeRef());
  EXPECT_EQ(array.body()->setSourceBasePoint({}), Kvsys::eNotApplicable);
  array.entity()->erase();
  EXPECT_EQ(array.body()->setSourceBasePoint({}), Kvsys::eWasErased);
}

// The base point is where the first item shows the origin of the source block, also when the base plane's origin is
// not the world's.
struct ArraySourcesOffTheOrigin : testing::Test {
  void moveOriginTo(const DrawnArray& array, const KvGePoint3d& point) {
    auto& parameters = array.as<KvDbAssocArrayCommonParameters>();
    KvDbVertexRef origin;
    KvGeVector3d normal;
    ASSERT_EQ(parameters.getBasePlane(origin, normal), Kvsys::eOk);
    ASSERT_EQ(parameters.setBasePlane(KvDbVertexRef(point), normal), Kvsys::eOk);
    array.mark();
    drawing.evaluate();
  }
  void moveBasePointTo(const DrawnArray& array, const KvGePoint3d& point) {
    EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef(point)), Kvsys::eOk);
    array.mark();
    drawing.evaluate();
  }
  static KvGePoint3d basePointOf(const DrawnArray& array) {
    KvDbVertexRef stored;
    KvGePoint3d position;
    EXPECT_EQ(array.body()->getSourceBasePoint(stored, position), Kvsys::eOk);
    return position;
  }
  static KvGePoint3d firstItemOf(const DrawnArray& array) {
    return array.entity()->blockTransform() * array.item({})->position();
  }

  Drawing drawing;
};

TEST_F(ArraySourcesOffTheOrigin, ARectangularArrayShowsTheSameWhenItsFirstItemGoesToTheNewBasePoint) {
  const auto array = DrawnArray::grid(drawing);
  array.entity()->transformBy(quarterTurn());
  moveOriginTo(array, {5, 0, 0});
  EXPECT_THAT(firstItemOf(array), IsAt(-0.5, 6, 0));
  EXPECT_THAT(basePointOf(array), IsAt(-0.5, 6, 0));
  EXPECT_THAT(array.seenStart({}), IsAt(0, 5, 0));
  EXPECT_THAT(array.seenStart({2, 3, 0}), IsAt(-4.5, 11, 0));

  moveBasePointTo(array, {-1, 7, 0});
  EXPECT_THAT(firstItemOf(array), IsAt(-1, 7, 0));
  EXPECT_THAT(basePointOf(array), IsAt(-1, 7, 0));
  EXPECT_THAT(array.seenStart({}), IsAt(0, 5, 0));
  EXPECT_THAT(array.seenStart({2, 3, 0}), IsAt(-4.5, 11, 0));
}

// The centre of a polar array is the base plane's origin already, so it must not count twice; the circle turns about
// the x axis here, and the new base point lies off its plane.
TEST_F(ArraySourcesOffTheOrigin, APolarArrayShowsTheSameWhenItsFirstItemGoesToTheNewBasePoint) {
  const auto parameters = makeCounted<Polar>(90, 1, 1, 4);
  parameters->setBasePlane(KvDbVertexRef({5, 1, 1}), KvGeVector3d::kXAxis);
  const auto array = DrawnArray::of(drawing, {5, 1, 3}, {5, 1, 5}, parameters);
  EXPECT_THAT(firstItemOf(array), IsAt(5, 1, 4));
  EXPECT_THAT(basePointOf(array), IsAt(5, 1, 4));

  moveBasePointTo(array, {7, 2, 6});
  EXPECT_THAT(firstItemOf(array), IsAt(7, 2, 6));
  EXPECT_THAT(basePointOf(array), IsAt(7, 2, 6));
  EXPECT_THAT(array.seenStart({0, 0, 0}), IsAt(5, 1, 3));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(5, -1, 1));
  EXPECT_THAT(array.seenStart({2, 0, 0}), IsAt(5, 1, -1));
  EXPECT_THAT(array.seenStart({3, 0, 0}), IsAt(5, 3, 1));
}

// A path array's first item stays where its path puts it: the new base point of its sources is brought there.
TEST_F(ArraySourcesOffTheOrigin, APathArrayBringsTheNewBasePointToItsFirstItem) {
  const auto array = DrawnArray::along(drawing, drawing.line({}, {0, 10, 0}));
  moveOriginTo(array, {2, 0, 1});
  EXPECT_THAT(firstItemOf(array), IsAt(0, 2, 1));
  EXPECT_THAT(basePointOf(array), IsAt(0, 2, 1));
  EXPECT_THAT(array.seenStart({}), IsAt(0, 3, 1));

  moveBasePointTo(array, {1, 2, 1});
  EXPECT_THAT(firstItemOf(array), IsAt(0, 2, 1));
  EXPECT_THAT(basePointOf(array), IsAt(0, 2, 1));
  EXPECT_THAT(array.seenStart({}), IsAt(-1, 3, 1));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(-1, 6, 1));
}

// A base point on the axis shrinks the circle to the point: every item turns about it and shows the same as before.
struct BasePointOfARing {
  const char* where;
  KvGePoint3d basePoint;
};

class ArraySourcesOfARing : public ArraySourcesOffTheOrigin, public testing::WithParamInterface<BasePointOfARing> {};

TEST_P(ArraySourcesOfARing, StayInPlaceWhereverTheBasePointGoes) {
  const auto array = DrawnArray::ring(drawing);
  moveBasePointTo(array, GetParam().basePoint);
  EXPECT_THAT(basePointOf(array), IsAt(GetParam().basePoint.x, GetParam().basePoint.y, GetParam().basePoint.z));
  EXPECT_THAT(firstItemOf(array), IsAt(GetParam().basePoint.x, GetParam().basePoint.y, GetParam().basePoint.z));
  EXPECT_THAT(array.seenStart({0, 0, 0}), IsAt(9, 0, 0));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(0, 9, 0));
  EXPECT_THAT(array.seenStart({2, 0, 0}), IsAt(-9, 0, 0));
  EXPECT_THAT(array.seenStart({3, 0, 0}), IsAt(0, -9, 0));
}

INSTANTIATE_TEST_SUITE_P(, ArraySourcesOfARing,
                         testing::Values(BasePointOfARing{"AtTheCentre", {0, 0, 0}},
                                         BasePointOfARing{"OnTheAxisAboveTheCentre", {0, 0, 2}},
                                         BasePointOfARing{"BesideTheAxis", {0.001, 0, 0}},
                                         BasePointOfARing{"OffThePlaneBesideTheAxis", {0, -3, -1}}),
                         [](const auto& info) { return std::string(info.param.where); });

// The same on a circle about a line along x through (5, 1, 1), with the array itself moved.
TEST_F(ArraySourcesOffTheOrigin, APolarArrayTakesABasePointOnItsTurnedAxis) {
  const auto parameters = makeCounted<Polar>(90, 1, 1, 4);
  parameters->setBasePlane(KvDbVertexRef({5, 1, 1}), KvGeVector3d::kXAxis);
  const auto array = DrawnArray::of(drawing, {5, 1, 3}, {5, 1, 5}, parameters);
  array.entity()->transformBy(shiftBy(0, 0, 10));
  drawing.evaluate();
  for (const KvGePoint3d& point : {KvGePoint3d(5, 1, 11), KvGePoint3d(8, 1, 11), KvGePoint3d(8, 1, 11.5)}) {
    moveBasePointTo(array, point);
    EXPECT_THAT(basePointOf(array), IsAt(point.x, point.y, point.z));
    EXPECT_THAT(array.seenStart({0, 0, 0}), IsAt(5, 1, 13));
    EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(5, -1, 11));
    EXPECT_THAT(array.seenStart({2, 0, 0}), IsAt(5, 1, 9));
    EXPECT_THAT(array.seenStart({3, 0, 0}), IsAt(5, 3, 11));
  }
}

// A new "Origin" that is not evaluated yet counts as made when the base point moves: whichever edit comes first, and
// whether the array is evaluated between them, the items end where evaluating after each edit puts them.
namespace {

struct OriginAndBasePoint {
  const char* name;
  DrawnArray (*draw)(Drawing&);
  KvGePoint3d origin;
  KvGePoint3d basePoint;
  bool evaluatedBetween;
  bool basePointFirst;
  std::vector<KvGePoint3d> starts;  // of items 0 to 3, or of items (0, 0), (1, 0) and (0, 1)

  friend void PrintTo(const OriginAndBasePoint& param, std::ostream* out) { *out << param.name; }
};

DrawnArray flatRing(Drawing& drawing) { return DrawnArray::ring(drawing); }
// About a line along x through (5, 1, 1), the first item a line from (5, 1, 3) to (5, 1, 5).
DrawnArray turnedRing(Drawing& drawing) {
  const auto parameters = makeCounted<Polar>(90, 1, 1, 4);
  parameters->setBasePlane(KvDbVertexRef({5, 1, 1}), KvGeVector3d::kXAxis);
  return DrawnArray::of(drawing, {5, 1, 3}, {5, 1, 5}, parameters);
}
// 2 columns 3 apart and 2 rows 1 apart, as a new array spaces a line from the origin to (2, 0).
DrawnArray smallGrid(Drawing& drawing) {
  return DrawnArray::of(drawing, {}, {2, 0, 0}, makeCounted<Rectangular>(3, 1, 1, 2, 2, 1, 0, 90));
}

}  // namespace

class ArraySourcesWithAPendingOrigin : public ArraySourcesOffTheOrigin,
                                       public testing::WithParamInterface<OriginAndBasePoint> {
 protected:
  void setOrigin(const DrawnArray& array) {
    auto& parameters = array.as<KvDbAssocArrayCommonParameters>();
    KvDbVertexRef origin;
    KvGeVector3d normal;
    ASSERT_EQ(parameters.getBasePlane(origin, normal), Kvsys::eOk);
    ASSERT_EQ(parameters.setBasePlane(KvDbVertexRef(GetParam().origin), normal), Kvsys::eOk);
    array.mark();
  }
  void setBasePoint(const DrawnArray& array) {
    EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef(GetParam().basePoint)), Kvsys::eOk);
    array.mark();
  }
};

TEST_P(ArraySourcesWithAPendingOrigin, ShowTheItemsThatEvaluatingEachEditGives) {
  const auto& param = GetParam();
  const auto array = param.draw(drawing);
  if (param.basePointFirst) {
    setBasePoint(array);
  } else {
    setOrigin(array);
  }
  if (param.evaluatedBetween) drawing.evaluate();
  if (param.basePointFirst) {
    setOrigin(array);
  } else {
    setBasePoint(array);
  }
  drawing.evaluate();

  KvDbVertexRef origin;
  KvGeVector3d normal;
  ASSERT_EQ(array.as<KvDbAssocArrayCommonParameters>().getBasePlane(origin, normal), Kvsys::eOk);
  EXPECT_THAT(origin.point(), IsAt(param.origin.x, param.origin.y, param.origin.z));
  const bool isGrid = param.starts.size() == 3;
  const std::vector<KvDbItemLocator> locators =
      isGrid ? std::vector<KvDbItemLocator>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}
             : std::vector<KvDbItemLocator>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  std::vector<KvGePoint3d> starts;
  for (const KvDbItemLocator& locator : locators) starts.push_back(array.seenStart(locator));
  EXPECT_THAT(starts, AreAt(param.starts));
}

// The whole ring, or grid, moves with its origin, and the new base point moves nothing.
const std::vector<KvGePoint3d> kFlatRingStarts{{11, -4, 0}, {2, 5, 0}, {-7, -4, 0}, {2, -13, 0}};
const std::vector<KvGePoint3d> kTurnedRingStarts{{5, -2, 5}, {5, -4, 3}, {5, -2, 1}, {5, 0, 3}};
const std::vector<KvGePoint3d> kGridStarts{{2, -4, 0}, {5, -4, 0}, {2, -3, 0}};

INSTANTIATE_TEST_SUITE_P(
    , ArraySourcesWithAPendingOrigin,
    testing::Values(
        OriginAndBasePoint{"RingOriginFirst", flatRing, {2, -4, 0}, {11, 1, 0}, false, false, kFlatRingStarts},
        OriginAndBasePoint{"RingOriginEvaluatedFirst", flatRing, {2, -4, 0}, {11, 1, 0}, true, false, kFlatRingStarts},
        OriginAndBasePoint{"RingBasePointFirst", flatRing, {2, -4, 0}, {11, 1, 0}, false, true, kFlatRingStarts},
        OriginAndBasePoint{
            "RingBasePointEvaluatedFirst", flatRing, {2, -4, 0}, {11, 1, 0}, true, true, kFlatRingStarts},
        OriginAndBasePoint{"TurnedRingOriginFirst", turnedRing, {5, -2, 3}, {5, 0, 6}, false, false, kTurnedRingStarts},
        OriginAndBasePoint{
            "TurnedRingOriginEvaluatedFirst", turnedRing, {5, -2, 3}, {5, 0, 6}, true, false, kTurnedRingStarts},
        OriginAndBasePoint{
            "TurnedRingBasePointFirst", turnedRing, {5, -2, 3}, {5, 0, 6}, false, true, kTurnedRingStarts},
        OriginAndBasePoint{"GridOriginFirst", smallGrid, {2, -4, 0}, {11, 1, 0}, false, false, kGridStarts},
        OriginAndBasePoint{"GridOriginEvaluatedFirst", smallGrid, {2, -4, 0}, {11, 1, 0}, true, false, kGridStarts},
        OriginAndBasePoint{"GridBasePointFirst", smallGrid, {2, -4, 0}, {11, 1, 0}, false, true, kGridStarts}),
    [](const auto& info) { return std::string(info.param.name); });
