/*
 * Measures and searches curves by sampling their points and derivatives. `LengthTable` runs
 * `panelsOf` on each stretch between breaks, which splits it until `quadrature` agrees with
 * itself, and stores the running length at panel middles and ends; `lengthAt` and `paramAt` then
 * find the nearest station below and integrate only from there. The two searches share
 * `forEachCandidate`, which turns a slope into the parameters worth trying. The table keeps no
 * curve, so its queries must be given the curve it was built from.
 */
#include "geometry/curve_numerics.h"

#include <algorithm>

namespace KvGe {
namespace {

// Relative to the first estimate of a stretch when panels are split, and to the length between two
// stations in `paramAt`.
constexpr double kRelativeAccuracy = 1e-13;

// The eight-point Gauss-Legendre rule for the curve's speed.
double quadrature(const KvGeCurve3d& curve, double from, double to) {
  struct Node {
    double offset;
    double weight;
  };
  constexpr Node kNodes[] = {{0.1834346424956498049, 0.3626837833783619830},
                             {0.5255324099163289858, 0.3137066458778872873},
                             {0.7966664774136267396, 0.2223810344533744705},
                             {0.9602898564975362317, 0.1012285362903762592}};
  const double half = (to - from) / 2;
  const double middle = from + half;
  double sum = 0;
  // The nodes lie symmetrically about the middle, so four entries serve eight evaluations, one on
  // each side.
  for (const auto& [offset, weight] : kNodes) {
    sum += weight * (curve.evalDerivative(middle - half * offset).length() +
                     curve.evalDerivative(middle + half * offset).length());
  }
  return sum * half;
}

// A stretch of a curve, measured whole and in halves; the difference tells how far the measure can be trusted.
struct Panel {
  Panel(const KvGeCurve3d& curve, double start, double end, double whole)
      : from(start),
        middle(start + (end - start) / 2),
        to(end),
        firstHalf(quadrature(curve, from, middle)),
        secondHalf(quadrature(curve, middle, to)),
        error(std::abs(firstHalf + secondHalf - whole)) {}

  // Members initialise in the order declared here, and the halves read `from`, `middle` and `to`,
  // so these must stay in front.
  double from;
  double middle;
  double to;
  double firstHalf;
  double secondHalf;
  double error;
};

// Halves the worst panel until all are good. A cusp takes some twenty splits; noise would take them without end.
std::vector<Panel> panelsOf(const KvGeCurve3d& curve, double from, double to) {
  constexpr size_t kMaxPanels = 128;
  const double estimate = quadrature(curve, from, to);
  std::vector<Panel> panels{Panel(curve, from, to, estimate)};
  while (panels.size() < kMaxPanels) {
    const auto worst = std::ranges::max_element(panels, {}, &Panel::error);
    // The error is held against the whole stretch, so a tiny panel need not be accurate relative
    // to itself. A stretch of zero length has error 0, which is not above 0, and ends the loop.
    const bool needsSplit = worst->error > kRelativeAccuracy * estimate;
    if (!needsSplit) break;
    // Copied first, because the next line overwrites the panel. The later half takes its slot and
    // the earlier one goes in before it, which keeps the panels in rising order. `insert` comes
    // last since it may invalidate `worst`. Each half already measured becomes the `whole` of its
    // new panel.
    const Panel split = *worst;
    *worst = Panel(curve, split.middle, split.to, split.secondHalf);
    panels.insert(worst, Panel(curve, split.from, split.middle, split.firstHalf));
  }
  return panels;
}

// Visits, in rising order, the breaks and the minima between them of the function that has this slope.
template <class Slope, class Visitor>
void forEachCandidate(std::span<const double> breaks, int samples, Slope slope, Visitor visit) {
  visit(breaks.front());
  for (size_t i = 1; i < breaks.size(); ++i) {
    // At the break itself a curve answers the derivative of the next piece.
    const KvGeInterval piece(breaks[i - 1], std::nextafter(breaks[i], breaks[i - 1]));
    double low = piece.lowerBound();
    double lowSlope = slope(low);
    for (int sample = 1; sample <= samples; ++sample) {
      const double high = piece.at(static_cast<double>(sample) / samples);
      const double highSlope = slope(high);
      // A minimum needs the slope to go from falling to rising. Two zero slopes are taken as a
      // flat stretch and skipped. A zero exactly on a sample, as in -1, 0, 1, is visited from both
      // sides, so visitors must accept repeats.
      if (lowSlope <= 0 && highSlope >= 0 && lowSlope != highSlope) visit(findMinimum(low, high, slope));
      low = high;
      lowSlope = highSlope;
    }
    visit(breaks[i]);
  }
}

}  // namespace

double searchClosestParam(const KvGeCurve3d& curve, std::span<const double> breaks, int samples,
                          const KvGePoint3d& point) {
  double best = breaks.front();
  double bestDistance = KvGeInterval::kUnbounded;
  // The slope is half the derivative of the squared distance; only its sign matters to the search.
  forEachCandidate(
      breaks, samples, [&](double t) { return (curve.evalPoint(t) - point).dotProduct(curve.evalDerivative(t)); },
      [&](double t) {
        const double distance = curve.evalPoint(t).distanceTo(point);
        // Strictly less, so among equal distances the lowest parameter wins, as candidates come in
        // rising order.
        if (distance < bestDistance) {
          best = t;
          bestDistance = distance;
        }
      });
  return best;
}

KvGeExtents3d searchExtents(const KvGeCurve3d& curve, std::span<const double> breaks, int samples) {
  KvGeExtents3d box;
  for (int axis = 0; axis < 3; ++axis) {
    // With -1 the minima of the negated coordinate are the maxima of the coordinate itself.
    for (const double sign : {1.0, -1.0}) {
      forEachCandidate(
          breaks, samples, [&](double t) { return sign * curve.evalDerivative(t)[axis]; },
          [&](double t) { box.addPoint(curve.evalPoint(t)); });
    }
  }
  return box;
}

LengthTable::LengthTable(const KvGeCurve3d& curve, std::span<const double> breaks) : m_stations{{breaks.front(), 0}} {
  for (size_t i = 1; i < breaks.size(); ++i) {
    for (const Panel& panel : panelsOf(curve, breaks[i - 1], breaks[i])) {
      // `total()` reads the last station, so each push builds on the one before: after a length of
      // 10, halves of 2 and 3 give stations at 12 and 15. The initial station at length 0 starts
      // the chain.
      m_stations.push_back({panel.middle, total() + panel.firstHalf});
      m_stations.push_back({panel.to, total() + panel.secondHalf});
    }
  }
}

double LengthTable::lengthAt(const KvGeCurve3d& curve, double param) const {
  const auto next = std::ranges::upper_bound(m_stations, param, {}, &Station::param);
  if (next == m_stations.begin()) return 0;
  if (next == m_stations.end()) return total();
  const Station& station = *(next - 1);
  return station.length + quadrature(curve, station.param, param);
}

double LengthTable::paramAt(const KvGeCurve3d& curve, double length) const {
  // The first station beyond `length` is strictly longer than the one before it, so `available`
  // below is positive and the division gives a fraction from 0 up to 1.
  const auto next = std::ranges::upper_bound(m_stations, length, {}, &Station::length);
  if (next == m_stations.begin()) return next->param;
  if (next == m_stations.end()) return m_stations.back().param;
  const Station& station = *(next - 1);
  const double wanted = length - station.length;
  const double available = next->length - station.length;

  // Newton's method, falling back on halving when a step leaves the bracket.
  constexpr int kMaxSteps = 60;
  KvGeInterval bracket(station.param, next->param);
  // Starts as if the speed were constant: between parameters 2 and 4 with lengths 10 and 15, a
  // length of 11 starts at 2.4.
  double param = bracket.at(wanted / available);
  for (int step = 0; step < kMaxSteps; ++step) {
    const double excess = quadrature(curve, station.param, param) - wanted;
    if (std::abs(excess) <= kRelativeAccuracy * available) break;
    bracket = excess > 0 ? KvGeInterval(bracket.lowerBound(), param) : KvGeInterval(param, bracket.upperBound());
    // The speed is the derivative of the length. Where it is zero the step is infinite, fails the
    // bracket test and is replaced by halving.
    const double improved = param - excess / curve.evalDerivative(param).length();
    if (improved == param) break;
    param = bracket.contains(improved, 0) ? improved : bracket.at(0.5);
  }
  return param;
}

}  // namespace KvGe
