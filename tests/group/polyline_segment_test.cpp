// Bound segments of a lightweight polyline while the polyline is edited, live and after a reload.

#include <algorithm>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "entities/arc.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "subent/subent_index.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/solving.h"

namespace {

using Vertices = std::vector<KvDbPolyline::Vertex>;
using testing::Pointwise;

// What a user sees of a polyline: its points and bulges.
struct Shape {
  double x, y, bulge;
};

std::vector<Shape> shapeOf(KvDbObjectId polyline) {
  std::vector<Shape> shape;
  for (const KvDbPolyline::Vertex& vertex : read<KvDbPolyline>(polyline)->vertices()) {
    shape.push_back({vertex.point.x, vertex.point.y, vertex.bulge});
  }
  return shape;
}

// Loose enough for what a text file keeps of a number.
MATCHER(IsSameShape, "") {
  const auto& [a, b] = arg;
  const auto near = [](double u, double v) { return std::abs(u - v) <= 1e-9 * std::max(1.0, std::abs(u)); };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.bulge, b.bulge);
}

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << "(" << shape.x << ", " << shape.y << " bulge " << shape.bulge << ")";
}

// A sketch beside a fixed line, solved, and its polyline.
class SolvedPolyline : public testing::TestWithParam<FileFormat> {
 protected:
  SolvedPolyline() {
    sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(sketch.line({0, 20, 0}, {10, 20, 0}))});
    sketch.evaluate();
  }

  KvDbObjectId polyline(const Vertices& vertices) { return sketch.add<KvDbPolyline>(vertices); }

  SolvedSketch sketch;
};

TEST_P(SolvedPolyline, ASegmentBoundInAnUpToDateGroupFollowsEveryEdit) {
  ASSERT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  const KvDbObjectId id = polyline({{{-5, -1}}, {{5, -5}}, {{-10, -9}, 0.4}, {{2, -1}, -0.3}});
  sketch.bind(edgeOf(id, 2));
  edit<KvDbPolyline>(id)->setPointAt(2, {-1, 2});

  Sketch loaded = sketch.savedAndLoaded(GetParam());
  const KvDbObjectId loadedId = loaded.counterpartOf(id);
  sketch.evaluate();
  loaded.evaluate();
  const auto segmentEnd = [](const Sketch& of, KvDbObjectId polyline) {
    return typedCast<KvConstrainedBoundedLine>(of.find(edgeOf(polyline, 2)))->endPoint();
  };
  EXPECT_THAT(segmentEnd(sketch, id), IsAt(-1, 2, 0));
  EXPECT_THAT(segmentEnd(loaded, loadedId), IsAt(-1, 2, 0));
  EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), shapeOf(loadedId)));

  edit<KvDbPolyline>(id)->setPointAt(2, {-3, 4});
  sketch.evaluate();
  EXPECT_THAT(segmentEnd(sketch, id), IsAt(-3, 4, 0));
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
}

// The line and the arc that met at the removed vertex both name the segment that now spans the gap.
constexpr KvDbPolyline::Vertex kSevenVertices[] = {{{-3, 0}}, {{4, 9}},         {{6, -7}, 0.4}, {{10, -5}},
                                                   {{6, -8}}, {{-10, 6}, -0.3}, {{3, 4}}};

TEST_P(SolvedPolyline, RemovingAVertexBetweenTwoBoundSegmentsLeavesTheJoinedOneStraight) {
  const KvDbObjectId id = polyline(Vertices(std::begin(kSevenVertices), std::end(kSevenVertices)));
  for (const int segment : {2, 3, 1, 4, 5}) sketch.bind(edgeOf(id, segment));
  sketch.evaluate();
  const std::vector<Shape> before = shapeOf(id);
  edit<KvDbPolyline>(id)->removeVertexAt(2);
  sketch.group()->setStatus(kChangedDirectlyAssocStatus);

  Sketch loaded = sketch.savedAndLoaded(GetParam());
  const KvDbObjectId loadedId = loaded.counterpartOf(id);
  sketch.evaluate();
  loaded.evaluate();
  std::vector<Shape> expected = before;
  expected.erase(expected.begin() + 2);
  EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), expected));
  EXPECT_THAT(shapeOf(loadedId), Pointwise(IsSameShape(), expected));
  EXPECT_EQ(loaded.nodeIds(), sketch.nodeIds());
  EXPECT_EQ(loaded.dependencyIds().length(), sketch.dependencyIds().length());
}

// Reversed, each segment runs between the same two vertices the other way, and the one that leaves its first vertex
// is a neighbour of another bulge. The bound segments are lost with their constraints, and nothing moves.
TEST_P(SolvedPolyline, ReversingDropsTheBoundSegmentsAndMovesNothing) {
  for (const bool isClosed : {false, true}) {
    const KvDbObjectId id = polyline({{{40, 10}}, {{46, 10}}, {{50, 14}, 0.5}, {{56, 12}}, {{60, 16}}});
    edit<KvDbPolyline>(id)->setClosed(isClosed);
    for (const int segment : {1, 2, 3}) sketch.bind(edgeOf(id, segment));
    for (const int segment : {1, 3}) sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(id, segment)});
    sketch.evaluate();
    edit<KvDbPolyline>(id)->reverseCurve();

    Sketch loaded = sketch.savedAndLoaded(GetParam());
    const KvDbObjectId loadedId = loaded.counterpartOf(id);
    sketch.evaluate();
    loaded.evaluate();
    const std::vector<Shape> reversed = {{60, 16, 0}, {56, 12, -0.5}, {50, 14, 0}, {46, 10, 0}, {40, 10, 0}};
    EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), reversed)) << isClosed;
    EXPECT_THAT(shapeOf(loadedId), Pointwise(IsSameShape(), reversed)) << isClosed;
    for (const int segment : {1, 2, 3, 4}) EXPECT_FALSE(sketch.find(edgeOf(id, segment))) << isClosed << segment;
    EXPECT_TRUE(sketch.nodeIds<KvConstrainedArc>().empty()) << isClosed;
    EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus) << isClosed;
    EXPECT_EQ(loaded.nodeIds(), sketch.nodeIds()) << isClosed;
    EXPECT_EQ(loaded.dependencyIds().length(), sketch.dependencyIds().length()) << isClosed;
  }
}

// A vertex put into the arc leaves the bulge with the arc's first vertex, so the two vertices that the arc was bound
// at no longer stand side by side. Reversed, the segment that leaves the arc's first vertex is the line that used to
// reach it: the arc is lost, and with it what tied its centre to the end of a line, so that moving the line bends
// nothing.
TEST_P(SolvedPolyline, ReversingAfterAVertexWasPutIntoABoundArcDropsTheArc) {
  const KvDbObjectId id = polyline({{{40, 10}}, {{46, 10}, 0.5}, {{52, 10}}, {{56, 14}}, {{60, 16}}});
  const KvDbObjectId line = sketch.line({49, 0, 0}, {49, -6, 0});
  sketch.bind(edgeOf(id, 2));
  sketch.constrain(KvGeomConstraint::kCoincident, {vertexOf(id, 2 + kArcCenterIndexOffset), {line, kStartVertex}});
  sketch.evaluate();
  edit<KvDbPolyline>(id)->addVertexAt(2, {49, 12});
  sketch.evaluate();
  const std::vector<Shape> before = shapeOf(id);
  edit<KvDbPolyline>(id)->reverseCurve();
  sketch.evaluate();
  edit<KvDbLine>(line)->setStartPoint({30, -20, 0});

  Sketch loaded = sketch.savedAndLoaded(GetParam());
  const KvDbObjectId loadedId = loaded.counterpartOf(id);
  sketch.evaluate();
  loaded.evaluate();
  std::vector<Shape> reversed;
  for (std::size_t at = before.size(); at-- > 0;) {
    reversed.push_back({before[at].x, before[at].y, at > 0 ? -before[at - 1].bulge : 0});
  }
  EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), reversed));
  EXPECT_THAT(shapeOf(loadedId), Pointwise(IsSameShape(), reversed));
  EXPECT_TRUE(sketch.nodeIds<KvConstrainedArc>().empty());
  EXPECT_THAT(read<KvDbLine>(line)->startPoint(), IsAt(30, -20, 0));
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(loaded.nodeIds(), sketch.nodeIds());
}

// A bound arc whose segment the user has made straight keeps its own shape, and the solver writes it back to the
// side that it runs to: the arc of bulge 1/2 from (10, 0) to (10, 8) has the radius 5 about (7, 4) and bulges to the
// right, to (12, 4). Its mirror image would stand about (13, 4).
TEST_P(SolvedPolyline, AnArcOnASegmentMadeStraightIsWrittenBackToItsOwnSide) {
  const KvDbObjectId id = polyline({{{0, 0}}, {{10, 0}, 0.5}, {{10, 8}}, {{0, 8}}});
  const KvDbObjectId circle = sketch.add<KvDbCircle>(KvGePoint3d(7, 4, 0), KvGeVector3d::kZAxis, 1.0);
  sketch.constrain(KvGeomConstraint::kConcentric, {edgeOf(circle), edgeOf(id, 2)});
  sketch.evaluate();
  edit<KvDbPolyline>(id)->setBulgeAt(1, 0);
  edit<KvDbCircle>(circle)->setRadius(2);

  const auto expectArcAround = [](const Sketch& of, KvDbObjectId polylineId, KvDbObjectId circleId) {
    EXPECT_EQ(of.status(), kIsUpToDateAssocStatus);
    const auto polyline = read<KvDbPolyline>(polylineId);
    ASSERT_EQ(polyline->segType(1), KvDbPolyline::kArc);
    KvGeCircArc3d arc;
    polyline->getArcSegAt(1, arc);
    EXPECT_THAT(arc.center(), IsNear(read<KvDbCircle>(circleId)->center()));
    EXPECT_THAT(arc.center(), IsAt(7, 4, 0));
    EXPECT_THAT(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), IsAt(12, 4, 0));
  };
  Sketch loaded = sketch.savedAndLoaded(GetParam());
  loaded.evaluate();
  expectArcAround(loaded, loaded.counterpartOf(id), loaded.counterpartOf(circle));
  sketch.evaluate();
  expectArcAround(sketch, id, circle);
}

INSTANTIATE_TEST_SUITE_P(BothFileTypes, SolvedPolyline, testing::ValuesIn(kBothFileTypes));

// Fixed, so that neither goes for want of a constraint.
TEST(UnsolvedPolyline, RemovingAVertexBetweenTwoBoundSegmentsDropsTheOneThatStartedThere) {
  const ScriptedSolution nothingToSolve;
  Sketch sketch;
  const KvDbObjectId id = sketch.add<KvDbPolyline>(Vertices(std::begin(kSevenVertices), std::end(kSevenVertices)));
  for (const int segment : {2, 3}) sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(id, segment)});
  sketch.evaluate();
  edit<KvDbPolyline>(id)->removeVertexAt(2);
  sketch.evaluate();
  // Segment 2 is still the line that starts at (4, 9); the arc that started at the removed vertex is gone.
  const auto* const line = KvConstrainedBoundedLine::cast(sketch.find(edgeOf(id, 2)));
  ASSERT_TRUE(line);
  EXPECT_THAT(line->startPoint(), IsAt(4, 9, 0));
  EXPECT_TRUE(sketch.nodeIds<KvConstrainedArc>().empty());
  EXPECT_EQ(sketch.dependencyIds().length(), 1);
}

// A bound segment whose end is tied to a fixed line loses the vertex that it starts at, and the line is moved. What
// spans the gap now starts elsewhere and has that vertex's bulge: the line (4, 9) to (10, -5) where the arc from (6,
// -7) was bound, or the arc from (6, -7) to (6, -8) where the line from (10, -5) was.
struct LostStart {
  int segment;
  int removed;
};

class BoundSegmentLosingItsStart : public testing::TestWithParam<LostStart> {};

TEST_P(BoundSegmentLosingItsStart, IsDroppedAndNothingIsWrittenIntoTheSegmentInItsPlace) {
  const auto [segment, removed] = GetParam();
  SolvedSketch sketch;
  const KvDbObjectId id = sketch.add<KvDbPolyline>(Vertices(std::begin(kSevenVertices), std::end(kSevenVertices)));
  const KvDbObjectId line = sketch.line({20, 20, 0}, {30, 20, 0});
  sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(line)});
  sketch.bind(edgeOf(id, segment));
  sketch.constrain(KvGeomConstraint::kCoincident, {vertexOf(id, segment + 1), {line, kStartVertex}});
  sketch.evaluate();
  std::vector<Shape> expected;
  for (const KvDbPolyline::Vertex& vertex : kSevenVertices) {
    expected.push_back({vertex.point.x, vertex.point.y, vertex.bulge});
  }
  expected.erase(expected.begin() + removed);

  edit<KvDbPolyline>(id)->removeVertexAt(removed);
  edit<KvDbLine>(line)->setStartPoint({25, 25, 0});
  for (const FileFormat format : kBothFileTypes) {
    Sketch loaded = sketch.savedAndLoaded(format);
    loaded.evaluate();
    const KvDbObjectId loadedId = loaded.counterpartOf(id);
    EXPECT_THAT(shapeOf(loadedId), Pointwise(IsSameShape(), expected));
    EXPECT_EQ(loaded.find(edgeOf(loadedId, segment - 1)), nullptr);
  }
  sketch.evaluate();
  EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), expected));
  EXPECT_EQ(sketch.find(edgeOf(id, segment - 1)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ArcOrLine, BoundSegmentLosingItsStart,
                         testing::Values(LostStart{.segment = 3, .removed = 2}, LostStart{.segment = 4, .removed = 3}));

// The point of a bound segment at one of its ends.
const KvConstrainedImplicitPoint* pointOf(const KvConstrainedGeometry& segment, KvDb::ImplicitPointType type) {
  KvArray<KvConstrainedImplicitPoint*> points;
  if (const auto* const curve = KvConstrainedCurve::cast(&segment)) curve->getConstrainedImplicitPoints(points);
  const auto found = std::ranges::find(points, type, &KvConstrainedImplicitPoint::pointType);
  return found == points.end() ? nullptr : *found;
}

// Whether the end of the one is held at the start of the other, so that the two move together where they meet.
bool areJoined(const KvConstrainedGeometry& segment, const KvConstrainedGeometry& next) {
  const KvConstrainedImplicitPoint* const end = pointOf(segment, KvDb::kEndImplicit);
  const KvConstrainedImplicitPoint* const start = pointOf(next, KvDb::kStartImplicit);
  KvArray<KvGeomConstraint*> common;
  return end && start && end->getCommonConstraints(start, common) == Kvsys::eOk &&
         std::ranges::any_of(common, [](const KvGeomConstraint* c) { return KvPointCoincidenceConstraint::cast(c); });
}

// Whether a coincidence that no user asked for holds the one point at the other.
bool areTiedByImpliedCoincidence(const KvConstrainedImplicitPoint& point, const KvConstrainedImplicitPoint& other) {
  KvArray<KvGeomConstraint*> common;
  return point.getCommonConstraints(&other, common) == Kvsys::eOk &&
         std::ranges::any_of(
             common, [](const KvGeomConstraint* c) { return KvPointCoincidenceConstraint::cast(c) && c->isImplied(); });
}

// The number of implied coincidences between the ends of two of these segments, by segment number, that lie at
// different vertices: segment s runs from vertex s - 1 to vertex s.
int jointsApart(const std::map<int, const KvConstrainedGeometry*>& segments) {
  int apart = 0;
  for (const auto& [segment, geometry] : segments) {
    for (const auto& [other, otherGeometry] : segments) {
      if (other <= segment) continue;
      for (const KvDb::ImplicitPointType end : {KvDb::kStartImplicit, KvDb::kEndImplicit}) {
        for (const KvDb::ImplicitPointType otherEnd : {KvDb::kStartImplicit, KvDb::kEndImplicit}) {
          const KvConstrainedImplicitPoint* const point = pointOf(*geometry, end);
          const KvConstrainedImplicitPoint* const otherPoint = pointOf(*otherGeometry, otherEnd);
          const int vertex = end == KvDb::kStartImplicit ? segment - 1 : segment;
          const int otherVertex = otherEnd == KvDb::kStartImplicit ? other - 1 : other;
          if (point && otherPoint && vertex != otherVertex && areTiedByImpliedCoincidence(*point, *otherPoint)) {
            ++apart;
          }
        }
      }
    }
  }
  return apart;
}

// Random insertions and removals of vertices and bindings of segments, each evaluated, against a plain reading of the
// identifier rules: a bound segment is the one that starts at the vertex where it was bound, with that vertex's bulge,
// as long as that vertex stands and starts a segment, and is lost for good after. Two bound segments that meet at a
// vertex are joined there, also when a removed vertex has brought them together, and two that an inserted vertex has
// parted are joined no more. A reload must agree.
TEST(UnsolvedPolyline, BoundSegmentsFollowTheVertexTheyStartAtThroughRandomEdits) {
  const ScriptedSolution nothingToSolve;
  std::mt19937 random(27);
  const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
  int differences = 0;
  for (int walk = 0; walk < 10; ++walk) {
    Sketch sketch;
    // Keeps the group when every bound segment is lost.
    sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(sketch.line({0, 20, 0}, {10, 20, 0}))});
    const KvDbObjectId id = sketch.add<KvDbPolyline>(Vertices(std::begin(kSevenVertices), std::end(kSevenVertices)));
    // A name of the test's own for each vertex, and those that bound segments start at.
    std::vector<int> names = {0, 1, 2, 3, 4, 5, 6};
    std::set<int> bound;
    int nextName = 7;
    for (int step = 0; step < 40; ++step) {
      const int count = static_cast<int>(names.size());
      switch (below(3)) {
        case 0: {
          const int at = below(count + 1);
          edit<KvDbPolyline>(id)->addVertexAt(at, {1.5 * step, -2.0 * walk}, below(2) ? 0 : 0.3);
          names.insert(names.begin() + at, nextName++);
          break;
        }
        case 1:
          if (count > 3) {
            const int at = below(count);
            edit<KvDbPolyline>(id)->removeVertexAt(at);
            bound.erase(names[at]);
            names.erase(names.begin() + at);
          }
          break;
        default: {
          const int segment = 1 + below(count - 1);
          if (bound.insert(names[segment - 1]).second) {
            // A duplicate is refused, where a segment that is bound already stands for this one.
            sketch.bind(edgeOf(id, segment));
            sketch.group()->addGeometricalConstraint(KvGeomConstraint::kFixed, {edgeOf(id, segment)});
          }
          break;
        }
      }
      // A vertex that is now the last starts no segment.
      bound.erase(names.back());
      Sketch loaded = sketch.savedAndLoaded(kBothFileTypes[step % 2]);
      sketch.evaluate();
      loaded.evaluate();
      const std::vector<Shape> shape = shapeOf(id);
      for (int segment = 1; segment < static_cast<int>(names.size()); ++segment) {
        for (const Sketch* const of : {&sketch, &loaded}) {
          const KvConstrainedGeometry* const found =
              of->find(edgeOf(of == &sketch ? id : loaded.counterpartOf(id), segment));
          const bool isArc = shape[segment - 1].bulge != 0;
          const bool isRight = bound.contains(names[segment - 1])
                                   ? found && (KvConstrainedArc::cast(found) != nullptr) == isArc
                                   : !found;
          if (!isRight) ++differences;
          const bool meetsNext = segment + 1 < static_cast<int>(names.size()) && bound.contains(names[segment - 1]) &&
                                 bound.contains(names[segment]);
          const KvConstrainedGeometry* const next =
              meetsNext ? of->find(edgeOf(of == &sketch ? id : loaded.counterpartOf(id), segment + 1)) : nullptr;
          if (meetsNext && !(found && next && areJoined(*found, *next))) ++differences;
        }
      }
      for (const Sketch* const of : {&sketch, &loaded}) {
        std::map<int, const KvConstrainedGeometry*> segments;
        for (int segment = 1; segment < static_cast<int>(names.size()); ++segment) {
          if (const KvConstrainedGeometry* const found =
                  of->find(edgeOf(of == &sketch ? id : loaded.counterpartOf(id), segment))) {
            segments.emplace(segment, found);
          }
        }
        differences += jointsApart(segments);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Removing the vertex between a bound line and a bound arc that were apart makes them meet. The line is horizontal
// and the edit moved its start down, so the vertex that the two share now must come down with it.
class SegmentsMeetingAtAVertex : public testing::TestWithParam<KvGePlane> {};

TEST_P(SegmentsMeetingAtAVertex, MoveTogetherAndKeepTheConstraintOfEach) {
  const KvGePlane& plane = GetParam();
  SolvedSketch sketch(plane);
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(plane.normal()) * KvGeMatrix3d::planeToWorld(plane);
  const auto inPolyline = [&](double x, double y) {
    const KvGePoint3d point = toPolyline * KvGePoint3d(x, y, 0);
    return KvGePoint2d(point.x, point.y);
  };
  Vertices vertices;
  for (const Shape& at : {Shape{0, -10, 0}, Shape{6, -10, 0}, Shape{10, -6, 0.4}, Shape{14, -8, 0}, Shape{18, -4, 0}}) {
    vertices.push_back({.point = inPolyline(at.x, at.y), .bulge = at.bulge});
  }
  const KvDbObjectId id = sketch.add<KvDbPolyline>(vertices);
  {
    const auto polyline = edit<KvDbPolyline>(id);
    ASSERT_EQ(polyline->setNormal(plane.normal()), Kvsys::eOk);
    polyline->setElevation((KvGeMatrix3d::worldToPlane(plane.normal()) * plane.pointOnPlane()).z);
  }
  sketch.constrain(KvGeomConstraint::kHorizontal, {edgeOf(id, 1)});
  sketch.bind(edgeOf(id, 3));
  sketch.evaluate();
  {
    const auto polyline = edit<KvDbPolyline>(id);
    ASSERT_EQ(polyline->setPointAt(0, inPolyline(0.3, -10.4)), Kvsys::eOk);
    ASSERT_EQ(polyline->removeVertexAt(1), Kvsys::eOk);
  }

  const auto expectHeld = [&](const Sketch& of, KvDbObjectId polylineId) {
    EXPECT_EQ(of.status(), kIsUpToDateAssocStatus);
    EXPECT_EQ(of.nodeIds<KvHorizontalConstraint>().size(), 1u);
    const auto polyline = read<KvDbPolyline>(polylineId);
    ASSERT_EQ(polyline->numVerts(), 4);
    const KvGeMatrix3d toPlane = KvGeMatrix3d::worldToPlane(plane);
    KvGePoint3d start, end, arcEnd;
    polyline->getPointAt(0, start);
    polyline->getPointAt(1, end);
    polyline->getPointAt(2, arcEnd);
    // The start stays where the edit put it, and the end comes level with it; the arc still starts there.
    EXPECT_THAT(toPlane * start, IsAt(0.3, -10.4, 0));
    EXPECT_NEAR((toPlane * end).y, -10.4, 1e-9);
    EXPECT_NE(polyline->vertices()[1].bulge, 0);
    const auto* const arc = KvConstrainedArc::cast(of.find(edgeOf(polylineId, 2)));
    ASSERT_TRUE(arc);
    EXPECT_THAT(arc->startPoint(), IsAt((toPlane * end).x, -10.4, 0));
    EXPECT_THAT(arc->endPoint(), IsAt((toPlane * arcEnd).x, (toPlane * arcEnd).y, 0));
  };
  for (const FileFormat format : kBothFileTypes) {
    Sketch loaded = sketch.savedAndLoaded(format);
    loaded.evaluate();
    expectHeld(loaded, loaded.counterpartOf(id));
  }
  sketch.evaluate();
  expectHeld(sketch, id);
}

INSTANTIATE_TEST_SUITE_P(FlatOrTurned, SegmentsMeetingAtAVertex,
                         testing::Values(KvGePlane::kXYPlane, KvGePlane({3, -2, 1}, {0.6, 0.8, 0}, {-0.64, 0.48, 0.6})),
                         [](const testing::TestParamInfo<KvGePlane>& plane) {
                           return plane.index == 0 ? "XY" : "Turned";
                         });

// A vertex inserted where a horizontal segment met a fixed one parts them: the fixed one stays where it is, and only
// the horizontal one, from its start to the new vertex, is solved. The new vertex stays where the edit put it, and the
// start comes level with it.
TEST_P(SolvedPolyline, AVertexInsertedBetweenTwoBoundSegmentsPartsThem) {
  const KvDbObjectId id = polyline({{{0, -10}}, {{6, -10}}, {{10, -6}}, {{14, -8}}});
  sketch.constrain(KvGeomConstraint::kHorizontal, {edgeOf(id, 1)});
  sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(id, 2)});
  sketch.evaluate();
  ASSERT_EQ(edit<KvDbPolyline>(id)->addVertexAt(1, {3, -12}), Kvsys::eOk);

  const auto expectParted = [](const Sketch& of, KvDbObjectId polylineId) {
    EXPECT_EQ(of.status(), kIsUpToDateAssocStatus);
    const std::vector<Shape> shape = shapeOf(polylineId);
    ASSERT_EQ(shape.size(), 5u);
    EXPECT_THAT(shape, Pointwise(IsSameShape(),
                                 std::vector<Shape>{{0, -12, 0}, {3, -12, 0}, {6, -10, 0}, {10, -6, 0}, {14, -8, 0}}));
    const auto* const fixed = KvConstrainedBoundedLine::cast(of.find(edgeOf(polylineId, 3)));
    ASSERT_TRUE(fixed);
    EXPECT_THAT(fixed->startPoint(), IsAt(6, -10, 0));
    EXPECT_THAT(fixed->endPoint(), IsAt(10, -6, 0));
  };
  Sketch loaded = sketch.savedAndLoaded(GetParam());
  loaded.evaluate();
  expectParted(loaded, loaded.counterpartOf(id));
  sketch.evaluate();
  expectParted(sketch, id);
}

// A coincidence that the user made between the ends of two bound segments ties points of different vertices, and no
// edit of the polyline takes it away.
TEST_P(SolvedPolyline, AnInsertedVertexKeepsACoincidenceThatTheUserMadeBetweenSegments) {
  const KvDbObjectId id = polyline({{{0, -10}}, {{6, -10}}, {{10, -6}}, {{0, -10}}});
  const KvNodeId first = sketch.bind(edgeOf(id, 1))->nodeId();
  const KvNodeId last = sketch.bind(edgeOf(id, 3))->nodeId();
  const auto* const start = pointOf(*sketch.node<KvConstrainedGeometry>(first), KvDb::kStartImplicit);
  const auto* const end = pointOf(*sketch.node<KvConstrainedGeometry>(last), KvDb::kEndImplicit);
  ASSERT_TRUE(start && end);
  KvGeomConstraint* made = nullptr;
  ASSERT_EQ(sketch.group()->addGeometricalConstraint(
                KvGeomConstraint::kCoincident,
                KvArray<KvConstrainedGeometry*>{sketch.node<KvConstrainedGeometry>(start->nodeId()),
                                                sketch.node<KvConstrainedGeometry>(end->nodeId())},
                &made),
            Kvsys::eOk);
  const KvNodeId madeId = made->nodeId();
  sketch.evaluate();
  ASSERT_EQ(edit<KvDbPolyline>(id)->addVertexAt(1, {3, -12}), Kvsys::eOk);

  Sketch loaded = sketch.savedAndLoaded(GetParam());
  loaded.evaluate();
  sketch.evaluate();
  for (const Sketch* const of : std::initializer_list<const Sketch*>{&sketch, &loaded}) {
    EXPECT_EQ(of->status(), kIsUpToDateAssocStatus);
    EXPECT_TRUE(of->node<KvPointCoincidenceConstraint>(madeId));
  }
}

// Segment 2 of this polyline runs from (4, 9) to (10, -5); the larger the bulge, the more of a whole circle it is.
class HugeBulge : public testing::TestWithParam<double> {};

TEST_P(HugeBulge, BindsAsAnArcThatTheSolverKeeps) {
  const double bulge = GetParam();
  SolvedSketch sketch;
  const KvDbObjectId id = sketch.add<KvDbPolyline>(Vertices{{{-3, 0}}, {{4, 9}, bulge}, {{10, -5}}, {{-4, -5}}});
  KvConstrainedGeometry* geometry = nullptr;
  ASSERT_EQ(sketch.group()->addConstrainedGeometry(edgeOf(id, 2), geometry), Kvsys::eOk);
  const auto* const arc = KvConstrainedArc::cast(geometry);
  ASSERT_TRUE(arc);
  EXPECT_THAT(arc->startPoint(), IsAt(4, 9, 0));
  EXPECT_THAT(arc->endPoint(), IsAt(10, -5, 0));

  const std::vector<Shape> before = shapeOf(id);
  sketch.group()->setStatus(kChangedDirectlyAssocStatus);
  sketch.evaluate();
  EXPECT_THAT(shapeOf(id), Pointwise(IsSameShape(), before));
}

INSTANTIATE_TEST_SUITE_P(Bulges, HugeBulge, testing::Values(1e10, -1e12, 1e13, -1.27e14, 1e17));

TEST(NearlyClosedArc, BindsAsAnArc) {
  SolvedSketch sketch;
  const KvDbObjectId id = sketch.add<KvDbArc>(KvGePoint3d(1, 2, 0), 3.0, 0.0, 2 * std::numbers::pi - 1e-13);
  KvConstrainedGeometry* geometry = nullptr;
  ASSERT_EQ(sketch.group()->addConstrainedGeometry(edgeOf(id), geometry), Kvsys::eOk);
  const auto* const arc = KvConstrainedArc::cast(geometry);
  ASSERT_TRUE(arc);
  EXPECT_THAT(arc->centerPoint(), IsAt(1, 2, 0));
  EXPECT_THAT(arc->startPoint(), IsAt(4, 2, 0));
}

}  // namespace
