#pragma once

#include <cmath>
#include <numbers>

namespace KvGe {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = 2 * kPi;

// The same direction as an angle in [0, 2π). What misses a full turn only by rounding is 0.
inline double normalizedAngle(double angle) {
  constexpr double kRounding = 1e-14;
  double result = std::fmod(angle, kTwoPi);
  if (result < 0) result += kTwoPi;
  return result == 0 || result >= kTwoPi - kRounding ? 0 : result;
}

}  // namespace KvGe
