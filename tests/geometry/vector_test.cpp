/*
 * Checks lengths, angles and directions of vectors, above all where plain formulas fail: tiny
 * angles, zero vectors and components whose squares overflow. The direction from perpVector is
 * also where a circular arc without a given reference vector starts counting its angles.
 */
#include "geometry/angle.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/vector3d.h"
#include "support/geometry_matchers.h"

namespace {

using KvGe::kPi;
using Vector = KvGeVector3d;

TEST(Vector, PerpVectorIsTheAngleZeroDirection) {
  EXPECT_EQ(Vector(0, 0, 5).perpVector(), Vector::kXAxis);
  EXPECT_EQ(Vector(0, 0, -5).perpVector(), -Vector::kXAxis);
  // A tilt this small is rounding noise and must not swing the result to a diagonal. For a real
  // tilt the answer is Z × v at unit length: (3, 4) gives (-4, 3) / 5.
  EXPECT_EQ(Vector(1e-16, 1e-16, 1).perpVector(), Vector::kXAxis);
  EXPECT_EQ(Vector::kXAxis.perpVector(), Vector::kYAxis);
  EXPECT_THAT(Vector(0.003, 0.004, 1).perpVector(), IsAt(-0.8, 0.6, 0));
}

TEST(Vector, AnglesAboutAReferenceStayBelowAFullTurn) {
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}), kPi / 2);
  // Without a reference the angle is the smaller one, at most π; with one it is counted about that
  // vector up to a full turn.
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}, Vector::kZAxis), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({0, -2, 0}, -Vector::kZAxis), kPi / 2);
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({-1, 0, 0}, Vector::kZAxis), kPi);
  // Rounding must not turn a tiny negative angle into a full turn.
  EXPECT_EQ(Vector::kXAxis.angleTo({1, -1e-17, 0}, Vector::kZAxis), 0);
  // The cosine of this angle rounds to 1, so an arc cosine would answer 0.
  EXPECT_DOUBLE_EQ(Vector::kXAxis.angleTo({1, 1e-9, 0}), 1e-9);

  const KvGePlane plane = tiltedPlane();
  // The part along the normal drops out, and u - v points 45° below the first axis.
  EXPECT_DOUBLE_EQ((plane.uAxis() - plane.vAxis() + plane.normal() * 7).angleOnPlane(plane), 7 * kPi / 4);
}

TEST(Vector, ZeroHasNoDirection) {
  EXPECT_EQ(Vector().normal(), Vector());
  EXPECT_EQ(Vector().angleTo({-1, -1, -1}), 0);
  EXPECT_EQ(Vector().angleOnPlane(tiltedPlane()), 0);
  // The zero vector counts as neither parallel nor perpendicular, though its products with any
  // vector are zero.
  EXPECT_FALSE(Vector().isParallelTo(Vector::kXAxis));
  EXPECT_FALSE(Vector::kXAxis.isPerpendicularTo({}));
}

TEST(Vector, DirectionsCompareWhateverTheLengths) {
  EXPECT_TRUE(Vector(1e6, 2e6, 1e-6).isParallelTo({-1, -2, 0}));
  EXPECT_FALSE(Vector(1e6, 2e6, 0).isCodirectionalTo({-1, -2, 0}));
  EXPECT_TRUE(Vector(1e6, 2e6, 0).isCodirectionalTo({1, 2, 0}));
  // The cross product is just 1e-12 long, so a fixed tolerance would call these parallel.
  EXPECT_FALSE(Vector(1e-6, 0, 0).isParallelTo({0, 1e-6, 0}));
}

// Where the sum of the squares would overflow, as from about 1e154 on.
TEST(Vector, LengthsAndDistancesOfHugeVectorsAreFinite) {
  const std::pair<Vector, double> cases[] = {
      {{1e300, 0, 0}, 1e300},
      {{0, -3e200, 4e200}, 5e200},
      {{1e308, 1e308, 1e308}, std::sqrt(3.0) * 1e308},
      {{1e155, 1e155, 0}, std::sqrt(2.0) * 1e155},
      {{HUGE_VAL, 1, 0}, HUGE_VAL},
  };
  for (const auto& [vector, length] : cases) {
    EXPECT_DOUBLE_EQ(vector.length(), length) << vector.x << ' ' << vector.y << ' ' << vector.z;
  }
  EXPECT_EQ(Vector(0, 0, 1e300).normal(), Vector::kZAxis);
  EXPECT_THAT(Vector(-3e300, 4e300, 0).normal(), IsAt(-0.6, 0.8, 0));
  EXPECT_DOUBLE_EQ(KvGePoint3d(1e300, 0, 0).distanceTo({-1e300, 0, 0}), 2e300);
  EXPECT_DOUBLE_EQ(KvGePoint2d(3e300, 0).distanceTo({0, -4e300}), 5e300);
  // Scaling by the largest component must not lose the value that is not a number in the
  // comparison.
  EXPECT_TRUE(std::isnan(Vector(NAN, 1, 0).length()));
}

}  // namespace
