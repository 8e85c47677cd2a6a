/*
 * Builds the grids of extruded, revolved, swept, lofted, filled and fillet faces. Profiles are
 * sampled into a row of points, and that row is then moved, turned or blended into the further
 * rows, so all rows of a grid have equally many points. Sampling comes from kvSampleFractions,
 * which keeps corners in place. Closed shapes repeat their first row or column at the end, and
 * KvModelerGeometry recognizes the two as a seam.
 */
#include "modeler/sheets.h"

#include <algorithm>
#include <cmath>

#include "geometry/angle.h"
#include "geometry/line3d.h"
#include "geometry/matrix3d.h"

namespace KvSheets {

namespace {

constexpr int kRowsBetweenSections = 8;

std::vector<double> fractionsOf(const KvGeCurve3d& curve) { return kvSampleFractions(Curves{&curve}); }
KvPointRow samplesOf(const KvGeCurve3d& curve) { return kvSample(curve, fractionsOf(curve)); }

KvPointRow transformed(KvPointRow row, const KvGeMatrix3d& matrix) {
  for (KvGePoint3d& point : row) point.transformBy(matrix);
  return row;
}

KvPointGrid turned(const KvPointRow& row, const KvGePoint3d& axisPoint, const KvGeVector3d& axis, double angle,
                   double startAngle) {
  std::vector<KvPointRow> rows;
  // Without curves the fractions are just the even steps, so a turn has 33 rows. After a full turn
  // the last row falls on the first.
  for (const double fraction : kvSampleFractions({})) {
    rows.push_back(transformed(row, KvGeMatrix3d::rotation(startAngle + fraction * angle, axis, axisPoint)));
  }
  return KvPointGrid(std::move(rows));
}

KvGePoint3d between(const KvGePoint3d& from, const KvGePoint3d& to, double fraction) {
  return from + (to - from) * fraction;
}

KvGePoint3d centroidOf(const KvPointRow& points) {
  KvGeVector3d sum;
  for (const KvGePoint3d& point : points) sum += point.asVector();
  return KvGePoint3d::kOrigin + sum / static_cast<double>(points.size());
}

// How far the guides stray, on average, from their chords between two fractions of their lengths.
KvGeVector3d bendOf(const Curves& guides, double from, double to, double fraction) {
  KvGeVector3d bend;
  for (const KvGeCurve3d* const guide : guides) {
    // The third sample is the guide's own point, compared with the point at the same fraction of
    // the chord. Without guides the bend stays zero. At the end of a span it vanishes, so the rows
    // there still meet the section.
    const KvPointRow points = kvSample(*guide, std::array{from, to, std::lerp(from, to, fraction)});
    bend += (points[2] - between(points[0], points[1], fraction)) / static_cast<double>(guides.size());
  }
  return bend;
}

KvPointRow allPointsOf(const KvPointGrid& grid) {
  KvPointRow points;
  for (const KvPointRow& row : grid.rows()) points.insert(points.end(), row.begin(), row.end());
  return points;
}

// The direction in a flat face that leads away from a line in it, towards the hint or, failing that, the face's middle.
KvGeVector3d awayFrom(const KvGeLine3d& line, const KvGeVector3d& normal, const KvGePoint3d& hint,
                      const KvPointGrid& face) {
  const KvGeVector3d across = normal.crossProduct(line.direction());
  double side = (hint - line.pointOnLine()).dotProduct(across);
  // A hint on the line itself favours neither side, so the mean of the face's points decides.
  if (std::abs(side) <= kModelerResolution)
    side = (centroidOf(allPointsOf(face)) - line.pointOnLine()).dotProduct(across);
  return side < 0 ? -across : across;
}

}  // namespace

KvPointGrid extruded(const KvGeCurve3d& profile, const KvGeVector3d& direction, const KvDbSweepOptions& options) {
  // A direction of length 10 and a draft angle with tangent 0.1 move the top by 1.
  const double lean = direction.length() * std::tan(options.draftAngle);
  KvPointRow base, top;
  for (const double fraction : fractionsOf(profile)) {
    // A closed profile takes its last point and tangent from its start. The tangents can differ
    // where the loop closes in a corner, and the leaning top would then come apart at the seam.
    const double param = kvParamAtFraction(profile, profile.isClosed() && fraction >= 1 ? 0 : fraction);
    // Left of the profile's course, seen with the direction pointing at the viewer. A positive
    // draft so narrows a counterclockwise profile.
    const KvGeVector3d left = direction.crossProduct(profile.evalDerivative(param)).normal();
    base.push_back(profile.evalPoint(param));
    top.push_back(base.back() + direction + left * lean);
  }
  return KvPointGrid({base, top});
}

KvPointGrid revolved(const KvGeCurve3d& profile, const KvGePoint3d& axisPoint, const KvGeVector3d& axis, double angle,
                     double startAngle, const KvDbRevolveOptions& options) {
  KvPointRow row = samplesOf(profile);
  // Points on the axis stay where they are while turning, so the two added columns shrink to
  // single points that close the shape.
  if (options.closeToAxis && !profile.isClosed()) {
    const KvGeLine3d axisLine(axisPoint, axis);
    row.insert(row.begin(), axisLine.closestPointTo(row.front()));
    row.push_back(axisLine.closestPointTo(row.back()));
  }
  // More than a full turn would lay the face over itself.
  return turned(row, axisPoint, axis, std::clamp(angle, -KvGe::kTwoPi, KvGe::kTwoPi), startAngle);
}

KvPointGrid swept(const KvGeCurve3d& profile, const KvGeCurve3d& path, const KvDbSweepOptions& options) {
  const KvGePoint3d start = path.startPoint();
  const KvGeVector3d startTangent = path.evalDerivative(kvParamAtFraction(path, 0));
  const KvPointRow section = samplesOf(profile);

  std::vector<KvPointRow> rows;
  // Collects the rotations since the start of the path. Each step adds only the turn from the
  // previous tangent to the present one, so the section does not spin about the path by itself.
  KvGeMatrix3d heading;
  for (const double fraction : fractionsOf(path)) {
    const double param = kvParamAtFraction(path, fraction);
    const KvGeVector3d before = heading * startTangent, tangent = path.evalDerivative(param);
    heading.preMultBy(KvGeMatrix3d::rotation(before.angleTo(tangent), before.crossProduct(tangent), start));
    // The matrices act from right to left: scaling and twist about the start of the path, then the
    // heading, then the move to the path point. Halfway along, a scale factor of 2 and a twist of
    // 180 degrees give 1.5 and 90 degrees.
    rows.push_back(transformed(
        section, KvGeMatrix3d::translation(path.evalPoint(param) - start) * heading *
                     KvGeMatrix3d::rotation(options.alignAngle + fraction * options.twistAngle, startTangent, start) *
                     KvGeMatrix3d::scaling(std::lerp(1.0, options.scaleFactor, fraction), start)));
  }
  return KvPointGrid(std::move(rows));
}

KvPointGrid lofted(Curves sections, const Curves& guides, const KvDbLoftOptions& options) {
  // The first section comes again as the last one, which adds the span that closes the loft.
  if (options.closed) sections.push_back(sections.front());
  // One list for all sections gives them equally many points, joined index by index.
  const std::vector<double> fractions = kvSampleFractions(sections);
  const double spans = static_cast<double>(sections.size() - 1);

  std::vector<KvPointRow> rows = {kvSample(*sections.front(), fractions)};
  for (std::size_t span = 0; span + 1 < sections.size(); ++span) {
    // A copy is needed here, because adding rows can move the vector's storage.
    const KvPointRow from = rows.back(), to = kvSample(*sections[span + 1], fractions);
    for (int step = 1; step <= kRowsBetweenSections; ++step) {
      const double fraction = 1.0 * step / kRowsBetweenSections;
      // Each span uses an equal share of the guides' length. Three sections make two spans, so the
      // second follows the guides from 0.5 to 1 and the grid has 17 rows.
      const KvGeVector3d bend =
          options.ruled ? KvGeVector3d() : bendOf(guides, span / spans, (span + 1) / spans, fraction);
      KvPointRow& row = rows.emplace_back();
      for (std::size_t i = 0; i < from.size(); ++i) row.push_back(between(from[i], to[i], fraction) + bend);
    }
  }
  return KvPointGrid(std::move(rows));
}

KvPointGrid filled(const KvGeCurve3d& boundary) {
  KvPointRow rim = samplesOf(boundary);
  // A loop may close only within the resolution; the copy makes the seam exact.
  rim.back() = rim.front();
  // The second row repeats the middle point, so the cells are triangles that fan out from it. The
  // first rim point is left out of the mean because the last one repeats it.
  return KvPointGrid({rim, KvPointRow(rim.size(), centroidOf({rim.begin() + 1, rim.end()}))});
}

std::optional<KvPointGrid> fillet(const KvPointGrid& first, const KvGePoint3d& firstHint, const KvPointGrid& second,
                                  const KvGePoint3d& secondHint, double radius) {
  const auto firstNormal = first.planeNormal(), secondNormal = second.planeNormal();
  if (!firstNormal || !secondNormal) return std::nullopt;
  const KvGeVector3d along = firstNormal->crossProduct(*secondNormal).normal();
  // Parallel planes have no line in common to round off.
  if (along.length() <= kModelerResolution) return std::nullopt;

  const KvGePoint3d onFirst = first.rows()[0][0], onSecond = second.rows()[0][0];
  const KvGeVector3d toCrossing = firstNormal->crossProduct(along);
  // Goes from a point of the first face, within its plane and square to the crossing line, until
  // it meets the second plane. With planes z = 0 and x = 5 and a start at the origin, the line
  // passes through x = 5.
  const KvGeLine3d crossing(
      onFirst + toCrossing * ((onSecond - onFirst).dotProduct(*secondNormal) / toCrossing.dotProduct(*secondNormal)),
      along);

  const KvGeVector3d firstSide = awayFrom(crossing, *firstNormal, firstHint, first);
  const KvGeVector3d secondSide = awayFrom(crossing, *secondNormal, secondHint, second);
  const double halfOpening = firstSide.angleTo(secondSide) / 2;
  // The centre lies on the bisector at radius / sin of half the opening, and the contacts at
  // radius / tan of it. For faces at a right angle and radius 1 that is about 1.414 and 1.
  const KvGeVector3d toCenter = (firstSide + secondSide).normal() * (radius / std::sin(halfOpening));
  const KvGeVector3d toFirstContact = firstSide * (radius / std::tan(halfOpening));

  // The strip is as long as both faces reach.
  const auto paramOf = [&](const KvGePoint3d& point) { return crossing.paramOf(point); };
  const auto [firstLow, firstHigh] = std::ranges::minmax(allPointsOf(first), {}, paramOf);
  const auto [secondLow, secondHigh] = std::ranges::minmax(allPointsOf(second), {}, paramOf);
  // The overlap of the two ranges: 0 to 10 and 4 to 15 leave 4 to 10.
  const double low = std::max(paramOf(firstLow), paramOf(secondLow));
  const double high = std::min(paramOf(firstHigh), paramOf(secondHigh));
  if (high <= low) return std::nullopt;

  // Turns the contact line on the first face about the centre line to the one on the second. The
  // angle is what the opening leaves of 180 degrees, so a sharper edge gets a longer arc.
  return turned({crossing.evalPoint(low) + toFirstContact, crossing.evalPoint(high) + toFirstContact},
                crossing.pointOnLine() + toCenter, secondSide.crossProduct(firstSide), KvGe::kPi - 2 * halfOpening, 0);
}

}  // namespace KvSheets
