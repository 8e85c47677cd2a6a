/*
 * Tests the absolute gap first, so with a tolerance from zero up two zeros never reach the
 * division.
 */
#include "assoc/comparison.h"

#include <algorithm>
#include <cmath>

bool fuzzyEqual(double a, double b, double tolerance) {
  constexpr double kRelativeBelow = 1e-7;
  const double gap = std::abs(a - b);
  if (gap <= tolerance) return true;
  return tolerance < kRelativeBelow && gap / std::max(std::abs(a), std::abs(b)) <= tolerance;
}
