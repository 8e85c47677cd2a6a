/*
 * Tests the solver through its table of C-style functions, with FakeApplication in the role of the
 * calling program. The tests build nodes and relations, call solve, evaluate or reevaluate, and
 * then read the positions, radii and counters that the callbacks left in the nodes. Drags through
 * evaluate count from a remembered state until a reset, while reevaluate starts from the geometry
 * as it is. In a list of entries or geometry the earlier one wins. One test loads the module
 * itself instead of calling functionTable().
 */
#include <numbers>

#include "base/dynamic_linker.h"
#include "solver/data_provider.h"
#include "solver2d/fake_application.h"
#include "solver2d/measure.h"
#include "solver2d/table/function_table.h"

namespace solver2d {
namespace {

// FakeApplication keeps only a reference to its table, so the table has to outlive the tests.
const DcmFun kFunctions = functionTable();

class Table : public testing::Test, protected FakeApplication {
 protected:
  Table() : FakeApplication(kFunctions) {}

  // The call is a toggle: fixing the same node twice frees it again. The node is returned so that
  // the call fits into a list of operands.
  Node* fix(Node* node) {
    fun.switchGeometryFixed(solver, node->handle);
    return node;
  }

  Curve horizontalSegment(Vec2 from, Vec2 to) {
    const Curve line = segment(from, to);
    relate(kDcmParallel, {line.curve, datum({1, 0})});
    return line;
  }

  std::vector<Node*> points(const std::vector<Vec2>& positions) {
    std::vector<Node*> nodes;
    nodes.reserve(positions.size());
    for (const Vec2 position : positions) nodes.push_back(point(position));
    return nodes;
  }
};

TEST(SolverModule, FillsTheModulesTableWhileItIsLoaded) {
  const DcmFun& functions = *getDcmDimSysFunctions();
  ASSERT_FALSE(functions.isFilled);
  {
    // Loading fills the table that `functions` refers to, and unloading clears it. The application
    // is declared after the module, so it is destroyed first, while destroySystem can still be
    // called.
    const KvScopedModule module(L"KvSolver2d.kvm");
    ASSERT_TRUE(functions.isFilled);
    EXPECT_TRUE(KvDbConstraintDataProviderSd::isSrvInit());
    FakeApplication application(functions);
    FakeApplication::Node* point = application.point({1, 2});
    application.relate(kDcmCoincident, {point, application.point({3, 2})});
    EXPECT_EQ(application.solve({}), kDcmSolved);
    // Neither point is listed or fixed, so they meet halfway between x = 1 and x = 3.
    EXPECT_THAT(point->position(), IsAt(2, 2));
  }
  EXPECT_FALSE(functions.isFilled);
  EXPECT_FALSE(KvDbConstraintDataProviderSd::isSrvInit());
}

TEST_F(Table, NodesComeAndGoWithoutCallbacks) {
  Node* a = point({0, 0});
  Node* b = point({4, 0});
  Node* c = point({0, 6});
  // These references survive later calls of relate because the relations live in a deque.
  Relation& removed = relate(kDcmCoincident, {a, b});
  Relation& orphaned = relate(kDcmCoincident, {a, c});
  const DcmParameterHandle parameter = addParameter(removed, a, 1);
  EXPECT_EQ(fun.getGeometryNode(solver, b->handle), b);
  fun.removeConstraint(solver, removed.handle);
  // Geometry may go while a constraint still names it. That constraint then counts as satisfied,
  // as checked below.
  fun.removeGeometry(solver, c->handle);
  fun.removeGeometry(solver, nullptr);
  // The constraint and its parameter are removed separately, and the order used here has to work.
  fun.removeParameter(solver, parameter);
  fun.resetSystem(solver, 0);
  EXPECT_EQ(fun.getGeometryNode(solver, c->handle), nullptr);
  // Building and removing must not call back; the application is asked for its geometry only when
  // something is solved.
  EXPECT_EQ(callbackCount, 0);

  relate(kDcmOtherConstraint, {a, b});
  // An equal distance needs more than two operands, so this relation must have no effect, and
  // neither may the unknown code before it.
  relate(kDcmEqualDistance, {a, b});
  EXPECT_EQ(solve({a, nullptr, c}), kDcmSolved);
  EXPECT_EQ(fun.getConstraintSolveStatus(solver, orphaned.handle), kDcmConstraintSatisfied);
  EXPECT_EQ(resultCount, 0);
}

TEST_F(Table, StartsAfreshWhenAllNodesAreGone) {
  Node* gone = point({0, 0});
  evaluate({{gone, shift(1, 0)}});
  // Removing the last node also ends the running drag, although no reset is called. The next drag
  // then starts from (5, 5).
  fun.removeGeometry(solver, gone->handle);
  Node* next = point({5, 5});
  evaluate({{next, shift(1, 0)}});
  EXPECT_THAT(next->position(), IsAt(6, 5));
}

TEST_F(Table, FixedMarksToggleAndSurviveAReset) {
  const Curve held = circle({0, 0}, 5);
  const Curve other = circle({20, 0}, 3);
  Relation& equal = relate(kDcmEqualRadius, {other.curve, fix(held.curve)});
  fun.switchConstraintFixed(solver, equal.handle);
  fun.resetSystem(solver, 0);
  EXPECT_EQ(fun.getGeometryStatus(solver, held.curve->handle), kDcmGeometryFixed);
  EXPECT_EQ(fun.getConstraintStatus(solver, equal.handle), kDcmConstraintFixed);
  // Two entries for one circle: a shift, and a new radius with an identity transform.
  const std::vector<Entry> entries{{held.curve, shift(3, 4)}, {held.curve, {}, kDcmDragRadius, 7}};
  reevaluate(entries);
  EXPECT_THAT(held.start->position(), IsAt(0, 0));
  // The held circle ignores both entries, so the other one adapts to its radius of 5. Once freed,
  // it follows them and the other grows to 7.
  EXPECT_NEAR(other.curve->shape.radius, 5, 1e-9);

  fun.switchGeometryFixed(solver, held.curve->handle);
  fun.switchConstraintFixed(solver, equal.handle);
  EXPECT_EQ(fun.getConstraintStatus(solver, equal.handle), kDcmConstraintFree);
  reevaluate(entries);
  EXPECT_EQ(fun.getGeometryStatus(solver, held.curve->handle), kDcmGeometrySolved);
  EXPECT_THAT(held.start->position(), IsAt(3, 4));
  EXPECT_NEAR(other.curve->shape.radius, 7, 1e-9);
  EXPECT_EQ(other.curve->transformCount, 0);
}

TEST_F(Table, AnEditAppliesToTheGeometryAsItIsNow) {
  const Curve line = horizontalSegment({0, 0}, {10, 0});
  // The end comes first, so its y of 3 wins and the start, which must stay level with it, gives up
  // its own y but keeps x = 0.
  reevaluate({{line.end, shift(2, 3)}, {line.start}});
  EXPECT_THAT(line.start->position(), IsAt(0, 3));
  EXPECT_THAT(line.end->position(), IsAt(12, 3));

  // Changes the segment behind the solver's back. The next shift has to count from x = 20, not
  // from the solver's last result of 12.
  line.curve->end = {20, 3};
  // Now the start comes first and keeps y = 3, so the end gets its x of 22 but not the y of 6 it
  // asks for. It still counts as solved.
  reevaluate({{line.start}, {line.end, shift(2, 3)}, {nullptr}});
  EXPECT_THAT(line.end->position(), IsAt(22, 3));
  EXPECT_EQ(fun.getGeometryStatus(solver, line.end->handle), kDcmGeometrySolved);
}

TEST_F(Table, DragTransformsAreTotalsUntilAReset) {
  const Curve line = horizontalSegment({0, 0}, {10, 0});
  // Each shift counts from the start of the drag, so the last one alone decides: (11, 5). Added
  // up, they would give (13, 8).
  for (const double y : {1, 2, 5}) evaluate({{line.end, shift(1, y)}, {line.start}});
  EXPECT_THAT(line.start->position(), IsAt(0, 5));
  EXPECT_THAT(line.end->position(), IsAt(11, 5));
  evaluate({{line.end}, {line.start}});
  EXPECT_THAT(line.end->position(), IsAt(10, 0));

  evaluate({{line.end, shift(1, 1)}});
  // After the reset, (11, 1) is the new base, and the same shift leads on to (12, 2).
  fun.resetSystem(solver, 0);
  evaluate({{line.end, shift(1, 1)}});
  EXPECT_THAT(line.end->position(), IsAt(12, 2));
}

TEST_F(Table, RadiiAreSentOnlyWhenTheyChange) {
  Node* ellipse = add(kDcmEllipse, {{1, 1}, {1, 0}, 5, 3});
  // The matrix is a quarter turn about the origin, (x, y) to (-y, x), which takes the centre from
  // (1, 1) to (-1, 1). The radius asked for is the present one, so none may be sent.
  evaluate({{ellipse, {0, -1, 0, 1, 0, 0, 0, 0, 1}}, {ellipse, {}, kDcmDragMajorRadius, 5}});
  EXPECT_THAT(ellipse->position(), IsAt(-1, 1));
  EXPECT_THAT(ellipse->shape.direction, IsAt(0, 1));
  EXPECT_EQ(ellipse->radiusCount, 0);

  // The identity of a radius entry does not ask the ellipse to stay.
  reevaluate({{ellipse, kDcmIdentityTransform, kDcmDragMinorRadius, 6}, {ellipse, shift(1, 0)}});
  EXPECT_THAT(ellipse->position(), IsAt(0, 1));
  EXPECT_EQ(ellipse->shape.radius, 5);
  // A minor radius of 6 exceeds the major one of 5, and the two must not change roles.
  EXPECT_NEAR(ellipse->shape.minorRadius, 6, 1e-9);
  EXPECT_EQ(ellipse->radiusCount, 1);
}

TEST_F(Table, EveryWayOfApplyingResultsEndsAtTheSolution) {
  Node* hub = point({1, 1});
  const Curve rigid = segment({1, 1}, {5, 1}, /*isMovable=*/true);
  const Curve pointwise = segment({1, 1}, {1, 4});
  const Curve beam = ray({1, 1}, {-1, 0});
  const Curve wheel = circle({1, 1}, 2);
  const Curve byCenter = circle({1, 1}, 3, /*isMovable=*/false);
  const std::vector<Curve> curves{rigid, pointwise, beam, wheel, byCenter};
  for (const Curve& curve : curves) relate(kDcmCoincident, {curve.start, hub});
  relate(kDcmParallel, {beam.curve, rigid.curve});

  // Maps (x, y) to (10 - y, 20 + x): the hub goes from (1, 1) to (9, 21), the rigid end from (5,
  // 1) to (9, 25).
  const DcmTransform quarterTurn{0, -1, 10, 1, 0, 20, 0, 0, 1};
  evaluate({{hub, quarterTurn}, {rigid.end, quarterTurn}, {pointwise.end}});
  for (const Curve& curve : curves) EXPECT_THAT(curve.start->position(), IsAt(9, 21));
  EXPECT_THAT(rigid.end->position(), IsAt(9, 25));
  EXPECT_THAT(pointwise.end->position(), IsAt(1, 4));
  // The ray turns along with the rigid segment and keeps its sense; (0, 1) would be parallel as
  // well.
  EXPECT_THAT(beam.curve->shape.direction, IsAt(0, -1));
}

TEST_F(Table, ALineMovedAlongItselfTakesItsPoint) {
  Node* line = add(kDcmLine, {{1, 2}});
  relate(kDcmParallel, {datum({1, 0}), line});
  reevaluate({{line, shift(1e4, 3)}});
  // The shift along the line does not change it as a line, so only the stored position shows
  // whether all of it was applied.
  EXPECT_THAT(line->position(), IsAt(10001, 5));
}

TEST_F(Table, ListedGeometryStaysTheFirstMostStrongly) {
  const Curve a = segment({0, 0}, {10, 0});
  const Curve b = segment({12, 1}, {12, 6});
  relate(kDcmCoincident, {b.start, a.end});
  const Curve wheel = circle({5, 4}, 1);
  relate(kDcmTangent, {wheel.curve, a.curve});
  EXPECT_EQ(solve({a.end, a.curve, b.start, wheel.curve}), kDcmSolved);
  // Counts are never negative, so a sum of 0 means that none of these moved or changed its radius.
  EXPECT_EQ(a.start->transformCount + a.end->transformCount + b.end->transformCount + wheel.curve->radiusCount, 0);
  EXPECT_THAT(b.start->position(), IsAt(10, 0));
  // The wheel gives way by its centre, from y = 4 to y = 1, and not by its radius of 1.
  EXPECT_THAT(wheel.start->position(), IsAt(5, 1));
}

TEST_F(Table, AListedPointMovesInsteadWhenItIsToldTo) {
  const Curve rim = circle({0, 0}, 5);
  Node* end = point({5, 0});
  Node* other = point({20, 3});
  Node* level = add(kDcmLine, {});
  relate(kDcmCoincident, {end, rim.curve});
  relate(kDcmCoincident, {end, level});
  relate(kDcmCoincident, {other, level});
  relate(kDcmParallel, {level, datum({1, 0})});
  solve({end}, kDcmMoveListed);
  // The other point holds the level line at y = 3, where the rim has x = 4 or x = -4. The nearer
  // one to (5, 0) is taken.
  EXPECT_THAT(end->position(), IsAt(4, 3));
  EXPECT_EQ(other->transformCount + rim.curve->transformCount + rim.curve->radiusCount, 0);
}

TEST_F(Table, StatusesTellAViolatedConstraintFromAWishThatYielded) {
  const Curve torn = horizontalSegment({0, 0}, {10, 0});
  // A segment cannot be level and upright at once, so this solve has to fail without sending any
  // result.
  Relation& vertical = relate(kDcmParallel, {torn.curve, datum({0, 1})});
  EXPECT_EQ(solve({}), kDcmNotSolved);
  EXPECT_EQ(fun.getGeometryStatus(solver, torn.curve->handle), kDcmGeometryUnsolved);
  EXPECT_EQ(fun.getGeometryStatus(solver, torn.end->handle), kDcmGeometrySolved);
  EXPECT_EQ(fun.getConstraintSolveStatus(solver, vertical.handle), kDcmConstraintUnsatisfied);
  EXPECT_EQ(resultCount, 0);

  fun.removeConstraint(solver, vertical.handle);
  evaluate({{torn.curve, {0, -1, 0, 1, 0, 0, 0, 0, 1}}});
  // The turn contradicts the horizontal constraint, but it is only a wish: it yields and the
  // geometry counts as solved.
  EXPECT_EQ(fun.getGeometryStatus(solver, torn.curve->handle), kDcmGeometrySolved);
}

TEST_F(Table, TestsAConstraintAgainstThePresentGeometry) {
  const Curve line = segment({0, 0}, {1000, 0});
  const Curve wheel = circle({500, 5}, 5);
  const DcmConstraintHandle tangent = relate(kDcmTangent, {line.curve, wheel.curve}).handle;
  const DcmConstraintHandle level = relate(kDcmParallel, {line.curve, datum({1, 0})}).handle;
  const auto test = [&](DcmConstraintHandle constraint) { return fun.testConstraint(solver, constraint, 1e-8, 1000); };
  // Written straight into the shape without a solve, so the test must read the geometry again. An
  // error of 1e-9 is within the tolerance of 1e-8, and 1e-7 is not.
  wheel.curve->shape.radius = 5 + 1e-9;
  EXPECT_EQ(test(tangent), kDcmTestHolds);
  wheel.curve->shape.radius = 5 + 1e-7;
  EXPECT_EQ(test(tangent), kDcmTestViolated);
  EXPECT_EQ(test(level), kDcmTestHolds);
  // Over a length of 1000 this is a slope of only 1e-7, which still has to be noticed.
  line.curve->end.y = 1e-4;
  EXPECT_EQ(test(level), kDcmTestViolated);
  EXPECT_EQ(resultCount, 0);
}

TEST_F(Table, ChecksACandidateWithoutMovingAnything) {
  const Curve level = horizontalSegment({0, 0}, {10, 0});
  const Curve slanted = segment({0, 5}, {3, 9});
  Node* small = fix(circle({0, 20}, 1).curve);
  Node* large = fix(circle({3, 20}, 2).curve);
  Node* curve = spline(points({{0, 0}, {1, 1}, {2, 0}}));

  EXPECT_EQ(check(kDcmParallel, {level.curve, datum({0, 1})}), kDcmCheckRejected);
  // Both circles are fixed, with radii 1 and 2, so nothing could make them equal.
  EXPECT_EQ(check(kDcmEqualRadius, {small, large}), kDcmCheckRejected);
  // Fixed circles may still touch: their centres are 3 apart, the sum of the radii.
  EXPECT_EQ(check(kDcmTangent, {small, large}), kDcmCheckAccepted);
  EXPECT_EQ(check(kDcmParallel, {level.curve, slanted.curve}), kDcmCheckAccepted);
  EXPECT_EQ(check(kDcmNormal, {slanted.curve, small}), kDcmCheckAccepted);

  // From here on the operands are too few, of the wrong kind, without a parameter or null. Such a
  // candidate is accepted, not refused.
  EXPECT_EQ(check(kDcmEqualDistance, {level.curve, slanted.curve}), kDcmCheckAccepted);
  EXPECT_EQ(check(kDcmEqualCurvature, {level.end, slanted.start}), kDcmCheckAccepted);
  EXPECT_EQ(check(kDcmTangent, {fix(curve), small}), kDcmCheckAccepted);
  EXPECT_EQ(check(kDcmConcentric, {small, nullptr}), kDcmCheckAccepted);
  EXPECT_EQ(solve({}), kDcmSolved);
  EXPECT_EQ(resultCount, 0);
}

TEST_F(Table, EachCodeReachesItsConstraint) {
  Node* axis = datum({0, 1});
  const auto p = points({{-3, 1}, {9, 9}, {0, 7}, {0, 0}, {1, 4}});
  const Curve across = segment({0, 20}, {10, 22});
  const Curve wheel = circle({5, 30}, 1);
  relate(kDcmSymmetric, {fix(p[0]), p[1], axis});
  relate(kDcmEqualDistance, {p[0], p[1], p[2], fix(p[3])});
  // Despite its name this code asks only for equal distances, so p[4] moves to x = 0 and keeps y =
  // 4 instead of going to the middle at (0, 1).
  relate(kDcmMidPoint, {p[0], p[1], p[4]});
  relate(kDcmPerpendicular, {across.curve, axis});
  relate(kDcmNormal, {fix(wheel.curve), across.curve});
  solve({});
  EXPECT_THAT(p[1]->position(), IsAt(3, 1));
  // p[0] and p[1] are 6 apart once they are symmetric, so p[2] ends 6 from the fixed origin.
  EXPECT_THAT(p[2]->position(), IsAt(0, 6));
  EXPECT_THAT(p[4]->position(), IsAt(0, 4));
  // Perpendicular to the axis makes the segment level, and normal to the wheel leads it through
  // the centre at y = 30.
  EXPECT_THAT(across.end->position(), IsAt(10, 30));
}

TEST_F(Table, ReadsParametersByWhicheverCallbackKnowsThem) {
  Node* ellipse = fix(add(kDcmEllipse, {{1, 1}, {0, 1}, 5, 3}));
  const auto p = points({{0, 0}, {9, 1}});
  Relation& tie = relate(kDcmCoincident, {p[0], ellipse});
  tie.isTemporary = true;
  // At pi the ellipse is 5 back from its centre along its direction (0, 1), at (1, -4). The point
  // without a parameter goes to the nearest place, (4, 1).
  addParameter(tie, ellipse, std::numbers::pi);
  relate(kDcmCoincident, {p[1], ellipse});

  const auto control = points({{0, 9}, {4, 3}, {8, 1}});
  Node* curve = spline(control);
  // The parameter 5 is the end of the spline, so its last point and its last leg must both lie on
  // y = 0, while the first point stays.
  addParameter(relate(kDcmTangent, {curve, datum({1, 0})}), curve, 5);
  solve({curve});
  EXPECT_THAT(p[0]->position(), IsAt(1, -4));
  EXPECT_THAT(p[1]->position(), IsAt(4, 1));
  EXPECT_THAT(control[0]->position(), IsAt(0, 9));
  EXPECT_THAT(control[1]->position(), IsAt(4, 0));
  EXPECT_THAT(control[2]->position(), IsAt(8, 0));
}

TEST_F(Table, ARationalSplineKeepsItsWeightsAndMovesThroughItsPoints) {
  const auto control = points({{5, 0}, {5, 5}, {0, 5}});
  Node* quarterCircle = spline(control, {1, std::sqrt(0.5), 1});
  Node* bead = point({5, 0});
  relate(kDcmCoincident, {bead, quarterCircle});
  // The arc's centre moves to (1, 0). The bead is pulled to (7, 8), which is (6, 8) from there and
  // 10 away; on the radius of 5 this becomes (3, 4), hence (4, 4).
  reevaluate({{quarterCircle, shift(1, 0)}, {bead, shift(2, 8)}});
  EXPECT_THAT(control[2]->position(), IsAt(1, 5));
  EXPECT_THAT(bead->position(), IsAt(4, 4));
  // The spline gets no transform of its own; its control points carry it.
  EXPECT_EQ(quarterCircle->transformCount, 0);
}

TEST_F(Table, JoinedSplinesBendTheWayTheirEndsSay) {
  for (const DcmEndMatch match : {kDcmLikeEnds, kDcmUnknownEnds, kDcmUnlikeEnds}) {
    Node* parabola = fix(spline(points({{0, 0}, {1, 0}, {2, 4}})));
    const auto control = points({{0, 0}, {-1, 0}, {-2, 1}});
    fix(control[0]);
    fix(control[1]);
    Node* other = spline(control);
    // Both start at parameter 2 with a leg of 1, where a quadratic has half the third point's
    // height as its curvature. The parabola's height of 4 therefore asks for 4 or -4, and endMatch
    // chooses the side.
    Relation& curvature = relate(kDcmEqualCurvature, {parabola, other});
    curvature.endMatch = match;
    addParameter(curvature, parabola, 2);
    addParameter(curvature, other, 2);
    solve({});
    EXPECT_THAT(control[2]->position(), IsAt(-2, match == kDcmUnlikeEnds ? -4 : 4));
  }
}

}  // namespace
}  // namespace solver2d
