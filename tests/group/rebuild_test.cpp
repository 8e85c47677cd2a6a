#include "constraints/group/group_rebuild.h"
#include "group/editing_fixture.h"

namespace {

using Group = KvDbAssoc2dConstraintGroup;

class GroupRebuild : public EditedSketch {};

// The clone's plane is the target's turned by a right angle, so its horizontal runs along the world's Y axis. Only a
// datum line can tell that; a damaged datum id leaves the target's own axes.
TEST_F(GroupRebuild, AHorizontalFollowsTheDatumLineOfTheCloneWhenThereIsOne) {
  const KvGePlane turned(KvGePoint3d::kOrigin, KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis);
  const struct {
    bool isDatumDamaged;
    KvGePoint3d expected;
  } cases[] = {{false, {0, 1, 0}}, {true, {1, 0, 0}}};
  for (const auto& [isDatumDamaged, expected] : cases) {
    SCOPED_TRACE(isDatumDamaged);
    const KvDbObjectId lineId = line({0, 0, 0}, {0, 10, 0});
    const auto clone = edit<Group>(addObject<Group>(turned));
    KvConstrainedGeometry* geometry = nullptr;
    ASSERT_EQ(clone->addConstrainedGeometry(edgeOf(lineId), geometry), eOk);
    KvGeomConstraint* horizontal = nullptr;
    ASSERT_EQ(clone->addGeometricalConstraint(kHorizontal, {geometry}, &horizontal), eOk);
    // The line's start point, which is no line.
    if (isDatumDamaged) impOf(KvHorizontalConstraint::cast(horizontal))->setDatumLineId(geometry->nodeId() + 1);

    const auto datumsBefore = nodeIds<KvConstrainedDatumLine>();
    rebuildClonedConstraintGroup(*clone, *group());
    EXPECT_TRUE(clone->isErased());
    const auto datums = nodeIds<KvConstrainedDatumLine>();
    ASSERT_EQ(datums.size(), datumsBefore.size() + 1);
    EXPECT_THAT(node<KvConstrainedDatumLine>(datums.back())->direction(), IsAt(expected.x, expected.y, expected.z));
    EXPECT_TRUE(find(edgeOf(lineId)));
  }
}

}  // namespace
