/*
 * Evaluates, edits and measures B-spline curves. Building a curve from data first tests that data,
 * so evaluation can count on matching arrays and a non-empty interval. A parameter leads to its
 * knot span, whose control points are blended down to a point and a derivative. Closest points and
 * extents come from numeric searches over the distinct knots, lengths from a table built on first
 * use. Each edit of the shape must drop that table.
 */
#include "geometry/nurb_curve3d.h"

#include <algorithm>

#include "geometry/curve_numerics.h"
#include "geometry/matrix3d.h"

namespace {

constexpr int kSamplesPerDegree = 8;

bool definesCurve(int degree, const KvArray<double>& knots, const KvGePoint3dArray& points,
                  const KvArray<double>& weights) {
  const int count = points.length();
  // The counts are settled first because the tests further down index the knots by them. Four
  // points of degree 3 need 4 + 3 + 1 = 8 knots.
  if (degree < 1 || degree > KvGeNurbCurve3d::kMaxDegree || count <= degree) return false;
  if (knots.length() - degree - 1 != count || (!weights.isEmpty() && weights.length() != count)) return false;
  // Finiteness comes before order, since NaN cannot be sorted. Two finite knots, such as -1e308
  // and 1e308, can still differ by infinity.
  return std::ranges::all_of(knots, [](double knot) { return std::isfinite(knot); }) && std::ranges::is_sorted(knots) &&
         knots[degree] < knots[count] && std::isfinite(knots.last() - knots.first()) &&
         std::ranges::all_of(points, &KvGePoint3d::isFinite) &&
         std::ranges::all_of(weights, [](double weight) { return weight > 0 && std::isfinite(weight); });
}

// A point in homogeneous coordinates. It has no initializers: a row of them is made for each evaluation.
struct Weighted {
  double x, y, z, weight;

  KvGeVector3d scaled() const { return {x, y, z}; }
};

Weighted blend(const Weighted& a, const Weighted& b, double fraction) {
  const double rest = 1 - fraction;
  return {a.x * rest + b.x * fraction, a.y * rest + b.y * fraction, a.z * rest + b.z * fraction,
          a.weight * rest + b.weight * fraction};
}

}  // namespace

KvGeInterval KvGeSplineEnt3d::getInterval() const {
  if (m_controlPoints.isEmpty()) return {0, 0};
  // The knots outside these two only help to shape the ends. Degree 2 with 4 points and knots 0 to
  // 6 gives [2, 4].
  return {m_knots[m_degree], m_knots[numControlPoints()]};
}

KvGeNurbCurve3d::KvGeNurbCurve3d(int degree, KvGeKnotVector knots, KvGePoint3dArray controlPoints,
                                 KvArray<double> weights, bool isPeriodic) {
  if (!definesCurve(degree, knots.values(), controlPoints, weights)) kvThrow(Kvsys::eInvalidInput);
  m_degree = degree;
  m_isPeriodic = isPeriodic;
  m_knots = std::move(knots);
  m_controlPoints = std::move(controlPoints);
  m_weights = std::move(weights);
}

std::optional<KvGeNurbCurve3d> KvGeNurbCurve3d::create(int degree, KvGeKnotVector knots, KvGePoint3dArray controlPoints,
                                                       KvArray<double> weights, bool isPeriodic) {
  if (!definesCurve(degree, knots.values(), controlPoints, weights)) return std::nullopt;
  return KvGeNurbCurve3d(degree, std::move(knots), std::move(controlPoints), std::move(weights), isPeriodic);
}

void KvGeNurbCurve3d::setControlPointAt(int index, const KvGePoint3d& point) {
  const KvGePoint3d old = std::exchange(m_controlPoints[index], point);
  m_lengths.reset();
  if (!m_isPeriodic) return;
  // Fewer points repeat than there are points, so the period is at least 1. With 7 points of which
  // 3 repeat it is 4, and moving point 5 also visits point 1.
  const int period = numControlPoints() - numRepeatedPoints();
  for (int twin = index % period; twin < numControlPoints(); twin += period) {
    if (m_controlPoints[twin].isEqualTo(old)) m_controlPoints[twin] = point;
  }
}

// The copy shares the length table, if there is one. An edit to either curve drops only its own
// pointer.
std::unique_ptr<KvGeCurve3d> KvGeNurbCurve3d::copy() const { return std::make_unique<KvGeNurbCurve3d>(*this); }

bool KvGeNurbCurve3d::isValid() const { return definesCurve(m_degree, m_knots.values(), m_controlPoints, m_weights); }

void KvGeNurbCurve3d::reverseParam() {
  // Both ends are read before the loop, which overwrites the knots that define them.
  const double start = startParam();
  const double end = endParam();
  for (double& knot : m_knots.values()) {
    // Rounding must neither move an end of the interval nor carry a knot across it.
    const double mirrored = start + (end - knot);
    // In [2, 4] the knot 1 becomes 5 and 3 stays 3. The knots now fall, until the reversal below
    // puts them in order.
    knot = knot == start ? end : knot < start ? std::max(mirrored, end) : std::min(mirrored, end);
  }
  std::ranges::reverse(m_knots.values());
  std::ranges::reverse(m_controlPoints);
  std::ranges::reverse(m_weights);
  m_lengths.reset();
}

void KvGeNurbCurve3d::transformBy(const KvGeMatrix3d& matrix) {
  for (KvGePoint3d& point : m_controlPoints) point.transformBy(matrix);
  m_lengths.reset();
}

double KvGeNurbCurve3d::closestParamTo(const KvGePoint3d& point) const {
  return KvGe::searchClosestParam(*this, breaks(), kSamplesPerDegree * m_degree, point);
}

KvGeExtents3d KvGeNurbCurve3d::extents() const {
  if (m_controlPoints.isEmpty()) return {};
  return KvGe::searchExtents(*this, breaks(), kSamplesPerDegree * m_degree);
}

// De Boor's algorithm, whose last two points also give the derivative.
KvGeNurbCurve3d::Sample KvGeNurbCurve3d::evaluateWithin(double param) const {
  if (m_controlPoints.isEmpty()) return {};
  const int span = spanOf(param);
  const int first = span - m_degree;
  const double* const knots = m_knots.values().data();
  const double spanLength = knots[span + 1] - knots[span];
  const double spanFraction = (param - knots[span]) / spanLength;

  // Working from a nearby control point keeps the digits far from the origin, and makes clamped ends exact.
  const KvGePoint3d& base = m_controlPoints[spanFraction < 0.5 ? first : span];
  Weighted row[kMaxDegree + 1];
  for (int i = 0; i <= m_degree; ++i) {
    const double weight = isRational() ? m_weights[first + i] : 1;
    const KvGeVector3d scaled = (m_controlPoints[first + i] - base) * weight;
    row[i] = {scaled.x, scaled.y, scaled.z, weight};
  }
  for (int level = 1; level < m_degree; ++level) {
    // Downwards, so that row[i - 1] still holds the previous level.
    for (int i = m_degree; i >= level; --i) {
      const double low = knots[first + i];
      // The lower knot lies at or before `span` and the upper one after it, so the divisor is at
      // least the span's length and never zero.
      row[i] = blend(row[i - 1], row[i], (param - low) / (knots[span + 1 + i - level] - low));
    }
  }

  const Weighted& before = row[m_degree - 1];
  const Weighted& after = row[m_degree];
  const Weighted result = blend(before, after, spanFraction);
  const KvGeVector3d offset = result.scaled() / result.weight;
  // The quotient rule for position over weight. Without weights, a line from 0 to 4 over a span of
  // length 2 has the derivative 4 * 1 / 2 = 2.
  const KvGeVector3d change = after.scaled() - before.scaled() - offset * (after.weight - before.weight);
  return {base + offset, change * (m_degree / (spanLength * result.weight))};
}

double KvGeNurbCurve3d::lengthWithin(double param) const { return lengths().lengthAt(*this, param); }

double KvGeNurbCurve3d::paramWithin(double length) const { return lengths().paramAt(*this, length); }

// The index of the knot that starts the span holding `param`. That span is never empty.
int KvGeNurbCurve3d::spanOf(double param) const {
  const double* const knots = m_knots.values().data();
  const double* const first = knots + m_degree + 1;
  const double* const last = knots + numControlPoints();
  // Stepping back from the next greater knot passes over repeated ones: with degree 2 and knots 0
  // 0 0 1 1 2 2 2, parameter 1 gives index 4. The end of the interval starts no span, so it takes
  // the last non-empty one, here index 4 too.
  const double* const next =
      param < *last ? std::upper_bound(first, last, param) : std::lower_bound(first, last, *last);
  return static_cast<int>(next - knots) - 1;
}

// As many control points wrap round as shape the start point: one when the curve is clamped, up to the degree.
int KvGeNurbCurve3d::numRepeatedPoints() const {
  const double start = startParam();
  const auto multiplicity = std::ranges::count_if(
      m_knots.values(), [&](double knot) { return std::abs(knot - start) <= m_knots.tolerance(); });
  // For a cubic, a single start knot means 3 repeated points, a double one 2, and four equal ones
  // 1.
  return std::clamp(m_degree + 1 - static_cast<int>(multiplicity), 1, m_degree);
}

KvArray<double> KvGeNurbCurve3d::breaks() const {
  KvArray<double> result{startParam()};
  for (int i = m_degree + 1; i < numControlPoints(); ++i) {
    // Strict comparisons keep each value once: 0 0 0 1 1 2 2 2 gives 0, 1, 2.
    if (m_knots[i] > result.last() && m_knots[i] < endParam()) result.append(m_knots[i]);
  }
  result.append(endParam());
  return result;
}

const KvGe::LengthTable& KvGeNurbCurve3d::lengths() const {
  if (!m_lengths) m_lengths = std::make_shared<KvGe::LengthTable>(*this, breaks());
  return *m_lengths;
}
