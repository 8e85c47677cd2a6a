#pragma once

#include <cmath>

#include "geometry/tolerance.h"

class KvGeMatrix3d;
class KvGePlanarEnt;

// A direction and a length in space. `==` is exact; `isEqualTo` allows for the tolerance.
class KvGeVector3d {
 public:
  static const KvGeVector3d kZero;
  static const KvGeVector3d kXAxis;
  static const KvGeVector3d kYAxis;
  static const KvGeVector3d kZAxis;

  constexpr KvGeVector3d() = default;
  constexpr KvGeVector3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

  constexpr KvGeVector3d operator-() const { return {-x, -y, -z}; }
  constexpr KvGeVector3d operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr KvGeVector3d operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr KvGeVector3d operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
  constexpr KvGeVector3d operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
  friend constexpr KvGeVector3d operator*(double factor, const KvGeVector3d& v) { return v * factor; }
  constexpr KvGeVector3d& operator+=(const KvGeVector3d& v) { return *this = *this + v; }
  constexpr KvGeVector3d& operator-=(const KvGeVector3d& v) { return *this = *this - v; }
  constexpr KvGeVector3d& operator*=(double factor) { return *this = *this * factor; }
  constexpr KvGeVector3d& operator/=(double divisor) { return *this = *this / divisor; }
  constexpr bool operator==(const KvGeVector3d&) const = default;

  constexpr double dotProduct(const KvGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  constexpr KvGeVector3d crossProduct(const KvGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  constexpr double lengthSqrd() const { return dotProduct(*this); }
  // Also where the sum of the squares overflows, from about 1e154 on: only then is the vector scaled first.
  double length() const {
    const double squared = lengthSqrd();
    return std::isinf(squared) ? scaledLength() : std::sqrt(squared);
  }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  // The unit vector of this direction. A vector of zero length is answered as it is.
  KvGeVector3d normal(const KvGeTol& tol = KvGeContext::gTol) const {
    const double size = length();
    return size > tol.equalVector() ? *this / size : *this;
  }
  KvGeVector3d& normalize(const KvGeTol& tol = KvGeContext::gTol) { return *this = normal(tol); }

  // The x axis of the plane that has this normal, from which arcs measure their angles: the unit vector of Z × normal,
  // but +X for +Z (and for a zero vector) and -X for -Z.
  KvGeVector3d perpVector() const;
  // What is left without the component along `planeNormal`, which may have any length.
  KvGeVector3d orthoProject(const KvGeVector3d& planeNormal) const;

  // In [0, π]. Every angle to or from a zero vector is 0.
  double angleTo(const KvGeVector3d& v) const;
  // The same angle counted counterclockwise as seen from the tip of `reference`, in [0, 2π).
  double angleTo(const KvGeVector3d& v, const KvGeVector3d& reference) const;
  // The angle from the plane's first axis to this vector's projection, about the plane's normal, in [0, 2π).
  double angleOnPlane(const KvGePlanarEnt& plane) const;

  KvGeVector3d& rotateBy(double angle, const KvGeVector3d& axis);
  // The matrix's translation has no effect on a vector.
  KvGeVector3d& transformBy(const KvGeMatrix3d& matrix);

  bool isEqualTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const {
    return (*this - v).isZeroLength(tol);
  }
  bool isZeroLength(const KvGeTol& tol = KvGeContext::gTol) const { return length() <= tol.equalVector(); }
  // These three compare directions, and are false when either vector has none. Opposite vectors are parallel.
  bool isParallelTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
  bool isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
  bool isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;

  double x = 0;
  double y = 0;
  double z = 0;

 private:
  double scaledLength() const;
};

inline constexpr KvGeVector3d KvGeVector3d::kZero{0, 0, 0};
inline constexpr KvGeVector3d KvGeVector3d::kXAxis{1, 0, 0};
inline constexpr KvGeVector3d KvGeVector3d::kYAxis{0, 1, 0};
inline constexpr KvGeVector3d KvGeVector3d::kZAxis{0, 0, 1};
