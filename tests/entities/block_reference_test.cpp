/*
 * Checks how a block reference builds its transform from position, normal, rotation and scale
 * factors, and how it splits a given matrix back into them. This works as long as the block's axes
 * stay perpendicular; other matrices are refused. The last test follows the transforms through
 * nested blocks to the extents.
 */
#include "entities/block_reference.h"

#include "database/block_table.h"
#include "entities/line.h"
#include "geometry/angle.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

KvGeMatrix3d turn(double angle) { return KvGeMatrix3d::rotation(angle, KvGeVector3d::kZAxis); }

TEST(BlockReference, ScalesThenTurnsThenPlaces) {
  const auto reference = makeObject<KvDbBlockReference>(KvGePoint3d(10, 20, 30), kNullId);
  reference->setNormal({0, -2, 0});
  reference->setRotation(KvGe::kHalfPi);
  reference->setScaleFactors({2, 3, 4});
  // A factor of zero is refused and leaves 2, 3, 4 in force. The point (1, 1, 1) thus goes 2 along
  // +Z, 3 along -X and 4 along -Y: (10-3, 20-4, 30+2).
  EXPECT_EQ(reference->setScaleFactors({1, 0, 1}), Kvsys::eInvalidInput);
  // The plane's axes are +X and +Z, so the block's are +Z, -X and -Y.
  EXPECT_THAT(reference->blockTransform() * KvGePoint3d(1, 1, 1), IsAt(7, 16, 32));
}

TEST(BlockReference, FollowsEveryTransformThatKeepsItsAxesPerpendicular) {
  const KvGeMatrix3d tilt = KvGeMatrix3d::planeToWorld(tiltedPlane());
  for (const KvGeMatrix3d& matrix : {tilt, turn(4), turn(KvGe::kPi), tilt * KvGeMatrix3d::scaling(0.5),
                                     KvGeMatrix3d::mirroring({1, 0, 0}, {1, 2, 3}), KvGeMatrix3d::scaling(-1),
                                     turn(1) * KvGeScale3d(1, 5, -2).getMatrix() * turn(-0.3)}) {
    const auto reference = makeObject<KvDbBlockReference>(KvGePoint3d(1, 2, 3), kNullId);
    // The last matrix undoes this 0.3 before it scales by 1, 5 and -2, so the scaling runs along
    // the block's axes and no shear arises.
    reference->setRotation(0.3);
    reference->setScaleFactors({2, -3, 4});
    const KvGeMatrix3d expected = matrix * reference->blockTransform();
    ASSERT_EQ(reference->transformBy(matrix), Kvsys::eOk);
    EXPECT_THAT(reference->blockTransform(), IsNear(expected));
    ASSERT_EQ(reference->setBlockTransform(matrix * turn(0.3)), Kvsys::eOk);
    EXPECT_THAT(reference->blockTransform(), IsNear(matrix * turn(0.3)));
  }
}

TEST(BlockReference, AMirrorIsANegativeXFactorAndAShearIsRefused) {
  const auto reference = makeObject<KvDbBlockReference>();
  reference->transformBy(turn(KvGe::kPi / 6));
  reference->transformBy(KvGeMatrix3d::mirroring({}, KvGeVector3d::kXAxis));
  // The axes stand at an angle to X by now, so stretching along X would make them oblique. The
  // refusal must leave the reference as it was.
  EXPECT_EQ(reference->transformBy(KvGeScale3d(2, 1, 1).getMatrix()), Kvsys::eNotApplicable);

  EXPECT_THAT(reference->normal(), IsAt(0, 0, 1));
  // The mirror takes the X axis from 30 to 150 degrees. With the factor -1 this is an axis at 330
  // degrees, or 11/6 pi.
  EXPECT_NEAR(reference->rotation(), 11 * KvGe::kPi / 6, 1e-12);
  EXPECT_TRUE(reference->scaleFactors().isEqualTo({-1, 1, 1}));
}

TEST(BlockReference, ExtentsAreThoseOfTheTransformedEntities) {
  Drawing drawing;
  const KvDbObjectId inner = drawing.block();
  const KvDbObjectId outer = drawing.block();
  EXPECT_TRUE(read<KvDbEntity>(drawing.insert(inner))->getGeomExtents().isEmpty());
  drawing.addTo<KvDbLine>(inner, KvGePoint3d(0, 0, 0), KvGePoint3d(3, 4, 0));
  // Erased, so its far end must not count.
  edit(drawing.addTo<KvDbLine>(inner, KvGePoint3d(0, 0, 0), KvGePoint3d(99, 99, 99)))->erase();
  // Turns the line to (3, 4), which is 5 long, onto the X axis: this copy reaches x = 5, the next
  // one y = 4 and z = 1.
  drawing.insert(inner, turn(-std::atan2(4, 3)), outer);
  drawing.insert(inner, KvGePoint3d(0, 0, 1), outer);
  // Closes a circle between the two blocks. The extents must come to an end all the same and take
  // nothing from it.
  drawing.insert(outer, KvGePoint3d(50, 0, 0), inner);

  const KvGeExtents3d extents = read<KvDbEntity>(drawing.insert(outer, KvGePoint3d(10, 0, 0)))->getGeomExtents();
  EXPECT_THAT(extents.minPoint(), IsAt(10, 0, 0));
  EXPECT_THAT(extents.maxPoint(), IsAt(15, 4, 1));
}

}  // namespace
