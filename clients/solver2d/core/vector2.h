#pragma once

#include <cmath>

namespace solver2d {

// A point or a vector of the plane, of plain numbers or of numbers that carry derivatives.
template <class Number>
struct Vector2 {
  Number x{};
  Number y{};

  friend Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(const Number& factor, const Vector2& v) { return {factor * v.x, factor * v.y}; }
  friend Number dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  friend Number cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

using Vec2 = Vector2<double>;

// The vector turned a quarter to the left.
template <class Number>
Vector2<Number> leftOf(const Vector2<Number>& v) {
  return {-v.y, v.x};
}

inline double length(Vec2 v) { return std::sqrt(dot(v, v)); }
inline double angleOf(Vec2 v) { return std::atan2(v.y, v.x); }
inline Vec2 directionAt(double angle) { return {std::cos(angle), std::sin(angle)}; }

// A vector without length points along the x axis.
inline Vec2 unit(Vec2 v) {
  const double size = length(v);
  return size == 0 ? Vec2{1, 0} : Vec2{v.x / size, v.y / size};
}

}  // namespace solver2d
