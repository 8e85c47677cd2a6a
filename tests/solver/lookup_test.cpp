/*
 * Checks the lookups that lead from a geometry node to the constraints holding it, from a
 * constraint to its other operand, and from a node back to its entity. Each test draws a small
 * sketch, binds or constrains parts of it, which creates the nodes, and then queries them
 * directly. Nodes that a test did not create by name are found by their class through nodeIds, so
 * the order of binding matters where an index is used.
 */
#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "solver/constraint_lookup.h"
#include "solver/recorded_sketch.h"

namespace {

using Lookup = RecordedSketch;

TEST_F(Lookup, TheFirstOfTheNearestPointsWins) {
  const KvGePoint3d points[] = {{3, 0, 0}, {0, 2, 0}, {-2, 0, 0}};
  // The distances are 3, 2 and 2, so indices 1 and 2 tie and the lower one wins. Without points
  // the answer is -1.
  EXPECT_EQ(SdConsFunction_nearestPointIndex({}, points), 1);
  EXPECT_EQ(SdConsFunction_nearestPointIndex({}, {}), -1);
}

TEST_F(Lookup, AConstraintThatOnlyBuildsAnEntityDoesNotHoldIt) {
  const KvDbObjectId a = segment(0, 0, 5, 0), b = segment(0, -1, 0, 1);
  const auto holder = [&] {
    return SdConsFunction_findConstraintIdOfClass(find(startOf(a)), KvPointCurveConstraint::desc());
  };
  EXPECT_EQ(holder(), kNoNodeId);
  const KvGeomConstraint* const older = constrain(kCoincident, {startOf(a), edgeOf(b)});
  EXPECT_EQ(holder(), older->nodeId());
  KvGeomConstraint* const newer = constrain(kCoincident, {startOf(a), edgeOf(circle(1, 0, 1))});
  newer->setIsImplied(true);
  // The older constraint is still there, but the implied one is now answered.
  EXPECT_EQ(holder(), newer->nodeId());
  EXPECT_EQ(SdConsFunction_getOtherGeometry(find(startOf(a)), older), find(edgeOf(b)));
}

TEST_F(Lookup, AnImpliedDirectionHoldsEvenItsOwnEntity) {
  const KvDbObjectId a = segment(0, 0, 5, 0);
  KvGeomConstraint* const level = constrain(kHorizontal, {edgeOf(a)});
  level->setIsImplied(true);
  // The constraint was made as a horizontal one, yet it is found under the parallel class.
  EXPECT_EQ(SdConsFunction_findConstraintIdOfClass(find(edgeOf(a)), KvParallelConstraint::desc()), level->nodeId());
}

TEST_F(Lookup, ThreeOperandsHaveNoOtherOneAndADatumLineNoEntity) {
  const KvDbObjectId axis = segment(0, 0, 5, 0);
  const KvGeomConstraint* const mirror =
      constrain(kSymmetric, {startOf(point(1, 1)), startOf(point(1, -1)), edgeOf(axis)});
  EXPECT_EQ(SdConsFunction_getOtherGeometry(find(edgeOf(axis)), mirror), nullptr);

  constrain(kHorizontal, {edgeOf(axis)});
  KvDbObjectId entityId;
  int type = -1, index = -1;
  // The horizontal constraint brings this datum line into the group as its second operand.
  const auto* const datumLine = node<KvConstrainedGeometry>(nodeIds<KvConstrainedDatumLine>().at(0));
  EXPECT_EQ(SdConsFunction_getGeometrySubent(datumLine, entityId, type, index), eInvalidInput);
  EXPECT_FALSE(entityId);
}

TEST_F(Lookup, OnlyTheJointOfTwoSegmentsIsAVertexCoincidence) {
  const KvDbObjectId polyline = square();
  // Edges 1 and 2 share a joint, and binding both creates the coincidence looked up below.
  for (const int edge : {1, 2}) bind(edgeOf(polyline, edge));
  EXPECT_TRUE(SdConsFunction_isPolylineVertexCoincidence(
      node<KvGeomConstraint>(nodeIds<KvPointCoincidenceConstraint>().at(0))));
  EXPECT_FALSE(SdConsFunction_isPolylineVertexCoincidence(
      constrain(kCoincident, {vertexOf(polyline, 1), endOf(segment(-1, 0, 0, 0))})));
}

TEST_F(Lookup, TheEndsOfAnAxisHaveEllipseEndPointParameters) {
  bind({ellipse(0, 0), kMajorAxis});
  // Adds the last two parameters, which belong to the smooth joint and not to an ellipse; the
  // first two come from the axis bound above.
  constrain(kG2Smooth, {endOf(spline(0)), startOf(segment(4, 0, 5, -2))});
  std::vector<bool> answers;
  for (const KvNodeId id : nodeIds<KvHelpParameter>()) {
    answers.push_back(SdConsFunction_isEllipseEndPointParameter(&impOf(*group()), node<KvHelpParameter>(id)));
  }
  EXPECT_EQ(answers, std::vector({true, true, false, false}));
}

}  // namespace
