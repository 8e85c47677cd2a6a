// What the solver reads and writes through the callbacks.

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "solver/recorded_sketch.h"

namespace {

// Each test calls entries of the callback table directly, as the solver would, and then looks at
// the entities or at the change flags of their nodes.
struct Callbacks : RecordedSketch {
  template <class Signature, class... Arguments>
  auto call(DcmCallback<Signature> callback, Arguments... arguments) const {
    return callbacks().get(callback)(arguments...);
  }
  // The buffer starts at (-1, -1), so a callback that writes nothing shows up as that pair and not
  // as a plausible origin.
  std::array<double, 2> coordinates(DcmCallback<void(double*, void*)> callback, CSdGeometry* node) const {
    std::array<double, 2> xy{-1, -1};
    call(callback, xy.data(), node);
    return xy;
  }
  // The matrix is laid out row by row with the offset in the third column, so (5, 0) goes to (6,
  // 2).
  void shift(const KvDbFullSubentPath& path) const {
    const DcmTransform byOneAndTwo{1, 0, 1, 0, 1, 2, 0, 0, 1};
    call(kDcmApplyTransform, &byOneAndTwo, solverNode(path));
  }
  KvGePoint3d pointAt(const KvDbFullSubentPath& path) const { return KvConstrainedPoint::cast(find(path))->point(); }
  template <class Constraint>
  CSdConstraint* newest() const {
    // The last id listed for the class is taken, so a test has to ask before it adds another
    // constraint of that class.
    return registry().find<CSdConstraint>(nodeIds<Constraint>().back());
  }
};

auto isXy(double x, double y) { return testing::Pointwise(testing::DoubleNear(1e-9), std::array{x, y}); }

TEST_F(Callbacks, ReadInTheWorkPlaneAndPassOverOtherKinds) {
  const KvDbObjectId a = segment(1, 2, 4, 6), round = circle(7, 8, 3), oval = ellipse(-5, 1);
  registry().prepareForEvaluation();
  CSdGeometry* const line = solverNode(edgeOf(a));
  EXPECT_THAT(coordinates(kDcmGetPointPosition, solverNode(endOf(a))), isXy(4, 6));
  // The direction comes back with unit length: from (1, 2) to (4, 6) is (3, 4), which divided by 5
  // gives (0.6, 0.8).
  EXPECT_THAT(coordinates(kDcmGetLineDirection, line), isXy(0.6, 0.8));
  EXPECT_THAT(coordinates(kDcmGetCircleCenter, solverNode(edgeOf(round))), isXy(7, 8));
  EXPECT_THAT(coordinates(kDcmGetEllipseMajorAxis, solverNode(edgeOf(oval))), isXy(1, 0));
  EXPECT_NEAR(call(kDcmGetEllipseMinorRadius, solverNode(edgeOf(oval))), 2, 1e-9);

  // A node of another kind, or none at all, leaves the caller's buffer as it was. The radius has
  // no buffer to leave alone, so it answers 0.
  EXPECT_THAT(coordinates(kDcmGetCircleCenter, line), isXy(-1, -1));
  EXPECT_THAT(coordinates(kDcmGetPointPosition, nullptr), isXy(-1, -1));
  EXPECT_EQ(call(kDcmGetCircleRadius, line), 0);
}

TEST_F(Callbacks, EitherACurveOrItsPointsFollowATransform) {
  const KvDbObjectId rigid = segment(0, 0, 5, 0), shaped = segment(0, 0, 5, 0), arc = quarterArc(0, 0, 2);
  registry().prepareForEvaluation();
  // The flag is set on a segment and on an arc, because only the segment then moves as a whole;
  // the arc still leaves its transform to its points.
  for (const KvDbObjectId id : {rigid, arc}) solverNode(edgeOf(id))->setMovable(true);
  solverNode(edgeOf(rigid))->setMarksHeader(true);

  // The arc's curve is shifted first and changes nothing. Its centre and start then move by their
  // own shifts, while its end, which gets none, stays at (0, 2); had the curve moved too, the end
  // would be at (1, 4).
  for (const auto& path : {edgeOf(shaped), endOf(shaped), edgeOf(arc), centerOf(arc), startOf(arc)}) shift(path);
  EXPECT_THAT(pointAt(startOf(shaped)), IsAt(0, 0, 0));
  EXPECT_THAT(pointAt(endOf(shaped)), IsAt(6, 2, 0));
  EXPECT_THAT(pointAt(centerOf(arc)), IsAt(1, 2, 0));
  EXPECT_THAT(pointAt(startOf(arc)), IsAt(3, 2, 0));
  EXPECT_THAT(pointAt(endOf(arc)), IsAt(0, 2, 0));
  // The node notes the transform even though the curve that received it did not move. The header
  // is not marked, since only the rigid segment was told to mark it.
  EXPECT_TRUE(solverNode(edgeOf(shaped))->changes().transformed);
  EXPECT_FALSE(header().m_transformReceived);

  // The curve's transform carries both ends, and the one sent to the end point afterwards must add
  // nothing: (5, 0) becomes (6, 2), not (7, 4).
  for (const auto& path : {edgeOf(rigid), endOf(rigid)}) shift(path);
  EXPECT_THAT(pointAt(startOf(rigid)), IsAt(1, 2, 0));
  EXPECT_THAT(pointAt(endOf(rigid)), IsAt(6, 2, 0));
  EXPECT_TRUE(header().m_transformReceived);
}

TEST_F(Callbacks, APointOfARayFollowsItsOwnTransform) {
  const KvDbObjectId beam = add<KvDbRay>(at(2, 1), along(1, 0));
  bind(edgeOf(beam));
  registry().prepareForEvaluation();
  solverNode(edgeOf(beam))->setMovable(true);
  // Unlike the ends of a movable segment, the start of a movable ray obeys its own transform, and
  // the ray's then adds to it: (2, 1) goes to (3, 3) and on to (4, 5).
  shift(startOf(beam));
  EXPECT_THAT(pointAt(startOf(beam)), IsAt(3, 3, 0));
  shift(edgeOf(beam));
  EXPECT_THAT(KvConstrainedLine::cast(find(edgeOf(beam)))->pointOnLine(), IsAt(4, 5, 0));
}

TEST_F(Callbacks, WhatHasNoSuchShapeOnlyTellsWhatTheSolverSent) {
  const KvDbObjectId a = segment(0, 0, 5, 0), arch = spline(10);
  registry().prepareForEvaluation();
  CSdGeometry* const line = solverNode(edgeOf(a));
  // A line has no radius to set, so the flag is raised while its end stays at (5, 0).
  call(kDcmSetCircleRadius, 3.0, line);
  EXPECT_TRUE(line->changes().radiusChanged);
  EXPECT_THAT(pointAt(endOf(a)), IsAt(5, 0, 0));
  EXPECT_EQ(call(kDcmGetEllipseMajorRadius, line), 0);

  CSdGeometry* const curve = solverNode(edgeOf(arch));
  // The spline itself is not moved. Its node keeps the transform instead, which takes the origin
  // to (1, 2), while the end of the curve remains at (14, 0).
  shift(edgeOf(arch));
  EXPECT_TRUE(curve->changes().transformed);
  EXPECT_THAT(curve->transform() * KvGePoint3d(), IsAt(1, 2, 0));
  EXPECT_THAT(pointAt(endOf(arch)), IsAt(14, 0, 0));
}

TEST_F(Callbacks, AConstraintWithoutAParameterOfItsOwnFallsBackOnTheOneItRecords) {
  const KvDbObjectId a = segment(4, 0, 5, -2), b = segment(0, 5, 1, 5), arch = spline(0);
  // This smooth joint is there for the tangent constraint it brings, whose help parameter on the
  // spline is lent to the parallel constraint below.
  constrain(kG2Smooth, {endOf(arch), startOf(a)});
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  registry().prepareForEvaluation();
  CSdConstraint* const parallel = newest<KvParallelConstraint>();
  const KvHelpParameter* const atEnd =
      newest<KvTangentConstraint>()->constraint().getConnectedHelpParameterFor(find(edgeOf(arch)));
  ASSERT_TRUE(atEnd);
  double value = -1;
  EXPECT_EQ(call(kDcmFindHelpParameterValue, parallel, solverNode(edgeOf(b)), &value), kDcmNoParameter);
  // Once this node is recorded, the search finds its value even though it is asked about segment
  // B, which the parameter does not belong to. The plain query does not fall back in this way and
  // still answers 0.
  parallel->setHelpParameterNode(registry().nodeOf(atEnd));
  EXPECT_EQ(call(kDcmFindHelpParameterValue, parallel, solverNode(edgeOf(b)), &value), kDcmParameterWritten);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(call(kDcmGetHelpParameterValue, parallel, solverNode(edgeOf(b)), nullptr, nullptr), 0);
}

TEST_F(Callbacks, AnEllipseRefusesToCollapseWhileSolving) {
  const KvDbObjectId oval = ellipse(0, 0);
  registry().prepareForEvaluation();
  CSdGeometry* const node = solverNode(edgeOf(oval));
  model().system().solve({}, kDcmKeepListed);
  EXPECT_EQ(callsOf("solve").size(), 2u);

  // A major radius of 0 is refused, so the shape keeps 4 and the flag stays down. The minor radius
  // of 3 is taken and flagged, which shows that the refusal depends on the value sent.
  call(kDcmSetEllipseMajorRadius, 0.0, node);
  call(kDcmSetEllipseMinorRadius, 3.0, node);
  const auto* const shape = KvConstrainedEllipse::cast(find(edgeOf(oval)));
  EXPECT_NEAR(shape->majorRadius(), 4, 1e-9);
  EXPECT_EQ(shape->minorRadius(), 3);
  EXPECT_FALSE(node->changes().majorRadiusChanged);
  EXPECT_TRUE(node->changes().minorRadiusChanged);
}

TEST_F(Callbacks, TellTheFirstListedNodeOfANewConstraint) {
  const KvDbObjectId a = segment(0, 0, 5, 0);
  registry().prepareForEvaluation();
  // The order of this list decides the answer: the start comes first, so the end gets 0 even while
  // a constraint is being added.
  model().solverNodes() = {solverNode(startOf(a))->handle(), solverNode(endOf(a))->handle()};
  model().setSolveOption(kDcmKeepListed);
  // Being first in the list is not enough; until the header says that a constraint is being added,
  // the answer is 0.
  EXPECT_EQ(call(kDcmIsFirstDraggedNode, solverNode(startOf(a))), 0);
  header().m_evaMode = kEvaAddConstraint;
  EXPECT_EQ(call(kDcmIsFirstDraggedNode, solverNode(startOf(a))), 2);
  EXPECT_EQ(call(kDcmIsFirstDraggedNode, solverNode(endOf(a))), 0);
}

TEST_F(Callbacks, TellWhereASplineIsJoined) {
  // Every join adds its constraint and prepares the registry again before it asks, so that the
  // newest curvature constraint has a node and is the one just made.
  const auto join = [&](const KvDbFullSubentPath& first, const KvDbFullSubentPath& second) {
    constrain(kG2Smooth, {first, second});
    registry().prepareForEvaluation();
    return call(kDcmGetSplineEndMatch, newest<KvEqualCurvatureConstraint>(), nullptr, nullptr, nullptr);
  };
  // Two starts or two ends are alike, and a start with an end is unlike. The same holds when an
  // arc or a segment takes the place of one spline.
  EXPECT_EQ(join(startOf(spline(0)), startOf(spline(10))), kDcmLikeEnds);
  EXPECT_EQ(join(startOf(spline(0)), endOf(spline(10))), kDcmUnlikeEnds);
  EXPECT_EQ(join(endOf(quarterArc(0, 0, 1)), endOf(spline(10))), kDcmLikeEnds);
  const KvDbObjectId curve = spline(0);
  EXPECT_EQ(join(endOf(curve), startOf(segment(4, 0, 5, -2))), kDcmUnlikeEnds);

  CSdGeometry* const node = solverNode(edgeOf(curve));
  double value = -1;
  // These constraints come from the last join. The tangent one gives 7 to the plain query but
  // nothing to the search, whereas the curvature one gives 7 to the search.
  EXPECT_EQ(call(kDcmGetHelpParameterValue, newest<KvTangentConstraint>(), node, nullptr, nullptr), 7);
  EXPECT_EQ(call(kDcmFindHelpParameterValue, newest<KvTangentConstraint>(), node, &value), kDcmNoParameter);
  EXPECT_EQ(call(kDcmFindHelpParameterValue, newest<KvEqualCurvatureConstraint>(), node, &value), kDcmParameterWritten);
  EXPECT_EQ(value, 7);
}

TEST_F(Callbacks, TheNodesOnOneEntityShareAWorkingCopy) {
  const KvDbObjectId polyline = square();
  // Both edges belong to one polyline and are bound before the registry is prepared, which gives
  // two nodes over a single entity.
  for (const int edge : {1, 3}) bind(edgeOf(polyline, edge));
  registry().prepareForEvaluation();
  CSdGeometry* const first = solverNode(edgeOf(polyline, 1));
  CSdGeometry* const second = solverNode(edgeOf(polyline, 3));
  ASSERT_TRUE(second->getDragClone());
  EXPECT_EQ(first->getDragClone(), second->getDragClone());
  EXPECT_FALSE(first->implicitPointNode(KvDb::kStartImplicit)->getDragClone());

  // Opening the copy must not reach the drawing, where the polyline is still closed. Refreshing
  // through the first node restores the copy that the second one sees.
  KvDbPolyline::cast(first->getDragClone())->setClosed(false);
  EXPECT_TRUE(read<KvDbPolyline>(polyline)->isClosed());
  first->refreshDragClone();
  EXPECT_TRUE(KvDbPolyline::cast(second->getDragClone())->isClosed());
}

}  // namespace
