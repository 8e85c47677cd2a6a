/*
 * Checks what evaluation makes of changes to an array's entity, parameters, source block or path
 * curve. Most tests draw an array, change one of these directly and call drawing.evaluate(), often
 * through transform() or setPathLength(); then they compare positions, references and stored
 * parameters. Changes that should be absorbed, such as a uniform scale, must leave the picture as
 * it was while moving into the parameters. A second evaluate() that returns false shows that
 * nothing was left pending. The tests near the middle call kvrxAssocArrayAdjustLocation instead,
 * which refits an array to sources that were edited.
 */
#include "arrays/drawn_array.h"
#include "entities/circle.h"
#include "entities/polyline.h"

namespace {

struct ArrayEvaluation : testing::Test {
  // A failing ASSERT leaves just this helper: the drawing is then not evaluated, and the calling
  // test goes on.
  void transform(KvDbObjectId id, const KvGeMatrix3d& matrix) {
    ASSERT_EQ(edit<KvDbEntity>(id)->transformBy(matrix), Kvsys::eOk);
    drawing.evaluate();
  }

  Drawing drawing;
};

struct PathArrayEvaluation : ArrayEvaluation {
  // Touches the curve alone; the array learns of it through the evaluation.
  void setPathLength(double length) {
    edit<KvDbLine>(pathId)->setEndPoint({length, 0, 0});
    drawing.evaluate();
  }

  // The order of these members matters: the array is drawn along the line, and the parameters
  // belong to the array. Items 3 apart on a path of length 10 lie at 0, 3, 6 and 9, so there are
  // four.
  const KvDbObjectId pathId = drawing.line({}, {10, 0, 0});
  const DrawnArray array = DrawnArray::along(drawing, pathId);
  AlongPath& parameters = array.as<AlongPath>();
};

TEST_F(ArrayEvaluation, AMoveAndALayerAreTakenOverFromTheEntity) {
  const auto array = DrawnArray::grid(drawing);
  const KvDbObjectIdArray references = array.references();
  array.entity()->setLayer(drawing.layer(L"Bolts"));
  // The turn applies first: the entity at (1, 0.5) goes to (-0.5, 1) and then to (9.5, 1).
  transform(array.id, shiftBy(10, 0) * quarterTurn());

  EXPECT_THAT(array.body()->getTransform(), IsPlacedAt({9.5, 1, 0}, 90));
  EXPECT_THAT(array.seenStart({2, 3, 0}), IsAt(5.5, 6, 0));
  EXPECT_EQ(array.item({2, 3, 0})->layer(), L"Bolts");
  // The items are moved and relayered in place; their references are not made anew.
  EXPECT_EQ(array.references(), references);
  EXPECT_FALSE(drawing.evaluate());
}

TEST_F(ArrayEvaluation, AUniformScaleGoesIntoTheSpacingsAndTheSources) {
  const auto array = DrawnArray::grid(drawing);
  transform(array.id, KvGeMatrix3d::scaling(2, {1, 0.5, 0}));

  const Rectangular& parameters = array.as<Rectangular>();
  EXPECT_THAT(array.entity()->blockTransform(), IsPlacedAt({1, 0.5, 0}));
  // The spacings were 3, 1.5 and 1. The source line is kept relative to the base point, from (-1,
  // -0.5) to (1, 0.5), and doubles as well.
  EXPECT_THAT(KvGeVector3d(parameters.columnSpacing(), parameters.rowSpacing(), parameters.levelSpacing()),
              IsAt(6, 3, 2));
  EXPECT_THAT(array.sourceLine()->startPoint(), IsAt(-2, -1, 0));
  EXPECT_THAT(array.sourceLine()->endPoint(), IsAt(2, 1, 0));
  EXPECT_THAT(array.item({2, 3, 0})->position(), IsAt(12, 9, 0));
  EXPECT_FALSE(drawing.evaluate());
}

TEST_F(ArrayEvaluation, AbsorbingAScaleChangesNothingThatIsSeen) {
  const auto offCenter = makeCounted<Polar>(90, 1, 1, 4, 2, 2, 0.5);
  offCenter->setBasePlane(KvDbVertexRef({3, 4, 0}), KvGeVector3d::kZAxis);
  const auto offsetPath = DrawnArray::along(drawing, drawing.line({1, 1, 0}, {13, 17, 0}));
  AlongPath& path = offsetPath.as<AlongPath>();
  ASSERT_EQ(path.setStartOffset(1), Kvsys::eOk);
  path.setRowCount(2);
  path.setLevelCount(2);
  const auto mirrored = DrawnArray::of(drawing, {}, {2, 1, 0}, makeCounted<Rectangular>(1, 1, 1, 3, 2, 2));
  // Evaluates the whole drawing, so the path array's offset, rows and levels are laid out before
  // its positions are read below.
  transform(mirrored.id, KvGeMatrix3d::mirroring({}, KvGeVector3d::kXAxis));

  const KvGeMatrix3d scaling = KvGeMatrix3d::scaling(3, {-1, 2, 5});
  for (const DrawnArray& array : {DrawnArray::of(drawing, {9, 0, 0}, {11, 1, 0}, offCenter), offsetPath, mirrored}) {
    // An item off the first column, row and level, so that a spacing left unscaled would show.
    const KvGePoint3d before = array.seenStart({2, 1, 1});
    transform(array.id, scaling);
    EXPECT_NEAR(array.entity()->blockTransform().scale(), 1, 1e-12);
    EXPECT_THAT(array.seenStart({2, 1, 1}), IsNear(scaling * before));
  }
}

TEST_F(ArrayEvaluation, AStretchStaysWithTheEntity) {
  const auto array = DrawnArray::grid(drawing);
  array.entity()->setScaleFactors({2, 1, 1});
  drawing.evaluate();
  // Unequal factors cannot be expressed by the spacings, so they remain on the entity and the
  // parameters keep their values.
  EXPECT_EQ(array.entity()->scaleFactors().sx, 2);
  EXPECT_EQ(array.as<Rectangular>().columnSpacing(), 3);
}

TEST_F(ArrayEvaluation, ADeletedItemLosesItsReferenceAndGetsANewOneWhenItIsReset) {
  const auto array = DrawnArray::grid(drawing);
  const KvDbObjectId oldId = array.item({1, 0, 0}).id();
  array.body()->deleteItem({1, 0, 0});
  array.body()->transformItemBy({0, 0, 0}, shiftBy(0, 0, 9));
  array.body()->transformItemBy({0, 0, 0}, shiftBy(0, 0, 5));
  // Edits on the body do not ask for an evaluation by themselves, hence the call to mark() that
  // follows.
  EXPECT_FALSE(drawing.evaluate());
  array.mark();
  drawing.evaluate();
  EXPECT_TRUE(oldId.isErased());
  EXPECT_EQ(array.references().length(), 11);

  // A locator outside the grid is passed over without an error, whereas an entity that is not an
  // array is refused.
  EXPECT_EQ(ArrayBody::resetArrayItems(array.id, {{1, 0, 0}, {9, 9, 9}}), Kvsys::eOk);
  EXPECT_EQ(ArrayBody::resetArrayItems(array.sourceLine().id(), {}, true), Kvsys::eInvalidInput);
  array.mark();
  drawing.evaluate();
  EXPECT_THAT(array.item({1, 0, 0})->position(), IsAt(3, 0, 0));
  // This item was not in the list to reset and keeps its offset. It is 5 and not 14: a second
  // transform replaces the first.
  EXPECT_THAT(array.item({0, 0, 0})->position(), IsAt(0, 0, 5));
}

TEST_F(ArrayEvaluation, AnArrayFailsWithoutItsSourceBlockAndEndsWithoutItsEntity) {
  const auto withoutSources = DrawnArray::grid(drawing);
  const auto erased = DrawnArray::grid(drawing);
  const auto cutOff = DrawnArray::grid(drawing);
  edit(withoutSources.sourceBlock())->erase();
  erased.entity()->erase();
  // This array keeps its entity but loses its last dependency, and its action ends just as if the
  // entity had been erased.
  edit<KvDbAssocDependency>(cutOff.dependencies().last())->detachFromObject();
  cutOff.mark();
  drawing.evaluate();

  EXPECT_EQ(withoutSources.status(), kFailedToEvaluateAssocStatus);
  EXPECT_TRUE(erased.actionId.isErased());
  EXPECT_TRUE(cutOff.actionId.isErased());
}

TEST_F(ArrayEvaluation, AdjustingRecentersTheSourcesOfATurnedArrayWithoutMovingIt) {
  for (const bool byBody : {true, false}) {
    const auto array = DrawnArray::grid(drawing);
    transform(array.id, quarterTurn());
    // The line now spans (-1, -0.5) to (5, 0.5), with its middle at (2, 0). Adjusting shifts it by
    // (-2, 0) and moves the entity by the same step, turned by 90 degrees, from (-0.5, 1) to
    // (-0.5, 3), so the items stay where they are seen.
    array.sourceLine()->setEndPoint({5, 0.5, 0});
    kvrxAssocArrayAdjustLocation(byBody ? array.bodyId : array.id, KvSmartPtr(&array.as<Rectangular>()));

    EXPECT_THAT(array.sourceLine()->startPoint(), IsAt(-3, -0.5, 0));
    EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(0, 3, 0));
    // Given the body's id, the array remains up to date; given the entity's, it is left waiting
    // for the evaluation in transform().
    EXPECT_EQ(array.status() == kIsUpToDateAssocStatus, byBody);
    transform(array.id, shiftBy(0, 0, 1));
    EXPECT_THAT(array.body()->getTransform(), IsPlacedAt({-0.5, 3, 1}, 90));
  }
}

TEST_F(ArrayEvaluation, AdjustingAimsAPolarArrayAtItsSourcesAndLaysThoseOfAPathArrayAlongX) {
  const auto ring = DrawnArray::ring(drawing);
  // The middle of the line is now at (0, -4) from the centre, which means an angle of 270 and a
  // radius of 4.
  ring.sourceLine()->transformBy(shiftBy(0, -4));
  kvrxAssocArrayAdjustLocation(ring.bodyId, KvSmartPtr(&ring.as<Polar>()));
  EXPECT_NEAR(ring.as<Polar>().startAngle(), 270, 1e-9);
  EXPECT_THAT(ring.seenStart({}), IsAt(-1, -4, 0));

  KvDbAssocArrayActionBody_setSkipNextFlags(kSkipArrayDefaults);
  const auto path = DrawnArray::along(drawing, drawing.line({5, 5, 0}, {5, 15, 0}));
  kvrxAssocArrayAdjustLocation(path.id, KvSmartPtr(&path.as<AlongPath>()));
  // The line starts at (0, 1), which is (-5, -4) from the start of the path. The path runs along
  // y, and turning it back onto x takes that to (-4, 5).
  EXPECT_THAT(path.sourceLine()->startPoint(), IsAt(-4, 5, 0));
}

// Sources lifted off the plane lift the circle with them rather than widen it.
TEST_F(ArrayEvaluation, AdjustingCarriesAPolarArrayToSourcesAboveItsPlane) {
  const auto ring = DrawnArray::ring(drawing);
  ring.sourceLine()->transformBy(shiftBy(0, -4, 2));
  kvrxAssocArrayAdjustLocation(ring.bodyId, KvSmartPtr(&ring.as<Polar>()));
  // Measured within the plane; with the height included, the distance would be about 4.47.
  EXPECT_NEAR(ring.as<Polar>().radius(), 4, 1e-9);
  EXPECT_THAT(ring.seenStart({}), IsAt(-1, -4, 2));
  EXPECT_THAT(ring.seenStart({1, 0, 0}), IsAt(4, -1, 2));
}

TEST_F(PathArrayEvaluation, FollowsItsCurveUntilItIsMovedAlone) {
  setPathLength(20);
  EXPECT_EQ(array.references().length(), 7);

  transform(array.id, shiftBy(0, 5));
  // Moving the array without its curve cuts the dependency on the curve, so the later change of
  // length has no effect.
  EXPECT_EQ(array.dependencies().length(), 3);
  setPathLength(5);
  EXPECT_EQ(array.references().length(), 7);
  EXPECT_THAT(array.seenStart({6, 0, 0}), IsAt(18, 6, 0));
}

TEST_F(PathArrayEvaluation, MovedWithItsCurveTheItemsMoveAndTheEntityStays) {
  // Not evaluated yet: both moves have to reach the same evaluation to count as one. The items
  // then follow the curve and the entity goes back to its own place.
  array.entity()->transformBy(shiftBy(0, 5));
  transform(pathId, shiftBy(0, 5));
  EXPECT_THAT(array.entity()->position(), IsAt(0, 0, 0));
  EXPECT_THAT(array.seenStart({3, 0, 0}), IsAt(9, 6, 0));
  edit<KvDbLine>(pathId)->setEndPoint({4, 5, 0});
  drawing.evaluate();
  EXPECT_EQ(array.references().length(), 2);
}

TEST_F(PathArrayEvaluation, KeepsTheShapeOfAnErasedCurve) {
  edit(pathId)->erase();
  drawing.evaluate();
  parameters.setItemSpacing(2);
  drawing.evaluate();
  EXPECT_EQ(array.dependencies().length(), 3);
  // The count stays at four, although the old length of 10 would hold six items 2 apart.
  EXPECT_THAT(array.positions().back(), IsAt(6, 0, 0));
}

TEST_F(PathArrayEvaluation, FollowsANewCurveAndNoLongerTheOldOne) {
  const KvDbObjectId newId = drawing.line({}, {0, 10, 0});
  parameters.setPath(KvDbEdgeRef(*read<KvDbEntity>(newId)));
  edit<KvDbLine>(newId)->setEndPoint({0, 13, 0});
  // Lengthens the old line, which must no longer matter: the new one, 13 long, has its last item
  // at 12.
  setPathLength(50);
  EXPECT_EQ(array.status(), kIsUpToDateAssocStatus);
  EXPECT_THAT(array.positions().back(), IsAt(0, 12, 0));
  EXPECT_EQ(array.sourceBlock(), array.item({})->blockTableRecord());
}

TEST_F(PathArrayEvaluation, WithoutFillingOnlyAShorterPathChangesTheCount) {
  KvDbAssocArrayPathParametersShadow(&parameters).setFillPath(false);
  setPathLength(20);
  EXPECT_EQ(parameters.itemCount(), 4);
  // Only the items at 0, 3 and 6 fit on a length of 7.
  setPathLength(7);
  EXPECT_EQ(parameters.itemCount(), 3);
}

TEST_F(PathArrayEvaluation, ASpacingOfZeroLeavesTheCount) {
  // No count can be had by dividing the length by zero, so the present one is kept and the
  // evaluation still succeeds.
  parameters.setItemSpacing(0);
  setPathLength(20);
  EXPECT_EQ(parameters.itemCount(), 4);
  EXPECT_EQ(array.status(), kIsUpToDateAssocStatus);
}

TEST_F(PathArrayEvaluation, ADividedPathStoresTheSpacingBetweenItsOffsets) {
  parameters.setMethod(AlongPath::kDivide);
  parameters.setStartOffset(1);
  parameters.setEndOffset(4);
  setPathLength(20);
  // The offsets leave 20 - 1 - 4 = 15, which four items split into three gaps of 5.
  EXPECT_THAT(array.positions(), AreAt({{1, 0, 0}, {6, 0, 0}, {11, 0, 0}, {16, 0, 0}}));
  parameters.setMethod(AlongPath::kMeasure);
  EXPECT_NEAR(parameters.itemSpacing(), 5, 1e-12);
}

TEST_F(ArrayEvaluation, AScaledDividedPathKeepsItsOffsetsInProportion) {
  struct Case {
    double factor, startOffset, endOffset;
    KvGePoint3d first, last;
  };
  // Scaled about (4, 2, 0); before, the items of the 10 long path start at (1, 1, 0) and (5, 1, 0).
  for (const Case& c : {Case{0.5, 0.5, 2.5, {2.5, 1.5, 0}, {4.5, 1.5, 0}}, Case{2, 2, 10, {-2, 0, 0}, {6, 0, 0}}}) {
    // The offsets leave 4 of the 10. At factor 2 the new offsets add up to 12, more than the
    // unscaled path, so they fit only once the path has grown to 20.
    SCOPED_TRACE(c.factor);
    const auto array = DrawnArray::along(drawing, drawing.line({}, {10, 0, 0}));
    AlongPath& parameters = array.as<AlongPath>();
    parameters.setMethod(AlongPath::kDivide);
    ASSERT_EQ(parameters.setStartOffset(1), Kvsys::eOk);
    ASSERT_EQ(parameters.setEndOffset(5), Kvsys::eOk);
    drawing.evaluate();
    ASSERT_THAT(array.seenStart({3, 0, 0}), IsAt(5, 1, 0));

    transform(array.id, KvGeMatrix3d::scaling(c.factor, {4, 2, 0}));
    EXPECT_NEAR(parameters.startOffset(), c.startOffset, 1e-12);
    EXPECT_NEAR(parameters.endOffset(), c.endOffset, 1e-12);
    EXPECT_THAT(array.seenStart({0, 0, 0}), IsNear(c.first));
    EXPECT_THAT(array.seenStart({3, 0, 0}), IsNear(c.last));
  }
}

TEST_F(ArrayEvaluation, AClosedPathGetsNoItemOnTopOfTheFirst) {
  const KvDbObjectId circleId = drawing.add<KvDbCircle>(KvGePoint3d(), KvGeVector3d::kZAxis, 1);
  const auto array = DrawnArray::along(drawing, circleId);
  AlongPath& parameters = array.as<AlongPath>();
  // Makes the circumference 20. An open path of that length would hold seven items, but on a
  // circle the one at 18 would come within 2 of the first, so there are six.
  transform(circleId, KvGeMatrix3d::scaling(10 / KvGe::kPi));
  EXPECT_EQ(parameters.itemCount(), 6);

  parameters.setMethod(AlongPath::kDivide);
  transform(circleId, KvGeMatrix3d::scaling(1.5));
  parameters.setMethod(AlongPath::kMeasure);
  // Six items on a closed length of 30 have six gaps of 5; an open path would have five gaps of 6.
  EXPECT_NEAR(parameters.itemSpacing(), 5, 1e-9);
}

TEST_F(ArrayEvaluation, APathThatLosesItsShapeTakesTheArrayAlong) {
  const KvDbObjectId pathId =
      drawing.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 4}}});
  const auto array = DrawnArray::along(drawing, pathId);
  EXPECT_THAT(array.positions().back(), IsAt(4, 2, 0));

  // Leaves the polyline in the drawing but without vertices. Unlike an erased curve, whose last
  // shape is kept, this ends the array.
  edit(pathId)->copyFrom(makeObject<KvDbPolyline>().get());
  drawing.evaluate();
  EXPECT_TRUE(array.id.isErased());
  EXPECT_TRUE(array.actionId.isErased());
}

}  // namespace
