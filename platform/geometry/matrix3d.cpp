/*
 * Builds, combines and inverts affine transforms, mostly by working out where the origin and the
 * three axes go and passing these to `coordSystem` as columns. Rotation, scaling and mirroring
 * supply only a linear map, which `about` anchors at a fixed point. `fromRows` does the opposite
 * for transforms into a system, and serves both `worldToPlane` and `tryInverse`.
 */
#include "geometry/matrix3d.h"

#include <algorithm>

#include "geometry/plane.h"

namespace {

// The transform that leaves `center` in place and acts on vectors as `map` does.
template <class LinearMap>
KvGeMatrix3d about(const KvGePoint3d& center, LinearMap map) {
  // The translation makes up for what the map does to the center: scaling by 2 about (1, 0, 0)
  // gives an origin of (-1, 0, 0), and 2 * 1 - 1 is 1 again.
  return KvGeMatrix3d::coordSystem(center - map(center.asVector()), map(KvGeVector3d::kXAxis),
                                   map(KvGeVector3d::kYAxis), map(KvGeVector3d::kZAxis));
}

// The transform with these rows that takes `origin` to the world's origin.
KvGeMatrix3d fromRows(const KvGePoint3d& origin, const KvGeVector3d& a, const KvGeVector3d& b, const KvGeVector3d& c) {
  // `coordSystem` takes columns, so the rows are passed transposed.
  KvGeMatrix3d result = KvGeMatrix3d::coordSystem({}, {a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z});
  return result.setTranslation(KvGeVector3d::kZero - result * origin.asVector());
}

}  // namespace

KvGeMatrix3d KvGeMatrix3d::rotation(double angle, const KvGeVector3d& axis, const KvGePoint3d& center) {
  if (axis.lengthSqrd() == 0) return {};
  const KvGeVector3d unit = axis / axis.length();
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  return about(center, [&](const KvGeVector3d& v) {
    // The part along the axis stays, and only the rest turns. A quarter turn about Z takes X to Y:
    // `along` and the cosine term vanish, leaving Z cross X.
    const KvGeVector3d along = unit * unit.dotProduct(v);
    return along + (v - along) * cosine + unit.crossProduct(v) * sine;
  });
}

KvGeMatrix3d KvGeMatrix3d::scaling(double factor, const KvGePoint3d& center) {
  return about(center, [&](const KvGeVector3d& v) { return v * factor; });
}

KvGeMatrix3d KvGeMatrix3d::mirroring(const KvGePoint3d& pointOnPlane, const KvGeVector3d& planeNormal) {
  // `orthoProject` drops the part along the normal; twice that minus `v` flips it. With normal Z,
  // (1, 0, 1) becomes (2, 0, 0) - (1, 0, 1) = (1, 0, -1).
  return about(pointOnPlane, [&](const KvGeVector3d& v) { return v.orthoProject(planeNormal) * 2 - v; });
}

KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGeVector3d& normal) { return planeToWorld(KvGePlane({}, normal)); }

KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGeVector3d& normal) { return worldToPlane(KvGePlane({}, normal)); }

KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGePlanarEnt& plane) {
  const KvGeCoordSystem system = plane.getCoordSystem();
  return coordSystem(system.origin, system.xAxis, system.yAxis, system.zAxis);
}

KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGePlanarEnt& plane) {
  const KvGeCoordSystem system = plane.getCoordSystem();
  // The transpose inverts `planeToWorld` only because a plane's axes are perpendicular unit
  // vectors.
  return fromRows(system.origin, system.xAxis, system.yAxis, system.zAxis);
}

KvGeMatrix3d KvGeMatrix3d::operator*(const KvGeMatrix3d& right) const {
  // The origin is multiplied as a point and picks up this translation; the axes are vectors and do
  // not.
  return coordSystem(*this * right.origin(), *this * right.xAxis(), *this * right.yAxis(), *this * right.zAxis());
}

bool KvGeMatrix3d::isSingular(const KvGeTol& tol) const {
  // Dividing out the lengths leaves the shape alone to decide, so a uniform scaling by 1e-6 is not
  // singular. A zero axis or a NaN fails the comparison and counts as singular.
  const bool spansSpace = std::abs(det()) > tol.equalVector() * xAxis().length() * yAxis().length() * zAxis().length();
  return !spansSpace;
}

std::optional<KvGeMatrix3d> KvGeMatrix3d::tryInverse() const {
  if (isSingular()) return std::nullopt;
  const double volume = det();
  // Each row is perpendicular to two of the axes and gives 1 with the third, which is what the
  // inverse needs.
  return fromRows(origin(), yAxis().crossProduct(zAxis()) / volume, zAxis().crossProduct(xAxis()) / volume,
                  xAxis().crossProduct(yAxis()) / volume);
}

double KvGeMatrix3d::scale() const { return std::max({xAxis().length(), yAxis().length(), zAxis().length()}); }

bool KvGeMatrix3d::isScaledOrtho(const KvGeTol& tol) const {
  return xAxis().isPerpendicularTo(yAxis(), tol) && yAxis().isPerpendicularTo(zAxis(), tol) &&
         zAxis().isPerpendicularTo(xAxis(), tol);
}

bool KvGeMatrix3d::isUniScaledOrtho(const KvGeTol& tol) const {
  // The difference is judged relative to the longest axis, so the overall size of the scaling does
  // not matter.
  const auto [shortest, longest] = std::minmax({xAxis().length(), yAxis().length(), zAxis().length()});
  return longest - shortest <= tol.equalVector() * longest && isScaledOrtho(tol);
}

bool KvGeMatrix3d::isFinite() const {
  return xAxis().isFinite() && yAxis().isFinite() && zAxis().isFinite() && translation().isFinite();
}

bool KvGeMatrix3d::isEqualTo(const KvGeMatrix3d& other, const KvGeTol& tol) const {
  return xAxis().isEqualTo(other.xAxis(), tol) && yAxis().isEqualTo(other.yAxis(), tol) &&
         zAxis().isEqualTo(other.zAxis(), tol) && origin().isEqualTo(other.origin(), tol);
}
