/*
 * Checks what becomes of a 2D constraint group when constrained entities are deep cloned, cloned
 * into another database, or when one group is rebuilt into another. The tests constrain entities
 * of the fixture's sketch, run a clone through an id mapping, and then use that mapping to find
 * the copies and compare their nodes, links and dependencies with the source. A copy in the same
 * space ends up in the source group, while a copy into a fresh block has a group of its own or
 * none. Expected node counts rest on a bound line adding five nodes.
 */
#include "assoc/cloning/clone_context.h"
#include "constraints/group/dim_constraint_data.h"
#include "constraints/group/group_rebuild.h"
#include "constraints/model/dimensional_constraints_impl.h"
#include "database/cloning/deep_clone.h"
#include "dependencies/dependency_chain.h"
#include "dynblock/dynamic_block.h"
#include "entities/ellipse.h"
#include "entities/polyline.h"
#include "group/editing_fixture.h"

namespace {

using Group = KvDbAssoc2dConstraintGroup;
using testing::ElementsAre;

class GroupCloning : public EditedSketch {
 protected:
  // With mode 0 a plain or block copy brings no group along, so the copies made here would arrive
  // unconstrained.
  GroupCloning() { database().state().copyMode = 1; }

  // A fatal assertion leaves only the function it stands in, so after a failed clone the test body
  // still runs on with whatever idMap holds.
  void copy(const KvDbObjectIdArray& ids) { ASSERT_EQ(kvdbDeepCloneObjects(ids, modelSpace(), idMap), eOk); }

  static KvDbObjectIdArray groupsIn(KvDbObjectId blockId) {
    const auto network = open<KvDbAssocNetwork>(KvDbAssocNetwork::getInstanceFromObject(blockId, false));
    // A block without a network gives an empty list, which lets callers expect zero groups without
    // a special case.
    KvDbObjectIdArray ids = network ? network->getActions() : KvDbObjectIdArray();
    ids.removeIf([](KvDbObjectId id) { return !open<Group>(id); });
    return ids;
  }
  // The pointers lead into the group's own node map and outlive the temporary read access, so use
  // them before anything removes nodes.
  template <class Node>
  static KvArray<Node*> nodesIn(KvDbObjectId id) {
    return impOf(*read<Group>(id)).nodeMap().all<Node>();
  }
  // Copied nodes come after those of the source, so following a copy this finds the copied node of
  // a type.
  template <class Node>
  Node* last() const {
    return nodesIn<Node>(groupId()).last();
  }

  // Filled by copy and queried afterwards. Tests that clone several times use a separate mapping
  // for each pass instead.
  KvDbIdMapping idMap{database()};
};

// The group is cloned along with the lines, its nodes are folded into the source group, and the
// clone ends up erased.
TEST_F(GroupCloning, CopyInTheSameSpaceJoinsTheGroupWithoutItsFixedConstraints) {
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kFixed, {edgeOf(a)});
  copy({a, b});

  EXPECT_THAT(groupsIn(modelSpace()), ElementsAre(groupId()));
  EXPECT_TRUE(idMap.cloneOf(groupId()).isErased());
  // Two source lines plus two copies make 4. The parallel constraint doubles from 1 to 2, while
  // the fixed one stays at 1 because it is not carried over within the same space.
  EXPECT_EQ(count<KvConstrainedBoundedLine>(), 4);
  EXPECT_EQ(count<KvParallelConstraint>(), 2);
  EXPECT_EQ(count<KvFixedConstraint>(), 1);
  KvArray<KvConstrainedGeometry*> operands;
  last<KvParallelConstraint>()->getConnectedGeometries(operands);
  EXPECT_THAT(operands, ElementsAre(find(edgeOf(idMap.cloneOf(a))), find(edgeOf(idMap.cloneOf(b)))));
  // The copied line uses the clone of the source's first dependency, which must now belong to the
  // surviving group and not to the erased clone.
  EXPECT_EQ(operands[0]->geomDependencyId(), idMap.cloneOf(dependencyIds()[0]));
  EXPECT_EQ(read(operands[0]->geomDependencyId())->ownerId(), groupId());
}

// Mode 0 suppresses the group except when exploding, and then the fixed constraint is dropped.
// Mode 1 into a block keeps both.
TEST_F(GroupCloning, CopyModeAndContextDecideWhatComesAlong) {
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kFixed, {edgeOf(a)});
  const struct {
    std::int16_t copyMode;
    KvDb::DeepCloneContext context;
    int groups, fixed;
  } cases[] = {{0, KvDb::kCopyContext, 0, 0},
               {0, KvDb::kBlockContext, 0, 0},
               {0, KvDb::kExplodeContext, 1, 0},
               {1, KvDb::kBlockContext, 1, 1}};
  for (const auto& [copyMode, context, groups, fixed] : cases) {
    database().state().copyMode = copyMode;
    // A new block for each case keeps the groups of earlier passes out of the count.
    const KvDbObjectId blockId = block();
    KvDbIdMapping map(database(), context);
    ASSERT_EQ(kvdbDeepCloneObjects({a, b}, blockId, map), eOk);
    ASSERT_EQ(groupsIn(blockId).length(), groups);
    for (const KvDbObjectId id : groupsIn(blockId)) {
      EXPECT_EQ(nodesIn<KvFixedConstraint>(id).length(), fixed);
      EXPECT_TRUE(isRequestStatus(read<Group>(id)->status()));
    }
  }
  // The source is untouched by the four clones: 5 nodes for each of two lines, plus one parallel
  // and one fixed constraint.
  EXPECT_EQ(count(), 12);
}

TEST_F(GroupCloning, OnlyWhatIsConstrainedAmongTheCopiesSurvives) {
  const KvDbObjectId loose = point(0);
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kParallel, {edgeOf(b), edgeOf(c)});
  bind(startOf(loose));
  // The loose point is bound but unconstrained, so it does not pull the group in. Copying a and b
  // keeps 5 + 5 + 1 = 11 nodes. With a and c both parallels lose their operand b, so the group is
  // cloned but does not survive, and the same goes for a group copied without geometry.
  const struct {
    KvDbObjectIdArray ids;
    bool isGroupCloned;
    int nodes;
  } cases[] = {{{loose}, false, 0}, {{a, b}, true, 11}, {{a, c}, true, 0}, {{groupId()}, true, 0}};
  for (const auto& [ids, isGroupCloned, nodes] : cases) {
    KvDbIdMapping map(database());
    ASSERT_EQ(kvdbDeepCloneObjects(ids, block(), map), eOk);
    const KvDbObjectId clone = map.cloneOf(groupId());
    ASSERT_EQ(!clone.isNull(), isGroupCloned);
    if (nodes > 0) {
      EXPECT_EQ(nodesIn<KvConstraintGroupNode>(clone).length(), nodes);
    } else {
      EXPECT_FALSE(open(clone));
    }
  }
  // Three lines at 5 nodes, two parallels and the loose point: 15 + 2 + 1 = 18.
  EXPECT_EQ(count(), 18);
}

TEST_F(GroupCloning, GroupUnderAnEvaluationGraphIsRecordedAndNotCloned) {
  constrain(kFixed, {edgeOf(a)});
  group()->setOwnerId(KvDbEvalGraph::createGraph(*edit(block()), kEnhancedBlockKey).id());
  // No clone is run here. The hand-made entry merely presents the constrained line as already
  // cloned, with b in the role of its copy.
  idMap.assign({.key = a, .value = b, .isCloned = true});
  attachNetCloneCtx(idMap);

  KvDbObjectIdArray wanted;
  group()->addMoreObjectsToDeepClone(idMap, wanted);
  EXPECT_TRUE(wanted.isEmpty());
  EXPECT_THAT(findNetCloneCtx(&database())->evalGraphDependencies().at(groupId()), ElementsAre(groupId()));
  // The context is looked up by database, so it has to be detached again. The checks above are
  // non-fatal so that a failed one still reaches this line.
  detachNetCloneCtx(database());
}

TEST_F(GroupCloning, WblockFoldsOnlyIntoACoplanarGroupAndKeepsTheWorldDirections) {
  constrain(kHorizontal, {edgeOf(a)});
  // The angle of a 3-4-5 triangle turns the X axis to (0.6, 0.8) and the Y axis, which the
  // vertical constraint uses, to (-0.8, 0.6).
  const KvGeMatrix3d turned = KvGeMatrix3d::rotation(std::atan2(4, 3), KvGeVector3d::kZAxis);
  bind(edgeOf(b));
  ASSERT_EQ(group()->addGeometricalConstraint(kVertical, {edgeOf(b)}, nullptr, &turned), eOk);

  // This plane is parallel to the source plane but one unit higher, so the groups must not be
  // merged.
  Sketch above(KvGePlane({0, 0, 1}, KvGeVector3d::kZAxis));
  // The origin is shifted and the axes are turned by 90 degrees, yet the normal is still Y x -X =
  // Z, so the plane coincides with the source plane.
  Sketch coplanar(KvGePlane({3, 4, 0}, KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis));
  for (const Sketch* const target : {&above, &coplanar}) {
    KvDbIdMapping map(database(), target->database(), KvDb::kWblockContext);
    ASSERT_EQ(kvdbWblockCloneObjects({a, b}, target->modelSpace(), map), eOk);
  }
  // The target's own group stays empty and the clone remains beside it.
  EXPECT_EQ(groupsIn(above.modelSpace()).length(), 2);
  EXPECT_TRUE(above.nodeIds().empty());
  ASSERT_THAT(groupsIn(coplanar.modelSpace()), ElementsAre(coplanar.groupId()));
  const auto datums = nodesIn<KvConstrainedDatumLine>(coplanar.groupId());
  ASSERT_EQ(datums.length(), 2);
  // Datum directions are stored in plane coordinates. World (1, 0) has components 0 along Y and -1
  // along -X, giving (0, -1). World (-0.8, 0.6) gives (0.6, 0.8) in the same way.
  EXPECT_THAT(datums[0]->direction(), IsAt(0, -1, 0));
  EXPECT_THAT(datums[1]->direction(), IsAt(0.6, 0.8, 0));
}

TEST_F(GroupCloning, EveryKindOfNodeComesBackOnce) {
  const KvDbObjectId curve = spline(10), one = circle(0), other = circle(5), dot = point(0);
  const auto ellipse = add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  const auto polyline = add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 4}}});
  for (const auto type : {kParallel, kPerpendicular, kColinear, kEqualLength}) constrain(type, {edgeOf(a), edgeOf(b)});
  for (const auto type : {kConcentric, kEqualRadius, kTangent}) constrain(type, {edgeOf(one), edgeOf(other)});
  constrain(kNormal, {edgeOf(c), edgeOf(one)});
  constrain(kSymmetric, {edgeOf(a), edgeOf(b), edgeOf(c)});
  constrain(kCoincident, {startOf(dot), edgeOf(one)});
  constrain(kCoincident, {startOf(dot), vertexOf(b, kMidVertexIndex)});
  constrain(kVertical, {startOf(a), startOf(b)});
  bind(edgeOf(curve));
  constrain(kG2Smooth, {endOf(a), startOf(curve)});
  constrain(kParallel, {{ellipse, kMajorAxis}, edgeOf(polyline, 1)});
  constrain(kEqualLength, {{ellipse, kMinorAxis}, edgeOf(polyline, 2)});
  // Counts nodes by their exact runtime class, so nodes created implicitly are compared as well.
  const auto census = [&] {
    std::map<std::string, int> counts;
    for (const KvNodeId id : nodeIds()) ++counts[node(id)->isA()->name().toUtf8()];
    return counts;
  };
  auto expected = census();
  // Datum lines are shared by direction, so the copies reuse the existing ones while other kinds
  // double. No fixed constraint is used above, since it would not double.
  for (auto& [name, number] : expected) number *= name == "AcConstrainedDatumLine" ? 1 : 2;

  // Every entity used above has to be in the list, because a constraint is lost when one of its
  // operands is not copied.
  copy({a, b, c, curve, one, other, dot, ellipse, polyline});
  EXPECT_EQ(census(), expected);
}

TEST_F(GroupCloning, DimensionalConstraintsKeepTheirSettingsAndFollowTheirCopiedVariables) {
  const Dimensioning ids = dimensioning(L"d1");
  const KvDbObjectId round = circle(0);
  distanceAlong(a, ids, &KvGeVector3d::kYAxis);
  const auto end = [&](const KvDbFullSubentPath& path) { return bind<KvConstrainedPoint>(path); };
  group()->addAngleConstraint(bind<KvConstrainedLine>(edgeOf(a)), bind<KvConstrainedLine>(edgeOf(b)),
                              KvAngleConstraint::kSecondToFirst, kNullId, kNullId);
  group()->add3PointAngleConstraint(end(startOf(a)), end(vertexOf(b, kMidVertexIndex)), end(endOf(b)),
                                    KvAngleConstraint::kFirstToReversedSecond, kNullId, kNullId);
  group()->addRadiusDiameterConstraint(bind(edgeOf(round)), KvRadiusDiameterConstraint::kDiameter, kNullId, kNullId);
  copy({a, b, round, ids.dimension, ids.variable});

  // One distance, two angles and one diameter make 4 explicit constraints, and the copies bring
  // them to 8.
  ASSERT_EQ(count<KvExplicitConstraint>(), 8);
  const auto* const distance = last<KvDistanceConstraint>();
  EXPECT_EQ(distance->direction(), KvGeVector3d::kYAxis);
  EXPECT_EQ(distance->dimDependencyId(), idMap.cloneOf(ids.dimDependency));
  // The value must follow the copied variable. A dependency still on the source variable would tie
  // both distances together.
  const auto value = read<KvDbAssocDependency>(distance->valueDependencyId());
  EXPECT_EQ(value->ownerId(), groupId());
  EXPECT_EQ(value->dependentOnObject(), idMap.cloneOf(ids.variable));
  // Indices 0 and 1 are the source angles, 2 and 3 their copies in the same order.
  const auto angles = nodesIn<KvAngleConstraint>(groupId());
  EXPECT_EQ(angles[2]->sectorType(), KvAngleConstraint::kSecondToFirst);
  EXPECT_EQ(angles[3]->sectorType(), KvAngleConstraint::kFirstToReversedSecond);
  EXPECT_EQ(linksOf(angles[3])[1], find(vertexOf(idMap.cloneOf(b), kMidVertexIndex))->nodeId());
  EXPECT_EQ(last<KvRadiusDiameterConstraint>()->constrType(), KvRadiusDiameterConstraint::kDiameter);
}

// Neither the variable nor the dimension is in the copy set. The copied distance is removed by the
// evaluation, and that must not take the source's variable or dimension with it.
TEST_F(GroupCloning, CopyOfADistanceWithoutItsVariableDiesAndLeavesTheSourceAlone) {
  const ScriptedSolution solution;
  const Dimensioning ids = dimensioning(L"d1");
  const KvNodeId source = distanceAlong(a, ids)->nodeId();
  copy({a});
  evaluate();
  EXPECT_THAT(nodeIds<KvDistanceConstraint>(), ElementsAre(source));
  EXPECT_FALSE(ids.variable.isErased() || ids.dimension.isErased());
}

TEST_F(GroupCloning, RebuildErasesADependencyThatTheTargetDoesNotNeed) {
  constrain(kFixed, {edgeOf(a)});
  const auto other = edit<Group>(addObject<Group>());
  KvConstrainedGeometry* geometry = nullptr;
  ASSERT_EQ(other->addConstrainedGeometry(edgeOf(a), geometry), eOk);
  ASSERT_EQ(other->addGeometricalConstraint(kVertical, {geometry}), eOk);
  const KvDbObjectId spare = geometry->geomDependencyId();

  // Both groups depend on the same line. The target already has a dependency on it and keeps using
  // that one, so the spare must go or the line would notify two dependencies.
  rebuildClonedConstraintGroup(*other, *group());
  EXPECT_TRUE(spare.isErased());
  EXPECT_THAT(dependencyChainOf(*read(a)), ElementsAre(dependencyIds()[0]));
  EXPECT_EQ(count<KvVerticalConstraint>(), 1);
}

TEST_F(GroupCloning, SnapshotNeedsPathsAndGeometryOfTheRightKind) {
  const auto snapshot = makeCounted<AngleConstraintData>();
  auto *first = bind<KvConstrainedLine>(edgeOf(a)), *second = bind<KvConstrainedLine>(edgeOf(b));
  constrain(kHorizontal, {edgeOf(a)});
  KvAngleConstraint* angle = nullptr;
  // A datum line is not backed by an entity and so has no path to record, which makes the capture
  // fail.
  group()->addAngleConstraint(first, last<KvConstrainedDatumLine>(), {}, kNullId, kNullId, &angle);
  EXPECT_FALSE(snapshot->captureFrom(*angle));

  group()->addAngleConstraint(first, second, {}, kNullId, kNullId, &angle);
  ASSERT_TRUE(snapshot->captureFrom(*angle));
  // The capture is good, but the new group has neither line bound, so there is nothing to attach
  // the angle to.
  EXPECT_FALSE(snapshot->recreateIn(*edit<Group>(addObject<Group>())));

  // A damaged file can put an angle between two points.
  auto& betweenPoints = impOf(*group()).addNew<KvAngleConstraint>(groupId());
  // Nodes 2 and 4 are the ends of the first line. They have paths, so the capture works, but
  // recreating needs lines.
  for (const KvNodeId id : {2, 4}) impOf(betweenPoints)->addConnectedNodeId(id);
  ASSERT_TRUE(snapshot->captureFrom(betweenPoints));
  EXPECT_FALSE(snapshot->recreateIn(*group()));
}

}  // namespace
