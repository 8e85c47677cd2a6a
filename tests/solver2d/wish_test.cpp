#include <cmath>
#include <numbers>

#include "solver2d/core/solver.h"
#include "solver2d/measure.h"

namespace solver2d {
namespace {

using enum ConstraintKind;
using std::numbers::pi;

class Wishes : public testing::Test, protected DrawnSketch {
 protected:
  void solve(const std::vector<Wish>& wishes) {
    ASSERT_TRUE(Solver(*this).solve(*this, {wishes}).isSolved);
    EXPECT_TRUE(allConstraintsHold(*this));
  }

  struct Slot {
    Segment bottom, top;
    Arc left, right;
  };

  // Round (0,0) and (10,0), with radius 2.
  Slot slot() {
    const Slot slot{segment({0, -2}, {10, -2}), segment({10, 2}, {0, 2}), arc({0, 0}, {0, 2}, {0, -2}),
                    arc({10, 0}, {10, -2}, {10, 2})};
    join(slot.bottom.end, slot.right.start);
    join(slot.right.end, slot.top.start);
    join(slot.top.end, slot.left.start);
    join(slot.left.end, slot.bottom.start);
    for (const Segment& side : {slot.bottom, slot.top}) {
      for (const Arc& end : {slot.left, slot.right}) constrain(kTangent, {side.line, end.circle});
    }
    constrain(kEqualRadius, {slot.left.circle, slot.right.circle});
    return slot;
  }

  void expectSlot(const Slot& slot, Vec2 right) {
    const double radius = shape(slot.left.circle).radius;
    const Vec2 up = radius * leftOf(unit(right));
    EXPECT_GT(radius, 1);
    EXPECT_THAT(at(slot.left.center), IsAt(0, 0));
    EXPECT_THAT(at(slot.right.center), IsAt(right.x, right.y));
    EXPECT_THAT(at(slot.top.end), IsAt(up.x, up.y));
    EXPECT_THAT(at(slot.bottom.end), IsAt(right.x - up.x, right.y - up.y));
  }
};

TEST_F(Wishes, TheEarlierOneWins) {
  const Segment first = segment({0, 0}, {10, 0});
  const Segment second = segment({0, 0}, {10, 0});
  horizontal(first.line);
  horizontal(second.line);
  solve({moveTo(first.end, {12, 3}), stay(first.start), stay(first.end), stay(second.start),
         moveTo(second.end, {12, 3})});
  EXPECT_THAT(at(first.start), IsAt(0, 3));
  EXPECT_THAT(at(first.end), IsAt(12, 3));
  EXPECT_THAT(at(second.start), IsAt(0, 0));
  EXPECT_THAT(at(second.end), IsAt(12, 0));
}

TEST_F(Wishes, AThousandYieldInTheirOrder) {
  const std::vector<Segment> steps = staircase(1000);
  const Vec2 pulled{12, 5};
  std::vector<Wish> wishes{moveTo(steps[0].end, pulled), stay(steps[0].start)};
  std::vector<Vec2> expected{pulled};
  for (std::size_t i = 1; i < steps.size(); ++i) {
    wishes.push_back(stay(steps[i].end));
    const Vec2 along = i % 2 == 0 ? unit(pulled) : leftOf(unit(pulled));
    expected.push_back(expected.back() + dot(at(steps[i].end) - expected.back(), along) * along);
  }
  solve(wishes);
  for (std::size_t i = 0; i < steps.size(); ++i) ASSERT_THAT(at(steps[i].end), IsAt(expected[i].x, expected[i].y)) << i;
}

TEST_F(Wishes, APointOnACircleComesAsNearAsItCan) {
  const GeometryId rim = fix(circle({0, 0}, 5));
  const GeometryId bead = point({5, 0});
  join(bead, rim);
  for (const Vec2 goal : {Vec2{-7, 0}, {6, 8}, {300, -400}, {-0.03, 0.04}, {0, -5}}) {
    solve({moveTo(bead, goal)});
    const Vec2 nearest = 5 * unit(goal);
    EXPECT_THAT(at(bead), IsAt(nearest.x, nearest.y));
  }
}

TEST_F(Wishes, APointStopsAtTheEndOfItsSpline) {
  const GeometryId bead = point({0, 0});
  join(bead, fix(spline({{0, 0}, {1, 2}, {3, 2}, {5, -1}, {7, 0}})));
  solve({moveTo(bead, {20, 5})});
  EXPECT_THAT(at(bead), IsAt(7, 0));
}

TEST_F(Wishes, ARadiusTooSmallForItsChordMakesAHalfCircleAndLeavesLaterWishesTheirSay) {
  const Arc bow = arc({0, -4}, {3, 0}, {-3, 0});
  const Segment tail = segment({3, 0}, {3, 9});
  join(bow.start, tail.start);
  solve({moveTo(bow.start, {13, 0}), stay(bow.end), resize(bow.circle, 5), stay(bow.center), moveTo(tail.end, {4, 7})});
  EXPECT_NEAR(shape(bow.circle).radius, 8, 1e-8);
  EXPECT_LT(length(at(bow.center) - Vec2{5, 0}), 1e-4);
  EXPECT_THAT(at(tail.end), IsAt(4, 7));
}

TEST_F(Wishes, WhatIsLeftMovesLeast) {
  const auto sides = rectangle({0, 0}, {10, 5});
  const GeometryId ray = line({10, 5}, {1, 1});
  join(ray, sides[1].end);
  const GeometryId a = point({0, 20});
  const GeometryId b = point({4, 22});
  join(a, b);
  solve({moveTo(sides[0].end, {52, -31})});
  EXPECT_THAT(at(sides[0].start), IsAt(0, -31));
  EXPECT_THAT(at(sides[1].end), IsAt(52, 5));
  EXPECT_EQ(at(sides[2].end), (Vec2{0, 5}));
  EXPECT_THAT(at(ray), IsAt(52, 5));
  EXPECT_EQ(shape(ray).direction, unit(Vec2{1, 1}));
  EXPECT_THAT(at(a), IsAt(2, 21));
}

TEST_F(Wishes, ALineOffItsPointsComesToThem) {
  const GeometryId a = point({100, 50});
  const GeometryId b = point({104, 53});
  const GeometryId through = line({0, 0}, {1, 0});
  join(a, through);
  join(b, through);
  const GeometryId c = point({100, 50});
  const GeometryId d = point({100, 53});
  const GeometryId across = line({0, 0}, {1, 0});
  join(c, across);
  join(d, across);
  solve({});
  EXPECT_THAT(at(a), IsAt(100, 50));
  EXPECT_THAT(at(b), IsAt(104, 53));
  EXPECT_THAT(at(c), IsAt(100, 50));
  EXPECT_THAT(at(d), IsAt(100, 53));
}

TEST_F(Wishes, NoSegmentCollapses) {
  const Segment upright = segment({0, 0}, {0, 10});
  horizontal(upright.line);
  const Segment crushed = segment({20, 0}, {30, 0});
  solve({stay(upright.start), moveTo(crushed.end, {20, 0}), stay(crushed.start)});
  EXPECT_THAT(at(upright.start), IsAt(0, 0));
  EXPECT_NEAR(std::abs(at(upright.end).x), 10, 1e-8);
  EXPECT_THAT(at(crushed.end), IsAt(20, 0));
  EXPECT_NEAR(length(at(crushed.end) - at(crushed.start)), 10, 1e-8);
}

TEST_F(Wishes, AShapeIsMirroredOnlyIfTheyAskForIt) {
  const auto pushed = rectangle({0, 0}, {10, 5});
  const auto anchored = rectangle({0, 0}, {10, 5});
  solve({moveTo(pushed[1].end, {-40, -30}), moveTo(anchored[1].end, {-40, -30}), stay(anchored[0].start)});
  EXPECT_THAT(at(pushed[0].start), IsAt(-50, -35));
  EXPECT_THAT(at(anchored[0].start), IsAt(0, 0));
  EXPECT_THAT(at(anchored[0].end), IsAt(-40, 0));
}

TEST_F(Wishes, NoRadiusVanishes) {
  const GeometryId wheel = circle({0, 2}, 2);
  constrain(kTangent, {wheel, xAxis()});
  solve({moveTo(wheel, {3, -6}), resize(wheel, -1)});
  EXPECT_THAT(at(wheel), IsAt(3, 2));
}

TEST_F(Wishes, NoSegmentCollapsesThroughAnother) {
  const Segment pinned = segment({0, 0}, {10, 0});
  const Segment twin = segment({0, 5}, {10, 5});
  fix(pinned.start);
  constrain(kEqualDistance, {pinned.start, pinned.end, twin.start, twin.end});
  solve({moveTo(twin.end, {0, 5}), moveTo(pinned.end, {0, 0}), stay(twin.start)});
  EXPECT_THAT(at(twin.end), IsAt(0, 5));
  EXPECT_GT(length(at(pinned.end)), 1);
}

TEST_F(Wishes, ASlotStaysASlotForAFullTurn) {
  const Slot turning = slot();
  const std::vector<Shape> base = shapes();
  const Wish pivot = stay(turning.left.center);
  Solver solver(*this);
  for (int step = 1; step <= 36; ++step) {
    SCOPED_TRACE(step);
    const Vec2 goal = 10 * directionAt(step * pi / 18);
    ASSERT_TRUE(solver.solve(*this, {.wishes = {moveTo(turning.right.center, goal), pivot}, .homes = base}).isSolved);
    EXPECT_TRUE(allConstraintsHold(*this));
    expectSlot(turning, goal);
  }
  EXPECT_NEAR(shape(turning.left.circle).radius, 2, 1e-8);
}

TEST_F(Wishes, ASlotStaysASlotInOneFarStep) {
  const Slot thrown = slot();
  constrain(kParallel, {thrown.top.line, thrown.bottom.line});
  for (const Vec2 goal : {Vec2{-60, 45}, {3, -4}, {0, 200}, {0, -30}}) {
    solve({moveTo(thrown.right.center, goal), stay(thrown.left.center)});
    expectSlot(thrown, goal);
  }
}

TEST_F(Wishes, ARigidHalfTurnIsFollowed) {
  const Slot turned = slot();
  std::vector<Wish> wishes;
  for (GeometryId id = 0; id < std::ssize(geometries); ++id) {
    wishes.push_back({id, Wish::Aspect::kPlace, {-1 * at(id), -1 * shape(id).direction}});
  }
  solve(wishes);
  expectSlot(turned, {-10, 0});
  EXPECT_NEAR(shape(turned.left.circle).radius, 2, 1e-8);
}

TEST_F(Wishes, APlateWithRoundCornersStretches) {
  const std::array<Vec2, 4> centers{{{18, 2}, {18, 8}, {2, 8}, {2, 2}}};
  std::vector<Segment> sides;
  std::vector<Arc> corners;
  for (Vec2 out{0, -2}; sides.size() < 4; out = leftOf(out)) {
    const Vec2 center = centers[sides.size()];
    sides.push_back(segment(centers[(sides.size() + 3) % 4] + out, center + out));
    corners.push_back(arc(center, center + out, center + leftOf(out)));
  }
  for (int i = 0; i < 4; ++i) {
    const Segment& next = sides[(i + 1) % 4];
    join(sides[i].end, corners[i].start);
    join(corners[i].end, next.start);
    constrain(kTangent, {sides[i].line, corners[i].circle});
    constrain(kTangent, {corners[i].circle, next.line});
    i % 2 == 0 ? horizontal(sides[i].line) : vertical(sides[i].line);
    constrain(kEqualRadius, {corners[i].circle, corners[(i + 1) % 4].circle});
  }
  const GeometryId hole = circle(centers[1], 1);
  constrain(kConcentric, {hole, corners[1].circle});

  std::vector<Wish> wishes{moveTo(sides[1].start, {75, 3}), moveTo(sides[1].end, {75, 9})};
  for (const Segment& side : sides) wishes.insert(wishes.end(), {stay(side.end), stay(side.start)});
  wishes.insert(wishes.begin() + 2, resize(corners[2].circle, 2));
  solve(wishes);
  EXPECT_THAT(at(hole), IsAt(73, 9));
  EXPECT_THAT(at(sides[3].end), IsAt(0, 3));
  EXPECT_EQ(shape(hole).radius, 1);
}

TEST_F(Wishes, TheFirstIsMetThoughTheOthersUpsetEachOther) {
  std::vector<Wish> wishes(1);
  std::vector<Segment> runs;
  std::vector<Arc> bends;
  for (int i = 0; i < 12; ++i) {
    const Vec2 to{i % 2 == 0 ? 10.0 : 0.0, 4.0 * i};
    runs.push_back(segment({10 - to.x, to.y}, to));
    if (i > 0) {
      join(bends.back().end, runs.back().start);
      constrain(kTangent, {bends.back().circle, runs.back().line});
    }
    bends.push_back(arc(to + Vec2{0, 2}, to, to + Vec2{0, 4}));
    join(runs.back().end, bends.back().start);
    constrain(kTangent, {runs.back().line, bends.back().circle});
    wishes.insert(wishes.end(), {stay(runs.back().start), stay(runs.back().end)});
  }
  wishes.front() = moveTo(runs[4].end, {-30, 46});
  solve(wishes);
  EXPECT_THAT(at(runs[4].end), IsAt(-30, 46));
  EXPECT_THAT(at(runs[0].start), IsAt(0, 0));
}

TEST_F(Wishes, TheMiddleOfAnArcStaysOnItsSide) {
  const Arc bow = arc({0, 0}, {4, 3}, {-4, 3});
  const GeometryId middle = point({0, 5});
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  solve({moveTo(bow.start, {4, 103}), moveTo(bow.end, {-4, 103}), moveTo(bow.center, {0, 100}), stay(middle)});
  EXPECT_THAT(at(middle), IsAt(0, 105));
}

// A nearly whole arc of radius 6.2, its ends 0.04 apart, as a polyline gives it, has its middle where a segment
// (0, 8); the arc stays as it is, where drawing its ends together would have done for the middle too.
TEST_F(Wishes, ANearlyWholeArcStaysWhileASegmentFromItsMiddleTurns) {
  const Vec2 right{5 * std::sin(0.004), -5 * std::cos(0.004)};
  const Vec2 left{-right.x, right.y};
  const Arc bow = arc({0, 0}, right, left);
  const GeometryId middle = point({0, 5});
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  const Segment tail = segment({0, 5}, {4, 8});
  join(tail.start, middle);
  const Segment upright = segment({10, -20}, {10, -10});
  constrain(kParallel, {upright.line, tail.line});
  solve({stay(upright.start), stay(upright.line), stay(tail.start)});
  EXPECT_THAT(at(tail.end), IsAt(0, 8));
  EXPECT_THAT(at(bow.start), IsAt(right.x, right.y));
  EXPECT_THAT(at(bow.end), IsAt(left.x, left.y));
  EXPECT_THAT(at(bow.center), IsAt(0, 0));
  EXPECT_THAT(at(upright.end), IsAt(10, -10));
}

// A nearly whole arc of radius 16.4, its ends 2e-4 apart, has its middle tied where it is; its centre is moved a hair,
// a little towards the middle, so that the circle shrinks and the ends come over by less than a solve's error. The
// middle of the arc, across the centre from its chord, as a polyline gives it, must still be where the middle is: the
// end and the radius kept as they were turned the short chord, and put it 1.6e-5 off.
TEST_F(Wishes, TheMiddleOfANearlyWholeArcStaysAcrossItsChordWhenItsCentreMovesAHair) {
  const double radius = 16.4;
  const double half = 1e-4 / radius;
  const Vec2 start{-radius * std::cos(half), radius * std::sin(half)};
  const Arc bow = arc({0, 0}, start, {start.x, -start.y});
  const GeometryId middle = point({radius, 0});
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  solve({moveTo(bow.center, {1e-10, 6e-8}), stay(middle), stay(bow.start)});
  EXPECT_THAT(at(bow.center), IsAt(1e-10, 6e-8));
  EXPECT_THAT(at(middle), IsAt(radius, 0));
  const Vec2 across = leftOf(unit(at(bow.end) - at(bow.start)));
  const Vec2 halfway = at(bow.center) + shape(bow.circle).radius * across;
  EXPECT_LT(length(halfway - at(middle)), 1e-6);
}

// Its ends and its radius leave the arc two places, and both keep the middle above the chord. Below it, the point
// opposite the middle is as far from both ends.
TEST_F(Wishes, TheMiddleOfAnArcIsNotPulledThroughItsChord) {
  const Arc bow = arc({0, 0}, {4, 3}, {-4, 3});
  fix(bow.start);
  fix(bow.end);
  constrain(kEqualRadius, {bow.circle, fix(circle({20, 0}, 5))});
  const GeometryId middle = point({0, 5});
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  const Segment tail = segment({0, -20}, {6, -20});
  join(tail.start, middle);
  solve({stay(tail.start)});
  EXPECT_THAT(at(bow.center), IsAt(0, 0));
  EXPECT_THAT(at(middle), IsAt(0, 5));
  EXPECT_THAT(at(tail.start), IsAt(0, 5));
}

// A quarter of a circle that cannot move or grow, its middle tied to a level line far beyond the other side. The arc
// turns round whole, a quarter still, its ends half a quarter on either side of the middle: turned from (-5, 0) and
// (0, -5) about the centre as (-3, 4) is from the old middle. Its ends once came together and left the middle
// meaningless.
TEST_F(Wishes, AnArcWhoseMiddleHasFarToGoTurnsThereWhole) {
  const double root = std::sqrt(0.5);
  const struct {
    double height;
    Vec2 middle, start, end;
  } cases[] = {
      {4, {-3, 4}, {root, 7 * root}, {-7 * root, root}},
      {4.8, {-1.4, 4.8}, {3.4 * root, 6.2 * root}, {-6.2 * root, 3.4 * root}},
  };
  for (const auto& [height, wantedMiddle, wantedStart, wantedEnd] : cases) {
    DrawnSketch sketch;
    const Arc bow = sketch.arc({0, 0}, {-5, 0}, {0, -5});
    sketch.fix(bow.center);
    sketch.constrain(kEqualRadius, {bow.circle, sketch.fix(sketch.circle({20, 0}, 5))});
    const GeometryId middle = sketch.point({-5 * root, -5 * root});
    sketch.join(middle, bow.circle);
    sketch.constrain(kEquidistant, {bow.start, bow.end, middle});
    const GeometryId level = sketch.line({-20, height}, {20, -10});
    sketch.join(level, sketch.fix(sketch.point({-20, height})));
    sketch.join(level, middle);
    sketch.horizontal(level);
    ASSERT_TRUE(Solver(sketch).solve(sketch, {}).isSolved) << height;
    EXPECT_TRUE(allConstraintsHold(sketch)) << height;
    EXPECT_THAT(sketch.at(middle), IsAt(wantedMiddle.x, wantedMiddle.y)) << height;
    EXPECT_THAT(sketch.at(bow.start), IsAt(wantedStart.x, wantedStart.y)) << height;
    EXPECT_THAT(sketch.at(bow.end), IsAt(wantedEnd.x, wantedEnd.y)) << height;
  }
}

// An arc all but whole, anticlockwise from (8, 0) round to just short of it, is taken onto a far larger circle, its
// start where it was and its end 100 away. Its middle, and the segment's end tied to it, must come to the middle of
// that arc, not to the middle of the chord, which is as far from both ends and, on so large a circle, all but on it.
TEST_F(Wishes, TheMiddleOfANearlyWholeArcDoesNotSettleOnItsChordAsItGrows) {
  const auto on = [](Vec2 center, double radius, double angle) {
    return center + radius * Vec2{std::cos(angle), std::sin(angle)};
  };
  const Arc bow = arc({0, 0}, {8, 0}, on({0, 0}, 8, -0.01));
  const GeometryId middle = point(on({0, 0}, 8, pi - 0.005));
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  const Segment tail = segment(at(middle) - Vec2{2, 0}, at(middle));
  join(tail.end, middle);
  const Vec2 center{10008, 0};
  solve({moveTo(bow.circle, center), resize(bow.circle, 10000), moveTo(bow.end, on(center, 10000, pi - 0.01)),
         stay(tail.end), stay(tail.start)});
  const Vec2 chord = unit(at(bow.end) - at(bow.start));
  const Vec2 arcMiddle = at(bow.center) + shape(bow.circle).radius * Vec2{chord.y, -chord.x};
  EXPECT_LT(length(at(middle) - arcMiddle), 1e-6 * shape(bow.circle).radius);
}

// A point that stays, beyond the chord from the middle of a quarter arc, is joined to that middle. The ends could come
// together on the far side of the circle, which moves them least, but there the middle of what is left of the chord
// gives no sure direction: the chord keeps its length, and the middle is where the arc has it.
TEST_F(Wishes, AnArcWhoseMiddleIsJoinedAcrossItsChordKeepsItsChord) {
  const auto on = [](double angle) { return Vec2{9, 4} + 4 * Vec2{std::cos(angle), std::sin(angle)}; };
  const Arc bow = arc({9, 4}, on(1.1), on(1.1 + pi / 2));
  const GeometryId middle = point(on(1.1 + pi / 4));
  join(middle, bow.circle);
  constrain(kEquidistant, {bow.start, bow.end, middle});
  const GeometryId pin = point({0.5, 1.3});
  join(pin, middle);
  solve({stay(pin), stay(middle)});
  const double chord = length(at(bow.end) - at(bow.start));
  EXPECT_NEAR(chord, 4 * std::sqrt(2.0), 1e-6);
  const Vec2 along = unit(at(bow.end) - at(bow.start));
  const Vec2 arcMiddle = at(bow.center) + shape(bow.circle).radius * Vec2{along.y, -along.x};
  EXPECT_THAT(at(middle), IsAt(arcMiddle.x, arcMiddle.y));
  EXPECT_THAT(at(pin), IsAt(0.5, 1.3));
}

// As the module draws an arc with its middle: anticlockwise from the start, the middle halfway round.
struct Bow {
  DrawnSketch::Arc arc;
  GeometryId middle;
};

Bow bow(DrawnSketch& sketch, Vec2 center, double radius, double fromDegrees, double toDegrees) {
  const auto on = [&](double degrees) { return center + radius * directionAt(degrees * pi / 180); };
  const Bow drawn{sketch.arc(center, on(fromDegrees), on(toDegrees)), sketch.point(on((fromDegrees + toDegrees) / 2))};
  sketch.join(drawn.middle, drawn.arc.circle);
  sketch.constrain(kEquidistant, {drawn.arc.start, drawn.arc.end, drawn.middle});
  return drawn;
}

// The middles of two arcs far apart are tied, as when a vertex of one polyline is put on the middle of another's
// segment. From where they are the constraints lead only into a fold of the flat arc, whose ends pass each other on
// the way; with the first middle staying, as wished, the other arc goes over to it, and the flat one and the segment
// before it stay as they are.
TEST_F(Wishes, AnArcGoesOverToAFarMiddle) {
  const Bow flat = bow(*this, {8.6, 0.85}, 5.78, -95, -83);
  const Bow round = bow(*this, {-13.66, 3.03}, 10.46, -100, -12.7);
  const Vec2 flatStart = at(flat.arc.start);
  const Vec2 flatEnd = at(flat.arc.end);
  const Vec2 flatMiddle = at(flat.middle);
  const Segment before = segment({4.5, -9}, flatStart);
  join(before.end, flat.arc.start);
  join(flat.middle, round.middle);
  solve({stay(flat.middle), stay(round.middle)});
  EXPECT_THAT(at(flat.middle), IsAt(flatMiddle.x, flatMiddle.y));
  EXPECT_THAT(at(flat.arc.start), IsAt(flatStart.x, flatStart.y));
  EXPECT_THAT(at(flat.arc.end), IsAt(flatEnd.x, flatEnd.y));
  EXPECT_THAT(at(before.start), IsAt(4.5, -9));
  EXPECT_THAT(at(round.middle), IsAt(flatMiddle.x, flatMiddle.y));
}

// An arc of radius 2 all but whole, its ends 3e-5 apart at the bottom, as a polyline gives it; its middle on top lies
// on a level line through a point that stays. The polyline's vertex beyond the end is removed: the end goes 6 to the
// right, and the arc, with its bulge, onto a circle of radius 400000 below. Seen against so large a circle the ends
// were together, yet the middle must still come to the middle of the arc that runs anticlockwise from the start to
// the end, where the drawing puts it. The level line all but touches that circle, so what holds is measured against
// the size of the sketch.
TEST_F(Wishes, TheMiddleOfANearlyWholeArcIsKeptWhenItsEndsComeApartOntoAFarLargerCircle) {
  const double turn = 7.5e-6;
  const Bow whole = bow(*this, {0, 2}, 2, -90 + turn * 180 / pi, 270 - turn * 180 / pi);
  const GeometryId level = line({-5, 4}, {1, 0});
  horizontal(level);
  join(whole.middle, level);
  const GeometryId pin = point({-5, 4});
  join(pin, level);
  const double radius = 400000;
  const Vec2 end{6, at(whole.arc.start).y};
  const Vec2 center{3, end.y - std::sqrt(radius * radius - 9)};
  ASSERT_TRUE(Solver(*this)
                  .solve(*this, {{moveTo(whole.arc.circle, center), resize(whole.arc.circle, radius),
                                  moveTo(whole.arc.end, end), stay(pin)}})
                  .isSolved);
  EXPECT_TRUE(allConstraintsHold(*this, 2 * radius));
  EXPECT_THAT(at(whole.arc.center), IsAt(center.x, center.y));
  EXPECT_NEAR(shape(whole.arc.circle).radius, radius, 1e-6);
  EXPECT_THAT(at(whole.arc.end), IsAt(end.x, end.y));
  const Vec2 along = unit(at(whole.arc.end) - at(whole.arc.start));
  const Vec2 arcMiddle = center + radius * Vec2{along.y, -along.x};
  EXPECT_LT(length(at(whole.middle) - arcMiddle), 1e-9 * radius);
}

TEST_F(Wishes, ATangentAtAFixedPointOfAFixedCircleLeavesOnlyItsLength) {
  const GeometryId rim = fix(circle({0, 0}, 5));
  const Segment tangent = segment({3, 4}, {7, 1});
  join(fix(tangent.start), rim);
  constrain(kTangent, {tangent.line, rim});
  solve({moveTo(tangent.end, {14, 2})});
  EXPECT_THAT(at(tangent.end), IsAt(11, -2));
}

}  // namespace
}  // namespace solver2d
