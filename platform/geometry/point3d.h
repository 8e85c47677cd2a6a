/*
 * Keeps positions apart from displacements: subtracting two points gives a vector, and only a
 * vector can be added to a point. Distance, finiteness and tolerant equality are all passed on to
 * the vector type.
 */
#pragma once

#include "geometry/vector3d.h"

// Declared only, which is enough to name the array type at the end; code that uses such an array
// needs the full template.
template <class T>
class KvArray;

// A position in space. `==` is exact; `isEqualTo` allows for the tolerance.
class KvGePoint3d {
 public:
  static const KvGePoint3d kOrigin;

  constexpr KvGePoint3d() = default;
  constexpr KvGePoint3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

  // There is no range check: an index other than 0 or 1 means z.
  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

  constexpr KvGePoint3d operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr KvGePoint3d operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr KvGeVector3d operator-(const KvGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  constexpr KvGePoint3d& operator+=(const KvGeVector3d& v) { return *this = *this + v; }
  constexpr KvGePoint3d& operator-=(const KvGeVector3d& v) { return *this = *this - v; }
  constexpr bool operator==(const KvGePoint3d&) const = default;

  constexpr KvGeVector3d asVector() const { return {x, y, z}; }
  constexpr KvGePoint3d midPointTo(const KvGePoint3d& p) const { return {(x + p.x) / 2, (y + p.y) / 2, (z + p.z) / 2}; }
  double distanceTo(const KvGePoint3d& p) const { return (*this - p).length(); }
  bool isFinite() const { return asVector().isFinite(); }
  bool isEqualTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }

  KvGePoint3d& transformBy(const KvGeMatrix3d& matrix);
  KvGePoint3d& rotateBy(double angle, const KvGeVector3d& axis, const KvGePoint3d& center = kOrigin);

  double x = 0;
  double y = 0;
  double z = 0;
};

// Defined after the class, because a constexpr object needs its type to be complete.
inline constexpr KvGePoint3d KvGePoint3d::kOrigin{0, 0, 0};

using KvGePoint3dArray = KvArray<KvGePoint3d>;
