/*
 * Answers the common questions about a curve entity (ends, closure, parameter, extents) from the
 * geometric curve that the subclass builds in getKvGeCurve(). Each call builds a new one, so
 * nothing is cached and edits show at once. A null curve gives no value, false or empty extents.
 * The static helpers at the end pick planes and carry normals for subclasses.
 */
#include "entities/curve.h"

KV_DEFINE_HOST_CLASS(KvDbCurve, rx::abstract(L"ZeRiCurve"));

std::optional<KvGePoint3d> KvDbCurve::getStartPoint() const {
  const auto curve = getKvGeCurve();
  return curve && curve->hasStartPoint() ? std::optional(curve->startPoint()) : std::nullopt;
}

std::optional<KvGePoint3d> KvDbCurve::getEndPoint() const {
  const auto curve = getKvGeCurve();
  return curve && curve->hasEndPoint() ? std::optional(curve->endPoint()) : std::nullopt;
}

bool KvDbCurve::isClosed() const {
  const auto curve = getKvGeCurve();
  return curve && curve->isClosed();
}

std::optional<double> KvDbCurve::getParamAtPoint(const KvGePoint3d& point) const {
  constexpr KvGeTol kOnCurve(1e-8, 1e-8);
  const auto curve = getKvGeCurve();
  if (!curve) return std::nullopt;
  const double param = curve->isKindOf(KvGe::kConicArc3d) ? curve->paramOf(point) : curve->closestParamTo(point);
  // The parameter is evaluated back to a point and compared, because a parameter is found even for
  // a point off the curve.
  return curve->evalPoint(param).isEqualTo(point, kOnCurve) ? std::optional(param) : std::nullopt;
}

KvGeExtents3d KvDbCurve::getGeomExtents() const {
  const auto curve = getKvGeCurve();
  return curve ? curve->extents() : KvGeExtents3d();
}

KvGeExtents3d KvDbCurve::extentsUnder(const KvGeMatrix3d& matrix) const {
  const auto curve = getKvGeCurve();
  if (!curve) return {};
  // A circular arc cannot follow a transform that stretches it.
  const bool mayHoldCircles = curve->isKindOf(KvGe::kCircArc3d) || curve->isKindOf(KvGe::kCompositeCurve3d);
  // This boxes the transformed corners of the old box, so the result can be larger than the true
  // shape.
  if (mayHoldCircles && !matrix.isUniScaledOrtho()) return curve->extents().transformBy(matrix);
  // Moves the temporary curve, not the entity.
  curve->transformBy(matrix);
  return curve->extents();
}

KvGePlane KvDbCurve::planeThroughLine(const KvGePoint3d& point, const KvGeVector3d& direction,
                                      const KvGeVector3d& preferredNormal) {
  if (direction.isZeroLength()) return {point, preferredNormal};
  const KvGeVector3d along = direction.normal();
  // The plane's normal is along x across, which is the part of preferredNormal at right angles to
  // the line. With Z preferred and a line along X, across is Y and the normal is Z. When the line
  // runs along preferredNormal there is no such part, and a perpendicular is picked instead.
  const KvGeVector3d across = preferredNormal.crossProduct(along);
  return {point, along, across.isZeroLength() ? along.perpVector() : across.normal()};
}

std::optional<KvGePlane> KvDbCurve::planeThroughPoints(const KvGePoint3dArray& points,
                                                       const KvGeVector3d& preferredNormal) {
  if (points.isEmpty()) return std::nullopt;
  const KvGePoint3d origin = points.first();
  const auto longest = [&](auto vectorTo) {
    return vectorTo(*std::ranges::max_element(points, {}, [&](auto& point) { return vectorTo(point).lengthSqrd(); }));
  };
  const KvGeVector3d along = longest([&](const KvGePoint3d& point) { return point - origin; });
  const KvGeVector3d across = longest([&](const KvGePoint3d& point) { return (point - origin).orthoProject(along); });
  // The tolerance grows with the size of the set: points up to 1000 away from the first may lie
  // 1000 times kDefault off the plane. Below a length of 1 it shrinks no further.
  const double slack = KvGeTol::kDefault * std::max(1.0, along.length());
  // Points on one line, or all in one place, fix no single plane, so preferredNormal decides.
  if (across.length() <= slack) return planeThroughLine(origin, along, preferredNormal);

  const KvGeVector3d normal = along.normal().crossProduct(across.normal());
  const KvGePlane plane(origin, normal.dotProduct(preferredNormal) < 0 ? -normal : normal);
  const auto isOff = [&](const KvGePoint3d& point) { return std::abs(plane.signedDistanceTo(point)) > slack; };
  return std::ranges::any_of(points, isOff) ? std::nullopt : std::optional(plane);
}

KvGeVector3d KvDbCurve::transformedNormal(const KvGeVector3d& normal, const KvGeMatrix3d& matrix) {
  const KvGeVector3d u = normal.perpVector();
  // Both images are made unit vectors before the product, so that a tiny scale is not taken for a
  // collapsed plane: at 1e-6 the raw product would have length 1e-12.
  const KvGeVector3d image = (matrix * u).normal().crossProduct((matrix * normal.crossProduct(u)).normal());
  if (image.isZeroLength()) return normal;
  // Mirroring x with a normal of Z makes the product point to -Z; the determinant is negative, so
  // the result is Z again.
  return matrix.det() < 0 ? -image.normal() : image.normal();
}
