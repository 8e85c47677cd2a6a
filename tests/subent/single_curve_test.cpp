/*
 * Checks how the extension of each single-curve entity lists, names, reads and writes the
 * vertices, edge and axes of its curve. SingleCurves supplies small entities with round
 * coordinates, and each test wraps one in Subents, changes a part and reads the geometry back. The
 * first two tests put every kind through a shared table, one for what it accepts and one for what
 * it refuses; the rest take one kind at a time. Steps within a test build on each other, so a
 * later expectation often also proves that a refused call in between changed nothing.
 */
#include "subent/circular_pe.h"
#include "subent/ellipse_pe.h"
#include "subent/line_pe.h"
#include "subent/spline_pe.h"
#include "subent/subentities.h"
#include "subent/unbounded_line_pe.h"

namespace {

using KvGe::kHalfPi;
using KvGe::kPi;
using Kvsys::eOk;
using Kvsys::eOperationFailed;

using LineSubents = Subents<KvDbLine, KvDbAssocLinePersSubentIdPE>;
using ArcSubents = Subents<KvDbArc, KvDbAssocArcPersSubentIdPE>;
using EllipseSubents = Subents<KvDbEllipse, KvDbAssocEllArcPersSubentIdPEExtension>;
using SplineSubents = Subents<KvDbSpline, KvDbAssocSplinePersSubentIdPE>;

constexpr KvGeVector3d kX = KvGeVector3d::kXAxis;
constexpr KvGeVector3d kY = KvGeVector3d::kYAxis;
constexpr KvGeVector3d kZ = KvGeVector3d::kZAxis;

// Later expectations are worked out from these shapes. The arc has radius 2 and runs from (3, 1,
// 0) over (1, 3, 0) to (-1, 1, 0). The ellipse is centred on (1, 2, 0) and reaches 4 along X and,
// by the ratio 0.5, 2 along Y.
class SingleCurves : public testing::Test, public Drawing {
 protected:
  KvDbObjectId arc() { return add<KvDbArc>(KvGePoint3d(1, 1, 0), 2, 0, kPi); }
  KvDbObjectId circle() { return add<KvDbCircle>(KvGePoint3d(1, 1, 0), kZ, 5); }
  KvDbObjectId ray() { return add<KvDbRay>(KvGePoint3d(1, 2, 3), kY); }
  KvDbObjectId xline() { return add<KvDbXline>(KvGePoint3d(1, 2, 3), kY); }
  KvDbObjectId ellipse(double endAngle = KvGe::kTwoPi) {
    return add<KvDbEllipse>(KvGePoint3d(1, 2, 0), kZ, kX * 4, 0.5, 0, endAngle);
  }
  // Straight from one control point to the next.
  KvDbObjectId spline(const KvGePoint3dArray& points) {
    // A curve of degree 1 needs two more knots than points, so the first and last knots are
    // doubled: three points give 0, 0, 1, 2, 2.
    KvArray<double> knots = {0};
    for (int i = 0; i < points.length(); ++i) knots.append(i);
    knots.append(knots.last());
    return add<KvDbSpline>(KvGeNurbCurve3d(1, KvGeKnotVector(knots), points));
  }

  // What one entity is expected to answer. Order matters in both lists, as they are compared
  // element by element.
  struct Kind {
    const char* name;
    KvDbObjectId id;
    SubentIds listed;
    // Those of the edge: the start, the end and the others.
    SubentIds ofEdge;
    // Whether a listed vertex can be given a persistent name; where it can't, the name is expected
    // to be null.
    bool namesVertices;
  };
  // Index 0 stands for a missing end, as on a circle, and the end of a ray. Negative indices are
  // special points such as ends, centre and middle, while a spline counts its control points from
  // 0. The closed spline lists no ends, yet its edge still reports them.
  std::vector<Kind> everyKind() {
    return {
        {"line", line({0, 0, 0}, {2, 0, 0}), vertices({-1, -3, -6}), vertices({-1, -3, -6}), true},
        {"arc", arc(), vertices({-1, -3, -5, -6}), vertices({-1, -3, -5, -6}), true},
        {"circle", circle(), vertices({-5}), vertices({0, 0, -5}), true},
        {"ray", ray(), vertices({-1}), vertices({-1, 0}), false},
        {"construction line", xline(), {}, vertices({0, 0}), false},
        {"ellipse", ellipse(), vertices({-5}), vertices({0, 0, -5}), false},
        {"elliptical arc", ellipse(kPi), vertices({-1, -3, -5}), vertices({-1, -3, -5}), false},
        {"spline", spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), vertices({-1, -3, 0, 1, 2}), vertices({-1, -3, 0, 1, 2}),
         false},
        {"closed spline", spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}), vertices({0, 1, 2, 3}),
         vertices({-1, -3, 0, 1, 2, 3}), false},
    };
  }
};

TEST_F(SingleCurves, ListAndNameTheirParts) {
  for (const Kind& kind : everyKind()) {
    SCOPED_TRACE(kind.name);
    const Subents<KvDbEntity> parts(kind.id);
    EXPECT_EQ(parts.list(KvDb::kVertexSubentType), kind.listed);
    EXPECT_EQ(parts.verticesOf(kOnlyEdge), kind.ofEdge);

    // Starts with an entry to show that listing appends. The edge call adds one id, the face call
    // succeeds without adding any, and the refused class call leaves the array alone.
    SubentIds ids = {kEndVertex};
    EXPECT_EQ(parts.list(KvDb::kEdgeSubentType, ids), eOk);
    EXPECT_EQ(parts.list(KvDb::kFaceSubentType, ids), eOk);
    EXPECT_EQ(parts.list(KvDb::kClassSubentType, ids), eOperationFailed);
    EXPECT_EQ(ids, (SubentIds{kEndVertex, kOnlyEdge}));

    const PersId edge = parts.name(kOnlyEdge);
    ASSERT_TRUE(KvDbAssocSingleEdgePersSubentId::cast(edge.get()));
    EXPECT_EQ(parts.resolve(edge), edges({1}));
    for (const KvDbSubentId& vertex : kind.listed) {
      EXPECT_EQ(parts.pointStatus(vertex), eOk) << vertex;
      const PersId id = parts.name(vertex);
      ASSERT_EQ(id != nullptr, kind.namesVertices) << vertex;
      if (!id) continue;
      EXPECT_EQ(typedCast<KvDbAssocSimplePersSubentId>(id.get())->subentId(), vertex);
      // The name remembers which vertex it was made for, but resolves to the edge that carries it
      // and not to the vertex.
      EXPECT_EQ(parts.resolve(id), edges({1}));
    }
  }
}

TEST_F(SingleCurves, RefuseWhatIsNotTheirs) {
  // A block reference stands for an entity of the wrong class. It stays open through the loop, so
  // every extension meets the same one.
  const auto stranger = edit<KvDbEntity>(insert(block()));
  for (const Kind& kind : everyKind()) {
    SCOPED_TRACE(kind.name);
    const Subents<KvDbCurve> parts(kind.id);
    const KvDbAssocPersSubentIdPE& extension = parts.extension();
    std::unique_ptr<KvGeCurve3d> own = parts->getKvGeCurve();
    // Writing a curve's own geometry back must succeed, which shows that the refusals below come
    // from the changed argument.
    EXPECT_EQ(parts.set(kOnlyEdge, *own), eOk);

    EXPECT_EQ(parts.name(vertexSubent(-2)), nullptr);
    EXPECT_EQ(parts.pointStatus(vertexSubent(-2)), eOperationFailed);
    EXPECT_EQ(parts.move(vertexSubent(-2), {}), eOperationFailed);
    EXPECT_EQ(parts.curveStatus(edgeSubent(2)), eOperationFailed);
    EXPECT_EQ(parts.set(edgeSubent(2), *own), eOperationFailed);
    EXPECT_EQ(extension.setEdgeSubentityGeometry(parts.entity(), kOnlyEdge, nullptr), eOperationFailed);
    // Each entity is offered a curve of a class it can't hold. A ray would accept a ray, so it
    // gets an unbounded line instead.
    EXPECT_EQ(own->as<KvGeRay3d>() ? parts.set(kOnlyEdge, KvGeLine3d()) : parts.set(kOnlyEdge, KvGeRay3d()),
              eOperationFailed);

    // The cast gives both elements one type, without which the braced list could not be deduced.
    for (KvDbEntity* const entity : {stranger.get(), static_cast<KvDbEntity*>(nullptr)}) {
      SubentIds ids;
      EXPECT_EQ(extension.getAllSubentities(entity, KvDb::kEdgeSubentType, ids), eOperationFailed);
      EXPECT_EQ(extension.getEdgeSubentityGeometry(entity, kOnlyEdge, own), eOperationFailed);
      EXPECT_EQ(extension.setEdgeSubentityGeometry(entity, kOnlyEdge, own.get()), eOperationFailed);
      EXPECT_EQ(extension.setVertexSubentityGeometry(entity, kStartVertex, {}), eOperationFailed);
    }
  }
  // Edge 2 doesn't exist, but a line still answers with success and two null ends. The arc, circle
  // and ellipse refuse, which verticesOf turns into an empty array.
  EXPECT_EQ(Subents<KvDbEntity>(line({}, {1, 0, 0})).verticesOf(edgeSubent(2)), vertices({0, 0}));
  for (const KvDbObjectId id : {arc(), circle(), ellipse()})
    EXPECT_EQ(Subents<KvDbEntity>(id).verticesOf(edgeSubent(2)), SubentIds());
}

TEST_F(SingleCurves, ALineMovesByAnEndOrAsAWholeByItsMiddle) {
  const LineSubents parts(line({0, 0, 0}, {2, 0, 0}));
  // The middle was at (1, 0, 0), so the whole line shifts by (0, 1, 0) and keeps its length and
  // direction.
  EXPECT_EQ(parts.move(kMidVertex, {1, 1, 0}), eOk);
  EXPECT_THAT(parts.curve(), RunsBetween({0, 1, 0}, {2, 1, 0}));
  EXPECT_EQ(parts.move(kCenterVertex, {}), eOperationFailed);
  parts.move(kStartVertex, {0, 3, 4});
  parts.move(kEndVertex, {6, 1, 0});
  // Half way between the two new ends: (0 + 6) / 2, (3 + 1) / 2, (4 + 0) / 2.
  EXPECT_THAT(parts.point(kMidVertex), IsAt(3, 2, 2));

  const KvDbObjectId source = line({10, 0, 0}, {10, 4, 0});
  // Copying a vertex takes only the matching point of the source, here its end (10, 4, 0); the
  // start stays. Copying the edge then takes both ends.
  EXPECT_EQ(parts.copy(kEndVertex, source), eOk);
  EXPECT_THAT(parts.curve(), RunsBetween({0, 3, 4}, {10, 4, 0}));
  EXPECT_EQ(parts.copy(kOnlyEdge, source), eOk);
  EXPECT_THAT(parts.curve(), RunsBetween({10, 0, 0}, {10, 4, 0}));
  EXPECT_EQ(parts.copy(kOnlyEdge, arc()), eOperationFailed);
}

// A line and a ray look only at the index 1 and so accept a vertex id in place of the edge. The
// ray even names it, although it names none of its real vertices.
TEST_F(SingleCurves, OnlyAConstructionLineChecksTheTypeOfItsEdge) {
  EXPECT_EQ(LineSubents(line({}, {2, 0, 0})).curveStatus(vertexSubent(1)), eOk);
  EXPECT_NE(Subents<KvDbRay>(ray()).name(vertexSubent(1)), nullptr);
  EXPECT_EQ(Subents<KvDbXline>(xline()).curveStatus(vertexSubent(1)), eOperationFailed);
}

TEST_F(SingleCurves, TheEndsOfAnArcMoveAlongItsCircle) {
  const ArcSubents parts(arc());
  EXPECT_THAT(parts.point(kMidVertex), IsAt(1, 3, 0));
  // The point is turned into an angle about the centre (1, 1, 0), here a quarter turn. The start
  // then goes to the opposite point, so the arc passes through angle 0 and its middle lands on (3,
  // 1, 0).
  EXPECT_EQ(parts.move(kEndVertex, {1, 3, 0}), eOk);
  EXPECT_NEAR(parts->endAngle(), kHalfPi, 1e-12);
  EXPECT_EQ(parts.move(kStartVertex, {1, -1, 0}), eOk);
  EXPECT_THAT(parts.point(kMidVertex), IsAt(3, 1, 0));

  // An end has to stay on the circle: this point is 3 from the centre and the radius is 2. The
  // copied end below is refused for the same reason.
  EXPECT_EQ(parts.move(kEndVertex, {1, 4, 0}), eOperationFailed);
  EXPECT_EQ(parts.copy(kEndVertex, add<KvDbArc>(KvGePoint3d(), 9, 0, 1)), eOperationFailed);
  // Moving the middle answers eOk but changes nothing. The last check shows it, as the ends are
  // still 2 above and below the new centre.
  EXPECT_EQ(parts.move(kMidVertex, {7, 7, 0}), eOk);
  EXPECT_EQ(parts.move(kCenterVertex, {0, 0, 5}), eOk);
  EXPECT_THAT(parts.curve<KvGeCircArc3d>(), RunsBetween({0, -2, 5}, {0, 2, 5}));
}

TEST_F(SingleCurves, TheEndsOfATiltedArcMoveAlongItsCircle) {
  // Has length 3, so dividing by 3 gives a unit normal and adding it whole moves a point 3 out of
  // the plane.
  const KvGeVector3d normal(1, -2, 2);
  const ArcSubents parts(add<KvDbArc>(KvGePoint3d(10, -20, 30), normal / 3, 3, 0.5, 2.5));
  // The full circle under the arc, with angles counted from perpVector() as the arc counts its
  // own. This way evalPoint(3) is the point at which the arc should report the angle 3.
  const KvGeCircArc3d circle(KvGePoint3d(10, -20, 30), normal / 3, (normal / 3).perpVector(), 3, 0, KvGe::kTwoPi);
  EXPECT_EQ(parts.move(kEndVertex, circle.evalPoint(3)), eOk);
  EXPECT_EQ(parts.move(kStartVertex, circle.evalPoint(1)), eOk);
  EXPECT_NEAR(parts->startAngle(), 1, 1e-9);
  EXPECT_NEAR(parts->endAngle(), 3, 1e-9);
  EXPECT_THAT(parts.point(kMidVertex), IsNear(circle.evalPoint(2)));
  // On the circle when seen along the normal, but outside its plane. The end is refused and keeps
  // its angle.
  EXPECT_EQ(parts.move(kEndVertex, circle.evalPoint(3) + normal), eOperationFailed);
  EXPECT_NEAR(parts->endAngle(), 3, 1e-9);
}

TEST_F(SingleCurves, AnArcLandsWhereTheCurveIsWhateverItsReferenceVector) {
  const ArcSubents parts(arc());
  // The reference vector is not the one the entity would choose, so copying the angles as they are
  // would turn the arc. The expected end at kPi is the centre minus (-2, 1, 2), which is (12, -21,
  // 28).
  const KvGeCircArc3d quarter({10, -20, 30}, {1, -2, 2}, {-2, 1, 2}, 3, kHalfPi, kPi);
  EXPECT_EQ(parts.set(kOnlyEdge, quarter), eOk);
  EXPECT_THAT(parts.curve<KvGeCircArc3d>(), RunsBetween({8, -22, 29}, {12, -21, 28}));
  // The ends alone would also fit the remaining three quarters of the circle; the length tells the
  // two apart.
  EXPECT_NEAR(parts.curve<KvGeCircArc3d>().length(), 3 * kHalfPi, 1e-9);
}

TEST_F(SingleCurves, ACircleTakesPlaneCenterAndRadius) {
  const Subents<KvDbCircle, KvDbAssocCirclePersSubentIdPE> parts(circle());
  EXPECT_EQ(parts.copy(kOnlyEdge, add<KvDbCircle>(KvGePoint3d(4, 5, 6), kY, 2)), eOk);
  // A negative radius is refused as a whole: centre, normal and radius below are still those
  // copied before.
  EXPECT_EQ(parts.set(kOnlyEdge, KvGeCircArc3d({}, kZ, -1)), Kvsys::eInvalidInput);
  EXPECT_THAT(parts.point(kCenterVertex), IsAt(4, 5, 6));
  EXPECT_EQ(parts->normal(), kY);
  EXPECT_EQ(parts->radius(), 2);
  EXPECT_EQ(parts.move(kCenterVertex, {7, 8, 9}), eOk);
  EXPECT_THAT(parts.curve<KvGeCircArc3d>().center(), IsAt(7, 8, 9));
}

TEST_F(SingleCurves, UnboundedLinesTakeBaseAndDirection) {
  const Subents<KvDbRay, KvDbAssocRayPersSubentIdPE> half(ray());
  // The length of the direction is dropped: parameter 1 lies one unit from the base, at Z 7, and
  // not seven.
  EXPECT_EQ(half.set(kOnlyEdge, KvGeRay3d({4, 5, 6}, {0, 0, 7})), eOk);
  EXPECT_THAT(half.curve<KvGeRay3d>().evalPoint(1), IsAt(4, 5, 7));
  // Copying the start moves the base to (1, 2, 3) and keeps the direction along Z, so parameter 1
  // is at (1, 2, 4).
  EXPECT_EQ(half.copy(kStartVertex, ray()), eOk);
  EXPECT_THAT(half.curve<KvGeRay3d>().evalPoint(1), IsAt(1, 2, 4));

  const Subents<KvDbXline> whole(xline());
  EXPECT_EQ(whole.set(kOnlyEdge, KvGeLine3d({4, 5, 6}, {-3, 0, 0})), eOk);
  // A line without direction is refused, and the next check finds the earlier base and direction
  // in place.
  EXPECT_EQ(whole.set(kOnlyEdge, KvGeLine3d({}, {})), Kvsys::eInvalidInput);
  EXPECT_THAT(whole.curve<KvGeLine3d>().evalPoint(1), IsAt(3, 5, 6));
}

TEST_F(SingleCurves, TheAxesOfAnEllipseMoveAndTurnIt) {
  const EllipseSubents parts(ellipse());
  EXPECT_EQ(parts.list(KvDb::kAxisSubentType), (SubentIds{kMajorAxis, kMinorAxis}));
  // Unlike a vertex name, the name of an axis resolves to the axis itself.
  EXPECT_EQ(parts.resolve(parts.name(kMinorAxis)), SubentIds{kMinorAxis});
  EXPECT_THAT(parts.curve(kMinorAxis), RunsBetween({1, 0, 0}, {1, 4, 0}));

  // The segment gives only the new centre, at its middle (0, 10, 0), and the direction. The major
  // radius stays 4, hence the ends at Y 6 and 14 and not 0 and 20.
  EXPECT_EQ(parts.set(kMajorAxis, KvGeLineSeg3d({0, 0, 0}, {0, 20, 0})), eOk);
  // A segment without length has no direction to take. The next one has a direction but leaves the
  // plane of the ellipse, which is answered with a different status.
  EXPECT_EQ(parts.set(kMajorAxis, KvGeLineSeg3d({1, 1, 0}, {1, 1, 0})), eOperationFailed);
  EXPECT_EQ(parts.set(kMajorAxis, KvGeLineSeg3d({0, 0, 0}, {1, 0, 1})), Kvsys::eInvalidInput);
  EXPECT_EQ(parts.curveStatus(axisSubent(1)), eOperationFailed);
  EXPECT_THAT(parts.curve(kMajorAxis), RunsBetween({0, 6, 0}, {0, 14, 0}));
  EXPECT_EQ(parts->radiusRatio(), 0.5);
}

TEST_F(SingleCurves, WritingAnAxisBackLeavesATiltedEllipticalArcAsItIs) {
  // The major axis has length 6 and the minor one is (-2, 1, 2), so the quarter arc starts at (14,
  // -16, 32) and ends at (8, -19, 32). Setting an axis to itself must not shift these ends,
  // whichever axis is written.
  const EllipseSubents parts(
      add<KvDbEllipse>(KvGePoint3d(10, -20, 30), KvGeVector3d(1, -2, 2), KvGeVector3d(4, 4, 2), 0.5, 0, kHalfPi));
  for (const KvDbSubentId& axis : {kMinorAxis, kMajorAxis}) {
    EXPECT_EQ(parts.set(axis, parts.curve(axis)), eOk);
    EXPECT_THAT(parts.curve<KvGeEllipArc3d>(), RunsBetween({14, -16, 32}, {8, -19, 32}));
  }
}

TEST_F(SingleCurves, AnEllipseTakesTheLongerAxisForItsMajorOne) {
  // Its first radius is the shorter one. The entity keeps the longer as its major axis, so the
  // angles have to be counted anew from Y for the arc to keep its ends (7, 0, 0) and (5, 4, 0).
  const KvGeEllipArc3d upright({5, 0, 0}, kX, kY, 2, 4, 0, kHalfPi);
  const EllipseSubents open(ellipse(kPi));
  EXPECT_EQ(open.set(kOnlyEdge, upright), eOk);
  EXPECT_THAT(open->majorAxis(), IsAt(0, 4, 0));
  EXPECT_THAT(open.curve<KvGeEllipArc3d>(), RunsBetween({7, 0, 0}, {5, 4, 0}));

  const EllipseSubents closed(ellipse());
  // The curve runs only from 0.5 to 2, but a closed ellipse ignores that range and stays closed.
  // It takes just the centre and the axes.
  EXPECT_EQ(closed.set(kOnlyEdge, KvGeEllipArc3d({}, kY, -kX, 8, 2, 0.5, 2)), eOk);
  EXPECT_TRUE(closed->isClosed());
  // A zero radius and a curve in another plane are both refused, with different statuses. The
  // minor axis checked last is the one accepted before them.
  EXPECT_EQ(closed.set(kOnlyEdge, KvGeEllipArc3d({}, kX, kY, 2, 0)), eOperationFailed);
  EXPECT_EQ(closed.set(kOnlyEdge, KvGeEllipArc3d({}, kZ, kX, 2, 1)), Kvsys::eInvalidInput);
  EXPECT_THAT(closed->minorAxis(), IsAt(-2, 0, 0));
}

TEST_F(SingleCurves, TheEndsOfAnEllipticalArcMoveAlongItsEllipse) {
  const EllipseSubents parts(ellipse(kPi));
  // The ends go to the top and the bottom of the ellipse, a quarter and three quarters round.
  // Moving the centre by (-1, -2, 0) then carries both along.
  EXPECT_EQ(parts.move(kStartVertex, {1, 4, 0}), eOk);
  EXPECT_EQ(parts.move(kEndVertex, {1, 0, 0}), eOk);
  EXPECT_EQ(parts.move(kCenterVertex, {0, 0, 0}), eOk);
  // The source still starts at (5, 2, 0), which is off the ellipse now that its centre is the
  // origin.
  EXPECT_EQ(parts.copy(kStartVertex, ellipse(kPi)), eOperationFailed);
  EXPECT_EQ(parts.copy(kMajorAxis, ellipse()), eOperationFailed);
  EXPECT_THAT(parts.point(kStartVertex), IsAt(0, 2, 0));
  EXPECT_THAT(parts.point(kEndVertex), IsAt(0, -2, 0));
}

TEST_F(SingleCurves, TheVerticesOfASplineAreItsControlPoints) {
  const SplineSubents parts(spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  const KvDbObjectId source = spline({{0, 5, 0}, {1, 6, 0}, {2, 7, 0}});
  // Points are matched by index, while kEndVertex means the last point of each spline: index 2 of
  // the source goes to index 3 here. Copying index 3 fails because the source has only 0 to 2.
  EXPECT_EQ(parts.copy(vertexSubent(1), source), eOk);
  EXPECT_EQ(parts.copy(kEndVertex, source), eOk);
  EXPECT_EQ(parts.copy(vertexSubent(3), source), eOperationFailed);
  EXPECT_EQ(parts.move(kStartVertex, {9, 9, 9}), eOk);
  EXPECT_EQ(parts.pointStatus(vertexSubent(4)), eOperationFailed);
  EXPECT_EQ(parts.curve<KvGeNurbCurve3d>().controlPoints(),
            (KvGePoint3dArray{{9, 9, 9}, {1, 6, 0}, {2, 0, 0}, {2, 7, 0}}));
}

TEST_F(SingleCurves, ASplineTakesAWholeCurveOrSaysWhyNot) {
  // A spline without data has no curve to read. Only failure is expected for its edge, not a
  // particular status.
  const SplineSubents parts(add<KvDbSpline>());
  EXPECT_NE(parts.curveStatus(kOnlyEdge), eOk);
  EXPECT_EQ(parts.pointStatus(kEndVertex), eOperationFailed);

  // A curve of degree 2 with a heavier middle point, so it is not one that the straight spline()
  // helper could make.
  const KvGeNurbCurve3d curve(2, KvGeKnotVector({0, 0, 0, 3, 3, 3}), {{0, 0, 0}, {1, 2, 0}, {3, 0, 1}}, {1, 4, 1});
  EXPECT_EQ(parts.copy(kOnlyEdge, add<KvDbSpline>(curve)), eOk);
  // Refusing the empty curve must leave the copied one in place, as the comparison below requires.
  EXPECT_EQ(parts.set(kOnlyEdge, KvGeNurbCurve3d()), Kvsys::eInvalidInput);
  EXPECT_EQ(KvDbNurbsData::of(parts.curve<KvGeNurbCurve3d>()), KvDbNurbsData::of(curve));
}

}  // namespace
