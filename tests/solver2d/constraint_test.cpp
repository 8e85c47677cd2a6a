/*
 * Builds small sketches, solves them and checks where the geometry ends up, what the outcome
 * reports and which geometries were touched. A table of cases drives one parameterised test, which
 * puts each constraint on scattered geometry, makes sure it is violated, solves, and measures it
 * again. The tests after it each build a sketch by hand for one behaviour: keeping to a side,
 * leaving contradictory parts alone, refusing to collapse a segment or an arc, and ignoring
 * numbers that are not finite. No test shares a sketch with another, so they can run in any order.
 */
#include <numbers>

#include "solver2d/core/solver.h"
#include "solver2d/measure.h"

namespace solver2d {
namespace {

using enum ConstraintKind;
using testing::ElementsAre;
using testing::IsEmpty;

// Two of each kind of geometry, in no relation at all.
struct Scatter : DrawnSketch {
  GeometryId point1 = point({1, 2});
  GeometryId point2 = point({7, -1});
  GeometryId point3 = point({4, 6});
  GeometryId point4 = point({-3, 5});
  GeometryId line1 = line({0, -2}, {4, 1});
  GeometryId line2 = line({9, 1}, {-1, 2});
  GeometryId axis = line({3, 0}, {1, 5});
  GeometryId circle1 = circle({-2, 3}, 2);
  GeometryId circle2 = circle({5, 4}, 3);
  GeometryId ellipse1 = ellipse({0, 7}, {3, 1}, 4, 1.5);
  GeometryId ellipse2 = ellipse({8, 8}, {1, -2}, 3, 2);
  // Weights that differ make this spline rational; the other one gets weights of 1 throughout.
  // With five control points it also has a knot inside its range, at 0.5, while the other, with
  // four, has none.
  GeometryId spline1 = spline({{0, 0}, {2, -1}, {5, 0}, {6, -3}, {9, -4}}, {1, 2, 0.5, 1, 1.5});
  GeometryId spline2 = spline({{-7, 3}, {-5, 0}, {-3, 1.5}, {-1, 1}});
};

// Operands are pointers to members, not ids, so the constant table can name geometry of a sketch
// that does not exist yet; each run looks them up in a Scatter of its own.
struct Case {
  const char* name;
  ConstraintKind kind;
  std::vector<GeometryId Scatter::*> operands;
  // The parameter at index i belongs to the operand at index i, and an empty one means that none
  // is given for that operand. Cases with three or four operands leave both empty.
  std::array<std::optional<double>, 2> parameters;
};

// The suite takes its test names from this output, so a name must be unique in the table and
// consist of letters, digits and underscores only; googletest rejects others.
void PrintTo(const Case& entry, std::ostream* out) { *out << entry.name; }

using S = Scatter;

const Case kCases[] = {
    {"ConcentricCircles", kConcentric, {&S::circle1, &S::circle2}},
    {"ConcentricCircleEllipse", kConcentric, {&S::circle1, &S::ellipse1}},
    {"ConcentricEllipses", kConcentric, {&S::ellipse1, &S::ellipse2}},
    {"CenterOfCircle", kConcentric, {&S::point1, &S::circle1}},
    {"CenterOfEllipse", kConcentric, {&S::point1, &S::ellipse1}},
    {"Parallel", kParallel, {&S::line1, &S::line2}},
    {"Perpendicular", kPerpendicular, {&S::line1, &S::line2}},
    {"CoincidentPoints", kCoincident, {&S::point1, &S::point2}},
    {"Colinear", kCoincident, {&S::line1, &S::line2}},
    {"PointOnLine", kCoincident, {&S::point1, &S::line1}},
    {"PointOnCircle", kCoincident, {&S::point1, &S::circle1}},
    {"PointOnEllipse", kCoincident, {&S::point1, &S::ellipse1}},
    {"PointOnEllipseAtParameter", kCoincident, {&S::point1, &S::ellipse1}, {{{}, 4.0}}},
    {"PointOnSpline", kCoincident, {&S::point2, &S::spline1}},
    {"PointOnSplineBeyondItsEnd", kCoincident, {&S::point4, &S::spline1}},
    {"PointOnSplineAtParameter", kCoincident, {&S::point1, &S::spline1}, {{{}, 0.3}}},
    {"TangentLineCircle", kTangent, {&S::line1, &S::circle1}},
    {"TangentLineEllipse", kTangent, {&S::line1, &S::ellipse1}},
    {"TangentCircles", kTangent, {&S::circle1, &S::circle2}},
    {"TangentCircleEllipse", kTangent, {&S::circle2, &S::ellipse1}},
    {"TangentEllipses", kTangent, {&S::ellipse1, &S::ellipse2}},
    {"TangentLineSpline", kTangent, {&S::line1, &S::spline1}, {{{}, 0.0}}},
    {"TangentLineSplineInside", kTangent, {&S::line1, &S::spline1}, {{{}, 0.4}}},
    {"TangentCircleSpline", kTangent, {&S::circle1, &S::spline1}, {{{}, 0.0}}},
    {"TangentEllipseSpline", kTangent, {&S::ellipse1, &S::spline2}, {{{}, 1.0}}},
    {"TangentSplines", kTangent, {&S::spline2, &S::spline1}, {1.0, 0.0}},
    {"SymmetricPoints", kSymmetric, {&S::point1, &S::point2, &S::axis}},
    {"SymmetricLines", kSymmetric, {&S::line1, &S::line2, &S::axis}},
    {"SymmetricCircles", kSymmetric, {&S::circle1, &S::circle2, &S::axis}},
    {"SymmetricEllipses", kSymmetric, {&S::ellipse1, &S::ellipse2, &S::axis}},
    {"EqualRadius", kEqualRadius, {&S::circle1, &S::circle2}},
    {"EqualDistance", kEqualDistance, {&S::point1, &S::point2, &S::point3, &S::point4}},
    {"Equidistant", kEquidistant, {&S::point1, &S::point2, &S::point3}},
    {"NormalToCircle", kNormal, {&S::line1, &S::circle1}},
    {"CurvatureOfLine", kEqualCurvature, {&S::line1, &S::spline1}, {{{}, 0.0}}},
    {"CurvatureOfCircle", kEqualCurvature, {&S::circle1, &S::spline1}, {{{}, 0.0}}},
    {"CurvatureOfEllipse", kEqualCurvature, {&S::ellipse1, &S::spline2}, {{{}, 1.0}}},
    {"CurvatureOfSplineUnlikeEnds", kEqualCurvature, {&S::spline2, &S::spline1}, {1.0, 0.0}},
    {"CurvatureOfSplineLikeEnds", kEqualCurvature, {&S::spline2, &S::spline1}, {0.0, 0.0}},
};

class EveryConstraint : public testing::TestWithParam<Case> {};

// Each case runs up to six times: with its operands in both orders, and for each order with
// nothing fixed, the first fixed or the second fixed. The sketch is rebuilt for each run, so an
// earlier solve cannot help a later one.
TEST_P(EveryConstraint, IsSatisfiedFromAViolatedStart) {
  for (const bool isSwapped : {false, true}) {
    for (const int fixedOperand : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << "swapped " << isSwapped << ", fixed operand " << fixedOperand);
      Scatter sketch;
      std::vector<GeometryId> operands;
      for (const auto member : GetParam().operands) operands.push_back(sketch.*member);
      auto parameters = GetParam().parameters;
      if (isSwapped) {
        // Only the first two operands change places. A third or fourth, such as the axis of a
        // symmetry, has a role of its own and stays where it is.
        std::swap(operands[0], operands[1]);
        // Parameters go along with their operands: the line and spline with {none, 0.4} become the
        // spline and line with {0.4, none}. Left behind, 0.4 would be given to the line.
        std::swap(parameters[0], parameters[1]);
      }
      // A fixed spline would have to be curved to suit.
      const bool isSpline = fixedOperand >= 0 && sketch.splines.contains(operands[fixedOperand]);
      // Two parameters mean two splines, of which the one not fixed can still bend. With a line,
      // circle or ellipse as partner the run is left out: CurvatureOfLine skips fixed operand 1,
      // and after the swap fixed operand 0, so four of its six runs remain.
      if (GetParam().kind == kEqualCurvature && isSpline && !(parameters[0] && parameters[1])) continue;
      if (fixedOperand >= 0) sketch.fix(operands[fixedOperand]);
      // Equal curvature is tried on curves that already touch and are tangent, so tangency is
      // added and solved first. That constraint stays in the sketch and has to hold at the end as
      // well.
      if (GetParam().kind == kEqualCurvature) {
        sketch.constrain(kTangent, operands, parameters);
        Solver(sketch).solve(sketch, {});
      }
      // This is a copy, taken before the solve, so the same constraint is measured before and
      // after whatever happens to the list in the sketch.
      const Constraint constraint = sketch.constraints[sketch.constrain(GetParam().kind, operands, parameters)];
      // A start that already satisfied the constraint would let the checks below pass without the
      // solver doing anything, so such a run is stopped here.
      ASSERT_GT(errorOf(sketch, constraint, 10), 1e-3);
      EXPECT_GT(violationOf(sketch, constraint), 1e-3);

      EXPECT_TRUE(Solver(sketch).solve(sketch, {}).isSolved);
      EXPECT_TRUE(allConstraintsHold(sketch));
      // The solver's own verdict is not enough: the violation is measured once more, and must have
      // dropped from above 1e-3 to below 1e-9.
      EXPECT_LT(violationOf(sketch, constraint), 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Solver2d, EveryConstraint, testing::ValuesIn(kCases), testing::PrintToStringParamName());

// Each circle is wished to a place on the far side of what it touches, and must still end on the
// side where it was drawn. For a circle of radius 1 that means a centre 1 above or below the
// floor, and 5 - 1 = 4 or 5 + 1 = 6 from the centre of the ring.
TEST(Constraints, TangentsKeepTheirSides) {
  DrawnSketch sketch;
  const GeometryId floor = sketch.fix(sketch.line({0, 0}, {1, 0}));
  const GeometryId above = sketch.circle({0, 3}, 1);
  // The circle cuts the floor at the start, and only its centre, 0.2 below, tells the side.
  const GeometryId below = sketch.circle({0, -0.2}, 1);
  const GeometryId ring = sketch.fix(sketch.circle({20, 0}, 5));
  const GeometryId inside = sketch.circle({23, 0}, 1);
  const GeometryId outside = sketch.circle({27, 0}, 1);
  Request request;
  for (const GeometryId circle : {above, below, inside, outside}) {
    // Ids grow in the order of creation, so the circles made before the ring compare less and get
    // the floor, and the two made after it get the ring. Moving the ring's line would change the
    // pairs.
    sketch.constrain(kTangent, {circle, circle < ring ? floor : ring});
    // The expected centres count on a radius of 1, so each circle is also wished to keep it;
    // growing would be another way to reach a tangency.
    request.wishes.push_back(sketch.resize(circle, 1));
  }
  request.wishes.insert(request.wishes.end(), {sketch.moveTo(above, {4, -50}), sketch.moveTo(below, {4, 50}),
                                               sketch.moveTo(inside, {20, 90}), sketch.moveTo(outside, {20, -1})});

  ASSERT_TRUE(Solver(sketch).solve(sketch, request).isSolved);
  EXPECT_THAT(sketch.at(above), IsAt(4, 1));
  EXPECT_THAT(sketch.at(below), IsAt(4, -1));
  EXPECT_THAT(sketch.at(inside), IsAt(20, 4));
  EXPECT_THAT(sketch.at(outside), IsAt(20, -6));
}

// Both joins start as cusps. Where the join is smooth, the splines leave it in opposite directions.
TEST(Constraints, SplinesJoinedWithEqualCurvatureRunOnThroughTheJoint) {
  // With parameter 0 both splines begin at the joint, so along a smooth curve their parameters run
  // against each other: opposite sense. With parameter 1 the second ends where the first begins,
  // and both run the same way.
  for (const auto& [sense, parameter] : {std::pair{JoinSense::kOpposite, 0.0}, std::pair{JoinSense::kSame, 1.0}}) {
    SCOPED_TRACE(parameter);
    DrawnSketch sketch;
    const GeometryId first = sketch.spline({{0, 0}, {2, 0.5}, {4, 2}, {6, 1}});
    std::vector<Vec2> points{{0, 0}, {2, -0.5}, {4, -2}, {6, -1}};
    // Reversing puts the last control point at (0, 0), so that parameter 1 lies at the joint while
    // the drawn curve stays the same.
    if (parameter == 1) std::ranges::reverse(points);
    const GeometryId second = sketch.spline(points);
    // These refer into the list of geometries, so no geometry may be added while they are in use.
    // The calls below add constraints only.
    const auto& ends = sketch.geometries[second].controlPoints;
    const auto& starts = sketch.geometries[first].controlPoints;
    // First the control point at the joint, then its neighbour, from whichever end of the second
    // spline is joined.
    const std::array<GeometryId, 2> joint =
        parameter == 0 ? std::array{ends[0], ends[1]} : std::array{ends[3], ends[2]};
    sketch.join(starts[0], joint[0]);
    sketch.constrain(kTangent, {second, first}, {parameter, 0.0});
    sketch.constraints[sketch.constrain(kEqualCurvature, {second, first}, {parameter, 0.0})].sense = sense;

    ASSERT_TRUE(Solver(sketch).solve(sketch, {}).isSolved);
    EXPECT_TRUE(allConstraintsHold(sketch));
    const Vec2 leg = sketch.at(starts[1]) - sketch.at(starts[0]);
    const Vec2 otherLeg = sketch.at(joint[1]) - sketch.at(joint[0]);
    // The legs start as (2, 0.5) and (2, -0.5), whose unit vectors have a dot product of 3.75 /
    // 4.25, about 0.88: a cusp. At -1 they point exactly apart, and the curve runs straight
    // through.
    EXPECT_NEAR(dot(unit(leg), unit(otherLeg)), -1, 1e-9);
  }
}

TEST(Constraints, AContradictoryPartStaysWhileOthersAreSolved) {
  DrawnSketch sketch;
  const auto torn = sketch.segment({0, 0}, {10, 0});
  sketch.horizontal(torn.line);
  // The line is already horizontal, so the two demands contradict each other and this later one is
  // the one to be reported.
  const ConstraintId vertical = sketch.vertical(torn.line);
  const GeometryId between = sketch.point({0, 20});
  sketch.join(between, sketch.fix(sketch.circle({-5, 20}, 5)));
  // The first circle reaches right to x = 0 and this one left to x = 1, both at y = 20. They are 1
  // apart, so no point lies on both.
  const ConstraintId tooFar = sketch.join(between, sketch.fix(sketch.circle({6, 20}, 5)));
  // Taken before the sound segment is drawn, so it holds just the geometry that must not move, the
  // two axes included.
  const std::vector<Shape> before = sketch.shapes();
  const auto sound = sketch.segment({0, 5}, {10, 7});
  sketch.horizontal(sound.line);

  const Outcome outcome = Solver(sketch).solve(sketch, {{sketch.moveTo(torn.end, {12, 0})}});
  EXPECT_FALSE(outcome.isSolved);
  EXPECT_THAT(outcome.unsatisfied, ElementsAre(vertical, tooFar));
  EXPECT_THAT(outcome.touched, ElementsAre(sound.line, sound.start, sound.end));
  // The sketch has more shapes by now. Only as many as were saved are compared, and the sound
  // segment comes after them.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), sketch.shapes().begin()));
  // The ends at heights 5 and 7 meet halfway, at 6, when the line is made level.
  EXPECT_THAT(sketch.at(sound.end), IsAt(10, 6));
}

// The pin is tied to the start, so putting it on the end as well would leave the segment with no
// length. That is refused, although the coordinates alone would allow it.
TEST(Constraints, CannotBeMetByCollapsingASegment) {
  DrawnSketch sketch;
  const auto segment = sketch.segment({0, 0}, {10, 0});
  const GeometryId pin = sketch.point({0, 0});
  sketch.join(pin, segment.start);
  EXPECT_FALSE(admits(sketch, {kCoincident, {pin, segment.end, kNoGeometry, kNoGeometry}}));

  // Points that merely lie on a line may meet.
  const GeometryId rail = sketch.line({1, 5}, {1, 0});
  const GeometryId a = sketch.point({1, 5});
  const GeometryId b = sketch.point({3, 5});
  sketch.join(a, rail);
  sketch.join(b, rail);
  EXPECT_TRUE(admits(sketch, {kCoincident, {a, b, kNoGeometry, kNoGeometry}}));
}

// The middle of an arc, as the module draws it, is as far from both ends. Were the ends to meet, every point of the
// circle would be, the middle too: an arc (86 degrees, radius 1.17) whose middle is tied to where one end is must not
// close to get there.
TEST(Constraints, CannotBeMetByClosingAnArcOnItsMiddle) {
  DrawnSketch sketch;
  // The radius is the length of (0.854, 0.8), about 1.17, so the rightmost point of the circle is
  // at -0.854 + 1.17 = 0.316, where the middle is placed below.
  const auto arc = sketch.arc({-0.854, -0.8}, {0, 0}, {0, -1.6});
  const GeometryId middle = sketch.point({0.316, -0.8});
  sketch.join(arc.circle, middle);
  sketch.constrain(kEquidistant, {arc.start, arc.end, middle});
  const auto segment = sketch.segment({100, 0}, {0, 0});
  sketch.horizontal(segment.line);
  sketch.join(segment.end, arc.start);
  // The segment's end is joined to the arc's start, so the middle would have to lie on that start.
  // Its distance to both ends would then be zero, which puts the other end there too.
  EXPECT_FALSE(admits(sketch, {kCoincident, {middle, segment.end, kNoGeometry, kNoGeometry}}));

  // Elsewhere the middle goes where it is asked, the arc turning or growing to follow.
  const GeometryId free = sketch.point({3, 1});
  EXPECT_TRUE(admits(sketch, {kCoincident, {middle, free, kNoGeometry, kNoGeometry}}));
}

// The middles of two segments, as the module draws them: the ends first, each middle once it is picked. The first
// middle stays; the second segment, drawn with its points on either side of the first one's, goes over whole, turning
// neither way: from (85, 0)-(87, 0) to (-0.5, -38.5)-(1.5, -38.5).
TEST(Constraints, ASegmentGoesWholeToAFarMiddle) {
  DrawnSketch sketch;
  const GeometryId levelLine = sketch.line({85, 0}, {1, 0});
  const GeometryId slantLine = sketch.line({0, -39}, {1, 1});
  const GeometryId level[] = {sketch.point({85, 0}), sketch.point({87, 0})};
  const GeometryId slant[] = {sketch.point({0, -39}), sketch.point({1, -38})};
  const GeometryId slantMiddle = sketch.point({0.5, -38.5});
  const GeometryId levelMiddle = sketch.point({86, 0});
  // Inside the tuples the arrays become pointers to their first element, which is why ends can be
  // indexed here; the arrays have to outlive the loop.
  for (const auto& [line, ends, middle] :
       {std::tuple(levelLine, level, levelMiddle), std::tuple(slantLine, slant, slantMiddle)}) {
    sketch.join(line, ends[0]);
    sketch.join(line, ends[1]);
    // Equal distance alone allows any point of the perpendicular bisector. Together with the join
    // to the line below it leaves just the midpoint.
    sketch.constrain(kEquidistant, {ends[0], ends[1], middle});
    sketch.join(line, middle);
  }

  EXPECT_TRUE(admits(sketch, {kCoincident, {slantMiddle, levelMiddle, kNoGeometry, kNoGeometry}}));
  sketch.join(slantMiddle, levelMiddle);
  EXPECT_TRUE(Solver(sketch).solve(sketch, {{sketch.stay(slantMiddle)}}).isSolved);
  // The half length of 1 is kept around the new middle: 0.5 - 1 = -0.5 and 0.5 + 1 = 1.5.
  EXPECT_THAT(sketch.at(level[0]), IsAt(-0.5, -38.5));
  EXPECT_THAT(sketch.at(level[1]), IsAt(1.5, -38.5));
  EXPECT_THAT(sketch.at(slant[0]), IsAt(0, -39));
  EXPECT_THAT(sketch.at(slant[1]), IsAt(1, -38));
}

// A level segment and a slanted one, joined end to start; the slanted one's end is joined to the level one's start and
// is wished to stay. So the loop closes at (13, 7), where the level segment comes up, keeping its length 14 as a
// segment that would collapse does, and the slanted one lies back along it: (13, 7)-(27, 7) and (27, 7)-(13, 7).
TEST(Constraints, ClosingALoopOfTwoSegmentsLaysTheSecondBackAlongTheFirst) {
  DrawnSketch sketch;
  const auto level = sketch.segment({-4, 2}, {10, 2});
  const auto slant = sketch.segment({10, 2}, {13, 7});
  sketch.horizontal(level.line);
  sketch.join(level.end, slant.start);

  const Constraint closing{kCoincident, {slant.end, level.start, kNoGeometry, kNoGeometry}};
  EXPECT_TRUE(admits(sketch, closing));
  // The constraint that was tried is added as it is, so the solve faces exactly what was admitted.
  sketch.constraints.push_back(closing);
  EXPECT_TRUE(Solver(sketch).solve(sketch, {{sketch.stay(slant.end)}}).isSolved);
  EXPECT_TRUE(allConstraintsHold(sketch));
  EXPECT_THAT(sketch.at(level.start), IsAt(13, 7));
  EXPECT_THAT(sketch.at(level.end), IsAt(27, 7));
  // The slanted segment grows from the length of (3, 5), about 5.8, to 14. Nothing in the sketch
  // holds its length, and its end stays put as wished.
  EXPECT_THAT(sketch.at(slant.start), IsAt(27, 7));
  EXPECT_THAT(sketch.at(slant.end), IsAt(13, 7));
}

TEST(Constraints, NumbersThatAreNotFiniteMoveNothing) {
  DrawnSketch sketch;
  const auto segment = sketch.segment({0, 0}, {10, 0});
  // Here the bad number comes with the wish. As nothing is touched, the segment is still as drawn
  // for the second half, where the bad number sits in the geometry and the wish is finite.
  EXPECT_THAT(Solver(sketch).solve(sketch, {{sketch.moveTo(segment.end, {NAN, 1})}}).touched, IsEmpty());

  sketch.geometries[segment.start].shape.position.x = INFINITY;
  const Outcome outcome = Solver(sketch).solve(sketch, {{sketch.moveTo(segment.end, {3, 1})}});
  EXPECT_FALSE(outcome.isSolved);
  EXPECT_THAT(outcome.touched, IsEmpty());
}

}  // namespace
}  // namespace solver2d
