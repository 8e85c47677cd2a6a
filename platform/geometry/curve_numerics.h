#pragma once

#include <span>
#include <vector>

#include "geometry/curve3d.h"

// Measuring and searching for the curves that have no closed form for it; not for use outside this folder. `breaks` are
// at least two rising parameters between which the curve is smooth. Every loop is bounded whatever the numbers are.
namespace KvGe {

// Where a function has a minimum in [low, high], given its slope, which is not positive at `low` nor negative at
// `high`.
template <class Slope>
double findMinimum(double low, double high, Slope slope) {
  constexpr int kHalvings = 60;
  for (int i = 0; i < kHalvings; ++i) {
    const double middle = (low + high) / 2;
    (slope(middle) < 0 ? low : high) = middle;
  }
  return low;
}

// These look at `samples` stretches between each two breaks, and take each stretch to hold at most one turning point.
double searchClosestParam(const KvGeCurve3d& curve, std::span<const double> breaks, int samples,
                          const KvGePoint3d& point);
KvGeExtents3d searchExtents(const KvGeCurve3d& curve, std::span<const double> breaks, int samples);

// A curve's length from its first break, at stations so close that one quadrature rule between two of them is exact to
// about twelve digits. Arguments beyond the table are taken as its ends.
class LengthTable {
 public:
  LengthTable(const KvGeCurve3d& curve, std::span<const double> breaks);

  double total() const { return m_stations.back().length; }
  double lengthAt(const KvGeCurve3d& curve, double param) const;
  double paramAt(const KvGeCurve3d& curve, double length) const;

 private:
  struct Station {
    double param;
    double length;
  };

  std::vector<Station> m_stations;
};

}  // namespace KvGe
