/*
 * Measures, offsets and extends faces held as grids of points, and converts between curves and
 * rows of points. Curves become rows through kvSampleFractions and kvSample; kvCurveThrough goes
 * the other way and recovers a segment, an arc or a chain from a row. The two directions share
 * kEvenSteps: sampling yields at least 33 points, and only a row of more than 32 is tried as an
 * arc. Most grid methods expect a grid that passes isWellFormed.
 */
#include "modeler/point_grid.h"

#include <algorithm>

#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"
#include "geometry/matrix3d.h"

namespace {

constexpr int kEvenSteps = 32;

bool coincide(const KvGePoint3d& a, const KvGePoint3d& b) { return a.distanceTo(b) <= kModelerResolution; }

bool isOnePoint(const KvPointRow& row) {
  return std::ranges::all_of(row, [&](const KvGePoint3d& point) { return coincide(point, row.front()); });
}

bool liesOn(const KvPointRow& points, const KvGeCurve3d& curve) {
  return std::ranges::all_of(points, [&](const auto& point) { return curve.distanceTo(point) <= kModelerResolution; });
}

// The mean of the directions in which a row arrives at a point and leaves it; a closed row goes round.
KvGeVector3d directionAt(const KvPointRow& row, std::size_t index) {
  const bool isClosed = coincide(row.front(), row.back());
  const std::size_t last = row.size() - 1;
  // In a closed row the first and last points are the same, so the neighbour across the seam is
  // one further in: with 33 points, index 0 arrives from index 31. At an open end the point stands
  // in for its missing neighbour.
  const KvGePoint3d& before = row[index > 0 ? index - 1 : isClosed ? last - 1 : 0];
  const KvGePoint3d& after = row[index < last ? index + 1 : isClosed ? 1 : last];
  return (row[index] - before).normal() + (after - row[index]).normal();
}

KvPointRow rowBeyond(const KvPointRow& side, const KvPointRow& inner, double distance) {
  KvPointRow beyond = side;
  // Each point moves on in the direction from its inner neighbour, so both rows must have the same
  // length.
  for (std::size_t i = 0; i < side.size(); ++i) beyond[i] += (side[i] - inner[i]).normal() * distance;
  return beyond;
}

std::optional<KvGeCircArc3d> arcThrough(const KvPointRow& points) {
  // The corners of a rectangle lie on a circle too.
  if (points.size() <= kEvenSteps) return std::nullopt;
  const std::size_t third = points.size() / 3;
  const bool isClosed = coincide(points.front(), points.back());
  // For a closed row the last point repeats the first and cannot be the third one. With 33 points
  // the circle goes through points 0, 11 and 22 if closed, and 0, 11 and 32 if open.
  auto arc = KvGeCircArc3d::throughPoints(points.front(), points[third], isClosed ? points[2 * third] : points.back());
  // The arc found so far stops at its third point; a closed row needs the full turn.
  if (arc && isClosed) arc->setAngles(arc->startAng(), arc->startAng() + KvGe::kTwoPi);
  // Three points fit a circle whatever the others do, so the whole row is checked.
  return arc && liesOn(points, *arc) ? arc : std::nullopt;
}

std::unique_ptr<KvGeCurve3d> chainThrough(const KvPointRow& points) {
  KvGeCompositeCurve3d::Curves segments;
  KvGePoint3d corner = points.front();
  for (std::size_t i = 1; i < points.size(); ++i) {
    // A point is dropped when the segment from the last corner to the following point passes
    // through it. For (0,0), (1,0), (2,0), (2,1) the point (1,0) goes, and two segments remain
    // that meet at (2,0).
    const bool runsStraightOn =
        i + 1 < points.size() && KvGeLineSeg3d(corner, points[i + 1]).distanceTo(points[i]) <= kModelerResolution;
    if (!runsStraightOn) segments.push_back(KvGeLineSeg3d(std::exchange(corner, points[i]), points[i]).copy());
  }
  if (segments.size() == 1) return std::move(segments.front());
  return std::make_unique<KvGeCompositeCurve3d>(std::move(segments));
}

}  // namespace

KvPointGrid KvPointGrid::transposed() const {
  // Needs at least one row, and rows no longer than the first. Two rows of three points become
  // three rows of two.
  std::vector<KvPointRow> columns(m_rows.front().size());
  for (const KvPointRow& row : m_rows) {
    for (std::size_t i = 0; i < row.size(); ++i) columns[i].push_back(row[i]);
  }
  return KvPointGrid(std::move(columns));
}

bool KvPointGrid::isWellFormed() const {
  // The sizes are tested first, because the rest reads the first row.
  return m_rows.size() >= 2 && m_rows.front().size() >= 2 && std::ranges::all_of(m_rows, [&](const KvPointRow& row) {
           return row.size() == m_rows.front().size() && std::ranges::all_of(row, &KvGePoint3d::isFinite);
         });
}

// Visits each cell's area as a vector along its normal.
template <class Visit>
void KvPointGrid::forEachCellArea(Visit visit) const {
  // Half the cross product of a cell's diagonals is its area vector. For a unit square they are
  // (1,1) and (-1,1), whose product is 2, so the area is 1. A cell with one side shrunk to a point
  // works too.
  for (std::size_t j = 1; j < m_rows.size(); ++j) {
    const KvPointRow &lower = m_rows[j - 1], &upper = m_rows[j];
    for (std::size_t i = 1; i < lower.size(); ++i)
      visit((upper[i] - lower[i - 1]).crossProduct(upper[i - 1] - lower[i]) / 2);
  }
}

double KvPointGrid::area() const {
  double sum = 0;
  forEachCellArea([&](const KvGeVector3d& cell) { sum += cell.length(); });
  return sum;
}

std::optional<KvGeVector3d> KvPointGrid::planeNormal() const {
  KvGeVector3d sum;
  // Vectors are added here, not lengths as in area, so cells that face opposite ways cancel. A
  // full cylinder sums to about zero and has no plane normal.
  forEachCellArea([&](const KvGeVector3d& cell) { sum += cell; });
  if (sum.length() <= kModelerResolution * kModelerResolution) return std::nullopt;
  const KvGeVector3d normal = sum / sum.length();
  for (const KvPointRow& row : m_rows) {
    for (const KvGePoint3d& point : row) {
      // The sum alone does not prove flatness, so each point's distance from the plane through the
      // first point is checked.
      if (std::abs((point - m_rows[0][0]).dotProduct(normal)) > kModelerResolution) return std::nullopt;
    }
  }
  return normal;
}

void KvPointGrid::transformBy(const KvGeMatrix3d& matrix) {
  for (KvPointRow& row : m_rows) {
    for (KvGePoint3d& point : row) point.transformBy(matrix);
  }
}

KvPointGrid KvPointGrid::offsetBy(double distance) const {
  KvPointGrid offset = *this;
  // A flat grid moves as a whole. That also serves a filled face, whose last row is a single
  // repeated point and gives no direction along itself.
  if (const auto normal = planeNormal()) {
    offset.transformBy(KvGeMatrix3d::translation(*normal * distance));
    return offset;
  }
  const KvPointGrid columns = transposed();
  for (std::size_t j = 0; j < m_rows.size(); ++j) {
    for (std::size_t i = 0; i < m_rows[j].size(); ++i) {
      // Direction along the row × direction along the column, the same orientation as planeNormal.
      offset.m_rows[j][i] +=
          directionAt(m_rows[j], i).crossProduct(directionAt(columns.m_rows[i], j)).normal() * distance;
    }
  }
  return offset;
}

KvPointGrid KvPointGrid::withRowsExtendedBy(double distance) const {
  std::vector<KvPointRow> rows = m_rows;
  // A grid closed in this direction has no free side to extend.
  if (kvRowsCoincide(rows.front(), rows.back())) return *this;
  // A side shrunk to a point, such as the tip of a cone, stays as it is. The new rows are computed
  // from m_rows, which the insertions do not change.
  if (!isOnePoint(rows.back())) rows.push_back(rowBeyond(m_rows.back(), m_rows.rbegin()[1], distance));
  if (!isOnePoint(rows.front())) rows.insert(rows.begin(), rowBeyond(m_rows[0], m_rows[1], distance));
  return KvPointGrid(std::move(rows));
}

KvPointGrid KvPointGrid::extendedBy(double distance) const {
  // The second pass also lengthens the rows added by the first, which fills the corners: a 2 by 2
  // grid becomes 4 by 4.
  return withRowsExtendedBy(distance).transposed().withRowsExtendedBy(distance).transposed();
}

bool kvRowsCoincide(const KvPointRow& a, const KvPointRow& b) { return std::ranges::equal(a, b, coincide); }

std::unique_ptr<KvGeCurve3d> kvCurveThrough(const KvPointRow& points) {
  if (isOnePoint(points)) return nullptr;
  // Points in a line determine no circle, so the segment is tried before the arc.
  if (const KvGeLineSeg3d chord(points.front(), points.back()); liesOn(points, chord)) return chord.copy();
  const auto arc = arcThrough(points);
  return arc ? arc->copy() : chainThrough(points);
}

std::vector<double> kvSampleFractions(std::span<const KvGeCurve3d* const> curves) {
  std::vector<double> fractions;
  for (int step = 0; step <= kEvenSteps; ++step) fractions.push_back(1.0 * step / kEvenSteps);
  for (const KvGeCurve3d* const curve : curves) {
    const auto* const chain = curve->as<KvGeCompositeCurve3d>();
    double lengthSoFar = 0;
    for (int i = 0; chain && i + 1 < chain->numCurves(); ++i) {
      // The joints of a chain are added so that sampling does not cut its corners. Segments of
      // length 1 and 2 add 1/3 to the 33 even steps, which makes 34.
      fractions.push_back((lengthSoFar += chain->curveAt(i).length()) / chain->length());
    }
  }
  std::ranges::sort(fractions);
  // A joint that falls on an even step would otherwise give the same point twice.
  const auto repeats = std::ranges::unique(fractions, [](double a, double b) { return b - a < 1e-12; });
  fractions.erase(repeats.begin(), repeats.end());
  return fractions;
}

double kvParamAtFraction(const KvGeCurve3d& curve, double fraction) {
  const KvGeInterval interval = curve.getInterval();
  // The ends come straight from the interval, free of rounding in the search by length.
  if (fraction <= 0) return interval.lowerBound();
  if (fraction >= 1) return interval.upperBound();
  return curve.paramAtLength(interval.lowerBound(), fraction * curve.length());
}

KvPointRow kvSample(const KvGeCurve3d& curve, std::span<const double> fractions) {
  KvPointRow row;
  for (const double fraction : fractions) row.push_back(curve.evalPoint(kvParamAtFraction(curve, fraction)));
  return row;
}
