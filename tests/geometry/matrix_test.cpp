/*
 * Checks transformation matrices, the axes a plane gets from its normal, and bounding boxes under
 * a transform. Matrices act on column vectors, so in a product the right factor comes first.
 * Points are moved by a translation while vectors are not.
 */
#include "geometry/angle.h"
#include "geometry/ex_interface.h"
#include "geometry/extents.h"
#include "geometry/matrix3d.h"
#include "geometry/scale3d.h"
#include "support/geometry_matchers.h"

namespace {

using KvGe::kPi;
using Matrix = KvGeMatrix3d;
using Point = KvGePoint3d;
using Vector = KvGeVector3d;

const Matrix kSheared = Matrix::coordSystem({1, 2, 3}, {2, 0, 0}, {1, 3, 0}, {0, 1, -4});

TEST(Matrix, BasicTransformsActAboutTheirCenters) {
  EXPECT_THAT(Matrix::rotation(kPi / 2, {0, 0, 3}, {1, 1, 0}) * Point(2, 1, 5), IsAt(1, 2, 5));
  // A third of a turn about the diagonal passes X on to Y, Y to Z and Z to X.
  EXPECT_THAT(Matrix::rotation(2 * kPi / 3, {1, 1, 1}) * Point(1, 0, 0), IsAt(0, 1, 0));
  EXPECT_THAT(Matrix::scaling(3, {1, 1, 1}) * Point(2, 1, 0), IsAt(4, 1, -2));
  EXPECT_THAT(Matrix::mirroring({1, 0, 0}, {2, 0, 0}) * Point(4, 5, 6), IsAt(-2, 5, 6));
  EXPECT_EQ(Matrix::translation({1, 2, 3}) * Vector(4, 5, 6), Vector(4, 5, 6));
}

TEST(Matrix, TheRightFactorActsFirst) {
  const Matrix shift = Matrix::translation({1, 0, 0});
  // postMultBy puts the shift on the right, so it is doubled to 2; preMultBy puts it on the left,
  // so it stays 1.
  EXPECT_EQ(Matrix::scaling(2).postMultBy(shift) * Point(), Point(2, 0, 0));
  EXPECT_EQ(Matrix::scaling(2).preMultBy(shift) * Point(), Point(1, 0, 0));
}

TEST(Matrix, InvertsWhatSpansSpaceHoweverSmall) {
  EXPECT_THAT(kSheared.inverse() * Point(4, 6, -1), IsAt(1, 1, 1));
  // The determinant is only 1e-18. Comparing it with a fixed tolerance would wrongly call the
  // matrix singular, unlike the next one, whose third axis is the sum of the other two.
  EXPECT_THAT(Matrix::scaling(1e-6).inverse() * Point(1e-6, 0, 0), IsAt(1, 0, 0));
  EXPECT_FALSE(Matrix::coordSystem({}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}).tryInverse());
}

TEST(Matrix, TellsUniformScaleFromStretchAndShear) {
  // The negative factor makes this a reflection, which still counts as uniform, and its scale is
  // reported as positive.
  const Matrix mirror = Matrix::planeToWorld(tiltedPlane()) * KvGeScale3d(-2, 2, 2).getMatrix();
  EXPECT_TRUE(mirror.isUniScaledOrtho());
  EXPECT_DOUBLE_EQ(mirror.scale(), 2);
  EXPECT_FALSE(kSheared.isScaledOrtho());

  Matrix stretched = mirror * KvGeScale3d(1, 2, 3).getMatrix();
  EXPECT_FALSE(stretched.isUniScaledOrtho());
  // removeScale returns the lengths of the columns, 2 · (1, 2, 3), and leaves unit columns in the
  // matrix. The reflection stays in the matrix, not in the scale.
  EXPECT_TRUE(KvGeScale3d::removeScale(stretched).isEqualTo({2, 4, 6}));
  EXPECT_THAT(stretched, IsNear(mirror * Matrix::scaling(0.5)));
}

TEST(Matrix, ANormalGivesThePlaneItsAxes) {
  EXPECT_EQ(Matrix::worldToPlane(Vector(0, 0, 2)), Matrix::kIdentity);
  // For -Z the first axis is -X and the second Y, so x and z change sign.
  EXPECT_EQ(Matrix::worldToPlane(Vector(0, 0, -1)) * Point(1, 2, 3), Point(-1, 2, -3));
  EXPECT_EQ(Matrix::planeToWorld(Vector(3, 0, 0)) * Point(1, 2, 3), Point(3, 1, 2));
}

TEST(Plane, MatricesAreRigidInversesWhateverTheAxes) {
  // The second plane is given by axes that are neither of unit length nor perpendicular, and must
  // end up with the same frame: (2, 2, 1) / 3, (-2, 1, 2) / 3 and the normal (1, -2, 2) / 3.
  for (const KvGePlane& plane : {tiltedPlane(), KvGePlane({10, -20, 30}, {4, 4, 2}, {0, 3, 3})}) {
    EXPECT_THAT(GeExInterface::planeToWorld(plane) * Point(3, 6, 9), IsAt(11, -22, 41));
    EXPECT_THAT(GeExInterface::worldToPlane(plane) * GeExInterface::planeToWorld(plane), IsNear(Matrix::kIdentity));
  }
}

TEST(Plane, CoplanarIgnoresOriginAndSide) {
  const KvGePlane plane = tiltedPlane();
  // The normal is reversed and three times as long, and the point lies three units along the first
  // axis.
  EXPECT_TRUE(plane.isCoplanarTo(KvGePlane({12, -18, 31}, {-1, 2, -2})));
  EXPECT_FALSE(plane.isCoplanarTo(KvGePlane({12, -18, 32}, {-1, 2, -2})));
  EXPECT_FALSE(plane.isCoplanarTo(KvGePlane(plane.pointOnPlane(), Vector::kZAxis)));
}

TEST(Extents, GrowFromEmptyAndFollowATransform) {
  KvGeExtents3d box;
  EXPECT_TRUE(box.addExtents({}).transformBy(kSheared).isEmpty());
  // All corners of the square must be turned, not just the two stored ones, which would land on
  // the Y axis and give a box without width.
  box.addPoint({1, -1, 0}).addPoint({-1, 1, 0}).transformBy(Matrix::rotation(kPi / 4, Vector::kZAxis));
  EXPECT_THAT(box.maxPoint(), IsAt(std::sqrt(2), std::sqrt(2), 0));
}

}  // namespace
