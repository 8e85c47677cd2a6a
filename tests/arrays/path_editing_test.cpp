#include "arrays/edited_array.h"
#include "arrays/parameters/path_parameters.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "geometry/angle.h"

namespace {

using Path = KvDbAssocArrayPathParameters;

// A measured and filled path of length 100, with items 3 apart.
struct PathEditing : EditedArray {
  void SetUp() override { createAlong(drawing.line({}, {100, 0, 0})); }

  void createAlong(KvDbObjectId curveId) {
    path = makeCounted<Path>();
    path->setPath(KvDbEdgeRef(*read<KvDbEntity>(curveId)));
    create(*path, {0, 1, 0}, {2, 1, 0});
  }
  void createClosed() { createAlong(drawing.add<KvDbCircle>(KvGePoint3d(), KvGeVector3d::kZAxis, 100 / KvGe::kTwoPi)); }

  void arrange(Path::Method method, bool fill, int count, double spacing) {
    path->setMethod(method);
    KvDbAssocArrayPathParametersShadow(path.get()).setFillPath(fill);
    path->setItemCount(count);
    path->setItemSpacing(spacing);
    drawing.evaluate();
  }

  // The stored spacing, which a divided path does not report.
  void expectLayout(int count, double spacing) const {
    EXPECT_EQ(references().length(), count);
    EXPECT_NEAR(path->KvDbAssocArrayParameters::imp().real({L"ItemSpacing"}), spacing, 1e-9);
  }

  KvSmartPtr<Path> path;
};

TEST_F(PathEditing, UsableLengthIsWhatTheOffsetsLeave) {
  arrange(Path::kMeasure, /*fill=*/false, 4, 10);
  EXPECT_TRUE(tools.setPathArrayProperty(id, kPathStartOffset, 0, 10));
  EXPECT_TRUE(tools.setPathArrayProperty(id, kPathEndOffset, 0, 5));
  EXPECT_DOUBLE_EQ(tools.getPathArrayUsableLength(id), 90);
  EXPECT_DOUBLE_EQ(properties().extent, 30);

  tools.setPathArrayProperty(id, kPathMethod, Path::kDivide, 0);
  double length = 0;
  bool closed = true;
  EXPECT_TRUE(tools.getPathArrayLength(id, length, closed));
  EXPECT_DOUBLE_EQ(length, 85);
  EXPECT_FALSE(closed);
  EXPECT_DOUBLE_EQ(properties().extent, 85);
  EXPECT_FALSE(tools.setPathArrayProperty(id, kPathStartOffset, 0, 95));
  EXPECT_TRUE(tools.setPathArrayProperty(id, kPathStartOffset, 0, 94.9));

  path->setValueParam(L"EndOffset", 50.0);
  EXPECT_TRUE(tools.getPathArrayUsableLengthOf(id, length));
  EXPECT_EQ(length, 0);
}

TEST_F(PathEditing, WithoutACurveTheItemsMakeThePath) {
  arrange(Path::kMeasure, /*fill=*/false, 4, 10);
  path->setPath(KvDbEdgeRef());
  EXPECT_DOUBLE_EQ(tools.getPathArrayUsableLength(id), 30);
  EXPECT_FALSE(tools.setArraySourceBasePoint(entity().get(), {1, 1, 0}));
  path->setMethod(Path::kDivide);
  EXPECT_FALSE(tools.setPathArrayProperty(id, kPathStartOffset, 0, 1));
}

TEST_F(PathEditing, MaskedValuesShowInTheRecords) {
  expectKeptApart(&ConstraintsTools::setPathArrayProperty, &ConstraintsTools::getPathArrayProperties,
                  {{0x800, 0, kUnset},
                   {0x2, 5, kUnset},
                   {0x4, kUnset, 6},
                   {0x8, 2, kUnset},
                   {0x10, kUnset, 7},
                   {0x20, 3, kUnset},
                   {0x40, kUnset, 8},
                   {0x80, kUnset, 9},
                   {0x200, kUnset, 10},
                   {0x400, kUnset, 11},
                   {0x100, 2, kUnset},
                   {0x1000, 1, kUnset},
                   {0x2000, kUnset, kUnset}});
  EXPECT_THAT(placement({4, 1, 2}), IsPlacedAt({34, 7, 25}));

  const GripBase grips = gripBase();
  ASSERT_TRUE(grips.path && !grips.rectangular && !grips.polar);
  EXPECT_THAT(*grips.path, testing::FieldsAre(IsAt(10, 0, 0), 5, 2, 3, 6, 7, 8, 10, 11, 9, true, false));
  int rows = 0;
  int levels = 0;
  EXPECT_TRUE(tools.getArrayRowAndLevelCount(bodyId, rows, levels));
  EXPECT_EQ(std::pair(rows, levels), std::pair(2, 3));
  EXPECT_EQ(tools.getArrayType(id), ArrayKind::kPath);
  EXPECT_THAT(tools.getPathArrayCurve(id).curve()->endPoint(), IsAt(100, 0, 0));
}

TEST_F(PathEditing, FlagsShowInTheProperties) {
  createClosed();
  const auto flags = [&] {
    const ArrayProperties p = properties();
    return std::tuple(p.kind, p.closed, p.alignItems, p.maintainZ, p.polarDirection, p.fillPath);
  };
  EXPECT_EQ(flags(), std::tuple(ArrayProperties::kPath, true, true, true, true, true));
  EXPECT_TRUE(tools.setPathArrayNoMaintainZ(id, true));
  EXPECT_EQ(flags(), std::tuple(ArrayProperties::kPath, true, true, false, false, true));
  EXPECT_TRUE(tools.setPathArrayNoAlignItems(id, true));
  EXPECT_TRUE(tools.setPathArrayFillPath(id, false));
  EXPECT_EQ(flags(), std::tuple(ArrayProperties::kPath, true, false, false, false, false));
}

TEST_F(PathEditing, ANewCurveIsFollowedInPlaceOfTheOld) {
  const KvDbObjectId other = drawing.line({}, {0, 50, 0});
  const KvDbEdgeRef edge(*read<KvDbLine>(other));
  EXPECT_TRUE(tools.setArrayGeomParam(entity().get(), L"RowProfile", &edge));
  EXPECT_THAT(placement({2, 0, 0}), IsPlacedAt({0, 6, 0}, 90));

  edit<KvDbLine>(other)->setEndPoint({0, 10, 0});
  drawing.evaluate();
  expectLayout(4, 3);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

TEST_F(PathEditing, SettingTheMethodFitsCountAndSpacingToTheRecord) {
  struct Case {
    bool isClosed;
    Path::Method method;
    bool fill;
    double spacing;
    int newCount;
    double newSpacing;
  };
  for (const Case& c : {Case{false, Path::kDivide, true, 7, 5, 25},
                        {false, Path::kMeasure, true, 30, 4, 30},
                        {false, Path::kMeasure, false, 30, 5, 30},
                        {false, Path::kMeasure, true, 0, 5, 100},
                        {true, Path::kDivide, true, 7, 5, 20},
                        {true, Path::kMeasure, true, 30, 3, 30}}) {
    if (c.isClosed) createClosed();
    arrange(Path::kMeasure, !c.fill, 5, 2);
    ArrayProperties record = properties();
    record.fillPath = c.fill;
    record.spacing = c.spacing;

    EXPECT_TRUE(tools.setPathArrayMethod(id, c.method, record));
    expectLayout(c.newCount, c.newSpacing);
    EXPECT_EQ(record.count, c.newCount);
    EXPECT_EQ(properties().method, c.method);
    EXPECT_EQ(properties().fillPath, c.method == Path::kMeasure ? c.fill : !c.fill);
  }
}

TEST_F(PathEditing, LayoutChangesKeepCountAndSpacingInStep) {
  enum Shape { kOpen, kClosed };
  enum Mode { kDivided, kMeasured, kFilled };  // a divided path has fill path on
  constexpr int kRefused = -1;
  struct Case {
    Shape shape;
    Mode mode;
    int count;
    PathLayoutChange change;
    double argument;
    int newCount;
    double newSpacing;
    int outcome = kPathLayoutFits;
  };
  // The items start 10 apart, and the host gives the length as 50.
  const Case cases[] = {
      {kOpen, kMeasured, 5, kPathMethodChanged, Path::kDivide, 5, 25},
      {kOpen, kDivided, 5, kPathMethodChanged, Path::kMeasure, 5, 25},
      {kOpen, kDivided, 1, kPathMethodChanged, Path::kMeasure, 2, 100},
      {kOpen, kDivided, 5, kPathItemCountChanged, 4, 4, 12.5},
      {kOpen, kDivided, 5, kPathItemCountChanged, 0, kRefused, 10},
      {kOpen, kDivided, 5, kPathItemSpacingChanged, 4, kRefused, 10},
      {kOpen, kMeasured, 2, kPathItemCountChanged, 6, 6, 10},
      {kOpen, kMeasured, 2, kPathItemCountChanged, 7, kRefused, 10},
      {kOpen, kFilled, 2, kPathItemCountChanged, 3, kRefused, 10},
      {kOpen, kFilled, 2, kPathItemSpacingChanged, 12, 5, 12},
      {kOpen, kFilled, 2, kPathItemSpacingChanged, 10 + 1e-12, 6, 10},
      {kOpen, kFilled, 2, kPathItemSpacingChanged, 0, kRefused, 10},
      {kOpen, kMeasured, 3, kPathItemSpacingChanged, 20, 3, 20},
      {kOpen, kMeasured, 3, kPathItemSpacingChanged, 40, 3, 25},
      {kOpen, kMeasured, 1, kPathItemSpacingChanged, 80, 1, 80},
      {kOpen, kMeasured, 2, kPathFillPathChanged, 1, 6, 10},
      {kOpen, kFilled, 2, kPathFillPathChanged, 2, 2, 10},
      {kClosed, kMeasured, 5, kPathMethodChanged, Path::kDivide, 5, 20},
      {kClosed, kMeasured, 2, kPathItemCountChanged, 6, kRefused, 10},
      {kClosed, kFilled, 2, kPathItemSpacingChanged, 12, 4, 12},
      {kClosed, kFilled, 2, kPathItemSpacingChanged, 60, 1, 60, kPathTooShort},
      {kClosed, kMeasured, 1, kPathItemSpacingChanged, 80, 1, 50},
      {kClosed, kMeasured, 2, kPathFillPathChanged, 1, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    if (c.shape == kClosed) createClosed();
    arrange(c.mode == kDivided ? Path::kDivide : Path::kMeasure, c.mode != kMeasured, c.count, 10);

    int outcome = kUnset;
    EXPECT_EQ(tools.updatePathArrayLayout(id, c.change, static_cast<int>(c.argument), c.argument, 50, outcome),
              c.newCount != kRefused);
    expectLayout(c.newCount == kRefused ? c.count : c.newCount, c.newSpacing);
    EXPECT_EQ(outcome, c.outcome);
    if (c.change == kPathFillPathChanged) {
      EXPECT_EQ(properties().fillPath, c.argument == 1);
    }
  }
}

TEST_F(PathEditing, DividingAPathThatIsUsedUpIsReported) {
  path->setEndOffset(100);
  for (const bool fill : {true, false}) {
    arrange(Path::kMeasure, fill, 3, 10);
    int outcome = kUnset;
    EXPECT_TRUE(tools.updatePathArrayLayout(id, kPathMethodChanged, Path::kDivide, 0, 0, outcome));
    EXPECT_EQ(outcome, fill ? kFilledPathUsedUp : kPathTooShort);
    expectLayout(3, 0);
  }
}

}  // namespace
