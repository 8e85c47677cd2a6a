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

// A composite is re-added with the points of the first of its parts that still lead to geometry. Here its first part
// ties two lines whose dependencies were marked erased; the next one is the joint of a spline and a line.
TEST_F(GroupRebuild, ACompositeIsReaddedWithThePointsOfItsFirstPartThatLeadsToGeometry) {
  const KvDbObjectId arch = spline(0);
  const KvDbObjectId onward = line({4, 0, 0}, {9, 0, 0});
  const KvDbObjectId lost = line({0, 3, 0}, {4, 3, 0});
  const KvDbObjectId alsoLost = line({4, 3, 0}, {4, 6, 0});
  const auto clone = edit<Group>(addObject<Group>(group()->getWorkPlane()));
  const auto bound = [&](const KvDbFullSubentPath& path) {
    KvConstrainedGeometry* geometry = nullptr;
    EXPECT_EQ(clone->addConstrainedGeometry(path, geometry), eOk);
    return geometry;
  };
  const auto coincidence = [&](const KvDbFullSubentPath& one, const KvDbFullSubentPath& other) {
    KvGeomConstraint* made = nullptr;
    EXPECT_EQ(clone->addGeometricalConstraint(kCoincident, KvArray{bound(one), bound(other)}, &made), eOk);
    return made;
  };
  for (const KvDbObjectId id : {arch, onward, lost, alsoLost}) bound(edgeOf(id));
  KvGeomConstraint* const firstPart = coincidence(endOf(lost), startOf(alsoLost));
  KvGeomConstraint* const joint = coincidence(endOf(arch), startOf(onward));
  auto& smooth = impOf(*clone).addNew<KvG2SmoothConstraint>(clone->objectId());
  smooth.setIsImplied(false);
  impOf(smooth)->addOwnedConstraint(*firstPart);
  impOf(smooth)->addOwnedConstraint(*joint);
  for (const KvDbObjectId id : {lost, alsoLost}) {
    edit<KvDbAssocDependency>(bound(edgeOf(id))->geomDependencyId())->setStatus(kErasedAssocStatus, false);
  }

  rebuildClonedConstraintGroup(*clone, *group());
  const auto smooths = nodeIds<KvG2SmoothConstraint>();
  ASSERT_EQ(smooths.size(), 1U);
  KvArray<KvGeomConstraint*> parts;
  ASSERT_EQ(node<KvG2SmoothConstraint>(smooths.front())->getOwnedConstraints(parts), eOk);
  ASSERT_FALSE(parts.isEmpty());
  KvArray<KvConstrainedGeometry*> joined;
  parts.first()->getConnectedGeometries(joined);
  EXPECT_THAT(joined, testing::UnorderedElementsAre(find(endOf(arch)), find(startOf(onward))));
}

}  // namespace
