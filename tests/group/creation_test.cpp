/*
 * Checks how constraints are created in a group: which operands are accepted, which helper nodes
 * appear, and what a refusal leaves behind. Entities are bound first, which turns them into
 * numbered geometry nodes, and the constraints then link to those nodes. Many expectations are
 * literal node ids. They depend on the order of the calls, since ids are handed out consecutively
 * and a bound line takes five: the line, its start, a constraint, its end and a constraint. Adding
 * or moving a bind or constrain call therefore shifts the later numbers.
 */
#include <map>

#include "constraints/model/geometry/spline.h"
#include "constraints/model/help_parameter.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/xline.h"
#include "group/editing_fixture.h"

namespace {

using testing::ElementsAre;
using Ids = KvArray<KvNodeId>;

class Creation : public EditedSketch {
 protected:
  // Null when it is refused, which the status must confirm.
  KvGeomConstraint* attempt(KvGeomConstraint::GeomConstraintType type, const KvArray<KvConstrainedGeometry*>& operands,
                            const KvGeMatrix3d* directions = nullptr) {
    // The result pointer starts out non-null on purpose. If a refusal failed to reset it, the
    // pointer would contradict the error status and the check below would report it.
    KvFixedConstraint stale;
    KvGeomConstraint* made = &stale;
    const Kvsys::ErrorStatus result = group()->addGeometricalConstraint(type, operands, &made, directions);
    EXPECT_EQ(result, made ? eOk : eOperationFailed);
    return made;
  }

  KvDbObjectId arc() { return add<KvDbArc>(KvGePoint3d(), 2.0, 0.0, 1.0); }
  // The cast is unchecked, so pass only a constraint whose implementation derives from the
  // parallel one, as the horizontal and vertical ones used here do. A null from a refused attempt
  // is not handled.
  KvConstrainedLine* datumOf(const KvGeomConstraint* constraint) const {
    return node<KvConstrainedLine>(static_cast<const KvParallelConstraintImpl*>(impOf(constraint))->datumLineId());
  }
};

TEST_F(Creation, ByPathsNumbersLinksAndMarksTheGroup) {
  const ScriptedSolution solution;
  bind(edgeOf(a));
  bind(edgeOf(b));
  // Evaluating first makes the status checked below the effect of the new constraint and not of
  // the two binds.
  evaluate();
  const KvGeomConstraint* const parallel = constrain(kParallel, {edgeOf(b), edgeOf(a)});
  // Line a holds nodes 1 to 5 and line b nodes 6 to 10, so the next id is 11. Links keep the
  // operand order, b before a.
  EXPECT_EQ(parallel->nodeId(), 11u);
  EXPECT_EQ(linksOf(parallel), Ids({6, 1}));
  // Links run both ways: the line lists the constraints to its two ends, 3 and 5, and then the new
  // parallel.
  EXPECT_EQ(linksOf(node(1)), Ids({3, 5, 11}));
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);

  // An unbound path is skipped, which leaves too few operands, or just enough.
  EXPECT_EQ(group()->addGeometricalConstraint(kColinear, {edgeOf(a), edgeOf(c)}), eOperationFailed);
  // Dropping the unbound c leaves one line, which is all that a horizontal constraint needs.
  KvGeomConstraint* horizontal = nullptr;
  ASSERT_EQ(group()->addGeometricalConstraint(kHorizontal, {edgeOf(c), edgeOf(a)}, &horizontal), eOk);
  // The datum line is created first and takes 12. The refused colinear constraint has used up no
  // id. The datum is held apart from the links, which name only the line.
  EXPECT_EQ(horizontal->nodeId(), 13u);
  EXPECT_EQ(datumOf(horizontal)->nodeId(), 12u);
  EXPECT_EQ(linksOf(horizontal), Ids({1}));
}

TEST_F(Creation, EachTypeTakesItsOwnKindsOnce) {
  const auto ellipse = add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  // Each letter stands for one geometry. Braced initializers are evaluated in order, so the ends
  // '1' and '2' can be looked up because 'L' has already been bound.
  const std::map<char, KvConstrainedGeometry*> named{
      {'L', bind(edgeOf(a))},         {'l', bind(edgeOf(b))},
      {'m', bind(edgeOf(c))},         {'X', bind(edgeOf(add<KvDbXline>(KvGePoint3d(), KvGeVector3d::kYAxis)))},
      {'C', bind(edgeOf(circle(0)))}, {'A', bind(edgeOf(arc()))},
      {'E', bind(edgeOf(ellipse))},   {'S', bind(edgeOf(spline(0)))},
      {'s', bind(edgeOf(spline(9)))}, {'P', bind(startOf(point(0)))},
      {'1', find(startOf(a))},        {'2', find(endOf(a))}};
  const auto operands = [&](std::string_view letters) {
    KvArray<KvConstrainedGeometry*> geometries;
    for (const char letter : letters) geometries.append(named.at(letter));
    return geometries;
  };
  // Each string is one list of operands. The rows share one group and build on each other: "lL" is
  // refused because "Ll" already exists, "21" because of "12", and "1L" because that end already
  // lies on its own line. Reordering rows can change the outcome.
  const struct {
    KvGeomConstraint::GeomConstraintType type;
    const KvRxClass* made;
    std::vector<std::string_view> accepted, refused;
  } cases[] = {
      {kHorizontal, KvHorizontalConstraint::desc(), {"L", "X", "12", "1P"}, {"", "P", "C", "Ll", "12P", "21"}},
      {kVertical, KvVerticalConstraint::desc(), {"L", "12"}, {"PL"}},
      {kParallel, KvParallelConstraint::desc(), {"Ll", "XL"}, {"lL", "mm", "LC", "L", "Llm"}},
      {kPerpendicular, KvPerpendicularConstraint::desc(), {"Ll"}, {"LP"}},
      {kNormal, KvNormalConstraint::desc(), {"LC", "AL"}, {"Ll", "CA", "LE"}},
      {kColinear, KvColinearConstraint::desc(), {"LX"}, {"AL"}},
      {kCoincident, KvPointCoincidenceConstraint::desc(), {"1P"}, {"12", "PP", "Ll"}},
      {kCoincident, KvPointCurveConstraint::desc(), {"PC", "SP", "1l"}, {"CP", "1L"}},
      {kConcentric, KvConcentricConstraint::desc(), {"CA", "EC"}, {"CP", "EL"}},
      {kTangent, KvTangentConstraint::desc(), {"LC", "EL", "AE", "CA"}, {"Ll", "SL", "CS", "CP", "CC"}},
      {kEqualRadius, KvEqualRadiusConstraint::desc(), {"CA"}, {"CE"}},
      {kEqualLength, KvEqualLengthConstraint::desc(), {"Ll"}, {"LX", "LA"}},
      {kSymmetric, KvSymmetricConstraint::desc(), {"Llm", "LlX", "CAL", "P1l", "CCm"}, {"lLm", "LlC", "CEL", "SsL"}},
      {kFixed, KvFixedConstraint::desc(), {"L", "1", "S"}, {"lm"}},
      {KvGeomConstraint::GeomConstraintType(14), nullptr, {}, {"lm"}},
  };
  for (const auto& [type, rxClass, accepted, refused] : cases) {
    SCOPED_TRACE(type);
    for (const std::string_view letters : accepted) {
      const KvGeomConstraint* const made = attempt(type, operands(letters));
      ASSERT_TRUE(made) << letters;
      EXPECT_EQ(made->isA(), rxClass) << letters;
      EXPECT_FALSE(made->isImplied());
      KvArray<KvConstrainedGeometry*> connected;
      made->getConnectedGeometries(connected);
      EXPECT_EQ(connected, operands(letters)) << letters;
    }
    // Taken after the accepted lists, so that the refusals that follow must leave no helper node
    // behind, such as a datum or construction line.
    const int before = count();
    // The accepted lists run a second time and must now be refused as duplicates.
    for (const auto& list : {accepted, refused}) {
      for (const std::string_view letters : list) EXPECT_FALSE(attempt(type, operands(letters))) << letters;
    }
    EXPECT_EQ(count(), before);
  }
}

TEST_F(Creation, NullAndForeignGeometryIsRefused) {
  Sketch other;
  // This first line takes nodes 1 to 5 in the other sketch, so the foreign line gets id 6.
  other.bind(edgeOf(other.line({0, 0, 0}, {1, 0, 0})));
  auto* const foreign = other.bind<KvConstrainedLine>(edgeOf(other.line({0, 1, 0}, {1, 1, 0})));
  auto* const own = bind<KvConstrainedLine>(edgeOf(a));
  auto* const end = node<KvConstrainedPoint>(2);
  // Gives this group a line with id 6 too. Matching the foreign line by id alone would find this
  // one and wrongly accept it.
  bind(edgeOf(b));

  for (KvConstrainedLine* const bad : {foreign, static_cast<KvConstrainedLine*>(nullptr)}) {
    EXPECT_FALSE(attempt(kParallel, {own, bad}));
    EXPECT_EQ(group()->addDistanceConstraint(own, bad, {}, kNullId, kNullId), eOperationFailed);
    EXPECT_EQ(group()->addAngleConstraint(bad, own, {}, kNullId, kNullId), eOperationFailed);
    EXPECT_EQ(group()->addRadiusDiameterConstraint(bad, {}, kNullId, kNullId), eOperationFailed);
  }
  EXPECT_EQ(group()->add3PointAngleConstraint(end, end, nullptr, {}, kNullId, kNullId), eOperationFailed);
  // Both operands belong to the group here. Only the line that would give the direction is
  // foreign, and it has to be checked as well.
  EXPECT_EQ(group()->addDistanceConstraint(own, end, {}, kNullId, kNullId, nullptr, foreign), eOperationFailed);
  // Still the two bound lines at five nodes each.
  EXPECT_EQ(count(), 10);
}

TEST_F(Creation, DirectionsAreTakenIntoThePlaneAndShareDatumLines) {
  const KvGePlane plane = tiltedPlane();
  group()->setWorkPlane(plane);
  // Builds a world frame lying in the work plane: the plane's axes are taken to world space first
  // and then turned about its normal.
  const auto frame = [&](double angle) {
    return KvGeMatrix3d::rotation(angle, plane.normal()) * KvGeMatrix3d::planeToWorld(plane);
  };
  const KvGeMatrix3d turned = frame(std::atan2(4, 3)), reversed = frame(KvGe::kPi);

  const KvConstrainedLine* const plain = datumOf(attempt(kHorizontal, {bind(edgeOf(a))}));
  // Half a turn gives direction (-1, 0), which is the same line as (1, 0), so the existing datum
  // is reused and keeps its original sign.
  EXPECT_EQ(datumOf(attempt(kHorizontal, {bind(edgeOf(b))}, &reversed)), plain);
  EXPECT_EQ(plain->direction(), KvGeVector3d::kXAxis);
  EXPECT_THAT(datumOf(attempt(kHorizontal, {bind(edgeOf(c))}, &turned))->direction(), IsAt(0.6, 0.8, 0));
  // A vertical constraint takes the frame's Y axis, here (-0.8, 0.6), where the horizontal one
  // above took its X axis (0.6, 0.8).
  const KvConstrainedLine* const upright = datumOf(attempt(kVertical, {bind(edgeOf(a))}, &turned));
  EXPECT_THAT(upright->direction(), IsAt(-0.8, 0.6, 0));
  EXPECT_EQ(datumOf(attempt(kVertical, {bind(edgeOf(b))}, &turned)), upright);
  // Five constraints share three datums: plain horizontal, turned horizontal and turned vertical.
  EXPECT_EQ(count<KvConstrainedDatumLine>(), 3);
}

TEST_F(Creation, PointsGetAConstructionLineUnlessOneLineJoinsThem) {
  bind(edgeOf(a));
  bind(edgeOf(b));
  // Both points are ends of line a, which can carry the direction itself. Only the datum, 11, is
  // added before the constraint.
  EXPECT_EQ(constrain(kVertical, {startOf(a), endOf(a)})->nodeId(), 12u);

  // No line joins these two points, so a construction line takes 13 and the constraints holding
  // the points on it 14 and 15. The vertical datum 11 is reused, which makes the constraint 16.
  EXPECT_EQ(constrain(kVertical, {endOf(a), startOf(b)})->nodeId(), 16u);
  EXPECT_THAT(node<KvConstrained2PointsConstructionLine>(13)->direction(), IsAt(0, 1, 0));
  EXPECT_EQ(linksOf(node<KvPointCurveConstraint>(14)), Ids({4, 13}));
  EXPECT_EQ(linksOf(node<KvPointCurveConstraint>(15)), Ids({7, 13}));
  EXPECT_TRUE(node<KvGeomConstraint>(15)->isImplied());
}

TEST_F(Creation, G2SmoothBetweenSplinesHasAParameterForEachEndAndMember) {
  const KvDbObjectId left = spline(0), right = spline(4);
  bind(edgeOf(left));
  bind(edgeOf(right));
  const auto* const smooth = KvG2SmoothConstraint::cast(constrain(kG2Smooth, {endOf(left), startOf(right)}));

  // The members come before the composite: coincidence 11, parameters 12 and 13 with tangency 14,
  // parameters 15 and 16 with equal curvature 17, and last the composite 18.
  EXPECT_EQ(smooth->nodeId(), 18u);
  EXPECT_EQ(impOf(smooth)->ownedConstraintIds(), Ids({11, 14, 17}));
  EXPECT_EQ(linksOf(node<KvPointCoincidenceConstraint>(11)), Ids({5, 7}));
  EXPECT_EQ(linksOf(node<KvTangentConstraint>(14)), Ids({1, 6, 12, 13}));
  EXPECT_EQ(linksOf(node<KvEqualCurvatureConstraint>(17)), Ids({1, 6, 15, 16}));
  // The left spline is linked to the tangency and its parameter, then to the curvature and its
  // parameter, but not to 13 and 16, which belong to the right spline.
  EXPECT_EQ(linksOf(node(1)), Ids({14, 12, 17, 15}));
  EXPECT_EQ(linksOf(node(16)), Ids({6, 17}));
  // The parameters start at the joint: the left spline is met at its end, 7, and the right one at
  // its start, 2.
  EXPECT_EQ(node<KvHelpParameter>(15)->getValue(), 7);
  EXPECT_EQ(node<KvHelpParameter>(16)->getValue(), 2);
  EXPECT_FALSE(node<KvGeomConstraint>(14)->isImplied());

  // The same joint with its operands swapped is still a repetition. The two free ends form a new
  // joint and are accepted.
  EXPECT_FALSE(attempt(kG2Smooth, {find(startOf(right)), find(endOf(left))}));
  EXPECT_TRUE(attempt(kG2Smooth, {find(startOf(left)), find(endOf(right))}));
}

TEST_F(Creation, G2SmoothNeedsASplineAndTwoEnds) {
  const KvDbObjectId curve = spline(10), round = circle(0);
  for (const KvDbObjectId id : {a, b, curve, round}) bind(edgeOf(id));

  EXPECT_FALSE(attempt(kG2Smooth, {find(startOf(a)), find(startOf(b))}));
  EXPECT_EQ(count<KvPointCoincidenceConstraint>(), 1);
  // The centre of a circle is a vertex but not an end, and the point in the next attempt belongs
  // to no curve.
  EXPECT_FALSE(attempt(kG2Smooth, {find(endOf(curve)), find(vertexOf(round, kCenterVertexIndex))}));
  EXPECT_FALSE(attempt(kG2Smooth, {find(endOf(curve)), bind(startOf(point(0)))}));
  // None of the three refused attempts may leave a tangency behind.
  EXPECT_EQ(count<KvTangentConstraint>(), 0);

  // The ends are already coincident when smoothness is requested. The composite takes over that
  // constraint as its member instead of adding a second one.
  const KvGeomConstraint* const joint = constrain(kCoincident, {endOf(a), startOf(curve)});
  const KvGeomConstraint* const smooth = constrain(kG2Smooth, {endOf(a), startOf(curve)});
  EXPECT_EQ(joint->getOwningCompositeConstraint(), smooth);
  const auto* const tangency = node<KvGeomConstraint>(nodeIds<KvTangentConstraint>().at(0));
  // A line has the same tangent everywhere, so only the spline gets a parameter, set to its start
  // value 2.
  EXPECT_FALSE(tangency->getConnectedHelpParameterFor(find(edgeOf(a))));
  EXPECT_EQ(tangency->getConnectedHelpParameterFor(find(edgeOf(curve)))->getValue(), 2);
}

TEST_F(Creation, DistanceTakesItsDependenciesAndOneKindOfDirection) {
  const Dimensioning ids = dimensioning(L"d1");
  KvDistanceConstraint* made = distanceAlong(a, ids);
  EXPECT_EQ(linksOf(made), Ids({2, 4}));
  EXPECT_EQ(made->valueDependencyId(), ids.valueDependency);
  EXPECT_EQ(made->dimDependencyId(), ids.dimDependency);
  // The geometry dependency comes first, followed by the two that were handed over, which the
  // group now owns.
  EXPECT_THAT(dependencyIds(), ElementsAre(testing::_, ids.valueDependency, ids.dimDependency));
  EXPECT_EQ(read(ids.dimDependency)->ownerId(), groupId());

  const auto* const guide = bind<KvConstrainedLine>(edgeOf(b));
  // The requested type is the same in each call, so the resulting type shows what was derived from
  // the direction and line passed in.
  const auto addTo = [&](const KvDbFullSubentPath& path, const KvGeVector3d* direction, const KvConstrainedLine* line) {
    return group()->addDistanceConstraint(find(endOf(a)), bind(path), KvDistanceConstraint::kRelativeToLine, kNullId,
                                          kNullId, direction, line, &made);
  };
  // Swapped ends and a different direction do not make it a new distance. After the refusal the
  // pointer still gives node 6, the existing distance.
  EXPECT_EQ(addTo(startOf(a), &KvGeVector3d::kYAxis, nullptr), eOperationFailed);
  EXPECT_EQ(made->nodeId(), 6u);

  // When both are given, the fixed direction wins and the line is not recorded.
  ASSERT_EQ(addTo(startOf(b), &KvGeVector3d::kYAxis, guide), eOk);
  EXPECT_EQ(made->directionType(), KvDistanceConstraint::kFixedDirection);
  EXPECT_EQ(made->direction(), KvGeVector3d::kYAxis);
  EXPECT_EQ(made->constrainedLineId(), kNoNodeId);
  ASSERT_EQ(addTo(endOf(b), nullptr, guide), eOk);
  EXPECT_EQ(made->directionType(), KvDistanceConstraint::kRelativeToLine);
  EXPECT_EQ(made->constrainedLineId(), 7u);
  // With neither a direction nor a line, the requested type gives way to no direction.
  ASSERT_EQ(addTo(edgeOf(c), nullptr, nullptr), eOk);
  EXPECT_EQ(made->directionType(), KvDistanceConstraint::kNoDirection);
}

TEST_F(Creation, OnlyAThreePointAngleMayBeRepeated) {
  auto *first = bind<KvConstrainedLine>(edgeOf(a)), *second = bind<KvConstrainedLine>(edgeOf(b));
  KvConstrainedGeometry* const round = bind(edgeOf(circle(0)));
  const auto end = [&](KvNodeId id) { return node<KvConstrainedPoint>(id); };
  // The first pass creates each constraint and the second repeats it. The three-point angle is
  // expected to succeed both times.
  for (const Kvsys::ErrorStatus expected : {eOk, eOperationFailed}) {
    EXPECT_EQ(group()->addAngleConstraint(first, second, {}, kNullId, kNullId), expected);
    EXPECT_EQ(group()->addRadiusDiameterConstraint(round, {}, kNullId, kNullId), expected);
    EXPECT_EQ(group()->add3PointAngleConstraint(end(7), end(2), end(4), {}, kNullId, kNullId), eOk);
  }
  // The lines take 1 to 10 and the circle 11 to 13. The first pass adds 14, 15 and 16, and the
  // second adds only the three-point angle 17, as refusals use no ids.
  EXPECT_THAT(nodeIds<KvExplicitConstraint>(), ElementsAre(14, 15, 16, 17));
  EXPECT_EQ(linksOf(node(17)), Ids({7, 2, 4}));
}

}  // namespace
