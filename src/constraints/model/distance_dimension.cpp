// How a distance constraint moves its aligned or rotated dimension.

#include <optional>

#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "database/object_ptr.h"
#include "entities/dimensions/linear_dimensions.h"
#include "geometry/plane.h"

namespace {

// Where an extension line starts. Only points and line segments have such a place.
std::optional<KvGePoint3d> measuredPoint(const KvConstrainedGeometry* geometry) {
  if (const auto* const point = KvConstrainedPoint::cast(geometry)) return point->point();
  if (const auto* const line = KvConstrainedBoundedLine::cast(geometry); line && !line->isRay())
    return line->midPoint();
  return std::nullopt;
}

// The unit vector across the line towards the point's side of it; to the right for a point that is on the line.
KvGeVector3d acrossTowards(const KvConstrainedBoundedLine& line, const KvGePoint3d& point) {
  constexpr double kLeastArea = 1e-4;
  const KvGePoint3d start = line.startPoint();
  const bool isOnTheLeft = (line.endPoint() - start).crossProduct(point - start).z > kLeastArea;
  const KvGeVector3d along = line.direction();
  const KvGeVector3d left(-along.y, along.x, 0);
  return isOnTheLeft ? left : -left;
}

// The direction in which two geometries that have measured points are apart.
KvGeVector3d directionBetween(const KvConstrainedGeometry* first, const KvConstrainedGeometry* second) {
  const auto* const firstLine = KvConstrainedBoundedLine::cast(first);
  const auto* const secondLine = KvConstrainedBoundedLine::cast(second);
  if (firstLine) return -acrossTowards(*firstLine, secondLine ? secondLine->startPoint() : *measuredPoint(second));
  if (secondLine) return acrossTowards(*secondLine, *measuredPoint(first));
  return *measuredPoint(second) - *measuredPoint(first);
}

// The dimension line and the text go along with the first extension line.
void moveExtensionLines(KvDbLinearDimension& dimension, const KvGePoint3d& first, const KvGePoint3d& second) {
  const KvGeVector3d shift = first - dimension.xLine1Point();
  const KvGePoint3d text = dimension.textPosition();
  dimension.setDimLinePoint(dimension.dimLinePoint() + shift);
  dimension.setXLine1Point(first);
  dimension.setXLine2Point(second);
  dimension.setTextPosition(text + shift);
}

void turnTo(KvDbRotatedDimension& dimension, const KvGeVector3d& direction) {
  const std::optional<KvGePlane> plane = dimension.getPlane();
  if (plane && !direction.isZeroLength()) dimension.setRotation(direction.angleOnPlane(*plane));
}

}  // namespace

void KvDistanceConstraintImpl::updateDimension(const KvGeMatrix3d& planeToWorld) const {
  const auto dimension = openTyped<KvDbDimension>(dimensionId(), kForWrite).as<KvDbLinearDimension>();
  const KvArray<KvConstrainedGeometry*> geometries = connectedGeometries();
  if (!dimension || geometries.length() < 2) return;
  const std::optional<KvGePoint3d> first = measuredPoint(geometries[0]);
  const std::optional<KvGePoint3d> second = measuredPoint(geometries[1]);
  if (!first || !second) return;

  moveExtensionLines(*dimension, planeToWorld * *first, planeToWorld * *second);

  auto* const rotated = KvDbRotatedDimension::cast(dimension.get());
  if (rotated && m_directionType == KvDistanceConstraint::kFixedDirection) {
    turnTo(*rotated, planeToWorld * m_direction);
  } else if (rotated && m_directionType == KvDistanceConstraint::kNoDirection) {
    turnTo(*rotated, planeToWorld * directionBetween(geometries[0], geometries[1]));
  }
}
