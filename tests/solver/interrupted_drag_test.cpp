// What a host may do to a group while one of its drags is running.

#include <gtest/gtest.h>

#include "assoc/manager.h"
#include "entities/line.h"
#include "solver/solver_model.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

// A corner of two lines, of which the first has been dragged up by 2.
class InterruptedDrag : public testing::Test, public RecordingSolver, public SolvedSketch {
 protected:
  // The corner is solved once before the drag begins. No step with m_rebuildModel false follows,
  // so each test starts with the drag still open.
  InterruptedDrag() {
    constrain(KvGeomConstraint::kHorizontal, {edgeOf(base)});
    constrain(KvGeomConstraint::kVertical, {edgeOf(side)});
    constrain(KvGeomConstraint::kCoincident, {vertexOf(base, kEndVertexIndex), vertexOf(side, kStartVertexIndex)});
    evaluate();
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {base};
    header().m_rebuildModel = true;
    header().m_editTransform = KvGeMatrix3d::translation({0, 2, 0});
    step();
  }

  // Changing the header touches no entity, so the group is marked as changed by hand. After an
  // entity has been edited, the tests call evaluate directly.
  void step() {
    KvDbAssocManager::requestToEvaluate(groupId(), kChangedDirectlyAssocStatus, false);
    evaluate();
  }

  // Reads the group's node and not the entity; while the drag is open the two can differ.
  KvGePoint3d corner() const { return KvConstrainedPoint::cast(find(vertexOf(side, kStartVertexIndex)))->point(); }

  const KvDbObjectId base = line({0, 0, 0}, {10, 0, 0});
  const KvDbObjectId side = line({10, 0, 0}, {10, 5, 0});
};

TEST_F(InterruptedDrag, AHeaderThatIsResetLeavesNoNodeBehindAndTheNextEditIsSolved) {
  ASSERT_TRUE(model().isBuilt());
  provider().adaptInnerHeader(groupId());
  step();
  EXPECT_FALSE(model().isBuilt());
  EXPECT_EQ(nodeCount(), 0);
  // The entity never received the unfinished move by 2. The edit below then has to carry the side
  // along: its start follows the base to x = 12, and being vertical it ends at (12, 5).
  EXPECT_THAT(read<KvDbLine>(side)->startPoint(), IsAt(10, 0, 0));

  edit<KvDbLine>(base)->setEndPoint({12, 0, 0});
  evaluate();
  EXPECT_THAT(read<KvDbLine>(side)->endPoint(), IsAt(12, 5, 0));
}

TEST_F(InterruptedDrag, AStepThatMakesNoSetterLeavesNoNodeBehind) {
  provider().adaptInnerHeader(groupId());
  step();
  for (const SdEvaMode withoutConverter : {kEvaScale, kEvaGripEdit, kEvaStretch}) {
    header().m_evaMode = withoutConverter;
    header().m_rebuildModel = true;
    // The first step would begin a drag in this mode and the second would continue it; neither may
    // leave nodes that disturb the ordinary edit after the reset.
    step();
    step();
    provider().adaptInnerHeader(groupId());
    // Each mode gets its own x, so a side left where the previous pass put it does not pass.
    const double x = 12 + withoutConverter;
    edit<KvDbLine>(base)->setEndPoint({x, 0, 0});
    evaluate();
    EXPECT_THAT(read<KvDbLine>(side)->endPoint(), IsAt(x, 5, 0)) << withoutConverter;
    EXPECT_EQ(nodeCount(), 0);
  }
}

TEST_F(InterruptedDrag, TheGeometryIsReadAgainFromTheEntitiesOrFromTheWorkingCopies) {
  EXPECT_THAT(corner(), IsAt(10, 2, 0));
  // The entities still have the corner at y = 0, while the working copies hold the dragged y = 2.
  // Reading from the entities first shows that this does not overwrite the copies.
  provider().reset2dGroupsData(/*fromEntities=*/true);
  EXPECT_THAT(corner(), IsAt(10, 0, 0));
  provider().reset2dGroupsData(/*fromEntities=*/false);
  EXPECT_THAT(corner(), IsAt(10, 2, 0));
}

// A node that the group lets go of while the drag's wrappers point at it lives until they go, and not longer.
TEST_F(InterruptedDrag, AGeometryDeletedDuringTheDragLivesAsLongAsItsWrapper) {
  KvConstrainedGeometry* const sideLine = find(edgeOf(side));
  ASSERT_NE(sideLine, nullptr);
  // Keeps the node alive after the group and the wrappers have let go, so that its references can
  // still be counted. It is the one reference left at the end.
  const KvSmartPtr<KvConstrainedGeometry> watch(sideLine);
  ASSERT_GT(nodeCount(), 0);
  ASSERT_EQ(group()->deleteConstrainedGeometry(sideLine->geomDependencyId()), Kvsys::eOk);
  EXPECT_EQ(find(edgeOf(side)), nullptr);
  EXPECT_GE(kvrxNumRefs(sideLine), 2);  // this test's and the wrappers'

  header().m_editTransform = KvGeMatrix3d::translation({0, 3, 0});
  step();
  // This step ends the drag and releases the wrappers; the step before it still had to run with
  // the deleted node among them.
  header().m_rebuildModel = false;
  step();
  EXPECT_EQ(nodeCount(), 0);
  EXPECT_EQ(kvrxNumRefs(sideLine), 1);
}

}  // namespace
