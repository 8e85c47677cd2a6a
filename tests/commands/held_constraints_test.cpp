// What a new constraint leaves held, through the real solver: every constraint of the group, with the drawing as it is
// and as it loads again.

#include "commands/new_constraint.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using Type = KvGeomConstraint;

MATCHER_P2(RunsFrom, start, end, "") {
  *result_listener << "runs " << testing::PrintToString(arg->startPoint()) << " to "
                   << testing::PrintToString(arg->endPoint());
  return arg->startPoint().isEqualTo(start, KvGeTol(1e-6, 1e-6)) && arg->endPoint().isEqualTo(end, KvGeTol(1e-6, 1e-6));
}

class HeldConstraints : public testing::Test {
 protected:
  // Each line as it runs now, and once the drawing is saved, loaded and evaluated again.
  void expectRuns(const std::vector<std::pair<KvDbObjectId, std::pair<KvGePoint3d, KvGePoint3d>>>& lines) {
    EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
    for (const FileFormat format : {dwgFormat(), dxfFormat()}) {
      Sketch loaded = sketch.savedAndLoaded(format);
      loaded.evaluate();
      for (const auto& [id, ends] : lines) {
        EXPECT_THAT(read<KvDbLine>(id), RunsFrom(ends.first, ends.second)) << "live";
        EXPECT_THAT(read<KvDbLine>(loaded.counterpartOf(id)), RunsFrom(ends.first, ends.second)) << "loaded";
      }
    }
  }

  SolvedSketch sketch;
};

// The vertical line is edited and not yet evaluated when the horizontal constraint comes: the edit is followed first,
// the start coming under the moved end, and the picked line turns level about its picked start.
TEST_F(HeldConstraints, ANewConstraintOnAGroupWithAPendingEditHoldsTheEditedLineToo) {
  const KvDbObjectId a = sketch.line({0, 0, 0}, {0, 10, 0});
  const KvDbObjectId b = sketch.line({5, 0, 0}, {9, 3, 0});
  sketch.constrain(Type::kVertical, {edgeOf(a)});
  sketch.evaluate();
  edit<KvDbLine>(a)->setEndPoint({2, 10, 0});
  ASSERT_NE(sketch.status(), kIsUpToDateAssocStatus);

  ASSERT_EQ(commands::addConstraint(sketch.groupId(), Type::kHorizontal, {{edgeOf(b), {5, 0, 0}}}), Kvsys::eOk);
  expectRuns({{a, {{2, 0, 0}, {2, 10, 0}}}, {b, {{5, 0, 0}, {9, 0, 0}}}});
}

// The later pick's line comes level, its mid point onto that of the first line, (0.5, -38.5).
TEST_F(HeldConstraints, MidPointsOfTwoLinesOneOfThemLevelCoincide) {
  const KvDbObjectId a = sketch.line({0, -39, 0}, {1, -38, 0});
  const KvDbObjectId b = sketch.line({85, 0, 0}, {87, 0, 0});
  sketch.constrain(Type::kHorizontal, {edgeOf(b)});
  sketch.evaluate();

  ASSERT_EQ(commands::addConstraint(
                sketch.groupId(), Type::kCoincident,
                {{vertexOf(a, kMidVertexIndex), {0.5, -38.5, 0}}, {vertexOf(b, kMidVertexIndex), {86, 0, 0}}}),
            Kvsys::eOk);
  expectRuns({{a, {{0, -39, 0}, {1, -38, 0}}}, {b, {{-0.5, -38.5, 0}, {1.5, -38.5, 0}}}});
}

// The arc's mid point is far below the line's start. The arc turns over whole, its bulge as it was and its mid point
// level with the start, where it once folded its ends together into a whole circle whose mid point the polyline can
// no longer give.
TEST_F(HeldConstraints, AnArcSegmentLevelsItsFarMidPointByTurningOverWhole) {
  const KvDbObjectId line = sketch.line({-10, -2, 0}, {-3, -5, 0});
  const KvDbObjectId bow =
      sketch.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{9.6, -6.4}, -0.4}, {{7.3, -6.3}}});
  sketch.bind(edgeOf(line));
  sketch.bind(edgeOf(bow, 1));
  sketch.evaluate();

  ASSERT_EQ(commands::addConstraint(sketch.groupId(), Type::kHorizontal,
                                    {{vertexOf(line, kStartVertexIndex), {-10, -2, 0}},
                                     {vertexOf(bow, kSegmentMidIndexOffset + 1), {9.6, -6.4, 0}}}),
            Kvsys::eOk);
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  const auto polyline = read<KvDbPolyline>(bow);
  double bulge = 0;
  polyline->getBulgeAt(0, bulge);
  EXPECT_NEAR(bulge, -0.4, 1e-9);
  KvGeCircArc3d arc;
  ASSERT_EQ(polyline->getArcSegAt(0, arc), Kvsys::eOk);
  const KvGeInterval sweep = arc.getInterval();
  const KvGePoint3d middle = arc.evalPoint((sweep.lowerBound() + sweep.upperBound()) / 2);
  EXPECT_NEAR(middle.y, read<KvDbLine>(line)->startPoint().y, 1e-9);
}

// A vertex bound on its own, before any constraint, is a point of its curve: what is solved for it moves the curve. The
// later pick comes to the earlier one, the end of the level line at (10, 0).
TEST_F(HeldConstraints, AVertexBoundOnItsOwnMovesItsCurve) {
  const KvDbObjectId a = sketch.line({0, 0, 0}, {10, 0, 0});
  const KvDbObjectId b = sketch.line({12, 1, 0}, {12, 6, 0});
  const KvDbObjectId polyline =
      sketch.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{20, 0}}, {{22, 5}}, {{26, 5}}});
  sketch.constrain(Type::kHorizontal, {edgeOf(a)});
  sketch.evaluate();
  for (const KvDbFullSubentPath& vertex : {vertexOf(b, kStartVertexIndex), vertexOf(polyline, 2)}) {
    KvConstrainedGeometry* geometry = nullptr;
    EXPECT_EQ(sketch.group()->addConstrainedGeometry(vertex, geometry), Kvsys::eOk);
  }

  for (const KvDbFullSubentPath& vertex : {vertexOf(b, kStartVertexIndex), vertexOf(polyline, 2)}) {
    EXPECT_EQ(commands::addConstraint(sketch.groupId(), Type::kCoincident,
                                      {{vertexOf(a, kEndVertexIndex), {10, 0, 0}}, {vertex, {12, 1, 0}}}),
              Kvsys::eOk);
  }
  expectRuns({{a, {{0, 0, 0}, {10, 0, 0}}}, {b, {{10, 0, 0}, {12, 6, 0}}}});
  KvGePoint3d moved;
  read<KvDbPolyline>(polyline)->getPointAt(1, moved);
  EXPECT_THAT(moved, IsAt(10, 0, 0)) << "the polyline's vertex";
}

// A level line and a slanted one, joined end to start, both bound as edges. Closing the loop at the slanted one's end,
// picked first, (13, 7): the level line comes up to it, keeping its length, and the slanted one lies back along it.
TEST_F(HeldConstraints, ClosingALoopOfTwoLinesLaysTheSecondBackAlongTheFirst) {
  const KvDbObjectId a = sketch.line({-4, 2, 0}, {10, 2, 0});
  const KvDbObjectId b = sketch.line({10, 2, 0}, {13, 7, 0});
  sketch.constrain(Type::kHorizontal, {edgeOf(a)});
  sketch.bind(edgeOf(b));
  sketch.constrain(Type::kCoincident, {vertexOf(a, kEndVertexIndex), vertexOf(b, kStartVertexIndex)});
  sketch.evaluate();

  ASSERT_EQ(commands::addConstraint(
                sketch.groupId(), Type::kCoincident,
                {{vertexOf(b, kEndVertexIndex), {13, 7, 0}}, {vertexOf(a, kStartVertexIndex), {-4, 2, 0}}}),
            Kvsys::eOk);
  expectRuns({{a, {{13, 7, 0}, {27, 7, 0}}}, {b, {{27, 7, 0}, {13, 7, 0}}}});
}

}  // namespace
