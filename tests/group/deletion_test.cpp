/*
 * Removes constraints and geometry from a constraint group and checks, mostly by exact node ids
 * and counts, what goes along and what stays. A deletion starts in one of two ways: by a direct
 * call on the group, as in the remove helpers, or by an evaluation that finds entities or
 * variables erased. Either way the group goes on to drop what no user constraint needs any more.
 * Node ids follow the order of creation, so the expected ids hold only while a test binds and
 * constrains in the order it does now.
 */
#include <optional>

#include "base/scope_guard.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/rigid_set.h"
#include "constraints/model/help_parameter.h"
#include "database/audit_info.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "group/editing_fixture.h"

namespace {

using testing::ElementsAre;

// The helpers use fatal assertions, which leave only the helper itself. A test therefore runs on
// after a failed removal, and its later expectations may fail as a consequence.
class Deletion : public EditedSketch {
 protected:
  void remove(KvGeomConstraint* constraint) { ASSERT_EQ(group()->deleteConstraint(constraint), eOk); }
  // The geometry is deleted by way of its dependency, so the path must be bound already and find
  // must return a node.
  void remove(const KvDbFullSubentPath& path) {
    ASSERT_EQ(group()->deleteConstrainedGeometry(find(path)->geomDependencyId()), eOk);
  }
  // Any deletion sweeps the whole group.
  void sweep() { remove(constrain(kFixed, {startOf(point(0))})); }
};

// By order of creation the ids are 1 to 5 for a, 6 to 10 for b, 11 for the parallel, 12 for the
// datum line and 13 for the horizontal.
TEST_F(Deletion, GeometryGoesWithItsLastConstraintAndTheGroupWithItsLastNode) {
  KvGeomConstraint* const parallel = constrain(kParallel, {edgeOf(a), edgeOf(b)});
  KvGeomConstraint* const horizontal = constrain(kHorizontal, {edgeOf(a)});
  const KvDbObjectIdArray dependencies = dependencyIds();

  // Only the parallel held b, so 6 to 11 go together. The line a stays because 13 still constrains
  // it, next to its own links 3 and 5.
  remove(parallel);
  EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3, 4, 5, 12, 13));
  EXPECT_EQ(linksOf(node(1)), KvArray<KvNodeId>({3, 5, 13}));
  EXPECT_THAT(dependencyIds(), ElementsAre(dependencies[0]));
  EXPECT_TRUE(dependencies[1].isErased());
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);

  // The status turns to erased at once, while the group object itself lasts until the evaluation.
  // The drawn lines outlive both.
  remove(horizontal);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(status(), kErasedAssocStatus);
  evaluate();
  EXPECT_TRUE(groupId().isErased());
  EXPECT_FALSE(a.isErased() || b.isErased());
}

// An emptied group waits to be erased by the next evaluation of its network, also when other work of that network comes
// first and leaves nothing to evaluate there: a variable or another group that has changed. The drawing audits clean
// meanwhile, and a copy saved and loaded before the evaluation ends the same.
TEST_F(Deletion, EmptiedGroupGoesAtTheNextEvaluationWhateverElseItsNetworkHasToDo) {
  enum class Beside { kNothing, kVariable, kGroup };
  const ScriptedSolution solution;
  for (const Beside beside : {Beside::kNothing, Beside::kVariable, Beside::kGroup}) {
    for (const bool wasUpToDate : {true, false}) {
      // An empty optional stands for no reload. With three neighbours and two starting states this
      // makes 18 cases, each on a fresh sketch.
      for (const std::optional<FileFormat> reloaded : {std::optional<FileFormat>(), {dwgFormat()}, {dxfFormat()}}) {
        SCOPED_TRACE(testing::Message() << "beside " << static_cast<int>(beside) << ", up to date " << wasUpToDate
                                        << ", reloaded " << (reloaded ? reloaded->name() : "no"));
        Sketch drawn;
        const KvDbObjectId first = drawn.line({0, 0, 0}, {10, 0, 0}), second = drawn.line({0, 5, 0}, {10, 6, 0});
        drawn.constrain(kHorizontal, {edgeOf(first)});
        if (wasUpToDate) {
          drawn.evaluate();
          ASSERT_EQ(drawn.status(), kIsUpToDateAssocStatus);
        }
        // The horizontal is the one user constraint here, so deleting the geometry it stands on
        // empties the group.
        ASSERT_EQ(drawn.group()->deleteConstrainedGeometry(drawn.find(edgeOf(first))->geomDependencyId()), eOk);
        ASSERT_EQ(drawn.status(), kErasedAssocStatus);

        // Stays null when nothing is put beside the group, which skips the last checks.
        KvDbObjectId other;
        if (beside == Beside::kVariable) {
          other = drawn.addObject<KvDbAssocVariable>();
          edit<KvDbAssocNetwork>(drawn.spaceNetwork())->addAction(other, /*isOwned=*/true);
          ASSERT_EQ(edit<KvDbAssocVariable>(other)->setName(L"w", /*updateReferencingExpressions=*/false), eOk);
          edit<KvDbAssocVariable>(other)->setValue(10.0);
        } else if (beside == Beside::kGroup) {
          // The second group binds the other line and fixes it, so it has real work at the
          // evaluation and must survive it.
          other = drawn.addObject<KvDbAssoc2dConstraintGroup>(KvGePlane::kXYPlane);
          edit<KvDbAssocNetwork>(drawn.spaceNetwork())->addAction(other, /*isOwned=*/true);
          KvConstrainedGeometry* bound = nullptr;
          ASSERT_EQ(edit<KvDbAssoc2dConstraintGroup>(other)->addConstrainedGeometry(edgeOf(second), bound), eOk);
          ASSERT_EQ(edit<KvDbAssoc2dConstraintGroup>(other)->addGeometricalConstraint(kFixed, {edgeOf(second)}), eOk);
        }
        // Report only, so that the audit cannot repair anything and thereby change what the
        // evaluation finds.
        KvDbAuditInfo audit(KvDbAuditInfo::kReportOnly);
        drawn.database().audit(audit);
        EXPECT_EQ(audit.numErrors(), 0);

        // The optional lives outside the conditional so that the loaded sketch lasts as long as
        // the reference to it.
        std::optional<Sketch> copy;
        Sketch& sketch = reloaded ? copy.emplace(drawn.savedAndLoaded(*reloaded)) : drawn;
        sketch.evaluate();
        EXPECT_TRUE(sketch.groupId().isErased());
        EXPECT_FALSE(sketch.counterpartOf(first).isErased() || sketch.counterpartOf(second).isErased());
        const auto network = read<KvDbAssocNetwork>(sketch.spaceNetwork());
        EXPECT_EQ(network->status(), kIsUpToDateAssocStatus);
        EXPECT_TRUE(network->getActionsToEvaluate().isEmpty());
        if (other.isValid()) {
          // The network must list the neighbour alone. The emptied group has to be gone from its
          // actions as well as erased.
          EXPECT_THAT(network->getActions(), ElementsAre(sketch.counterpartOf(other)));
          EXPECT_EQ(read<KvDbAssocAction>(sketch.counterpartOf(other))->status(), kIsUpToDateAssocStatus);
        }
      }
    }
  }
}

// Four kinds of bad argument: an internal constraint of a line, a member of a composite, a
// constraint of another group, and the result for an id that no node has.
TEST_F(Deletion, RefusesInternalAndForeignConstraints) {
  // The spline's first control point is (10, 0, 0), just where a ends, so the smooth constraint
  // joins ends that already meet.
  const KvDbObjectId curve = spline(10);
  bind(edgeOf(a));
  bind(edgeOf(curve));
  constrain(kG2Smooth, {endOf(a), startOf(curve)});
  Sketch other;
  // In its own group this constraint has id 6, after the five of its line. Here 6 belongs to the
  // spline, so a matching id must not be enough to accept it.
  KvGeomConstraint* const foreign = other.constrain(kFixed, {edgeOf(other.line({0, 0, 0}, {1, 0, 0}))});
  const auto before = nodeIds();

  auto* const member = node<KvGeomConstraint>(nodeIds<KvTangentConstraint>().at(0));
  for (KvGeomConstraint* const bad : {node<KvGeomConstraint>(3), member, foreign, node<KvGeomConstraint>(99)}) {
    EXPECT_EQ(group()->deleteConstraint(bad), eInvalidInput);
  }
  EXPECT_EQ(nodeIds(), before);
}

// The first state has 17 nodes: five for each of three lines and two parallels. Erasing a takes
// its five and one parallel, which leaves 11.
TEST_F(Deletion, ErasedEntitiesTakeWhatOnlyTheyHeld) {
  const ScriptedSolution solution;
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kParallel, {edgeOf(b), edgeOf(c)});
  edit(a)->erase();
  evaluate();
  EXPECT_EQ(count(), 11);
  EXPECT_EQ(dependencyIds().length(), 2);

  // Without b the second parallel goes too, and c is left with no constraint. It leaves the group,
  // which is then empty, but stays in the drawing.
  edit(b)->erase();
  evaluate();
  EXPECT_TRUE(groupId().isErased());
  EXPECT_FALSE(c.isErased());
}

// The vertical goes because its line was erased, the distance because its variable was. The line c
// was bound only for the distance and follows, as does the dimension, which nobody erased
// directly.
TEST_F(Deletion, OneEvaluationDropsAllThatWasErased) {
  const ScriptedSolution solution;
  constrain(kHorizontal, {edgeOf(a)});
  const auto before = nodeIds();
  constrain(kVertical, {edgeOf(b)});
  const Dimensioning ids = dimensioning(L"d1");
  distanceAlong(c, ids);

  edit(b)->erase();
  edit(ids.variable)->erase();
  evaluate();
  EXPECT_EQ(nodeIds(), before);
  EXPECT_TRUE(ids.dimension.isErased());
}

// The polyline's segment serves nothing once the line b is gone, and goes quietly, as it would after any deletion:
// not through its own dependency, which would take the end point of a along.
TEST_F(Deletion, AnEvaluationKeepsThePointsThatItsFirstDeletionKeeps) {
  const ScriptedSolution solution;
  constrain(kFixed, {edgeOf(a)});
  const auto kept = nodeIds();
  const KvDbObjectId curve = spline(20);
  bind(edgeOf(b));
  bind(edgeOf(curve));
  constrain(kG2Smooth, {endOf(b), startOf(curve)});
  const auto polyline = add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 9}}, {{4, 9}}, {{8, 9}}});
  // Only this segment of the polyline is bound, and no constraint that succeeds is ever put on it.
  bind(edgeOf(polyline, 1));
  const int pointsOnCurves = count<KvPointCurveConstraint>();
  // Refused, since neither is a spline, but it leaves the point on the segment.
  ASSERT_EQ(group()->addGeometricalConstraint(kG2Smooth, KvArray{edgeOf(polyline, 1), endOf(a)}), eOperationFailed);
  // The extra constraint ties the end point of a to the segment. Without it the test would not
  // touch the case it is meant for.
  ASSERT_EQ(count<KvPointCurveConstraint>(), pointsOnCurves + 1);

  for (const KvDbObjectId erased : {b, curve, polyline}) edit(erased)->erase();
  evaluate();
  EXPECT_EQ(nodeIds(), kept);
  EXPECT_EQ(dependencyIds().length(), 1);
  // Constraining the end of a once more shows that the point is still usable, not merely listed.
  EXPECT_EQ(group()->addGeometricalConstraint(kFixed, KvArray{endOf(a)}), eOk);
}

TEST_F(Deletion, EllipseTakesItsAxesAlong) {
  const auto ellipse = add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  bind({ellipse, kMajorAxis});
  constrain(kFixed, {edgeOf(a)});
  // The axis is bound before a, so the second implicit point in the group is an end of the axis
  // and not of a.
  const KvNodeId axisEnd = nodeIds<KvConstrainedImplicitPoint>().at(1);
  ASSERT_EQ(
      group()->addGeometricalConstraint(kCoincident, KvArray{node<KvConstrainedGeometry>(axisEnd), find(endOf(a))}),
      eOk);

  // Only an axis was bound by the test, yet the ellipse can be found because it came along. Its
  // removal takes the axis, the axis ends and the coincidence, leaving the five nodes of a and its
  // fixed constraint.
  remove(edgeOf(ellipse));
  EXPECT_EQ(count(), 6);
}

TEST_F(Deletion, DatumLineStaysForAsLongAsItIsUsed) {
  KvGeomConstraint* const first = constrain(kHorizontal, {edgeOf(a)});
  constrain(kHorizontal, {edgeOf(b)});
  constrain(kVertical, {edgeOf(c)});
  remove(first);
  EXPECT_THAT(nodeIds<KvConstrainedDatumLine>(), ElementsAre(6, 19));
  remove(edgeOf(b));
  EXPECT_THAT(nodeIds<KvConstrainedDatumLine>(), ElementsAre(19));
}

// The lines take 1 to 5 and 7 to 11, with the fixed constraint at 6. Once b is gone, the end of a
// at 4 must have lost its link to the construction line and keep just 5.
TEST_F(Deletion, ConstructionLineGoesWithEitherPoint) {
  constrain(kFixed, {edgeOf(a)});
  bind(edgeOf(b));
  constrain(kHorizontal, {endOf(a), startOf(b)});
  remove(edgeOf(b));
  EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(linksOf(node(4)), KvArray<KvNodeId>({5}));
}

TEST_F(Deletion, SweepLooksAgainWhenItHasCostAUserConstraint) {
  bind(edgeOf(a));
  bind(edgeOf(b));
  bind(edgeOf(c));
  KvGeomConstraint* const horizontal = constrain(kHorizontal, {endOf(b), startOf(c)});
  auto* const through = node<KvConstrainedGeometry>(nodeIds<KvConstrained2PointsConstructionLine>().at(0));
  // This parallel rests on the construction line, which in turn rests on end points of b and c.
  ASSERT_EQ(group()->addGeometricalConstraint(kParallel, KvArray{find(edgeOf(a)), through}), eOk);

  // No user constraint stands on b or c now, so they are swept and take the construction line and
  // the parallel with them. Only then is a loose, which takes another look to find.
  remove(horizontal);
  EXPECT_EQ(count(), 0);
}

TEST_F(Deletion, DimensionalConstraintTakesItsVariableAndUnlessSwitchedOffItsDimension) {
  // The switch is static and would otherwise leak into later tests. The guard resets it even when
  // an assertion ends this test early.
  const KvScopeExit restore([] { KvDbAssocDimDependencyBodyBase::setEraseDimensionIfDependencyIsErased(true); });
  constrain(kFixed, {edgeOf(a)});
  for (const bool erasesDimension : {true, false}) {
    KvDbAssocDimDependencyBodyBase::setEraseDimensionIfDependencyIsErased(erasesDimension);
    const Dimensioning ids = dimensioning(L"d1");
    remove(distanceAlong(a, ids));
    EXPECT_EQ(ids.dimension.isErased(), erasesDimension);
    // The switch concerns the dimension alone. The variable and both dependencies go in either
    // pass.
    EXPECT_TRUE(ids.variable.isErased() && ids.valueDependency.isErased() && ids.dimDependency.isErased());
    EXPECT_THAT(read<KvDbAssocNetwork>(spaceNetwork())->getActions(), ElementsAre(groupId()));
    EXPECT_EQ(dependencyIds().length(), 1);
    EXPECT_EQ(count(), 6);
  }
}

TEST_F(Deletion, CompositeGoesWholeWithItsHelpParameters) {
  const KvDbObjectId left = spline(0), right = spline(4);
  bind(edgeOf(left));
  constrain(kFixed, {startOf(left)});
  for (const bool throughGeometry : {true, false}) {
    bind(edgeOf(right));
    KvGeomConstraint* const smooth = constrain(kG2Smooth, {endOf(left), startOf(right)});
    // The sweep must leave the help parameters of a constraint that still stands.
    sweep();
    ASSERT_EQ(count<KvHelpParameter>(), 4);

    // Both ways in, through a spline and through the composite, have to end in the same six nodes.
    throughGeometry ? remove(edgeOf(right)) : remove(smooth);
    // The left spline has no link any more, but one of its points is fixed.
    EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(linksOf(node(1)).isEmpty() && linksOf(node(5)).isEmpty());
  }
}

TEST_F(Deletion, SweepKeepsTheOwnersOfConstrainedAxes) {
  const auto ellipse = add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  const auto text = add<KvDbText>(KvGePoint3d(1, 2, 0), L"abc");
  KvGeomConstraint* const parallel = constrain(kParallel, {{ellipse, kMajorAxis}, {text, kTextAxis}});
  // The minor axis has no user constraint of its own, yet it must stay, since its ellipse is kept
  // for the major axis.
  bind({ellipse, kMinorAxis});
  const auto before = nodeIds();
  // A loose line gives the sweep something to remove, so that an unchanged list proves a choice
  // and not idleness.
  bind(edgeOf(a));

  sweep();
  EXPECT_EQ(nodeIds(), before);
  remove(parallel);
  EXPECT_EQ(count(), 0);
}

TEST_F(Deletion, SweepKeepsOnlyTheSegmentsThatAreConstrained) {
  const auto polyline = add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}}});
  for (const int segment : {1, 2, 3}) bind(edgeOf(polyline, segment));
  constrain(kFixed, {edgeOf(polyline, 2)});

  // Segments 1 and 3 go, and with them the coincidences. What remains is the five nodes of segment
  // 2 and its fixed constraint.
  sweep();
  EXPECT_EQ(count(), 6);
  EXPECT_EQ(count<KvPointCoincidenceConstraint>(), 0);
  EXPECT_TRUE(find(edgeOf(polyline, 2)));
}

TEST_F(Deletion, RigidSetGoesWithItsLastMember) {
  const KvDbObjectId blockId = block();
  const auto one = addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(2, 0, 0));
  const auto other = addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(0, 2, 0));
  const KvDbObjectId reference = insert(blockId);
  KvGeomConstraint* const first = constrain(kFixed, {{{reference, one}, kOnlyEdge}});
  KvGeomConstraint* const second = constrain(kFixed, {{{reference, other}, kOnlyEdge}});

  // The three members left are the other line and its two end points. The set itself has to go
  // with them in the next step.
  remove(first);
  EXPECT_EQ(node<KvConstrainedRigidSet>(nodeIds<KvConstrainedRigidSet>().at(0))->numOfConstrainedGeoms(), 3);
  remove(second);
  EXPECT_EQ(count(), 0);
}

}  // namespace
