/*
 * Checks the curve entities on a tilted plane, with both directions of its normal. Points and
 * vectors are given in plane coordinates through at() and along(), so the expected numbers stay
 * simple while the world coordinates are not. The tests cover angles and parameters, transforms,
 * refused input that must change nothing, and splines whose data is replaced through the geometry
 * service.
 */
#include "database/geometry_service.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/on_plane.h"
#include "entities/spline.h"
#include "entities/xline.h"

namespace {

using testing::DoubleNear;
using testing::Optional;

using Curves = OnPlane;
INSTANTIATE_TEST_SUITE_P(, Curves, kBothNormals);

// Degree 2 with three points needs 3 + 2 + 1 = 6 knots. The threefold end knots make the curve
// begin at a and end at c.
KvGeNurbCurve3d parabola(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c) {
  return {2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {a, b, c}};
}

TEST_P(Curves, AnArcMeasuresItsAnglesInItsOwnPlane) {
  // The normal need not have unit length, and the start -pi/2 is brought into the full turn as 3/2
  // pi. The arc runs from (1, -1) through (3, 1) to (1, 3).
  const auto arc = makeObject<KvDbArc>(at(1, 1), normal * 7, 2, -kPi / 2, kPi / 2);
  EXPECT_EQ(KvDbCircle::cast(arc.get()), nullptr);
  EXPECT_DOUBLE_EQ(arc->startAngle(), 3 * kPi / 2);
  EXPECT_THAT(arc->getStartPoint(), Optional(IsNear(at(1, -1))));
  EXPECT_THAT(arc->getEndPoint(), Optional(IsNear(at(1, 3))));
  EXPECT_TRUE(arc->circArc().isOn(at(3, 1)));

  // This point is on the circle but outside the arc, and still has a parameter. Being off by
  // 0.001, or off the plane, gives none.
  EXPECT_THAT(arc->getParamAtPoint(at(-1, 1)), Optional(DoubleNear(kPi, 1e-12)));
  EXPECT_FALSE(arc->getParamAtPoint(at(-1.001, 1)));
  EXPECT_FALSE(arc->getParamAtPoint(at(3, 1) + normal));

  // An end beyond a full turn must not make a circle when the start moves back.
  arc->setEndAngle(2.5 * kPi);
  // The end 2.5 pi is pi/2 after a full turn, so the arc sweeps pi/4, and with radius 2 its length
  // is pi/2.
  arc->setStartAngle(0.25 * kPi);
  EXPECT_NEAR(arc->circArc().length(), kPi / 2, 1e-12);
}

TEST_P(Curves, ATransformTakesEveryPointToItsImage) {
  const KvGeMatrix3d transforms[] = {turn(5), stretch(-1, 1), KvGeMatrix3d::mirroring({1, 2, 3}, {3, 1, 2}),
                                     KvGeMatrix3d::scaling(3, {1, 0, 0}) * KvGeMatrix3d::rotation(2, {1, 1, 0})};
  // The first arc and the ellipse run from 5 through zero to 1, and the second arc is a full turn:
  // the cases where mirrored angles go wrong most easily.
  const KvDbObjectPtr<KvDbCurve> curves[] = {makeObject<KvDbArc>(at(1, 2), normal, 3, 5, 1),
                                             makeObject<KvDbArc>(at(1, 2), normal, 3, 0, 2 * kPi),
                                             makeObject<KvDbEllipse>(at(1, 2), normal, along(3, 4), 0.5, 5, 1),
                                             makeObject<KvDbSpline>(parabola(at(0, 0), at(1, 2), at(3, 0)))};
  for (const auto& curve : curves) {
    for (const KvGeMatrix3d& matrix : transforms) {
      // Works on a copy, so the next matrix starts from the untouched curve.
      const auto image = cloneOf(*curve);
      ASSERT_EQ(image->transformBy(matrix), Kvsys::eOk);
      const auto before = curve->getKvGeCurve();
      const auto after = image->getKvGeCurve();
      // Comparing at equal fractions also proves that the direction is kept: a mirrored curve must
      // still start at the image of its start.
      for (const double fraction : {0.0, 0.3, 1.0}) {
        EXPECT_THAT(after->evalPoint(after->getInterval().at(fraction)),
                    IsNear(matrix * before->evalPoint(before->getInterval().at(fraction))));
      }
    }
  }
}

TEST_P(Curves, MovingChangesNothingButThePlace) {
  const auto arc = makeObject<KvDbArc>(at(0, 0), normal, 0.1, 0.3, 0.7);
  const KvGeVector3d normalBefore = arc->normal();
  arc->transformBy(KvGeMatrix3d::translation({1, 2, 3}));
  // Compared exactly, since a move must not recompute these values and pick up rounding errors.
  EXPECT_EQ(arc->normal(), normalBefore);
  EXPECT_EQ(arc->radius(), 0.1);
  EXPECT_EQ(arc->startAngle(), 0.3);
  EXPECT_EQ(arc->endAngle(), 0.7);
}

TEST_P(Curves, ACircleRefusesWhatWouldMakeItSomethingElse) {
  const auto circle = makeObject<KvDbCircle>(at(1, 1), normal, 2);
  EXPECT_EQ(circle->transformBy(stretch(2, 1)), Kvsys::eNotApplicable);
  EXPECT_EQ(circle->setRadius(-1), Kvsys::eInvalidInput);
  EXPECT_EQ(circle->setNormal({}), Kvsys::eInvalidInput);
  // The uneven stretch, the negative radius and the zero normal have left no trace.
  EXPECT_EQ(circle->center(), at(1, 1));

  EXPECT_EQ(circle->transformBy(stretch(2, 2)), Kvsys::eOk);
  EXPECT_THAT(circle->center(), IsNear(at(2, 2)));
  EXPECT_NEAR(circle->radius(), 4, 1e-12);
  EXPECT_TRUE(circle->isClosed());
}

TEST_P(Curves, AnEllipsesAnglesAreParameters) {
  const auto ellipse = makeObject<KvDbEllipse>(at(0, 0), normal, along(0, 4), 0.5);
  EXPECT_TRUE(ellipse->isClosed());
  // The minor axis is the major one turned by a quarter and halved: (0, 4) gives (-2, 0).
  EXPECT_THAT(ellipse->minorAxis(), IsNear(along(-2, 0)));
  ellipse->setStartParam(kPi / 3);
  ellipse->setEndParam(kPi);
  // At pi/3 the point is cos * (0, 4) + sin * (-2, 0) = (-sqrt(3), 2). The parameter is not the
  // angle seen from the centre.
  EXPECT_THAT(ellipse->getStartPoint(), Optional(IsNear(at(-std::sqrt(3), 2))));
  // Lies outside the range from pi/3 to pi and has a parameter all the same.
  EXPECT_THAT(ellipse->getParamAtPoint(at(2, 0)), Optional(DoubleNear(1.5 * kPi, 1e-9)));

  // Refused are a ratio above 1, a ratio of 0, a major axis without length and one that leaves the
  // plane. The ellipse keeps its old shape for the step below.
  EXPECT_EQ(ellipse->set(at(1, 1), normal, along(1, 0), 1.5), Kvsys::eInvalidInput);
  EXPECT_EQ(ellipse->set(at(1, 1), normal, along(1, 0), 0), Kvsys::eInvalidInput);
  EXPECT_EQ(ellipse->set(at(1, 1), normal, {}, 0.5), Kvsys::eInvalidInput);
  EXPECT_EQ(ellipse->set(at(1, 1), normal, along(1, 0) + normal, 0.5), Kvsys::eInvalidInput);

  // The minor axis outgrows the major one.
  ASSERT_EQ(ellipse->transformBy(stretch(4, 1)), Kvsys::eOk);
  // The old minor axis (-2, 0) becomes (-8, 0) and is now longer than (0, 4), so the axes change
  // places. The parameters have to move back by pi/2 for the end points to stay on their images.
  EXPECT_THAT(ellipse->majorAxis(), IsNear(along(-8, 0)));
  EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
  EXPECT_THAT(ellipse->getStartPoint(), Optional(IsNear(at(-4 * std::sqrt(3), 2))));
  EXPECT_THAT(ellipse->getEndPoint(), Optional(IsNear(at(0, -4))));
}

TEST_P(Curves, TheGeometryServiceReplacesASplinesData) {
  const auto spline = makeObject<KvDbSpline>();
  EXPECT_EQ(spline->getKvGeCurve(), nullptr);
  KvDbNurbsData quarterCircle = KvDbNurbsData::of(parabola(at(1, 0), at(1, 1), at(0, 1)));
  quarterCircle.isRational = true;
  // The middle weight sqrt(1/2) turns the parabola into an exact quarter circle, whose middle is
  // at 45 degrees.
  quarterCircle.weights = {1, std::sqrt(0.5), 1};
  ASSERT_EQ(kvdbGeometryService().setNurbsData(*spline, quarterCircle), Kvsys::eOk);
  EXPECT_THAT(spline->getKvGeCurve()->evalPoint(0.5), IsNear(at(std::sqrt(0.5), std::sqrt(0.5))));
  EXPECT_TRUE(spline->getPlane()->isCoplanarTo(tiltedPlane()));

  KvDbNurbsData knotMissing = quarterCircle;
  // Leaves 5 knots where 6 are needed. Neither this nor index 3, with points 0 to 2, may alter the
  // stored data.
  knotMissing.knots.removeLast();
  EXPECT_EQ(kvdbGeometryService().setNurbsData(*spline, knotMissing), Kvsys::eInvalidInput);
  EXPECT_EQ(spline->setControlPointAt(3, {}), Kvsys::eInvalidIndex);
  EXPECT_EQ(kvdbGeometryService().getNurbsData(*spline), quarterCircle);

  spline->setControlPointAt(2, at(5, 5));
  EXPECT_THAT(spline->getEndPoint(), Optional(IsNear(at(5, 5))));
}

TEST_P(Curves, RaysAndConstructionLinesKeepAUnitDirection) {
  const auto ray = makeObject<KvDbRay>(at(1, 0), along(0, 5));
  ray->transformBy(stretch(2, 3));
  // The start moves to (2, 0), and the direction is brought back to length 1 after the stretch by
  // 3, so the second point is (2, 1).
  EXPECT_THAT(ray->secondPoint(), IsNear(at(2, 1)));
  EXPECT_FALSE(ray->getEndPoint());
  // Behind the start of the ray there is no parameter, while the construction line through the
  // same place gives -4.
  EXPECT_FALSE(ray->getParamAtPoint(at(2, -4)));

  const auto xline = makeObject<KvDbXline>(at(2, 0), along(0, 5));
  EXPECT_FALSE(xline->getStartPoint());
  EXPECT_THAT(xline->getParamAtPoint(at(2, -4)), Optional(DoubleNear(-4, 1e-12)));
  EXPECT_EQ(xline->setUnitDir({}), Kvsys::eInvalidInput);
}

}  // namespace
