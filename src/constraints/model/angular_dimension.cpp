// How the two angle constraints rebuild their dimensions. The reckoning is done in the work plane.

#include <optional>

#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "database/object_ptr.h"
#include "entities/dimensions/angular_dimensions.h"
#include "geometry/matrix3d.h"

namespace {

using Sector = KvAngleConstraint::SectorType;

// A directed segment in the work plane; its direction tells which side of the vertex a sector lies
// on.
struct Arm {
  KvGePoint3d start;
  KvGePoint3d end;

  KvGeVector3d span() const { return end - start; }
  KvGeVector3d direction() const { return span().normal(); }
  Arm reversed() const { return {end, start}; }
};

struct Arms {
  Arm first;
  Arm second;

  // Where their lines cross; for parallel arms, halfway between their starts.
  KvGePoint3d vertex() const {
    constexpr double kLeastArea = 1e-15;
    // Only z counts, as both arms lie in the work plane. It is zero for parallel arms and grows
    // with their lengths, since the spans are not unit vectors.
    const double area = second.span().crossProduct(first.span()).z;
    if (std::abs(area) < kLeastArea) return first.start.midPointTo(second.start);
    // Example: the first arm runs from (0,0) to (2,0), the second from (1,-1) to (1,1). The area
    // is -4 and the numerator -2, so the crossing is half way along the first arm, at (1,0). It
    // may also lie beyond the ends of either arm.
    return first.start + first.span() * (second.span().crossProduct(second.start - first.start).z / area);
  }

  // A unit vector; for opposite arms, the one to the left of the first.
  KvGeVector3d bisector() const {
    // A sum that could not be made a unit vector is shorter than this.
    constexpr double kShortestBisector = 0.5;
    const KvGeVector3d along = first.direction();
    const KvGeVector3d between = (along + second.direction()).normal();
    // For arms along (1,0) and (0,1) this is about (0.71, 0.71). For (1,0) and (-1,0) the sum has
    // no direction, and the result is (0,1).
    return between.length() < kShortestBisector ? KvGeVector3d(-along.y, along.x, between.z) : between;
  }
};

// The radius of a dimension's arc, negative when the arc lies behind the vertex.
double signedArcRadius(const Arms& arms, const KvGePoint3d& arcPoint, Sector sector) {
  const bool isSecondReversed = sector == Sector::kReversedSecondToFirst || sector == Sector::kFirstToReversedSecond;
  const KvGeVector3d ahead = arms.first.direction() + (isSecondReversed ? -1 : 1) * arms.second.direction();
  const KvGeVector3d toArc = arcPoint - arms.vertex();
  return ahead.dotProduct(toArc) >= 0 ? toArc.length() : -toArc.length();
}

// The arms that enclose the sector, or `present` for an unknown sector. Nothing unless both lines are bounded.
std::optional<Arms> armsOfSector(const KvArray<KvConstrainedGeometry*>& lines, Sector sector, const Arms& present) {
  // This comes before the lines are looked at, so with an unknown sector unbounded lines do not
  // stop the update.
  if (sector < Sector::kFirstToSecond || sector > Sector::kFirstToReversedSecond) return present;
  const auto* const firstLine = KvConstrainedBoundedLine::cast(lines[0]);
  const auto* const secondLine = KvConstrainedBoundedLine::cast(lines[1]);
  if (!firstLine || !secondLine) return std::nullopt;

  const Arm first{firstLine->startPoint(), firstLine->endPoint()};
  const Arm second{secondLine->startPoint(), secondLine->endPoint()};
  switch (sector) {
    // Reversing an arm leaves the vertex where it is but turns the bisector. With lines along
    // (1,0) and (0,1), this case gives arms along (0,-1) and (1,0), whose bisector is about (0.71,
    // -0.71).
    case Sector::kReversedSecondToFirst: return Arms{second.reversed(), first};
    case Sector::kSecondToFirst: return Arms{second, first};
    case Sector::kFirstToReversedSecond: return Arms{first, second.reversed()};
    default: return Arms{first, second};
  }
}

struct Corner {
  KvGePoint3d center;
  KvGePoint3d first;
  KvGePoint3d second;
};

// The corner that the sector makes of three points, or `present` for an unknown sector. Nothing for other geometry.
std::optional<Corner> cornerOfSector(const KvArray<KvConstrainedGeometry*>& geometries, Sector sector,
                                     const Corner& present) {
  // All three points are read before the sector is looked at, so other geometry stops the update
  // even when the sector is unknown. The caller must have made sure that there are three
  // geometries.
  KvGePoint3d points[3];
  for (int i = 0; i < 3; ++i) {
    const auto* const point = KvConstrainedPoint::cast(geometries[i]);
    if (!point) return std::nullopt;
    points[i] = point->point();
  }
  switch (sector) {
    // These three share one corner, with the first point as centre; updateDimension tells
    // kSecondToFirst apart by the sign of its angle.
    case Sector::kFirstToSecond:
    case Sector::kSecondToFirst:
    case Sector::kFirstToReversedSecond: return Corner{points[0], points[1], points[2]};
    // Here the third point is the centre, and the first two give the sides.
    case Sector::kReversedSecondToFirst: return Corner{points[2], points[0], points[1]};
    default: return present;
  }
}

}  // namespace

// Moves the dimension to the solved lines but keeps its arc at the distance from the vertex that
// it had. Nothing is written when the dimension cannot be opened, fewer than two geometries are
// connected, or the sector needs bounded lines and does not get them.
void KvAngleConstraintImpl::updateDimension(const KvGeMatrix3d& planeToWorld) const {
  const auto dimension = openTyped<KvDb2LineAngularDimension>(dimensionId(), kForWrite);
  const KvArray<KvConstrainedGeometry*> geometries = connectedGeometries();
  if (!dimension || geometries.length() < 2) return;

  const KvGeMatrix3d toPlane = planeToWorld.inverse();
  const Arms present{{toPlane * dimension->xLine1Start(), toPlane * dimension->xLine1End()},
                     {toPlane * dimension->xLine2Start(), toPlane * dimension->xLine2End()}};
  const std::optional<Arms> arms = armsOfSector(geometries, m_sectorType, present);
  if (!arms) return;
  // The radius is measured on the dimension's old arms, so it must be taken before the setters
  // below overwrite them.
  const double radius = signedArcRadius(present, toPlane * dimension->arcPoint(), m_sectorType);
  // Example: with a radius of 5, a new vertex at (10,0) and a bisector of (0,1), the arc point is
  // (10,5) in the plane.
  const KvGePoint3d arcPoint = planeToWorld * (arms->vertex() + arms->bisector() * radius);

  dimension->setXLine1Start(planeToWorld * arms->first.start);
  dimension->setXLine1End(planeToWorld * arms->first.end);
  dimension->setXLine2Start(planeToWorld * arms->second.start);
  dimension->setXLine2End(planeToWorld * arms->second.end);
  dimension->setArcPoint(arcPoint);
  dimension->setTextPosition(arcPoint);
}

// Unlike the two-line form, this one finds the middle of the arc by turning the first side through
// half the measured angle, not by adding directions.
void Kv3PointAngleConstraintImpl::updateDimension(const KvGeMatrix3d& planeToWorld) const {
  const auto dimension = openTyped<KvDb3PointAngularDimension>(dimensionId(), kForWrite);
  const KvArray<KvConstrainedGeometry*> geometries = connectedGeometries();
  if (!dimension || geometries.length() < 3) return;

  const KvGeMatrix3d toPlane = planeToWorld.inverse();
  const Corner present{toPlane * dimension->centerPoint(), toPlane * dimension->xLine1Point(),
                       toPlane * dimension->xLine2Point()};
  const std::optional<Corner> corner = cornerOfSector(geometries, sectorType(), present);
  if (!corner) return;

  double value = 0;
  getMeasuredValue(value);
  const double angle = (sectorType() == Sector::kSecondToFirst ? -value : value) * angleMultiplier();
  // A distance is not negative, so the side on which the arc lies comes from the sign of the angle
  // alone.
  const double radius = present.center.distanceTo(toPlane * dimension->arcPoint());
  // With the first side along (1,0), an angle of 90 degrees gives a bisector at 45 degrees, and
  // -90 degrees one at -45.
  const KvGeVector3d bisector = (corner->first - corner->center).normal().rotateBy(angle / 2, KvGeVector3d::kZAxis);
  const KvGePoint3d arcPoint = planeToWorld * (corner->center + bisector * radius);

  dimension->setCenterPoint(planeToWorld * corner->center);
  dimension->setXLine1Point(planeToWorld * corner->first);
  dimension->setXLine2Point(planeToWorld * corner->second);
  dimension->setArcPoint(arcPoint);
  // The text goes to the arc point at each update, so a position it had elsewhere is lost.
  dimension->setTextPosition(arcPoint);
}
