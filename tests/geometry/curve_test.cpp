// What holds for every kind of curve, tried on a shifted, tilted plane.

#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/ex_interface.h"
#include "geometry/line3d.h"
#include "geometry/nurb_curve3d.h"
#include "support/geometry_matchers.h"

namespace {

using KvGe::kPi;
using Matrix = KvGeMatrix3d;
using Point = KvGePoint3d;
using Vector = KvGeVector3d;

// The perimeter of the ellipse with the radii 2 and 1, from tables of the elliptic integral.
constexpr double kEllipsePerimeter = 9.688448220547675;

// One curve in the XY plane with its expected kind, length and bounding box. Lines and rays are
// unbounded, and their box is just their base point.
struct Case {
  const char* name;
  KvGe::EntityId kind;
  std::shared_ptr<const KvGeCurve3d> flat;
  double length;
  Point corner;
  Point oppositeCorner;
};

// Shared ownership lets a Case be copied, as the parameter generator needs, without copying the
// curve.
template <class Curve>
std::shared_ptr<const KvGeCurve3d> shared(const Curve& curve) {
  return curve.copy();
}

// Along X to (3, 0), clockwise over the top of a half circle to (5, 0), then straight down by 4.
KvGeCompositeCurve3d hook() {
  KvGeCompositeCurve3d::Curves pieces;
  pieces.push_back(KvGeLineSeg3d({0, 0, 0}, {3, 0, 0}).copy());
  // About -Z from -X the arc starts at (3, 0), passes (4, 1) at π/2 and ends at (5, 0), where the
  // next piece begins.
  pieces.push_back(KvGeCircArc3d({4, 0, 0}, -Vector::kZAxis, -Vector::kXAxis, 1, 0, kPi).copy());
  // The height is -2t - 2t², so the speed grows from 2 to 6 and the parameter of this piece is not
  // its length.
  pieces.push_back(KvGeNurbCurve3d(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{5, 0, 0}, {5, -1, 0}, {5, -4, 0}}).copy());
  return KvGeCompositeCurve3d(std::move(pieces));
}

// The expected numbers are derived independently of the curve classes. The clockwise arc, for
// instance, covers 3π/4 at radius 2, hence the length 1.5π, and runs from (-√2, √2) over (0, 2) to
// (2, 0), hence its box. The unclamped parabola uses the knots from -1 to 1 as its range, and its
// box is smaller than that of its control points.
std::vector<Case> cases() {
  using namespace KvGe;
  const double root2 = std::sqrt(2);
  const double unbounded = KvGeInterval::kUnbounded;
  // The middle weight √2/2 makes this an exact quarter circle of radius 2, so its length is π.
  const KvGeNurbCurve3d quarterCircle(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                                      {1, root2 / 2, 1});
  // The parabola y = x² from -1 to 1, over knots that are not clamped.
  const KvGeNurbCurve3d parabola(2, KvGeKnotVector({-3, -2, -1, 0, 1, 2, 3}),
                                 {{-1.5, 2, 0}, {-0.5, 0, 0}, {0.5, 0, 0}, {1.5, 2, 0}});
  return {
      {"Line", kLine3d, shared(KvGeLine3d({1, 2, 0}, {3, 4, 0})), unbounded, {1, 2, 0}, {1, 2, 0}},
      {"Ray", kRay3d, shared(KvGeRay3d({1, 2, 0}, {3, 4, 0})), unbounded, {1, 2, 0}, {1, 2, 0}},
      {"Segment", kLineSeg3d, shared(KvGeLineSeg3d({1, 2, 0}, {4, -2, 0})), 5, {1, -2, 0}, {4, 2, 0}},
      {"Circle", kCircArc3d, shared(KvGeCircArc3d({1, 2, 0}, Vector::kZAxis, 3)), 6 * kPi, {-2, -1, 0}, {4, 5, 0}},
      {"ClockwiseArc",
       kCircArc3d,
       shared(KvGeCircArc3d({}, {0, 0, -3}, {-2, 0, 0}, 2, kPi / 4, kPi)),
       1.5 * kPi,
       {-root2, 0, 0},
       {2, 2, 0}},
      {"Ellipse",
       kEllipArc3d,
       shared(KvGeEllipArc3d({}, {2, 0, 0}, {0, 5, 0}, 2, 1)),
       kEllipsePerimeter,
       {-2, -1, 0},
       {2, 1, 0}},
      {"TallClockwiseEllipticalArc",
       kEllipArc3d,
       shared(KvGeEllipArc3d({}, {1, 0, 0}, {0, -1, 0}, 1, 2, kPi / 2, 1.5 * kPi)),
       kEllipsePerimeter / 2,
       {-1, -2, 0},
       {0, 2, 0}},
      {"RationalSpline", kNurbCurve3d, shared(quarterCircle), kPi, {0, 0, 0}, {2, 2, 0}},
      {"UnclampedSpline", kNurbCurve3d, shared(parabola), std::sqrt(5) + std::asinh(2) / 2, {-1, 0, 0}, {1, 1, 0}},
      {"Composite", kCompositeCurve3d, shared(hook()), 7 + kPi, {0, -4, 0}, {5, 1, 0}},
  };
}

// Each test gets its own copy of the curve, moved onto the tilted plane, while the flat original
// stays shared and unchanged.
class EveryCurve : public testing::TestWithParam<Case> {
 protected:
  EveryCurve() { curve->transformBy(GeExInterface::planeToWorld(tiltedPlane())); }

  bool isBounded() const { return curve->getInterval().isBounded(); }
  // An unbounded curve has no range to take a fraction of, so a stretch of 7 from parameter 0
  // stands in for it.
  double paramAt(double fraction) const { return isBounded() ? curve->getInterval().at(fraction) : 7 * fraction; }

  // The list stops short of 1 because a closed curve is back at its start there, and one point
  // would have two parameters.
  static constexpr double kFractions[] = {0, 0.13, 0.41, 0.5, 0.77, 0.98};
  const KvGeCurve3d& flat = *GetParam().flat;
  // Must be declared after flat, since members are initialized in the order of their declaration
  // and this one copies from it.
  const std::unique_ptr<KvGeCurve3d> curve = flat.copy();
};

TEST_P(EveryCurve, IsOfItsOwnKindOnly) {
  EXPECT_TRUE(curve->isValid());
  EXPECT_TRUE(curve->isKindOf(KvGe::kCurve3d));
  // Kinds are compared rather than names, because several cases share a kind.
  for (const Case& other : cases()) EXPECT_EQ(curve->isKindOf(other.kind), other.kind == GetParam().kind) << other.name;
}

TEST_P(EveryCurve, HasItsLengthAndExtents) {
  // An unbounded curve reports the length 0 here, not infinity.
  EXPECT_NEAR(GeExInterface::curveLength(*curve), isBounded() ? GetParam().length : 0, 1e-11);
  // The box is taken from the flat curve, because tilting would change its corners.
  EXPECT_THAT(flat.extents().minPoint(), IsNear(GetParam().corner));
  EXPECT_THAT(flat.extents().maxPoint(), IsNear(GetParam().oppositeCorner));
}

TEST_P(EveryCurve, TheParameterOfThePointAtTIsT) {
  for (const double fraction : kFractions) {
    const double t = paramAt(fraction);
    EXPECT_NEAR(curve->paramOf(curve->evalPoint(t)), t, 1e-9);

    // The offset is perpendicular to the curve, 0.03 within the plane and 0.04 out of it, so the
    // foot stays at t and the distance is 0.05. The offset must stay well below the smallest
    // radius of curvature, 0.5, or another point could be nearer.
    const Vector sideways = tiltedPlane().normal().crossProduct(curve->evalDerivative(t)).normal();
    const Point beside = curve->evalPoint(t) + sideways * 0.03 + tiltedPlane().normal() * 0.04;
    EXPECT_NEAR(curve->paramOf(beside), t, 1e-7);
    EXPECT_NEAR(curve->distanceTo(beside), 0.05, 1e-9);
  }
}

TEST_P(EveryCurve, TheDerivativeIsTheRateOfThePoint) {
  constexpr double kStep = 1e-6;
  // The first and last fractions lie outside the range: a bounded curve goes on past its ends, and
  // its derivative has to match there too.
  for (const double fraction : {-0.2, 0.13, 0.41, 0.77, 1.3}) {
    const double t = paramAt(fraction);
    const Vector rate = (curve->evalPoint(t + kStep) - curve->evalPoint(t - kStep)) / (2 * kStep);
    EXPECT_LT((curve->evalDerivative(t) - rate).length(), 1e-7) << fraction;
  }
}

TEST_P(EveryCurve, TheParameterAtALengthRunsPastBothEnds) {
  constexpr int kChords = 20000;
  const double from = paramAt(0.3);
  // The longest bounded curve is the circle with 6π, about 18.85, so 25 leads past either end from
  // wherever the walk starts.
  for (const double length : {0.9, -0.4, 25.0, -25.0}) {
    const double to = curve->paramAtLength(from, length);
    EXPECT_EQ(to > from, length > 0);
    // The length between two parameters is positive in both directions; the sign of the request
    // shows in the order of the parameters alone.
    EXPECT_NEAR(curve->length(from, to), std::abs(length), 1e-10);

    const KvGeInterval walk(from, to);
    double chords = 0;
    // Adding up chords relies on evalPoint alone and so checks the length independently. The
    // counter is a double so that i / kChords is not an integer division.
    for (double i = 0; i < kChords; ++i) {
      chords += curve->evalPoint(walk.at(i / kChords)).distanceTo(curve->evalPoint(walk.at((i + 1) / kChords)));
    }
    EXPECT_NEAR(chords, std::abs(length), 1e-3);
  }
}

TEST_P(EveryCurve, ReversedItRunsTheOtherWay) {
  const std::unique_ptr<KvGeCurve3d> reversed = curve->copy();
  reversed->reverseParam();
  EXPECT_EQ(reversed->isClosed(), curve->isClosed());
  for (const double fraction : kFractions) {
    // Reversing a bounded curve maps a fraction f of its range to 1 - f, while an unbounded curve
    // has its parameter negated.
    const double t = isBounded() ? reversed->getInterval().at(1 - fraction) : -paramAt(fraction);
    EXPECT_THAT(reversed->evalPoint(t), IsNear(curve->evalPoint(paramAt(fraction))));
    EXPECT_THAT(reversed->evalDerivative(t), IsNear(-curve->evalDerivative(paramAt(fraction))));
  }
}

TEST_P(EveryCurve, FollowsAScalingMirror) {
  // The right factor acts first: the curve is mirrored, then enlarged about (1, 1, 1). A mirror
  // turns the sense of rotation round, yet points at equal fractions must still correspond.
  const Matrix mirror = Matrix::scaling(3, {1, 1, 1}) * Matrix::mirroring({2, 0, 0}, {1, 2, 0});
  const double length = curve->length(paramAt(0), paramAt(1));
  const std::unique_ptr<KvGeCurve3d> image = curve->copy();
  image->transformBy(mirror);
  const KvGeInterval range = isBounded() ? image->getInterval() : KvGeInterval(paramAt(0), paramAt(1));
  EXPECT_NEAR(image->length(range.lowerBound(), range.upperBound()), 3 * length, 1e-9);
  for (const double fraction : kFractions) {
    EXPECT_THAT(image->evalPoint(range.at(fraction)), IsNear(mirror * curve->evalPoint(paramAt(fraction))));
  }
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(, EveryCurve, testing::ValuesIn(cases()), [](const auto& info) { return info.param.name; });

TEST(Composite, ItsParameterIsTheLengthAlongSegmentsAndArcs) {
  EXPECT_THAT(hook().evalPoint(2), IsAt(2, 0, 0));
  EXPECT_THAT(hook().evalPoint(3 + kPi / 2), IsAt(4, 1, 0));
  // At a joint the later piece answers: 3 is the end of the segment along X, but the direction is
  // that of the arc setting off upwards.
  EXPECT_THAT(hook().evalDerivative(3), IsAt(0, 1, 0));
}

TEST(Composite, AClosedChainGoesRoundAgainAndSkipsEmptyPieces) {
  KvGeCompositeCurve3d::Curves pieces;
  pieces.push_back(hook().copy());
  pieces.push_back(KvGeLineSeg3d({5, -4, 0}, {3, -4, 0}).copy());
  pieces.push_back(KvGeLineSeg3d({3, -4, 0}, {0, 0, 0}).copy());
  pieces.push_back(KvGeLineSeg3d({0, 0, 0}, {0, 0, 0}).copy());
  const KvGeCompositeCurve3d loop(std::move(pieces));
  // The nested chain is taken apart into its three pieces, and the segment without length still
  // counts, giving 3 + 3.
  EXPECT_EQ(loop.numCurves(), 6);
  EXPECT_TRUE(loop.isClosed());
  // The last piece has no direction, so the one before it answers: (-3, 4) over its length 5.
  EXPECT_THAT(loop.evalDerivative(loop.getInterval().upperBound()), IsAt(-0.6, 0.8, 0));
  // Once round is 7 + π for the hook plus 2 and 5 for the segments, so 16 + π ends 2 beyond the
  // start.
  EXPECT_THAT(loop.evalPoint(loop.paramAtLength(0, 16 + kPi)), IsAt(2, 0, 0));
}

TEST(Composite, StaysConnectedWhenStretched) {
  KvGeCompositeCurve3d chain = hook();
  // Tripling the height alone turns the half circle into half an ellipse, which a circular arc
  // cannot represent. The top rises from 1 to 3 and must still meet its neighbours.
  chain.transformBy(Matrix::coordSystem({}, {1, 0, 0}, {0, 3, 0}, {0, 0, 1}));
  EXPECT_THAT(chain.extents().maxPoint(), IsAt(5, 3, 0));
}

TEST(Composite, RefusesWhatCannotBeMeasured) {
  const auto isAccepted = [](std::unique_ptr<KvGeCurve3d> piece) {
    KvGeCompositeCurve3d::Curves pieces;
    pieces.push_back(std::move(piece));
    return KvGeCompositeCurve3d::create(std::move(pieces)).has_value();
  };
  EXPECT_TRUE(isAccepted(KvGeLineSeg3d().copy()));
  // A missing piece, one without an end, one with a coordinate that is not a number and an empty
  // list would leave the chain without a usable length.
  EXPECT_FALSE(isAccepted(nullptr));
  EXPECT_FALSE(isAccepted(KvGeRay3d().copy()));
  EXPECT_FALSE(isAccepted(KvGeCircArc3d({NAN, 0, 0}, Vector::kZAxis, 1).copy()));
  EXPECT_FALSE(KvGeCompositeCurve3d::create({}));
}

TEST(Curves, ThoseWithoutLengthStayWhereTheyAre) {
  const std::shared_ptr<const KvGeCurve3d> points[] = {shared(KvGeLineSeg3d({}, {})), shared(KvGeCircArc3d({}, {}, 0)),
                                                       shared(KvGeEllipArc3d({}, {}, {}, 0, 0)),
                                                       shared(KvGeNurbCurve3d()), shared(KvGeCompositeCurve3d())};
  for (const auto& curve : points) {
    SCOPED_TRACE(curve->type());
    EXPECT_EQ(curve->length(), 0);
    // No parameter step can cover a length on a curve that stays at the origin, so the start comes
    // back instead of a division by zero.
    EXPECT_EQ(curve->paramAtLength(0, 1), 0);
    EXPECT_EQ(curve->distanceTo({3, 4, 0}), 5);
  }
}

}  // namespace
