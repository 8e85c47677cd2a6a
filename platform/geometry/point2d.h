#pragma once

#include <cmath>

#include "geometry/tolerance.h"

// A displacement in the coordinates of some plane.
class KvGeVector2d {
 public:
  constexpr KvGeVector2d() = default;
  constexpr KvGeVector2d(double xValue, double yValue) : x(xValue), y(yValue) {}

  constexpr KvGeVector2d operator-() const { return {-x, -y}; }
  constexpr KvGeVector2d operator+(const KvGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr KvGeVector2d operator-(const KvGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr KvGeVector2d operator*(double factor) const { return {x * factor, y * factor}; }
  constexpr bool operator==(const KvGeVector2d&) const = default;

  constexpr double dotProduct(const KvGeVector2d& v) const { return x * v.x + y * v.y; }
  // This vector turned a quarter counterclockwise.
  constexpr KvGeVector2d perpVector() const { return {-y, x}; }
  // Also where the sum of the squares overflows: only then is the vector scaled first.
  double length() const {
    const double squared = dotProduct(*this);
    return std::isinf(squared) ? std::hypot(x, y) : std::sqrt(squared);
  }

  double x = 0;
  double y = 0;
};

// A position in the coordinates of some plane. `==` is exact; `isEqualTo` allows for the tolerance.
class KvGePoint2d {
 public:
  constexpr KvGePoint2d() = default;
  constexpr KvGePoint2d(double xValue, double yValue) : x(xValue), y(yValue) {}

  constexpr KvGePoint2d operator+(const KvGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr KvGePoint2d operator-(const KvGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr KvGeVector2d operator-(const KvGePoint2d& p) const { return {x - p.x, y - p.y}; }
  constexpr bool operator==(const KvGePoint2d&) const = default;

  double distanceTo(const KvGePoint2d& p) const { return (*this - p).length(); }
  bool isEqualTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }

  double x = 0;
  double y = 0;
};
