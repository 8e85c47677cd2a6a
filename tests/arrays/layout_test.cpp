/*
 * Checks where rectangular, polar and path parameters put their items, using small numbers that
 * can be worked out by hand. Each fixture builds one set of parameters, and a test changes it step
 * by step, so later expectations rest on the setters called earlier in the same test. Most checks
 * go through laidOutTransform, which lays out anew before it answers. The path tests also cover
 * how many items a filled path holds and which offsets it accepts.
 */
#include "arrays/laid_out.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"
#include "support/drawing.h"

namespace {

using Path = KvDbAssocArrayPathParameters;

constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;

auto HasAxes(const KvGePoint3d& origin, const KvGeVector3d& x, const KvGeVector3d& y) {
  // The z axis is derived from the other two, so only right-handed axes can be expected.
  return IsNear(KvGeMatrix3d::coordSystem(origin, x, y, x.crossProduct(y)));
}

struct RectangularLayout : testing::Test {
  Drawing drawing;
  // Spacings of 10, 5 and 3 for columns, rows and levels, then 3, 2 and 2 of them, a row elevation
  // of 2 and an axes angle of 90 degrees.
  KvSmartPtr<KvDbAssocArrayRectangularParameters> grid =
      makeCounted<KvDbAssocArrayRectangularParameters>(10, 5, 3, 3, 2, 2, 2, 90);
};

TEST_F(RectangularLayout, RowsRunAtTheAxesAngleAndTheGridTurnsWithTheAxis) {
  // x is 2 * 10, y is 1 * 5, and z adds one level of 3 to one row elevation of 2.
  EXPECT_THAT(laidOutTransform(*grid, {2, 1, 1}), IsPlacedAt({20, 5, 5}));
  grid->setAxesAngle(60);
  EXPECT_DOUBLE_EQ(grid->axesAngle(), 60);
  // The row of 5 now leans at 60 degrees: it adds 2.5 to x and 2.5 times the root of 3 to y.
  EXPECT_THAT(laidOutTransform(*grid, {2, 1, 0}), IsPlacedAt({22.5, 2.5 * std::sqrt(3), 2}));
  grid->setAxisDirection({0, 4, 0});
  EXPECT_THAT(grid->axisDirection(), IsAt(0, 1, 0));
  // The place turns by 90 degrees with the axis, but the items keep their own orientation.
  EXPECT_THAT(laidOutTransform(*grid, {2, 1, 0}), IsPlacedAt({-2.5 * std::sqrt(3), 22.5, 2}));

  // Neither a circle nor an empty edge gives a direction, so the axis falls back to x.
  grid->imp().setGeometry(L"RowProfile", KvDbEdgeRef(KvGeCircArc3d()));
  EXPECT_THAT(grid->axisDirection(), IsAt(1, 0, 0));
  grid->imp().setGeometry(L"RowProfile", KvDbEdgeRef());
  EXPECT_THAT(grid->axisDirection(), IsAt(1, 0, 0));
}

TEST_F(RectangularLayout, LiesInTheBasePlane) {
  grid->setBasePlane(KvDbVertexRef({7, 7, 7}), {3, 0, 0});
  grid->setAxisDirection({0, 1, 0});
  // Columns run along y, rows along z and levels along the normal, x. The plane's origin of 7, 7,
  // 7 does not shift the grid.
  EXPECT_THAT(laidOutTransform(*grid, {2, 1, 1}), IsPlacedAt({5, 20, 5}));

  grid->setBasePlane(KvDbVertexRef({7, 7, 7}), -kUp);
  grid->setAxisDirection({-1, 0, 0});
  EXPECT_THAT(laidOutTransform(*grid, {2, 1, 1}), IsPlacedAt({-20, 5, -5}));
  // The angle is measured about the world's z axis but turned about the plane's.
  grid->setAxisDirection({0, 1, 0});
  // This plane's own x axis is the world's -x. From there to +y is -90 degrees about the world's
  // z, and turning by -90 about -z leads to -y.
  EXPECT_THAT(laidOutTransform(*grid, {2, 0, 0}), IsPlacedAt({0, -20, 0}));
}

struct PolarLayout : testing::Test {
  PolarLayout() { ring->setRadius(10); }

  Drawing drawing;
  // Items stand 90 degrees apart, rows 5 and levels 3, with 4 items, 2 rows, 2 levels and a row
  // elevation of 2.
  KvSmartPtr<KvDbAssocArrayPolarParameters> ring = makeCounted<KvDbAssocArrayPolarParameters>(90, 5, 3, 4, 2, 2, 2);
};

TEST_F(PolarLayout, ItemsTurnByTheirAngleFromTheFirst) {
  EXPECT_DOUBLE_EQ(ring->fillAngle(), 360);
  EXPECT_THAT(laidOutTransform(*ring, {1, 0, 0}), IsPlacedAt({0, 10, 0}, 90));
  // Row 1 widens the radius to 10 + 5 = 15, and the height is again 3 + 2.
  EXPECT_THAT(laidOutTransform(*ring, {3, 1, 1}), IsPlacedAt({0, -15, 5}, 270));

  ring->setStartAngle(30);
  // The start angle moves the first item but does not turn it. Turns are counted from that item.
  EXPECT_THAT(laidOutTransform(*ring, {0, 0, 0}), IsPlacedAt({5 * std::sqrt(3), 5, 0}));
  EXPECT_THAT(laidOutTransform(*ring, {1, 0, 0}), IsPlacedAt({-5, 5 * std::sqrt(3), 0}, 90));
  ring->setDirection(KvDbAssocArrayPolarParameters::kClockwise);
  // Clockwise reverses the step, not the start angle: 30 - 90 = -60 degrees.
  EXPECT_THAT(laidOutTransform(*ring, {1, 0, 0}), IsPlacedAt({5, -5 * std::sqrt(3), 0}, -90));
  ring->setRotateItems(false);
  EXPECT_THAT(laidOutTransform(*ring, {1, 0, 0}), IsPlacedAt({5, -5 * std::sqrt(3), 0}));
}

TEST_F(PolarLayout, CirclesTheOriginOfTheBasePlane) {
  ring->setBasePlane(KvDbVertexRef({100, 200, 300}), {2, 0, 0});
  // Unlike the grid, the ring takes the plane's origin as its centre. Item 1 lies 15 along the
  // plane's y, which is the world's z, and 5 along the normal. Its own axes are the world's,
  // turned by 90 degrees about that normal.
  EXPECT_THAT(laidOutTransform(*ring, {1, 1, 1}), HasAxes({105, 200, 315}, {1, 0, 0}, {0, 0, 1}));
}

struct PathLayout : testing::Test {
  PathLayout() { follow(KvGeLineSeg3d({}, {100, 0, 0})); }

  void follow(const KvGeCurve3d& curve) { path->setPath(KvDbEdgeRef(curve)); }
  // The radius is chosen for a circumference of 100, to match the straight path's length.
  void followCircleOfLength100() { follow(KvGeCircArc3d({}, kUp, 100 / KvGe::kTwoPi)); }
  void setFillPath(bool fill) { KvDbAssocArrayPathParametersShadow(path.get()).setFillPath(fill); }

  void expectItemsAt(const std::vector<double>& xs) const {
    // Only x is compared, which is enough for a path along the x axis.
    std::vector<double> found;
    for (const KvGePoint3d& position : laidOutPositions(*path)) found.push_back(position.x);
    EXPECT_THAT(found, testing::Pointwise(testing::DoubleNear(1e-9), xs));
  }

  Drawing drawing;
  KvSmartPtr<Path> path = makeCounted<Path>(30, 2, 3, 5, 1, 1, 9);
};

TEST_F(PathLayout, DividesWhatTheOffsetsLeave) {
  path->setMethod(Path::kDivide);
  // Five items leave four gaps, so 100 / 4 = 25. With the offsets below it is (100 - 10 - 30) / 4
  // = 15.
  expectItemsAt({0, 25, 50, 75, 100});
  EXPECT_DOUBLE_EQ(path->itemSpacing(), 25);

  path->setStartOffset(10);
  path->setEndOffset(30);
  expectItemsAt({10, 25, 40, 55, 70});
  EXPECT_DOUBLE_EQ(path->itemSpacing(), 15);
  path->setPathDirection(false);
  // The start offset counts from the end where the items begin, so a reversed path starts at 100 -
  // 10 = 90.
  expectItemsAt({90, 75, 60, 45, 30});
  path->setItemCount(1);
  expectItemsAt({90});
  // A single item has no gap to share, so the whole remaining length of 60 is given.
  EXPECT_DOUBLE_EQ(path->itemSpacing(), 60);
}

TEST_F(PathLayout, MeasuresPastTheEndForAnyMethodButDivide) {
  expectItemsAt({0, 30, 60, 90, 120});
  // A value without a name in the enum is laid out by spacing, just as kMeasure is.
  path->setMethod(static_cast<Path::Method>(7));
  path->setItemSpacing(10);
  expectItemsAt({0, 10, 20, 30, 40});
}

TEST_F(PathLayout, OffsetsBeyondAShortenedPathAreNotApplied) {
  path->setMethod(Path::kDivide);
  path->setStartOffset(40);
  path->setEndOffset(40);
  follow(KvGeLineSeg3d({}, {20, 0, 0}));
  // Offsets of 40 + 40 do not fit into a length of 20, so both are left out and the gaps are 20 /
  // 4 = 5. The spacing read below is still the stored 30.
  expectItemsAt({0, 5, 10, 15, 20});
  EXPECT_EQ(path->itemSpacing(), 30);
}

TEST_F(PathLayout, ItemsTurnWithAClosedPathAndLeaveItsEndFree) {
  follow(KvGeCircArc3d({}, kUp, 10));
  path->setMethod(Path::kDivide);
  path->setItemCount(4);
  path->setRowCount(2);
  path->setLevelCount(2);
  // On a closed path the last item must not land on the first, so four items make four gaps: 20 pi
  // / 4.
  EXPECT_DOUBLE_EQ(path->itemSpacing(), 5 * KvGe::kPi);
  EXPECT_THAT(laidOutTransform(*path, {0, 0, 0}), IsPlacedAt({10, 0, 0}));
  // Item 3 sits at three quarters of the circle. Its row lies 2 to the left of the travel, towards
  // the centre, hence -8.
  EXPECT_THAT(laidOutTransform(*path, {3, 1, 1}), IsPlacedAt({0, -8, 3}, 270));

  path->setValueParam(L"Orientation", 1);
  // The path starts out heading at 90 degrees and has turned by another 90 here, giving 180. The
  // tangent angle of 30 degrees is then taken off, and without alignment the turn gained along the
  // path drops out: 90 - 30 = 60.
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), IsPlacedAt({0, 10, 0}, 180));
  path->setValueParam(L"TangentOrientationAngle", KvGe::kPi / 6);
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), IsPlacedAt({0, 10, 0}, 150));
  path->setAlignItems(false);
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), IsPlacedAt({0, 10, 0}, 60));

  path->setValueParam(L"Orientation", 2);
  // This rule lays the item's z axis along the tangent: the start tangent while items are not
  // aligned, the local one once they are.
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), HasAxes({0, 10, 0}, {-1, 0, 0}, kUp));
  path->setAlignItems(true);
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), HasAxes({0, 10, 0}, {0, -1, 0}, kUp));
  path->setValueParam(L"Orientation", 3);
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), IsPlacedAt({0, 10, 0}));
}

TEST_F(PathLayout, ItemsTiltWithASlopeUnlessZIsMaintained) {
  follow(KvGeLineSeg3d({}, {80, 0, 60}));
  // The slope is 100 long, so a spacing of 30 lands at 0.3 of 80 and of 60.
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), IsPlacedAt({24, 0, 18}));
  path->setValueParam(L"MaintainZ", 0.0);
  EXPECT_THAT(laidOutTransform(*path, {1, 0, 0}), HasAxes({24, 0, 18}, {0.8, 0, 0.6}, {0, 1, 0}));
}

TEST_F(PathLayout, ItemsTakeTheAxesOfTheBasePlane) {
  follow(KvGeLineSeg3d({1, 0, 0}, {1, 100, 0}));
  path->setBasePlane(KvDbVertexRef(KvGePoint3d()), {1, 0, 0});
  path->setRowCount(2);
  path->setRowElevation(4);
  // The row elevation of 4 goes along the normal, making x 1 + 4, and the row spacing of 2 goes
  // along z.
  EXPECT_THAT(laidOutTransform(*path, {1, 1, 0}), HasAxes({5, 30, 2}, {0, 1, 0}, kUp));
  // The plane's y axis lies along the side of the path, so the tangent rule adds no turn.
  path->setValueParam(L"Orientation", 1);
  EXPECT_THAT(laidOutTransform(*path, {1, 1, 0}), HasAxes({5, 30, 2}, {0, 1, 0}, kUp));
}

TEST_F(PathLayout, OddCurvesGiveSoundTransforms) {
  // A curve without length, one parallel to the plane's normal and one without ends each lack
  // something the layout would divide by or orient itself with.
  const KvGeLineSeg3d point({1, 2, 3}, {1, 2, 3});
  const KvGeLineSeg3d vertical({}, {0, 0, 100});
  const KvGeLine3d endless;
  path->setValueParam(L"Orientation", 2);
  for (const KvGeCurve3d* curve : std::vector<const KvGeCurve3d*>{&point, &vertical, &endless}) {
    for (const Path::Method method : {Path::kDivide, Path::kMeasure}) {
      follow(*curve);
      path->setMethod(method);
      const KvGeMatrix3d transform = laidOutTransform(*path, {2, 0, 0});
      EXPECT_TRUE(transform.isFinite() && !transform.isSingular());
    }
  }
}

TEST_F(PathLayout, NothingIsLaidOutWithoutACurve) {
  const auto bare = makeCounted<Path>();
  KvArray<KvDbAssocArrayItem*> items;
  EXPECT_EQ(bare->getItems(items), Kvsys::eInvalidInput);
  EXPECT_TRUE(items.isEmpty() && bare->path().isEmpty());
  EXPECT_EQ(bare->rowElevation(), 0);
}

TEST_F(PathLayout, AFilledPathHoldsAsManyItemsAsFit) {
  path->imp().updateFillPathItemCount();
  expectItemsAt({0, 30, 60, 90});
  // Four items need 3 * 30 = 90, and 20 more would pass the end. Two items fit, and the accepted
  // offset then refills the path: 80 / 30 leaves room for three.
  EXPECT_EQ(path->setStartOffset(20), Kvsys::eInvalidInput);
  path->setItemCount(2);
  EXPECT_EQ(path->setStartOffset(20), Kvsys::eOk);
  expectItemsAt({20, 50, 80});

  followCircleOfLength100();
  // The start offset of 20 leaves 80 of the circle, so a spacing of 20 gives 4 items. The last two
  // spacings yield no usable count and keep the 10 set by the spacing of 8, so the order of the
  // cases matters.
  for (const auto& [spacing, count] : {std::pair{20.0, 4}, {500, 1}, {8, 10}, {0, 10}, {1e-9, 10}}) {
    path->setItemSpacing(spacing);
    path->imp().updateFillPathItemCount();
    EXPECT_EQ(path->itemCount(), count) << spacing;
  }
  setFillPath(false);
  path->setItemSpacing(1);
  path->setStartOffset(0);
  // Once filling is off, a new offset no longer changes the count.
  EXPECT_EQ(path->itemCount(), 10);
}

TEST_F(PathLayout, OffsetsMustLeaveRoom) {
  const auto expectLimit = [&](double limit) {
    EXPECT_TRUE(path->isOffsetValid(limit, /*isStart=*/true)) << limit;
    EXPECT_FALSE(path->isOffsetValid(limit + 0.01, /*isStart=*/true)) << limit;
  };
  // Five items at 30 already need 120, so no offset above 0 is accepted.
  expectLimit(0);
  path->setItemCount(3);
  expectLimit(40);
  followCircleOfLength100();
  // A closed path also needs the gap after its last item: 100 - 3 * 30 = 10.
  expectLimit(10);
  path->setItemCount(1);
  expectLimit(70);
  setFillPath(false);
  expectLimit(100);
  EXPECT_EQ(path->setEndOffset(500), Kvsys::eOk);
  EXPECT_EQ(path->setEndOffset(-1), Kvsys::eInvalidInput);

  path->setMethod(Path::kDivide);
  path->setEndOffset(20);
  // When dividing, the offsets must leave some length over, so 80 itself is refused beside an end
  // offset of 20.
  expectLimit(79.99);
  path->setStartOffset(10);
  EXPECT_EQ(path->setEndOffset(90), Kvsys::eInvalidInput);
  EXPECT_EQ(path->endOffset(), 20);
}

}  // namespace
