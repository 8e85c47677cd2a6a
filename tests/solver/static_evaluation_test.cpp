#include "database/style_tables.h"
#include "dependencies/geom_dependency.h"
#include "edited_sketch.h"

namespace {

using testing::DoubleNear;
using testing::Pointwise;

class StaticEvaluation : public EditedSketch {};

TEST_F(StaticEvaluation, AMovedEndIsTheFirstWishAndTheOtherEndTheSecond) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  constrain(kHorizontal, {edgeOf(a)});
  settle();
  edit<KvDbLine>(a)->setEndPoint(at(12, 3));
  evaluate();

  ASSERT_EQ(callsOf("reevaluate").size(), 1u);
  const SolverCall call = callsOf("reevaluate").front();
  ASSERT_EQ(call.geometries, (Ids{idOf(endOf(a)), idOf(startOf(a))}));
  EXPECT_THAT(call.transforms[0], Pointwise(DoubleNear(1e-9), DcmTransform{1, 0, 2, 0, 1, 3, 0, 0, 1}));
  EXPECT_EQ(call.transforms[1], kDcmIdentityTransform);
  EXPECT_EQ(call.number, kDcmKeepListedInOrder);
  EXPECT_TRUE(runs(a, 0, 3, 12, 3));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(header().m_converter, nullptr);
}

TEST_F(StaticEvaluation, AJoinedLineFollowsOneThatHasNoMidPoint) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(10, 0, 10, 5);
  constrain(kCoincident, {endOf(a), startOf(b)});
  settle();
  transform(a, shift(1, 2));
  evaluate();
  EXPECT_TRUE(runs(a, 1, 2, 11, 2));
  EXPECT_TRUE(runs(b, 11, 2, 10, 5));
}

TEST_F(StaticEvaluation, AnEqualRadiusFollows) {
  const KvDbObjectId a = circle(0, 0, 2);
  const KvDbObjectId b = circle(10, 0, 2);
  constrain(kEqualRadius, {edgeOf(a), edgeOf(b)});
  settle();
  edit<KvDbCircle>(a)->setRadius(3);
  evaluate();
  EXPECT_NEAR(read<KvDbCircle>(a)->radius(), 3, 1e-6);
  EXPECT_NEAR(read<KvDbCircle>(b)->radius(), 3, 1e-6);
  EXPECT_THAT(read<KvDbCircle>(a)->center(), isAt(0, 0));
  EXPECT_THAT(read<KvDbCircle>(b)->center(), isAt(10, 0));
}

TEST_F(StaticEvaluation, ANewRadiusIsRecordedWithTheMoveOfTheCenter) {
  const KvDbObjectId a = circle(0, 0, 2);
  settle();
  // A slot is a plain function, so it reaches the records through these; they are set again on every run.
  std::vector<SdEvaNormalizeData> records;
  static std::vector<SdEvaNormalizeData>* s_records;
  static const AssocConstraintHeader* s_header;
  static decltype(DcmFun::reevaluate) s_reevaluate;
  s_records = &records;
  s_header = &header();
  s_reevaluate = getDcmDimSysFunctions()->reevaluate;
  getDcmDimSysFunctions()->reevaluate = [](auto... arguments) {
    for (const SdEvaNormalizeData* const record : s_header->m_converter->getEvaNormalizeDatas()) {
      s_records->push_back(*record);
    }
    s_reevaluate(arguments...);
  };
  edit<KvDbCircle>(a)->setCenter(at(1, 2));
  edit<KvDbCircle>(a)->setRadius(3);
  evaluate();

  const auto radius = std::ranges::find(records, kDragRadius, &SdEvaNormalizeData::dragType);
  ASSERT_NE(radius, records.end());
  EXPECT_EQ(radius->value, 3);
  EXPECT_TRUE(radius->transform.isEqualTo(KvGeMatrix3d::translation({1, 2, 0})));
  EXPECT_EQ(std::ranges::count(records, kDragByTransform, &SdEvaNormalizeData::dragType), 2);
  EXPECT_THAT(read<KvDbCircle>(a)->center(), isAt(1, 2));
  EXPECT_NEAR(read<KvDbCircle>(a)->radius(), 3, 1e-6);
}

TEST_F(StaticEvaluation, AFixedCircleGoesBack) {
  const KvDbObjectId a = circle(0, 0, 5);
  constrain(kFixed, {edgeOf(a)});
  settle();
  edit<KvDbCircle>(a)->setCenter(at(3, 4));
  edit<KvDbCircle>(a)->setRadius(7);
  evaluate();
  EXPECT_THAT(read<KvDbCircle>(a)->center(), isAt(0, 0));
  EXPECT_NEAR(read<KvDbCircle>(a)->radius(), 5, 1e-6);
}

TEST_F(StaticEvaluation, ALineOnALockedLayerKeepsItsCarrierButItsEndsSlide) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(10, 0, 10, 5);
  constrain(kCoincident, {endOf(a), startOf(b)});
  const KvDbObjectId locked = layer(L"locked");
  edit<KvDbLayerTableRecord>(locked)->setIsLocked(true);
  edit<KvDbLine>(a)->setLayer(locked);
  settle();
  edit<KvDbLine>(b)->setStartPoint(at(12, 3));
  evaluate();
  EXPECT_TRUE(runs(a, 0, 0, 12, 0));
  EXPECT_TRUE(runs(b, 12, 0, 10, 5));
}

TEST_F(StaticEvaluation, AnArcOnALockedLayerKeepsItsCircleButItsEndsSlide) {
  const KvDbObjectId arc = quarterArc(0, 0, 5);
  const KvDbObjectId b = segment(5, 0, 15, 0);
  constrain(kHorizontal, {edgeOf(b)});
  constrain(kCoincident, {startOf(arc), startOf(b)});
  const KvDbObjectId locked = layer(L"locked");
  edit<KvDbLayerTableRecord>(locked)->setIsLocked(true);
  edit<KvDbArc>(arc)->setLayer(locked);
  settle();
  edit<KvDbLine>(b)->setEndPoint(at(15, 3));
  evaluate();
  EXPECT_TRUE(runs(b, 4, 3, 15, 3));
  EXPECT_THAT(read<KvDbArc>(arc)->center(), isAt(0, 0));
  EXPECT_NEAR(read<KvDbArc>(arc)->radius(), 5, 1e-6);
  EXPECT_TRUE(runs(arc, 4, 3, 0, 5));
}

TEST_F(StaticEvaluation, AMinorRadiusStandsAtItsOwnEntryAmongTheSecondValues) {
  const KvDbObjectId a = ellipse(0, 0);
  settle();
  edit<KvDbEllipse>(a)->set(at(1, 0), normal(), along(6, 0), 0.5);
  evaluate();
  const SolverCall call = callsOf("reevaluate").at(0);
  EXPECT_THAT(call.values, Pointwise(DoubleNear(1e-9), {0, 6, 0}));
  EXPECT_THAT(call.secondValues, Pointwise(DoubleNear(1e-9), {0, 0, 3}));
  EXPECT_THAT(read<KvDbEllipse>(a)->center(), isAt(1, 0));
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(a)->minorAxis(), isAt(0, 3));
}

TEST_F(StaticEvaluation, AnEllipseTurnedAboutItsCenterIsNoEdit) {
  const KvDbObjectId a = ellipse(2, 1);
  settle();
  transform(a, KvGeMatrix3d::rotation(0.3, normal(), at(2, 1)));
  evaluate();
  EXPECT_THAT(callsOf("reevaluate"), testing::IsEmpty());
  EXPECT_THAT(read<KvDbEllipse>(a)->center(), isAt(2, 1));
  EXPECT_NEAR(read<KvDbEllipse>(a)->majorAxis().dotProduct(along(0, 1)), 4 * std::sin(0.3), 1e-9);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

TEST_F(StaticEvaluation, AnEllipseWhoseAxesWereExchangedStaysThatWay) {
  const KvDbObjectId a = ellipse(0, 0);
  const KvDbObjectId top = point(0, 2);
  bind({a, kMinorAxis});
  constrain(kFixed, {centerOf(a)});
  constrain(kVertical, {{a, kMinorAxis}});
  constrain(kCoincident, {startOf(top), edgeOf(a)});
  constrain(kVertical, {startOf(top), centerOf(a)});
  settle();
  transform(top, shift(0, 4));
  for (int evaluation = 0; evaluation < 2; ++evaluation) {
    evaluateGroup();
    EXPECT_NEAR(std::abs(read<KvDbEllipse>(a)->majorAxis().dotProduct(along(0, 1))), 6, 1e-6);
    EXPECT_THAT(read<KvDbPoint>(top)->position(), isAt(0, 6));
  }
  EXPECT_EQ(callsOf("reevaluate").size(), 1u);
}

TEST_F(StaticEvaluation, AControlPointOfAnOpenOrAClosedSplineStaysMoved) {
  const KvGePoint3dArray loop{at(0, 0), at(1, 2), at(-3, 2), at(0, 0)};
  const KvDbObjectId closed =
      add<KvDbSpline>(KvGeNurbCurve3d(3, KvGeKnotVector(KvArray<double>{0, 0, 0, 0, 1, 1, 1, 1}), loop));
  bind(edgeOf(closed));
  for (const KvDbObjectId id : {spline(0), closed}) {
    settle();
    edit<KvDbSpline>(id)->setControlPointAt(1, at(1, 3));
    evaluate();
    EXPECT_EQ(callsOf("reevaluate").size(), 1u);
    EXPECT_THAT(read<KvDbSpline>(id)->nurbCurve().controlPointAt(1), isAt(1, 3));
    EXPECT_THAT(read<KvDbSpline>(id)->nurbCurve().controlPointAt(0), isAt(0, 0));
  }
}

// Only a segment and an arc have a point half way along: on any other curve a mid vertex names nothing, also once the
// curve is bound, so an edit elsewhere cannot pull the curve towards a point that was never on it.
TEST_F(StaticEvaluation, ACurveWithoutAMidPointTakesNoneAndStaysWhereItIs) {
  const auto bindMid = [&](KvDbObjectId id) {
    KvConstrainedGeometry* geometry = nullptr;
    return group()->addConstrainedGeometry(midOf(id), geometry);
  };
  const KvDbObjectId unboundCircle = add<KvDbCircle>(at(-1, 16), normal(), 2);
  const KvDbObjectId unboundEllipse = add<KvDbEllipse>(at(20, 16), normal(), along(4, 0), 0.5);
  for (const KvDbObjectId id : {unboundCircle, unboundEllipse}) {
    EXPECT_EQ(bindMid(id), eOperationFailed);
    bind(edgeOf(id));
  }
  const KvDbObjectId circleId = circle(-1, -6, 2);
  const KvDbObjectId ellipseId = ellipse(20, -6);
  const KvDbObjectId ellipticalArc = add<KvDbEllipse>(at(40, -6), normal(), along(4, 0), 0.5, 0.0, 2.0);
  const KvDbObjectId ray = add<KvDbRay>(at(60, 0), along(1, 0));
  const KvDbObjectId loop = add<KvDbSpline>(KvGeNurbCurve3d(3, KvGeKnotVector(KvArray<double>{0, 0, 0, 0, 1, 1, 1, 1}),
                                                            {at(0, 30), at(1, 32), at(-3, 32), at(0, 30)}));
  for (const KvDbObjectId id : {ellipticalArc, ray, loop}) bind(edgeOf(id));
  const std::size_t nodeCount = nodeIds().size();
  const int dependencyCount = dependencyIds().length();

  const std::pair<const char*, KvDbObjectId> curves[] = {{"circle bound later", unboundCircle},
                                                         {"ellipse bound later", unboundEllipse},
                                                         {"circle", circleId},
                                                         {"ellipse", ellipseId},
                                                         {"elliptical arc", ellipticalArc},
                                                         {"ray", ray},
                                                         {"closed spline", loop}};
  for (const auto& [name, id] : curves) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bindMid(id), eOperationFailed);
    KvConstrainedGeometry* point = nullptr;
    const auto dependency = read<KvDbAssocGeomDependency>(find(edgeOf(id))->geomDependencyId());
    const KvDb::ImplicitPointType mid = KvDb::kMidImplicit;
    EXPECT_EQ(group()->getConstrainedGeometry(dependency.get(), point, &mid, -1, /*createMidPoint=*/true),
              eOperationFailed);
  }
  EXPECT_EQ(nodeIds().size(), nodeCount);
  EXPECT_EQ(dependencyIds().length(), dependencyCount);

  const KvDbObjectId other = segment(0, 0, 5, 1);
  constrain(kHorizontal, {edgeOf(other)});
  settle();
  edit<KvDbLine>(other)->setEndPoint(at(8, 6));
  evaluate();
  EXPECT_TRUE(runs(other, 0, 6, 8, 6));
  EXPECT_THAT(read<KvDbCircle>(unboundCircle)->center(), isAt(-1, 16));
  EXPECT_THAT(read<KvDbEllipse>(unboundEllipse)->center(), isAt(20, 16));
  EXPECT_THAT(read<KvDbCircle>(circleId)->center(), isAt(-1, -6));
  EXPECT_THAT(read<KvDbEllipse>(ellipseId)->center(), isAt(20, -6));
  EXPECT_THAT(read<KvDbEllipse>(ellipticalArc)->center(), isAt(40, -6));
  EXPECT_THAT(read<KvDbRay>(ray)->basePoint(), isAt(60, 0));
  EXPECT_THAT(read<KvDbSpline>(loop)->nurbCurve().controlPointAt(1), isAt(1, 32));
}

TEST_F(StaticEvaluation, EitherFlagLetsOneEditPassUnsolved) {
  const KvDbObjectId a = corner().first;
  double y = 0;
  for (bool* const flag : {&header().m_skipStaticOnce, &AssocConstraintHeader::m_isForbidEvaStatic}) {
    *flag = true;
    edit<KvDbLine>(a)->setStartPoint(at(0, ++y));
    evaluate();
    EXPECT_TRUE(runs(a, 0, y, 10, 0));
    EXPECT_FALSE(*flag);
  }
  edit<KvDbLine>(a)->setStartPoint(at(0, 7));
  evaluate();
  EXPECT_TRUE(runs(a, 0, 7, 10, 7));
}

TEST_F(StaticEvaluation, ACodeThatOnlyClearsStaysInTheHeader) {
  const KvDbObjectId a = corner().first;
  double y = 0;
  for (const int code : {2, 13, 15, 16, 17, 20, -1}) {
    header().m_evaMode = static_cast<SdEvaMode>(code);
    edit<KvDbLine>(a)->setStartPoint(at(0, ++y));
    evaluate();
    EXPECT_TRUE(runs(a, 0, y, 10, 0)) << code;
    EXPECT_EQ(header().m_evaMode, code);
    EXPECT_EQ(status(), kIsUpToDateAssocStatus) << code;
    EXPECT_FALSE(model().isBuilt()) << code;
    EXPECT_EQ(nodeCount(), 0) << code;
  }
  EXPECT_THAT(callsOf("reevaluate"), testing::IsEmpty());
}

TEST(StaticEvaluationWithoutSolver, UndoesTheEdit) {
  const ActiveSolver active;
  *getDcmDimSysFunctions() = {};
  Sketch sketch;
  const KvDbObjectId a = sketch.line({0, 0, 0}, {10, 0, 0});
  sketch.constrain(KvGeomConstraint::kHorizontal, {edgeOf(a)});
  edit<KvDbLine>(a)->setEndPoint({12, 3, 0});
  sketch.evaluate();
  EXPECT_THAT(read<KvDbLine>(a)->endPoint(), IsAt(10, 0, 0));
}

}  // namespace
