#pragma once

#include <limits>

// A range of curve parameters. An end without a bound is infinite; by default both are.
class KvGeInterval {
 public:
  static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  static constexpr double kDefaultTolerance = 1e-12;

  constexpr KvGeInterval() = default;
  constexpr KvGeInterval(double lower, double upper) : m_lower(lower), m_upper(upper) {}

  constexpr double lowerBound() const { return m_lower; }
  constexpr double upperBound() const { return m_upper; }
  constexpr void setLower(double lower) { m_lower = lower; }
  constexpr void setUpper(double upper) { m_upper = upper; }

  constexpr bool isBoundedBelow() const { return m_lower > -kUnbounded; }
  constexpr bool isBoundedAbove() const { return m_upper < kUnbounded; }
  constexpr bool isBounded() const { return isBoundedBelow() && isBoundedAbove(); }
  constexpr double length() const { return m_upper - m_lower; }

  constexpr bool contains(double param, double tolerance = kDefaultTolerance) const {
    return param >= m_lower - tolerance && param <= m_upper + tolerance;
  }
  constexpr double clamp(double param) const { return param < m_lower ? m_lower : param > m_upper ? m_upper : param; }
  // The parameter at a fraction of a bounded interval: exactly the bounds at 0 and 1.
  constexpr double at(double fraction) const { return m_lower * (1 - fraction) + m_upper * fraction; }

  constexpr bool operator==(const KvGeInterval&) const = default;

 private:
  double m_lower = -kUnbounded;
  double m_upper = kUnbounded;
};
