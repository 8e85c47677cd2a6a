/*
 * Checks what ArrayBody::createInstance makes of sources, a base point and parameters: the spacing
 * or radius taken from the sources, the place of the array, its dependencies and item properties,
 * and the refusal of bad input. DrawnArray makes the arrays, and the tests look at them right
 * after creation or once evaluated. The current layer and the UCS have to be set before the array
 * is made, because creation goes by them.
 */
#include "arrays/drawn_array.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "entities/circle.h"

TEST(ArrayCreation, ARectangularArrayIsCenteredOnItsSourcesAndSpacedByTheirSize) {
  Drawing drawing;
  const KvDbObjectId lineId = drawing.line({}, {2, 1, 0});
  // The spacings of 10 give way to 1.5 times the line's size: 2 * 1.5 = 3 and 1 * 1.5 = 1.5. The
  // line has no height, and the level spacing becomes 1.
  const auto array = DrawnArray::create({lineId}, makeCounted<Rectangular>(10, 10, 10, 3, 4, 1, 0, 90));
  // Creation lays the items out itself, so the last one is in place before the first evaluation.
  EXPECT_THAT(array.item({2, 3, 0})->position(), IsAt(6, 4.5, 0));
  drawing.evaluate();

  const Rectangular& parameters = array.as<Rectangular>();
  EXPECT_THAT(KvGeVector3d(parameters.columnSpacing(), parameters.rowSpacing(), parameters.levelSpacing()),
              IsAt(3, 1.5, 1));
  EXPECT_THAT(array.entity()->blockTransform(), IsPlacedAt({1, 0.5, 0}));
  EXPECT_THAT(array.body()->getTransform(), IsPlacedAt({1, 0.5, 0}));
  // The source block holds a copy of the line with its middle, (1, 0.5), brought to the block's
  // origin; the line in the drawing stays where it was.
  EXPECT_THAT(array.sourceLine()->startPoint(), IsAt(-1, -0.5, 0));
  EXPECT_THAT(array.sourceLine()->endPoint(), IsAt(1, 0.5, 0));
  EXPECT_EQ(array.references().length(), 12);
  EXPECT_THAT(array.item({2, 3, 0})->position(), IsAt(6, 4.5, 0));
  EXPECT_EQ(array.status(), kIsUpToDateAssocStatus);
  EXPECT_THAT(read<KvDbLine>(lineId)->endPoint(), IsAt(2, 1, 0));
  EXPECT_TRUE(array.body()->paramAtName(L"RowProfile").isNull());
}

TEST(ArrayCreation, TheActionDependsOnThePathTheBlocksAndTheEntityInThatOrder) {
  Drawing drawing;
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const auto array = DrawnArray::along(drawing, pathId);

  // Each entry holds the object, whether it is read, whether it is written, and the order. Only
  // the array entity is both read and written, and it has the lowest order that an int can hold.
  std::vector<std::tuple<KvDbObjectId, bool, bool, int>> found;
  for (const KvDbObjectId id : array.dependencies()) {
    const auto each = read<KvDbAssocDependency>(id);
    found.emplace_back(each->dependentOnObject(), each->isReadDependency(), each->isWriteDependency(), each->order());
  }
  using testing::FieldsAre;
  EXPECT_THAT(found, testing::ElementsAre(FieldsAre(pathId, true, false, 0),
                                          FieldsAre(array.entity()->blockTableRecord(), false, true, 0),
                                          FieldsAre(array.item({})->blockTableRecord(), true, false, 0),
                                          FieldsAre(array.id, true, true, INT_MIN)));
}

TEST(ArrayCreation, ItemsAreOnTheCurrentLayerAndOtherwiseByBlock) {
  Drawing drawing;
  drawing.database().variables().currentLayer = drawing.layer(L"Bolts");
  const auto array = DrawnArray::create({drawing.line({}, {2, 1, 0})}, makeCounted<Rectangular>());

  const auto item = array.item({});
  EXPECT_EQ(item->layer(), L"Bolts");
  EXPECT_TRUE(item->color().isByBlock());
  EXPECT_TRUE(item->transparency().isByBlock());
  EXPECT_EQ(item->lineWeight(), KvDb::kLnWtByBlock);
  EXPECT_EQ(item->plotStyleName(), KvDb::kPlotStyleNameByBlock);
  EXPECT_EQ(item->linetypeId(), drawing.database().byBlockLinetype());
  EXPECT_EQ(item->materialId(), drawing.database().roots().byBlockMaterial);
}

TEST(ArrayCreation, ASingleItemHangsOnTheFirstGripAndCoversItsSource) {
  Drawing drawing;
  const auto array = DrawnArray::of(drawing, {4, 4, 0}, {6, 5, 0}, makeCounted<Rectangular>());
  // A single item puts the entity at the line's start and not at its middle, (5, 4.5), which is
  // where an array of several items has it.
  EXPECT_THAT(array.entity()->position(), IsAt(4, 4, 0));
  EXPECT_THAT(array.seenStart({}), IsAt(4, 4, 0));
}

TEST(ArrayCreation, ColumnsRunAlongATurnedUcsAndAreSpacedByTheSizeInIt) {
  Drawing drawing;
  // The x axis of this UCS runs along the world's y, so the line is 1 wide and 2 high in it.
  // Columns are thus 1.5 apart along the world's y, and rows 3 apart towards its negative x.
  drawing.database().variables().modelUcs = {{7, 7, 0}, {0, 1, 0}, {-1, 0, 0}};
  const auto array = DrawnArray::of(drawing, {}, {2, 1, 0}, makeCounted<Rectangular>(1, 1, 1, 2, 2));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(0, 1.5, 0));
  EXPECT_THAT(array.seenStart({0, 1, 0}), IsAt(-3, 0, 1));
}

TEST(ArrayCreation, APolarArrayTurnsItsSourcesAboutTheOrigin) {
  Drawing drawing;
  const auto array = DrawnArray::ring(drawing);
  EXPECT_NEAR(array.as<Polar>().radius(), 10, 1e-12);
  EXPECT_THAT(array.item({0, 0, 0})->blockTransform(), IsPlacedAt({10, 0, 0}, 0));
  EXPECT_THAT(array.item({1, 0, 0})->blockTransform(), IsPlacedAt({0, 10, 0}, 90));
  EXPECT_THAT(array.item({2, 0, 0})->blockTransform(), IsPlacedAt({-10, 0, 0}, 180));
  EXPECT_THAT(array.item({3, 0, 0})->blockTransform(), IsPlacedAt({0, -10, 0}, 270));
}

TEST(ArrayCreation, APolarArrayKeepsTheBasePlaneThatItWasGiven) {
  Drawing drawing;
  const auto parameters = makeCounted<Polar>(90, 1, 1, 4);
  // The center is (5, 1, 1) and the plane faces along x. The line's middle, (5, 1, 4), lies 3 from
  // it along z, at an angle of 90. A quarter turn takes the line's start from 2 above the center
  // to (5, -1, 1).
  parameters->setBasePlane(KvDbVertexRef({5, 1, 1}), KvGeVector3d::kXAxis);
  const auto array = DrawnArray::create({drawing.line({5, 1, 3}, {5, 1, 5})}, parameters, {100, 0, 0});
  drawing.evaluate();

  EXPECT_NEAR(parameters->startAngle(), 90, 1e-9);
  EXPECT_THAT(array.seenStart({0, 0, 0}), IsAt(5, 1, 3));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(5, -1, 1));
  // The base point passed to creation is kept in the parameters but doesn't move the center.
  EXPECT_THAT(parameters->imp().vertex(arrayGeometry::kBasePoint)->point(), IsAt(100, 0, 0));
}

// Four items 90 degrees apart about the UCS normal through the world's origin: the first covers its line wherever that
// lies beside the plane.
TEST(ArrayCreation, TheFirstItemOfAPolarArrayCoversItsSourceWhereverThatLiesBesideItsPlane) {
  const KvDbUcs world;
  const KvDbUcs onPlaneXIs3{{3, 4, 5}, {0, 1, 0}, {0, 0, 1}};
  const struct {
    const char* where;
    KvDbUcs ucs;
    KvGePoint3d start, end;
    // Measured within the plane alone: a middle at (10, 4, -3) gives sqrt(100 + 16) = sqrt(116),
    // and the height of -3 stays as it is. In the tilted UCS the middle has y = 5 and z = 14,
    // which gives sqrt(25 + 196) = sqrt(221).
    double radius;
    KvGePoint3d secondStart;
  } cases[] = {
      {"in the plane", world, {9, 0, 0}, {11, 0, 0}, 10, {0, 9, 0}},
      {"above it", world, {9, 0, 5}, {11, 0, 5}, 10, {0, 9, 5}},
      {"below it and to one side", world, {9, 4, -3}, {11, 4, -3}, std::sqrt(116), {-4, 9, -3}},
      {"in a ucs off the origin", onPlaneXIs3, {3, 4, 14}, {3, 6, 14}, std::sqrt(221), {3, -14, 4}},
      {"behind the ucs's plane", onPlaneXIs3, {-2, 4, 14}, {-2, 6, 14}, std::sqrt(221), {-2, -14, 4}},
  };
  for (const auto& [where, ucs, start, end, radius, secondStart] : cases) {
    SCOPED_TRACE(where);
    Drawing drawing;
    drawing.database().variables().modelUcs = ucs;
    const auto array = DrawnArray::of(drawing, start, end, makeCounted<Polar>(90, 1, 1, 4, 1, 1, 0));
    EXPECT_NEAR(array.as<Polar>().radius(), radius, 1e-9);
    EXPECT_THAT(array.seenStart({0, 0, 0}), IsNear(start));
    EXPECT_THAT(array.seenStart({1, 0, 0}), IsNear(secondStart));
  }
}

TEST(ArrayCreation, APathArrayFillsItsPath) {
  Drawing drawing;
  const auto open = DrawnArray::along(drawing, drawing.line({}, {10, 0, 0}));
  EXPECT_THAT(open.positions(), AreAt({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}));
  EXPECT_EQ(open.body()->valueParamUnitType(L"FillPath"), KvValue::kUnitless);

  // The circumference is 10. On a closed curve the end is the start again, so 10 / 3 gives 3
  // items, without the extra one that an open path of this length gets.
  const KvDbObjectId circleId = drawing.add<KvDbCircle>(KvGePoint3d(), KvGeVector3d::kZAxis, 5 / KvGe::kPi);
  EXPECT_EQ(DrawnArray::along(drawing, circleId).references().length(), 3);
  EXPECT_EQ(DrawnArray::along(drawing, drawing.line({}, {1, 0, 0})).references().length(), 1);
}

TEST(ArrayCreation, TheFirstItemOnAPathCoversItsSourceWhicheverWayThePathRuns) {
  for (const bool forwards : {true, false}) {
    Drawing drawing;
    // The path is 10 long, with differences of 6 and 8, so a step of 3 is (1.8, 2.4), negated when
    // it runs backwards. The steps are counted from the line's own place and not from the path's
    // start.
    const auto parameters = DrawnArray::pathParameters(drawing.line({5, 5, 0}, {11, 13, 0}));
    parameters->setPathDirection(forwards);
    const auto array = DrawnArray::of(drawing, {0, 1, 0}, {2, 1, 0}, parameters);
    const double sign = forwards ? 1 : -1;
    EXPECT_THAT(array.seenStart({0, 0, 0}), IsAt(0, 1, 0));
    EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(1.8 * sign, 1 + 2.4 * sign, 0));
  }
}

TEST(ArrayCreation, TheSkipFlagSparesOneArrayItsDefaults) {
  Drawing drawing;
  KvDbObjectId id, bodyId;
  EXPECT_EQ(KvDbAssocArrayActionBody_setSkipNextFlags(kSkipArrayDefaults), 0u);
  // A refused call doesn't use up the flag: the ring made next still keeps its radius of 1. That
  // call does use it up, as the 0 for the previous flags then shows.
  EXPECT_EQ(ArrayBody::createInstance({}, {}, makeCounted<Polar>().get(), id, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(DrawnArray::ring(drawing).as<Polar>().radius(), 1);
  EXPECT_EQ(KvDbAssocArrayActionBody_setSkipNextFlags(kSkipArrayDefaults), 0u);
  EXPECT_THAT(DrawnArray::along(drawing, drawing.line({5, 5, 0}, {5, 15, 0})).sourceLine()->startPoint(),
              IsAt(0, 1, 0));
}

TEST(ArrayCreation, UnusableParametersAreRefusedBeforeAnythingIsMade) {
  Drawing drawing;
  const auto other = DrawnArray::grid(drawing);
  const KvDbObjectId lineId = drawing.line({}, {40, 40, 0});
  const auto withoutCurve = makeCounted<AlongPath>();
  // No parameters at all, a path array without a curve, and parameters that already belong to
  // another array.
  const KvDbAssocArrayParameters* const unusable[] = {nullptr, withoutCurve.get(), &other.as<Rectangular>()};
  const KvDbHandle seed = drawing.database().handleSeed();

  KvDbObjectId id, bodyId;
  for (const auto* parameters : unusable) {
    EXPECT_EQ(ArrayBody::createInstance({lineId}, {}, parameters, id, bodyId), Kvsys::eInvalidInput);
  }
  EXPECT_EQ(ArrayBody::createInstance({kNullId}, {}, makeCounted<Polar>().get(), id, bodyId), Kvsys::eNoDatabase);
  // No handle was taken, so no object was added. The other array's spacing is still 3, not taken
  // from the larger line.
  EXPECT_EQ(drawing.database().handleSeed(), seed);
  EXPECT_EQ(other.as<Rectangular>().columnSpacing(), 3);
}
