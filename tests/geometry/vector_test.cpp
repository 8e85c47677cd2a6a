#include "geometry/angle.h"
#include "geometry/vector3d.h"
#include "support/geometry_matchers.h"

namespace {

using KvGe::kPi;
using Vector = KvGeVector3d;

TEST(Vector, PerpVectorIsTheAngleZeroDirection) {
  EXPECT_EQ(Vector(0, 0, 5).perpVector(), Vector::kXAxis);
  EXPECT_EQ(Vector(0, 0, -5).perpVector(), -Vector::kXAxis);
  EXPECT_EQ(Vector(1e-16, 1e-16, 1).perpVector(), Vector::kXAxis);
  EXPECT_EQ(Vector::kXAxis.perpVector(), Vector::kYAxis);
  EXPECT_THAT(Vector(0.003, 0.004, 1).perpVector(), IsAt(-0.8, 0.6, 0));
}

TEST(Vector, AnglesAboutAReferenceStayBelowAFullTurn) {
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}), kPi / 2);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}, Vector::kZAxis), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}, -Vector::kZAxis), kPi / 2);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({-1, 0, 0}, Vector::kZAxis), kPi);
  EXPECT_EQ(Vector::kXAxis.angleTo({1, -1e-17, 0}, Vector::kZAxis), 0);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({1, 1e-9, 0}), 1e-9);

  const KvGePlane plane = tiltedPlane();
  EXPECT_DOUBLE_EQ((plane.uAxis() - plane.vAxis() + plane.normal() * 7).angleOnPlane(plane), 7 * kPi / 4);
}

TEST(Vector, ZeroHasNoDirection) {
  EXPECT_EQ(Vector().normal(), Vector());
  EXPECT_EQ(Vector().angleTo({-1, -1, -1}), 0);
  EXPECT_EQ(Vector().angleOnPlane(tiltedPlane()), 0);
  EXPECT_FALSE(Vector().isParallelTo(Vector::kXAxis));
  EXPECT_FALSE(Vector::kXAxis.isPerpendicularTo({}));
}

TEST(Vector, DirectionsCompareWhateverTheLengths) {
  EXPECT_TRUE(Vector(1e6, 2e6, 1e-6).isParallelTo({-1, -2, 0}));
  EXPECT_FALSE(Vector(1e6, 2e6, 0).isCodirectionalTo({-1, -2, 0}));
  EXPECT_TRUE(Vector(1e6, 2e6, 0).isCodirectionalTo({1, 2, 0}));
  EXPECT_FALSE(Vector(1e-6, 0, 0).isParallelTo({0, 1e-6, 0}));
}

}  // namespace
