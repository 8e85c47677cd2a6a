/*
 * Checks spline curves: which data are accepted, how points and derivatives are evaluated, how
 * length is measured and how periodic curves change. The curves are chosen so that their exact
 * polynomial or length is known. Several have spots where the speed drops to zero or the direction
 * jumps, which is where searching and measuring are most delicate.
 */
#include "geometry/nurb_curve3d.h"
#include "support/geometry_matchers.h"

namespace {

using Point = KvGePoint3d;

const KvGePoint3dArray kThreePoints{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};

// A curve needs a degree of at least 1, more points than the degree, and as many knots as points +
// degree + 1. Several entries satisfy the count on purpose: degree -4 with three points asks for 0
// knots and gets 0. With the largest int as degree, the sum itself would overflow. For the empty
// interval, the range from the third to the fourth knot is 1 to 1.
TEST(NurbCurve, RefusesDataThatDefineNoCurve) {
  const KvArray<double> knots{0, 0, 0, 1, 1, 1};
  const struct {
    const char* name;
    int degree;
    KvArray<double> knots;
    KvArray<double> weights = {};
    KvGePoint3dArray points = kThreePoints;
  } cases[] = {
      {"degree zero", 0, {0, 1, 2, 3}},
      {"negative degree", -4, {}},
      {"huge degree", std::numeric_limits<int>::max(), knots},
      {"too few points", 3, {0, 0, 0, 0, 1, 1, 1}},
      {"too few knots", 2, {0, 0, 0, 1, 1}},
      {"falling knots", 2, {0, 0, 0, 2, 1, 1}},
      {"empty interval", 2, {0, 1, 1, 1, 1, 2}},
      {"knot not a number", 2, {0, NAN, 0, 1, 1, 1}},
      {"too few weights", 2, knots, {1, 1}},
      {"zero weight", 2, knots, {1, 0, 1}},
      {"infinite point", 2, knots, {}, {{}, {INFINITY, 0, 0}, {}}},
  };
  EXPECT_TRUE(KvGeNurbCurve3d::create(2, KvGeKnotVector(knots), kThreePoints));
  for (const auto& data : cases) {
    EXPECT_FALSE(KvGeNurbCurve3d::create(data.degree, KvGeKnotVector(data.knots), data.points, data.weights))
        << data.name;
  }
  // The constructor throws for the same kind of data for which create returns nothing.
  EXPECT_THROW(KvGeNurbCurve3d(2, {}, kThreePoints), KvError);
}

TEST(NurbCurve, EvaluatesACubicOverUnevenKnots) {
  // The control points are the polar forms of (t, t², t³) at three knots in a row.
  const KvGeNurbCurve3d cubic(3, KvGeKnotVector({0, 0, 0, 0, 1, 3, 3, 3, 3}),
                              {{0, 0, 0}, {1.0 / 3, 0, 0}, {4.0 / 3, 1, 0}, {7.0 / 3, 5, 9}, {3, 9, 27}});
  // The inner knot 1 is hit exactly, with values on both sides of it, so each span is evaluated.
  for (const double t : {0.0, 0.5, 1.0, 2.0, 3.0}) {
    EXPECT_THAT(cubic.evalPoint(t), IsAt(t, t * t, t * t * t));
    EXPECT_THAT(cubic.evalDerivative(t), IsAt(1, 2 * t, 3 * t * t));
  }
}

TEST(NurbCurve, FindsAPointJustBeforeASharpCorner) {
  const KvGeNurbCurve3d zigzag(1, KvGeKnotVector({0, 0, 1, 2, 2}), {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}});
  // The second leg passes about 0.01 from this point, so a search that settles on the wrong leg
  // would land beyond 1.
  EXPECT_NEAR(zigzag.paramOf({9.9, 0, 0}), 0.99, 1e-12);
}

TEST(NurbCurve, MeasuresThroughACuspAndAgainAfterAChange) {
  // x = 2t - 3t² goes out to 1/3 and back to -1.
  KvGeNurbCurve3d curve(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}});
  // The way out is 1/3 and the way back 4/3. After 2/3 of the length the curve is back at 0, which
  // is t = 2/3.
  EXPECT_NEAR(curve.length(), 5.0 / 3, 1e-11);
  EXPECT_NEAR(curve.paramAtLength(0, 2.0 / 3), 2.0 / 3, 1e-11);
  curve.setControlPointAt(2, {4, 0, 0});
  // The curve is now 2t + 2t² and no longer turns back. A length remembered from before the change
  // would still be 5/3.
  EXPECT_NEAR(curve.length(), 4, 1e-11);
}

TEST(NurbCurve, RunsOnPastADoubledEndPoint) {
  const KvGeNurbCurve3d curve(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {3, 4, 0}, {3, 4, 0}});
  // The derivative vanishes at the doubled end point, so the direction has to be found another
  // way. The curve is 5 long, and 5 more leads to twice the end.
  EXPECT_THAT(curve.evalPoint(curve.paramAtLength(0, 10)), IsAt(6, 8, 0));
}

TEST(NurbCurve, APeriodicCurveStaysClosedWhenAPointMoves) {
  const Point a(0, 0, 0);
  const Point b(4, 0, 0);
  const Point c(0, 4, 0);
  const KvGeKnotVector clamped({0, 0, 0, 1, 2, 2, 2});
  for (KvGeNurbCurve3d curve :
       {KvGeNurbCurve3d(2, clamped, {a, b, c, a}, {}, true),
        KvGeNurbCurve3d(2, KvGeKnotVector({0, 1, 2, 3, 4, 5, 6, 7}), {a, b, c, a, b}, {}, true)}) {
    curve.setControlPointAt(0, {-1, -1, 0});
    EXPECT_TRUE(curve.isClosed());
    curve.setControlPointAt(curve.numControlPoints() - 1, {5, -2, 0});
    EXPECT_TRUE(curve.isClosed());
  }
  // The same points without the periodic flag are closed by coincidence, so moving one end opens
  // the curve.
  KvGeNurbCurve3d merelyClosed(2, clamped, {a, b, c, a});
  merelyClosed.setControlPointAt(0, {-1, -1, 0});
  EXPECT_FALSE(merelyClosed.isClosed());
}

}  // namespace
