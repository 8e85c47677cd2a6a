#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "geometry/angle.h"
#include "model/curve_sketch.h"

namespace {

using namespace Kvsys;
using testing::ElementsAre;

// A block with a line from (0, 0) to (2, 0), inserted at (10, 5) and turned by a right angle.
struct RigidSets : CurveSketch {
  const KvGeMatrix3d placement =
      KvGeMatrix3d::translation({10, 5, 0}) * KvGeMatrix3d::rotation(KvGe::kHalfPi, KvGeVector3d::kZAxis);
  const KvDbObjectId blockId = block();
  const KvDbObjectId lineId = addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(2, 0, 0));
  const KvDbObjectId referenceId = insert(blockId, toWorld() * placement);
  KvConstrainedBoundedLine& member = bound<KvConstrainedBoundedLine>({referenceId, lineId});
  KvConstrainedRigidSet& set = *member.getOwningRigidSet();
  KvConstrainedRigidSetImpl& imp = *impOf(set);
};

TEST_F(RigidSets, MoveTheReferenceAndNotItsContents) {
  EXPECT_THAT(member.startPoint(), IsAt(10, 5, 0));
  EXPECT_THAT(member.endPoint(), IsAt(10, 7, 0));
  EXPECT_EQ(set.numOfConstrainedGeoms(), 3);
  EXPECT_THAT(set.transform(), IsNear(placement));
  EXPECT_FALSE(set.geomDependencyId());
  EXPECT_FALSE(imp.isChanged());

  const KvGeMatrix3d moved = KvGeMatrix3d::translation({20, 0, 0});
  imp.setTransform(moved);
  EXPECT_EQ(writeBack(member, lineId), eNotImplemented);
  EXPECT_EQ(writeBack(member, referenceId), eOk);
  EXPECT_THAT(read<KvDbBlockReference>(referenceId)->blockTransform(), IsNear(toWorld() * moved));
  EXPECT_THAT(read<KvDbLine>(lineId)->endPoint(), IsAt(2, 0, 0));
  EXPECT_FALSE(imp.isChanged());
}

TEST_F(RigidSets, AreReadWithTheirMembersAndKeepTheFirstBackup) {
  for (const double x : {1.0, 2.0}) {
    const KvGeMatrix3d moved = KvGeMatrix3d::translation({x, 0, 0});
    edit<KvDbBlockReference>(referenceId)->setBlockTransform(toWorld() * moved);
    EXPECT_EQ(reread(member), eOk);
    EXPECT_THAT(set.transform(), IsNear(moved));
    EXPECT_THAT(imp.originalTransform(), IsNear(placement));
  }
}

TEST_F(RigidSets, NeedABlockReference) {
  const auto& loose = bound<KvConstrainedBoundedLine>({place<KvDbLine>(KvGePoint3d(), KvGePoint3d(1, 0, 0))});
  KvConstrainedRigidSetImpl other;
  EXPECT_EQ(other.attachToGeomDependency(loose.geomDependencyId()), eOperationFailed);
  EXPECT_EQ(other.addMember(loose.nodeId()), eNoOwningAction);
  EXPECT_EQ(imp.readFromDatabaseEntity(loose.geomDependencyId(), toPlane()), eNotImplemented);
  EXPECT_EQ(imp.readFromDatabaseEntity(kNullId, toPlane()), eNullObject);
  EXPECT_FALSE(imp.isChanged());
}

// The line is node 1 and its ends are 2 and 4; 3 is a constraint.
TEST_F(RigidSets, KeepTheirMembersInOrder) {
  EXPECT_EQ(imp.addMember(2), eAmbiguousInput);
  EXPECT_EQ(imp.addMember(3), eOperationFailed);
  EXPECT_EQ(imp.removeMember(3), eInvalidInput);
  EXPECT_EQ(imp.removeMember(2), eOk);
  EXPECT_THAT(imp.memberIds(), ElementsAre(1, 4));
  EXPECT_EQ(set.getConstrainedGeomAt(0), &member);
  EXPECT_EQ(set.getConstrainedGeomAt(2), nullptr);
  EXPECT_EQ(set.getConstrainedGeomAt(-1), nullptr);
}

TEST_F(RigidSets, RecordHoldsTheTransformRowByRow) {
  imp.setTransform(KvGeMatrix3d::translation({7, 8, 9}));
  Groups head = {number(290, 0)};
  for (const double entry : {1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1}) head.push_back({40, entry});
  EXPECT_EQ(ownGroupsOf(set), (head + Groups{number(90, 3), number(90, 1), number(90, 2), number(90, 4)}));

  KvConstrainedRigidSet other;
  EXPECT_EQ(readOwnGroups(other, head + Groups{number(90, -5)}), eOk);
  EXPECT_EQ(other.numOfConstrainedGeoms(), 0);
  EXPECT_EQ(readOwnGroups(other, head + Groups{number(90, 2'000'000'000), number(90, 1)}), eWrongDxfGroup);
}

}  // namespace
