// How a radius or diameter constraint moves its dimension. The reckoning is done in the work plane.

#include <algorithm>

#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometry/circle_impl.h"
#include "database/object_ptr.h"
#include "entities/dimensions/radial_dimensions.h"
#include "geometry/arc3d.h"
#include "geometry/matrix3d.h"

namespace {

// How far a radius keeps from the ends of an arc: the wide margin where the arc is as long as that, else the narrow
// one.
constexpr double kWideMargin = 40 * KvGe::kPi / 180;
constexpr double kNarrowMargin = 2 * KvGe::kPi / 180;

// A point of the arc's circle, or the nearer end when the arc does not pass there.
KvGePoint3d clampedTo(const KvConstrainedArc& arc, const KvGePoint3d& point) {
  const KvGePoint3d start = arc.startPoint();
  const KvGePoint3d end = arc.endPoint();
  const KvGeVector3d chord = end - start;
  if (chord.crossProduct(arc.midPoint() - start).isCodirectionalTo(chord.crossProduct(point - start))) return point;
  return point.distanceTo(start) <= point.distanceTo(end) ? start : end;
}

// The point of the arc next to `wanted` that is not too close to the nearer end.
KvGePoint3d chordPointOn(const KvConstrainedArc& arc, const KvGePoint3d& wanted) {
  const KvGeCircArc3d curve = impOf(arc)->arc();
  const double start = curve.paramOf(arc.startPoint());
  const auto paramAfterStart = [&](const KvGePoint3d& point) {
    const double param = curve.paramOf(point);
    return param < start ? param + KvGe::kTwoPi : param;
  };
  const double end = paramAfterStart(arc.endPoint());
  if (end - start <= kNarrowMargin) return curve.evalPoint((start + end) / 2);

  const double margin = end - start < kWideMargin ? kNarrowMargin : kWideMargin;
  const double param = paramAfterStart(clampedTo(arc, wanted));
  const bool isNearerToEnd = end - param < param - start;
  return curve.evalPoint(isNearerToEnd ? std::min(param, end - margin) : std::max(param, start + margin));
}

void moveRadius(KvDbRadialDimension& dimension, const KvConstrainedCircle& circle, const KvGeMatrix3d& planeToWorld) {
  const KvGeMatrix3d toPlane = planeToWorld.inverse();
  const KvGeVector3d direction = (toPlane * (dimension.chordPoint() - dimension.center())).normal();
  KvGePoint3d chordPoint = circle.centerPoint() + direction * circle.radius();
  if (const auto* const arc = KvConstrainedArc::cast(&circle)) chordPoint = chordPointOn(*arc, chordPoint);

  const KvGePoint3d center = planeToWorld * circle.centerPoint();
  dimension.setTextPosition(center + (dimension.textPosition() - dimension.center()));
  dimension.setChordPoint(planeToWorld * chordPoint);
  dimension.setCenter(center);
}

void moveDiameter(KvDbDiametricDimension& dimension, const KvConstrainedCircle& circle,
                  const KvGeMatrix3d& planeToWorld) {
  if (const auto* const arc = KvConstrainedArc::cast(&circle)) {
    const KvGeCircArc3d curve = impOf(arc)->arc();
    dimension.setExtArcStartAngle(curve.paramOf(arc->startPoint()));
    dimension.setExtArcEndAngle(curve.paramOf(arc->endPoint()));
  }

  const KvGeMatrix3d toPlane = planeToWorld.inverse();
  const KvGeVector3d direction = (toPlane * (dimension.chordPoint() - dimension.farChordPoint())).normal();
  const KvGeVector3d toChordPoint = planeToWorld * (direction * circle.radius());
  const KvGePoint3d oldCenter = dimension.chordPoint().midPointTo(dimension.farChordPoint());
  const KvGePoint3d center = planeToWorld * circle.centerPoint();
  dimension.setTextPosition(center + (dimension.textPosition() - oldCenter));
  dimension.setChordPoint(center + toChordPoint);
  dimension.setFarChordPoint(center - toChordPoint);
}

}  // namespace

void KvRadiusDiameterConstraintImpl::updateDimension(const KvGeMatrix3d& planeToWorld) const {
  const auto dimension = openTyped<KvDbDimension>(dimensionId(), kForWrite);
  const KvArray<KvConstrainedGeometry*> geometries = connectedGeometries();
  const auto* const circle = geometries.isEmpty() ? nullptr : KvConstrainedCircle::cast(geometries.first());
  if (!circle) return;

  if (m_type == KvRadiusDiameterConstraint::kRadius) {
    if (const auto radial = dimension.as<KvDbRadialDimension>()) moveRadius(*radial, *circle, planeToWorld);
  } else if (m_type == KvRadiusDiameterConstraint::kDiameter) {
    if (const auto diametric = dimension.as<KvDbDiametricDimension>()) moveDiameter(*diametric, *circle, planeToWorld);
  }
}
