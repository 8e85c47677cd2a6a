/*
 * Checks circular and elliptical arcs: how their angles are counted and wrapped, how they are
 * built from three points or a bulge, and how they answer for nearest points, crossings and
 * length. Angles turn about the arc's normal from its reference vector, so a reversed normal
 * reverses the sense of rotation. Most expected values come from small hand calculations such as
 * 3-4-5 triangles. The factories return an optional value, which is empty when the input defines
 * no arc.
 */
#include "geometry/arc3d.h"
#include "geometry/line3d.h"
#include "support/geometry_matchers.h"

namespace {

using KvGe::kPi;
using testing::ElementsAre;
using testing::IsEmpty;
using Matrix = KvGeMatrix3d;
using Point = KvGePoint3d;
using Vector = KvGeVector3d;

TEST(Arc, ParametersTurnAboutTheNormalFromTheReferenceVector) {
  EXPECT_DOUBLE_EQ(KvGeCircArc3d().paramOf({0, -5, 3}), 1.5 * kPi);
  // About -Z the default reference vector is -X, and a quarter turn from there leads to +Y.
  EXPECT_DOUBLE_EQ(KvGeCircArc3d({}, -Vector::kZAxis, 1).paramOf({0, 5, 0}), kPi / 2);
  // A hair below the reference vector the angle would be just under a full turn; it must snap to 0
  // so that the start of a circle does not jump to its end.
  EXPECT_EQ(KvGeCircArc3d().paramOf({1, -1e-12, 0}), 0);
  EXPECT_EQ(KvGeEllipArc3d().paramOf({1, -1e-12, 0}), 0);
}

TEST(Arc, AnEndBelowTheStartWraps) {
  KvGeCircArc3d arc;
  // The end lies below the start, so a full turn is added: π/2 becomes 2.5π and the arc is the
  // right half of the circle.
  arc.setAngles(1.5 * kPi, kPi / 2);
  EXPECT_DOUBLE_EQ(arc.endAng(), 2.5 * kPi);
  EXPECT_FALSE(arc.isClosed());
  // paramOf answers within the first turn, whatever the arc's range, while closestParamTo answers
  // within the range from 1.5π to 2.5π. The same point therefore gives π/4 and 2.25π.
  EXPECT_DOUBLE_EQ(arc.paramOf({1, 1, 0}), kPi / 4);
  EXPECT_DOUBLE_EQ(arc.closestParamTo({1, 1, 0}), 2.25 * kPi);
  EXPECT_THAT(arc.closestPointTo({-5, 1, 0}), IsAt(0, 1, 0));
}

TEST(Arc, RunsThroughThreePointsInTheirOrder) {
  const Matrix toWorld = Matrix::planeToWorld(tiltedPlane());
  const Point start = toWorld * Point(6, 1, 0);
  const Point end = toWorld * Point(1, 6, 0);
  // In the plane the centre is (1, 1) and the radius 5. Counterclockwise from the start, the end
  // at 90° would come before the middle point at about 233°, so the arc must run clockwise. That
  // reverses the normal and gives three quarters of a turn, 1.5π · 5 = 7.5π.
  const auto arc = KvGeCircArc3d::throughPoints(start, toWorld * Point(-2, -3, 0), end).value();
  EXPECT_THAT(arc.center(), IsNear(toWorld * Point(1, 1, 0)));
  EXPECT_THAT(arc.normal(), IsNear(-tiltedPlane().normal()));
  EXPECT_THAT(arc.startPoint(), IsNear(start));
  EXPECT_THAT(arc.endPoint(), IsNear(end));
  EXPECT_NEAR(arc.length(), 7.5 * kPi, 1e-9);
  // Three points in a line and an end equal to the start determine no circle.
  EXPECT_FALSE(KvGeCircArc3d::throughPoints(start, start.midPointTo(end), end));
  EXPECT_FALSE(KvGeCircArc3d::throughPoints(start, end, start));
}

TEST(Arc, ABulgeOfEitherSignStartsAtTheFirstPoint) {
  for (const double bulge : {0.5, 1.0, 3.0, -0.5, -3.0}) {
    const auto arc = KvGeCircArc3d::fromBulge({0, 0, 7}, {2, 0, 7}, bulge, {0, 0, 2}).value();
    EXPECT_THAT(arc.startPoint(), IsAt(0, 0, 7));
    // The arc's height is the bulge times half the chord, here 1, and a positive bulge lies to the
    // right of the chord. The bulge 3 gives more than a half circle.
    EXPECT_THAT(arc.evalPoint(arc.getInterval().at(0.5)), IsAt(1, -bulge, 7));
    EXPECT_THAT(arc.endPoint(), IsAt(2, 0, 7));
  }
  EXPECT_FALSE(KvGeCircArc3d::fromBulge({}, {2, 0, 0}, 0, Vector::kZAxis));
}

TEST(Arc, AligningTheReferenceVectorKeepsThePoints) {
  KvGeCircArc3d arc({}, -Vector::kZAxis, Vector::kYAxis, 2, 0, kPi / 2);
  // The reference vector moves from Y to -X, so the angles must grow by π/2 to keep the points:
  // the range 0 to π/2 becomes π/2 to π.
  arc.alignRefVec();
  EXPECT_EQ(arc.refVec(), -Vector::kXAxis);
  EXPECT_DOUBLE_EQ(arc.startAng(), kPi / 2);
  EXPECT_THAT(arc.endPoint(), IsAt(2, 0, 0));
}

TEST(Arc, RebuiltFromItsOwnNumbersItIsExactlyTheSame) {
  // Neither vector has unit length and they are not perpendicular, so the constructor has to
  // adjust them. Feeding the adjusted values back in must not change them again, not even by
  // rounding.
  const KvGeCircArc3d arc({1, 2, 3}, {0.3, -0.7, 1.9}, {1, 1, 1}, 2, 5, 1);
  const KvGeCircArc3d rebuilt(arc.center(), arc.normal(), arc.refVec(), arc.radius(), arc.startAng(), arc.endAng());
  EXPECT_EQ(rebuilt.normal(), arc.normal());
  EXPECT_EQ(rebuilt.endPoint(), arc.endPoint());
}

TEST(Arc, MeetsASegmentWhereBothReach) {
  const KvGeCircArc3d upperHalf({}, Vector::kZAxis, Vector::kXAxis, 5, 0, kPi);
  const auto crossings = [&](Point start, Point end) { return upperHalf.intersectWith(KvGeLineSeg3d(start, end)); };
  // The crossings come in the order of the segment's direction, not of the arc's angle.
  EXPECT_THAT(crossings({9, 3, 0}, {-9, 3, 0}), ElementsAre(IsAt(4, 3, 0), IsAt(-4, 3, 0)));
  EXPECT_THAT(crossings({0, 0, 0}, {300, 400, 0}), ElementsAre(IsAt(3, 4, 0)));
  // The vertical line also meets the full circle at (3, -4), which the upper half does not reach.
  // The tangent below must give one point, not the same point twice.
  EXPECT_THAT(crossings({3, -9, 0}, {3, 9, 0}), ElementsAre(IsAt(3, 4, 0)));
  EXPECT_THAT(crossings({-9, 5, 0}, {9, 5, 0}), ElementsAre(IsAt(0, 5, 0)));
  EXPECT_THAT(crossings({2, 4, -1}, {4, 4, 1}), ElementsAre(IsAt(3, 4, 0)));
  EXPECT_THAT(crossings({9, 3, 1}, {-9, 3, 1}), IsEmpty());
  EXPECT_THAT(crossings({0, 0, 0}, {1, 1, 0}), IsEmpty());
}

TEST(Ellipse, KeepsItsRadiiAndAxesApart) {
  KvGeEllipArc3d ellipse({}, {4, 0, 0}, {0, 9, 0}, 2, 3);
  // The major radius may be the smaller one: the radii 2 and 3 stay with their axes and are not
  // swapped. The quarter turn takes the axes to -X and -Y, so π/3 is the point (-2 cos 60°, -3 sin
  // 60°).
  ellipse.setAxes({0, 2, 0}, {-3, 0, 0});
  ellipse.transformBy(Matrix::rotation(kPi / 2, Vector::kZAxis));
  EXPECT_THAT(ellipse.majorAxis(), IsAt(-1, 0, 0));
  EXPECT_EQ(ellipse.majorRadius(), 2);
  EXPECT_EQ(ellipse.minorRadius(), 3);
  EXPECT_NEAR(ellipse.paramOf({-1, -1.5 * std::sqrt(3), 0}), kPi / 3, 1e-12);
}

TEST(Ellipse, FindsTheNearestPointFromInsideAndBeyondItsEnds) {
  KvGeEllipArc3d ellipse({}, Vector::kXAxis, Vector::kYAxis, 2, 1);
  // The normal at t meets the major axis at (a² - b²) / a · cos t.
  EXPECT_NEAR(ellipse.paramOf({0.75, 0, 0}), kPi / 3, 1e-12);
  // With the lower half alone, the foot at π/3 is out of range and its mirror image at 2π - π/3 is
  // the nearest. The point (3, 1) has its foot on the missing upper half, so it gets the end at
  // 2π.
  ellipse.setAngles(kPi, 2 * kPi);
  EXPECT_NEAR(ellipse.closestParamTo({0.75, 0, 0}), 5 * kPi / 3, 1e-12);
  EXPECT_THAT(ellipse.closestPointTo({3, 1, 0}), IsAt(2, 0, 0));
}

TEST(Ellipse, FollowsAShear) {
  const KvGeEllipArc3d arc({1, 2, 3}, {1, 1, 0}, {-1, 1, 0}, 3, 2, 1, 4);
  const Matrix shear = Matrix::coordSystem({1, 2, 3}, {2, 0, 1}, {1, 3, 0}, {0, 1, -4});
  KvGeEllipArc3d image = arc;
  // The sheared axes are no longer perpendicular, so the image needs new ones. These merely shift
  // the parameter by a constant, which is why equal fractions of both ranges can still be
  // compared.
  image.transformBy(shear);
  for (const double fraction : {0.0, 0.3, 1.0}) {
    EXPECT_THAT(image.evalPoint(image.getInterval().at(fraction)),
                IsNear(shear * arc.evalPoint(arc.getInterval().at(fraction))));
  }
}

TEST(Ellipse, MeasuresAVeryFlatOne) {
  // 4a + 2b²/a · (ln(4a/b) - 1/2), to the order of b⁴.
  const KvGeEllipArc3d flat({}, Vector::kXAxis, Vector::kYAxis, 1, 1e-4);
  // The correction to 4 is about 2e-7, far above the tolerance, so treating the ellipse as a
  // doubled line would fail.
  EXPECT_NEAR(flat.length(), 4 + 2e-8 * (std::log(4e4) - 0.5), 1e-11);
}

// A normal or a radius of any size that a number can hold: the arc keeps its direction and stays a curve.
TEST(Arc, HugeNormalsAndRadiiKeepTheArcWhole) {
  // Squaring 1e300 overflows, so a plain division by the length would lose the direction.
  const KvGeCircArc3d arc(Point(1, 2, 3), Vector(0, 0, 1e300), Vector(1e300, 0, 0), 2);
  EXPECT_EQ(arc.normal(), Vector::kZAxis);
  EXPECT_EQ(arc.refVec(), Vector::kXAxis);
  EXPECT_TRUE(arc.isValid());
  // The largest finite radius is still valid, an infinite one is not.
  EXPECT_TRUE(KvGeCircArc3d(Point(), Vector::kZAxis, std::numeric_limits<double>::max()).isValid());
  EXPECT_FALSE(KvGeCircArc3d(Point(), Vector::kZAxis, HUGE_VAL).isValid());
}

}  // namespace
