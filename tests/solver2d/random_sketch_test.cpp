/*
 * Runs the solver on thousands of sketches generated from seeds. A RandomSketch draws on a grid,
 * keeps constraints that errorOf finds true there, and only then is scaled, turned and moved, so
 * its starting state is a solution. The tests disturb it, pull at it or add a further constraint,
 * solve, and measure the outcome with allConstraintsHold. The random draws share one generator, so
 * adding, removing or reordering a draw changes what the seeds yield.
 */
#include <numbers>
#include <random>

#include "solver2d/core/solver.h"
#include "solver2d/measure.h"

namespace solver2d {
namespace {

using enum ConstraintKind;
using enum GeometryKind;

// Draws geometry on a small grid, where relations abound and many follow from others, adds some curves that touch it,
// and constrains a share of all that it measures to be true. So a solution is known to exist.
class RandomSketch : public DrawnSketch {
 public:
  explicit RandomSketch(unsigned seed) : m_random(seed) {
    for (int count = whole(3, 9); count > 0; --count) draw();
    const double share = real(0.1, 1);
    for (const Constraint& candidate : candidates()) {
      // The grid spans about 10 units, which is the size passed here. Only judged candidates use
      // up a random number, so the order of these conditions is part of what a seed means.
      if (canJudge(candidate) && real(0, 1) < share && errorOf(*this, candidate, 10) < 1e-13) {
        constraints.push_back(candidate);
      }
    }
    for (Geometry& geometry : geometries) geometry.isFixed = geometry.kind != kSpline && real(0, 1) < 0.08;
    // Has to come last: the tolerance of 1e-13 suits small grid coordinates, not a sketch moved up
    // to 1000 sizes away. Scaling, turning and shifting the whole keeps the constraints true.
    placeAnywhere();
  }

  double size() const { return 10 * m_scale; }

  void disturb() {
    for (Geometry& geometry : geometries) {
      // Moving fixed geometry could leave the sketch without a solution.
      if (geometry.isFixed) continue;
      Shape& shape = geometry.shape;
      shape.position = shape.position + shift(0.01);
      shape.direction = directionAt(angleOf(shape.direction) + real(-0.02, 0.02));
      shape.radius *= real(0.97, 1.03);
      shape.minorRadius *= real(0.97, 1.03);
    }
  }

  // One geometry is pulled by up to several times the size; many others want to stay.
  std::vector<Wish> someWishes() {
    const GeometryId pulled = any();
    // The pull must stay the first wish, as the test reads it from wishes.front(). One time in
    // four it reaches up to 3 sizes along each coordinate, otherwise up to 0.2.
    std::vector<Wish> wishes{moveTo(pulled, at(pulled) + shift(whole(0, 3) == 0 ? 3 : 0.2))};
    for (int count = whole(0, static_cast<int>(geometries.size())); count > 0; --count) {
      const GeometryId id = any();
      wishes.push_back(geometries[id].isConic() && whole(0, 1) ? resize(id, shape(id).radius) : stay(id));
    }
    return wishes;
  }

  // Constraints to try: of each kind between any two geometries but splines, and some between more.
  std::vector<Constraint> candidates() {
    std::vector<Constraint> all;
    const int count = static_cast<int>(geometries.size());
    for (GeometryId a = 0; a < count; ++a) {
      for (GeometryId b = 0; b < a; ++b) {
        if (geometries[a].kind == kSpline || geometries[b].kind == kSpline) continue;
        for (const auto kind : {kConcentric, kParallel, kPerpendicular, kCoincident, kEqualRadius, kNormal}) {
          all.push_back({kind, {a, b, kNoGeometry, kNoGeometry}});
        }
        // Concentric curves that touch do so twice or everywhere.
        if (at(a) != at(b)) all.push_back({kTangent, {a, b, kNoGeometry, kNoGeometry}});
        if (at(a) == at(b) || geometries[a].kind != geometries[b].kind) continue;
        for (int i = 0; i < 3; ++i) {
          // any() may return a or b again, or a spline, so callers ask canJudge before they
          // measure. It also advances the generator, so a second call of candidates() gives other
          // third and fourth operands.
          all.push_back({kSymmetric, {a, b, any(), kNoGeometry}});
          all.push_back({kEquidistant, {a, b, any(), kNoGeometry}});
        }
        all.push_back({kEqualDistance, {a, b, any(), any()}});
      }
    }
    return all;
  }

 private:
  // Dividing by 2^32 keeps the result below `to`. The standard fixes the output of mt19937 but not
  // that of its distributions, hence the arithmetic by hand.
  double real(double from, double to) { return from + (to - from) * (m_random() / 4294967296.0); }
  // The cast comes before the sum because a negative `from`, such as -4, would wrap in unsigned
  // arithmetic.
  int whole(int from, int to) { return from + static_cast<int>(m_random() % (to - from + 1)); }
  GeometryId any() { return whole(0, static_cast<int>(geometries.size()) - 1); }
  Vec2 shift(double share) { return share * size() * Vec2{real(-1, 1), real(-1, 1)}; }
  Vec2 gridPoint() { return {2.0 * whole(0, 4), 2.0 * whole(0, 4)}; }
  Vec2 gridDirection() { return std::array<Vec2, 6>{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {1, -2}}}[whole(0, 5)]; }

  void draw() {
    const Vec2 from = gridPoint();
    const Vec2 along = 2.0 * whole(1, 2) * gridDirection();
    // The values 6 to 8 fall to the default, so a third of the draws are segments.
    switch (whole(0, 8)) {
      case 0: point(from); break;
      case 1: line(from, along); break;
      case 2: circle(from, 2 * whole(1, 2)); break;
      case 3: ellipse(from, along, 4, 2); break;
      case 4: arc(from, from + along, from + leftOf(along)); break;
      case 5: drawSplineFromArc(from, along); break;
      default: segment(from, from + along); break;
    }
  }

  void drawSplineFromArc(Vec2 center, Vec2 radius) {
    const Arc before = arc(center, center - leftOf(radius), center + radius);
    const Vec2 start = center + radius;
    // The cubic leaves the arc with its tangent and its curvature. For radius R the leg is R / 2
    // and the third control point lies 0.375 R off the tangent, so the curvature is 2/3 * 0.375 R
    // / (R / 2)^2 = 1 / R.
    const Vec2 leg = 0.5 * leftOf(radius);
    const GeometryId curve = spline({start, start + leg, start + 2 * leg - 0.375 * radius, start + 3 * leg - radius});
    join(before.end, geometries[curve].controlPoints[0]);
    // Added directly because candidates() leaves out pairs with a spline. The parameter 0 belongs
    // to the curve, the first operand.
    constrain(kTangent, {curve, before.circle}, {0.0});
    if (whole(0, 1)) constrain(kEqualCurvature, {curve, before.circle}, {0.0});
  }

  void placeAnywhere() {
    // Set before the origin is chosen, since shift() measures in size().
    m_scale = std::pow(10, whole(-4, 5));
    const Vec2 axis = directionAt(real(0, 2 * std::numbers::pi));
    const Vec2 origin = shift(whole(0, 1) ? 1000 : 1);
    const auto turned = [&](Vec2 v) { return v.x * axis + v.y * leftOf(axis); };
    for (Geometry& geometry : geometries) {
      Shape& shape = geometry.shape;
      shape = {origin + m_scale * turned(shape.position), turned(shape.direction), m_scale * shape.radius,
               m_scale * shape.minorRadius};
    }
  }

  std::mt19937 m_random;
  double m_scale = 1;
};

double largestMotion(const DrawnSketch& sketch, const std::vector<Shape>& before) {
  double largest = 0;
  for (GeometryId id = 0; id < std::ssize(before); ++id) {
    largest =
        std::max({largest, length(sketch.at(id) - before[id].position), sketch.shape(id).radius - before[id].radius});
  }
  return largest;
}

TEST(RandomSketches, ReturnToANearSolutionWhenDisturbed) {
  for (unsigned seed = 0; seed < 3000; ++seed) {
    SCOPED_TRACE(seed);
    RandomSketch sketch(seed);
    Solver solver(sketch);
    // The sketch is already a solution, so nothing may be touched.
    EXPECT_THAT(solver.solve(sketch, {}).touched, testing::IsEmpty());

    sketch.disturb();
    const std::vector<Shape> before = sketch.shapes();
    EXPECT_TRUE(solver.solve(sketch, {}).isSolved);
    EXPECT_TRUE(allConstraintsHold(sketch, sketch.size()));
    EXPECT_LT(largestMotion(sketch, before), 0.2 * sketch.size());
    // A fresh solver must also accept the result as it is, without relying on what the first one
    // remembers.
    EXPECT_THAT(Solver(sketch).solve(sketch, {}).touched, testing::IsEmpty());
  }
}

TEST(RandomSketches, KeepTheirConstraintsAndTheirFixedGeometryUnderAnyWishes) {
  int pullCount = 0;
  int hinderedCount = 0;
  for (unsigned seed = 5000; seed < 5600; ++seed) {
    SCOPED_TRACE(seed);
    RandomSketch sketch(seed);
    const DrawnSketch before = sketch;
    const std::vector<Wish> wishes = sketch.someWishes();
    EXPECT_TRUE(Solver(sketch).solve(sketch, {wishes}).isSolved);
    // A pull can carry geometry several sizes away, so the error is judged against the enlarged
    // extent.
    EXPECT_TRUE(allConstraintsHold(sketch, sketch.size() + largestMotion(sketch, before.shapes())));
    for (GeometryId id = 0; id < std::ssize(sketch.geometries); ++id) {
      EXPECT_TRUE(!sketch.geometries[id].isFixed || sketch.shape(id) == before.shape(id));
    }

    const auto& [pulled, aspect, goal] = wishes.front();
    // Only for a point does the distance between positions tell how well the wish was met; a line,
    // for one, may keep its position anywhere along itself.
    if (sketch.geometries[pulled].kind != kPoint) continue;
    DrawnSketch alone = before;
    Solver(alone).solve(alone, {{wishes.front()}});
    ++pullCount;
    // Positive when the point ends farther from its goal than it does with its wish alone.
    const double loss = length(sketch.at(pulled) - goal.position) - length(alone.at(pulled) - goal.position);
    if (loss > 1e-6 * sketch.size()) ++hinderedCount;
  }
  // The later wishes cost the first nothing, except where they lead the search to another local best.
  EXPECT_LT(hinderedCount, pullCount / 50);
}

// A further constraint that the check accepts is then solved, with its operands wished to stay as the picks of a new
// constraint are.
TEST(RandomSketches, SolveWhatTheCheckOfAFurtherConstraintAccepts) {
  int acceptedCount = 0;
  for (unsigned seed = 0; seed < 100; ++seed) {
    SCOPED_TRACE(seed);
    RandomSketch sketch(seed);
    std::vector<Constraint> unmet;
    for (const Constraint& candidate : sketch.candidates()) {
      // The sketch is no longer on the grid, so its own size counts here. The gap between 1e-13
      // and 1e-6 keeps out constraints that are nearly true.
      if (sketch.canJudge(candidate) && errorOf(sketch, candidate, sketch.size()) > 1e-6) unmet.push_back(candidate);
    }
    std::mt19937 random(seed);
    for (int i = 0; i < 4 && !unmet.empty(); ++i) {
      const Constraint& further = unmet[random() % unmet.size()];
      if (!admits(sketch, further)) continue;
      ++acceptedCount;
      DrawnSketch extended = sketch;
      extended.constraints.push_back(further);
      std::vector<Wish> stays;
      for (const GeometryId operand : further.presentOperands()) stays.push_back(extended.stay(operand));
      EXPECT_TRUE(Solver(extended).solve(extended, {stays}).isSolved);
    }
  }
  // At most 400 are tried. Without this bound, a check that refuses everything would pass.
  EXPECT_GT(acceptedCount, 200);
}

// Joins of two points that the check accepts where meeting the constraints at all is a close thing, which the rounding
// may decide: what the solver worked on before must not.
TEST(RandomSketches, SolveJoinsThatTheCheckAcceptsWhereItIsClose) {
  // The numbers a and b name geometry in the sketch that the seed yields, so a change to the order
  // of draws calls for new triples.
  for (const auto& [seed, a, b] : {std::tuple(1223u, 23, 12), std::tuple(1223u, 21, 14), std::tuple(1399u, 7, 13)}) {
    SCOPED_TRACE(seed);
    RandomSketch sketch(seed);
    const Constraint join{kCoincident, {a, b, kNoGeometry, kNoGeometry}};
    EXPECT_TRUE(admits(sketch, join));
    sketch.constraints.push_back(join);
    EXPECT_TRUE(Solver(sketch).solve(sketch, {{sketch.stay(a), sketch.stay(b)}}).isSolved);
  }
}

}  // namespace
}  // namespace solver2d
