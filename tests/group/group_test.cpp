#include <numbers>

#include "constraints/model/node_impl.h"
#include "database/cloning/id_mapping.h"
#include "database/cloning/long_transaction.h"
#include "group/two_lines.h"

namespace {

using Group = TwoLines;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(Group, NumbersItsNodesAndReportsItsEdits) {
  EXPECT_EQ(bind(edgeOf(a))->nodeId(), 1);
  EXPECT_EQ(bind(edgeOf(b))->nodeId(), 6);
  EXPECT_EQ(bind(edgeOf(a))->nodeId(), 1);
  EXPECT_THAT(nodeIds<KvConstrainedImplicitPoint>(), ElementsAre(2, 4, 7, 9));
  EXPECT_EQ(dependencyIds().length(), 2);
  EXPECT_FALSE(node(kNoNodeId) || node(11));

  group()->setStatus(kIsUpToDateAssocStatus);
  EXPECT_EQ(group()->addGeometricalConstraint(KvGeomConstraint::kFixed, {find(edgeOf(a))}), Kvsys::eOk);
  EXPECT_EQ(group()->addGeometricalConstraint(KvGeomConstraint::kFixed, {edgeOf(a)}), Kvsys::eOperationFailed);
  EXPECT_EQ(group()->deleteConstraint(node<KvGeomConstraint>(3)), Kvsys::eInvalidInput);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)})->nodeId(), 12);
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);

  KvArray<KvGeomConstraint*> constraints{nullptr};
  group()->getConstraints(constraints);
  EXPECT_EQ(constraints.length(), 7);
  EXPECT_EQ(constraints.last(), node(12));
  EXPECT_EQ(statusThrownBy([&] { read<KvDbAssoc2dConstraintGroup>(groupId())->setWorkPlane({}); }),
            Kvsys::eNotOpenForWrite);
}

TEST_F(Group, DeletesGeometryByItsDependency) {
  constrain(KvGeomConstraint::kFixed, {edgeOf(a)});
  constrain(KvGeomConstraint::kFixed, {edgeOf(b)});
  const KvDbObjectIdArray ids = dependencyIds();
  group()->setStatus(kIsUpToDateAssocStatus);
  EXPECT_EQ(group()->deleteConstrainedGeometry(a), Kvsys::eNullObject);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);

  EXPECT_EQ(group()->deleteConstrainedGeometry(ids[0]), Kvsys::eOk);
  EXPECT_THAT(nodeIds(), ElementsAre(7, 8, 9, 10, 11, 12));
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);
  EXPECT_EQ(group()->deleteConstrainedGeometry(ids[0]), Kvsys::eNullObject);
  EXPECT_EQ(group()->deleteConstrainedGeometry(ids[1]), Kvsys::eOk);
  EXPECT_EQ(status(), kErasedAssocStatus);
}

TEST_F(Group, AScaleCostsOnlyTheDimensionalConstraints) {
  const KvNodeId parallel = constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)})->nodeId();
  const KvNodeId distance = constrainLength(a, 10).constraint;
  group()->setStatus(kIsUpToDateAssocStatus);

  const KvGeMatrix3d motion =
      KvGeMatrix3d::translation({1, 2, 3}) * KvGeMatrix3d::rotation(std::numbers::pi / 2, KvGeVector3d::kZAxis);
  EXPECT_EQ(group()->transformActionBy(motion), Kvsys::eOk);
  EXPECT_TRUE(node(distance));
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);

  EXPECT_EQ(group()->transformActionBy(KvGeMatrix3d::scaling(2)), Kvsys::eOk);
  EXPECT_TRUE(node(parallel) && !node(distance));
  EXPECT_THAT(group()->getWorkPlane().pointOnPlane(), IsAt(1, 2, 3));
  EXPECT_THAT(group()->getWorkPlane().uAxis(), IsAt(0, 1, 0));
}

// Each deletion frees constraints whose turn has not come yet.
TEST_F(Group, AShearCostsEveryConstraint) {
  constrain(KvGeomConstraint::kFixed, {edgeOf(a)});
  constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)});
  constrainLength(line({0, 9, 0}, {3, 9, 0}), 3);
  EXPECT_EQ(group()->transformActionBy(KvGeMatrix3d::coordSystem({}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1})), Kvsys::eOk);
  EXPECT_THAT(nodeIds(), IsEmpty());
}

TEST_F(Group, LetsGoOfWhatAReferenceEditChanged) {
  const KvDbObjectId origin = block();
  const KvDbObjectId edited = addTo<KvDbLine>(origin, KvGePoint3d(), KvGePoint3d(1, 0, 0));
  const KvDbObjectId untouched = addTo<KvDbLine>(origin, KvGePoint3d(), KvGePoint3d(0, 1, 0));
  edit<KvDbAssocNetwork>(spaceNetwork())->removeAction(groupId(), /*alsoEraseIt=*/false);
  edit<KvDbAssocNetwork>(KvDbAssocNetwork::getInstanceFromObject(origin, /*createIfDoesNotExist=*/true))
      ->addAction(groupId(), /*isOwned=*/true);
  constrain(KvGeomConstraint::kFixed, {edgeOf(edited)});
  constrain(KvGeomConstraint::kFixed, {edgeOf(untouched)});
  const ScriptedSolution solution;
  evaluate();

  KvApLongTransactionManager& manager = *kvapLongTransactionManagerPtr();
  ASSERT_EQ(manager.checkOut({edited, untouched}, modelSpace()), Kvsys::eOk);
  edit<KvDbLine>(manager.current()->activeIdMap().cloneOf(edited))->setEndPoint({2, 0, 0});
  ASSERT_EQ(manager.checkIn(), Kvsys::eOk);
  EXPECT_FALSE(find(edgeOf(edited)));
  EXPECT_TRUE(find(edgeOf(untouched)));
}

}  // namespace
