/*
 * Arcs of circles and ellipses are built, evaluated, measured, cut by lines and transformed here
 * on one shared state: a centre, perpendicular unit axes with their normal, two radii and a start
 * and end angle. Axes given from outside pass through unitOr and unitAcross and angles through
 * setAngles, so a point can be resolved along the axes with plain dot products. A point becomes a
 * parameter in two steps: paramOf answers for the whole carrier, then angleWithin moves that angle
 * into the arc or rejects it. When the x axis moves to another place on the curve, shiftAngles
 * corrects the angles to match.
 */
#include "geometry/arc3d.h"

#include "geometry/curve_numerics.h"
#include "geometry/line3d.h"
#include "geometry/matrix3d.h"

using KvGe::kHalfPi;
using KvGe::kPi;
using KvGe::kTwoPi;
using KvGe::normalizedAngle;

namespace {

// Axes that are right but for rounding are left as they are, so that an arc built from its own numbers is the same arc.
constexpr double kRounding = 1e-14;

KvGeVector3d unitOr(const KvGeVector3d& v, const KvGeVector3d& fallback) {
  const double length = v.length();
  if (length == 0) return fallback;
  return std::abs(length - 1) <= kRounding ? v : v / length;
}

// The unit vector nearest to `v` that is perpendicular to the unit vector `axis`.
KvGeVector3d unitAcross(const KvGeVector3d& v, const KvGeVector3d& axis) {
  // A zero `v` becomes the axis itself and then goes the way of any parallel vector: its
  // projection vanishes and perpVector supplies the direction.
  const KvGeVector3d unit = unitOr(v, axis);
  if (std::abs(unit.dotProduct(axis)) <= kRounding) return unit;
  const KvGeVector3d across = unit.orthoProject(axis);
  return across.isZeroLength() ? axis.perpVector() : across.normal();
}

// The radius along a unit axis after a transform. A rigid one leaves it exactly as it is.
double scaledRadius(double radius, const KvGeVector3d& axisImage) {
  const double scale = axisImage.length();
  return std::abs(scale - 1) <= kRounding ? radius : radius * scale;
}

// A point on the positive x axis has the parameter 0, also when rounding has put it just before the full turn.
double liftedOntoAxis(double x, double y) {
  // The allowance bounds the angle near the centre and the distance farther out: at x = 0.01 it is
  // a hundredth of kDefault, at x = 50 it is kDefault itself.
  return x > 0 && y < 0 && y >= -KvGeTol::kDefault * std::min(x, 1.0) ? 0 : y;
}

// The arc from `start` that turns by `sweep` about the normal.
KvGeCircArc3d arcFrom(const KvGePoint3d& start, const KvGePoint3d& center, const KvGeVector3d& normal, double sweep) {
  KvGeCircArc3d arc(center, normal, center.distanceTo(start));
  const double startAngle = arc.paramOf(start);
  arc.setAngles(startAngle, startAngle + sweep);
  return arc;
}

// Where the carrier of `line` meets the whole circle, in the line's order.
KvGePoint3dArray carrierCrossings(const KvGeCircArc3d& circle, const KvGeLinearEnt3d& line, const KvGeTol& tol) {
  const KvGeVector3d direction = line.direction();
  const double radius = std::abs(circle.radius());
  const double slope = direction.dotProduct(circle.normal());
  const KvGePoint3d foot = line.evalPoint(line.paramOf(circle.center()));
  const double height = (foot - circle.center()).dotProduct(circle.normal());

  if (std::abs(slope) > tol.equalVector()) {
    const KvGePoint3d pierced = foot - direction * (height / slope);
    if (std::abs(pierced.distanceTo(circle.center()) - radius) > tol.equalPoint()) return {};
    return {pierced};
  }
  const double distance = foot.distanceTo(circle.center());
  if (std::abs(height) > tol.equalPoint() || distance > radius + tol.equalPoint()) return {};
  // A line that touches within the tolerance gives one point instead of two nearly equal ones.
  // Past this test the root below has a positive argument.
  if (distance >= radius - tol.equalPoint()) return {foot};
  // Half the chord by Pythagoras: radius 5 and distance 3 give sqrt(2 * 8) = 4.
  const KvGeVector3d halfChord = direction * std::sqrt((radius - distance) * (radius + distance));
  return {foot - halfChord, foot + halfChord};
}

// The speed along an ellipse repeats after half a turn.
KvGe::LengthTable halfTurnLengths(const KvGeEllipArc3d& ellipse) {
  constexpr double kBreaks[] = {0, kHalfPi, kPi};
  return {ellipse, kBreaks};
}

}  // namespace

void KvGeConicArc3d::setAngles(double startAngle, double endAngle) {
  m_startAngle = startAngle;
  // From 3π/2 to π/2 the difference -π normalizes to π, so the end becomes 5π/2. An end exactly
  // whole turns below the start gives an empty arc, not a full one.
  m_endAngle = endAngle < startAngle ? startAngle + normalizedAngle(endAngle - startAngle)
                                     : std::min(endAngle, startAngle + kTwoPi);
}

bool KvGeConicArc3d::isValid() const {
  return m_center.isFinite() && m_xAxis.isFinite() && m_yAxis.isFinite() && m_xRadius >= 0 && m_yRadius >= 0 &&
         std::isfinite(m_xRadius) && std::isfinite(m_yRadius) && std::isfinite(m_endAngle - m_startAngle);
}

KvGePoint3d KvGeConicArc3d::evalPoint(double param) const {
  return m_center + (m_xAxis * (m_xRadius * std::cos(param)) + m_yAxis * (m_yRadius * std::sin(param)));
}

KvGeVector3d KvGeConicArc3d::evalDerivative(double param) const {
  return m_yAxis * (m_yRadius * std::cos(param)) - m_xAxis * (m_xRadius * std::sin(param));
}

void KvGeConicArc3d::reverseParam() {
  m_yAxis = KvGeVector3d::kZero - m_yAxis;
  m_normal = KvGeVector3d::kZero - m_normal;
  // With the y axis flipped, the point at t is found at -t, so the old end becomes the new start:
  // 0 to π/2 turns into 3π/2 to 2π.
  const double startAngle = normalizedAngle(-m_endAngle);
  setAngles(startAngle, startAngle + getInterval().length());
}

bool KvGeConicArc3d::isClosed(const KvGeTol& tol) const { return getInterval().length() >= kTwoPi - tol.equalVector(); }

KvGeExtents3d KvGeConicArc3d::extents() const {
  KvGeExtents3d box(startPoint(), endPoint());
  for (int axis = 0; axis < 3; ++axis) {
    // Each coordinate is a cosine wave in t, with its extremes at this angle and half a turn on.
    // They count only where the arc passes them.
    const double extreme = std::atan2(m_yRadius * m_yAxis[axis], m_xRadius * m_xAxis[axis]);
    for (const double angle : {extreme, extreme + kPi}) {
      if (angleWithin(angle)) box.addPoint(evalPoint(angle));
    }
  }
  return box;
}

std::optional<double> KvGeConicArc3d::angleWithin(double angle) const {
  // This is the first such angle not below the start: for an arc from 3π/2 to 5π/2, the angle 0
  // becomes 2π.
  const double moved = m_startAngle + normalizedAngle(angle - m_startAngle);
  return moved <= m_endAngle ? std::optional(moved) : std::nullopt;
}

void KvGeConicArc3d::shiftAngles(double angle) {
  const double startAngle = normalizedAngle(m_startAngle - angle);
  setAngles(startAngle, startAngle + getInterval().length());
}

KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
  m_center = center;
  m_normal = unitOr(normal, KvGeVector3d::kZAxis);
  m_xAxis = unitAcross(refVec, m_normal);
  m_yAxis = m_normal.crossProduct(m_xAxis);
  setRadius(radius);
  setAngles(startAngle, endAngle);
}

std::optional<KvGeCircArc3d> KvGeCircArc3d::throughPoints(const KvGePoint3d& start, const KvGePoint3d& through,
                                                          const KvGePoint3d& end, const KvGeTol& tol) {
  const KvGeVector3d first = through - start;
  const KvGeVector3d second = end - through;
  if (first.isZeroLength(tol) || second.isZeroLength(tol) || first.isParallelTo(second, tol)) return std::nullopt;

  const KvGeVector3d chord = end - start;
  const KvGeVector3d normal = first.crossProduct(chord);
  // The circumcentre seen from `start`. For (0,0), (1,1), (2,0) the normal is (0,0,-2) and the
  // bracket (0,-4,0); their cross product (8,0,0) over 8 puts the centre at (1,0). The legs turn
  // by 90°, so the sweep is 180°.
  const KvGeVector3d toCenter =
      (chord * first.lengthSqrd() - first * chord.lengthSqrd()).crossProduct(normal) / (2 * normal.lengthSqrd());
  // An inscribed corner turns by half of the arc's angle.
  return arcFrom(start, start + toCenter, normal, 2 * first.angleTo(second));
}

std::optional<KvGeCircArc3d> KvGeCircArc3d::fromBulge(const KvGePoint3d& start, const KvGePoint3d& end, double bulge,
                                                      const KvGeVector3d& planeNormal) {
  const double size = std::abs(bulge);
  if (size <= KvGeTol::kDefault || start.isEqualTo(end)) return std::nullopt;
  const KvGeVector3d up = unitOr(planeNormal, KvGeVector3d::kZAxis);
  const KvGeVector3d normal = bulge > 0 ? up : KvGeVector3d::kZero - up;
  // The centre lies on the chord's perpendicular bisector. A bulge of 1 puts it on the midpoint,
  // for a half circle; 0.4142 puts it (2.4142 - 0.4142) / 4 = 0.5 chords away, for a quarter.
  // Above 1 it changes sides.
  const KvGePoint3d center = start.midPointTo(end) + normal.crossProduct(end - start) * ((1 / size - size) / 4);
  return arcFrom(start, center, normal, 4 * std::atan(size));
}

void KvGeCircArc3d::alignRefVec() {
  const KvGeVector3d refVec = m_normal.perpVector();
  // The new vector's angle is measured in the old axes, so this has to come before they are
  // overwritten.
  shiftAngles(std::atan2(refVec.dotProduct(m_yAxis), refVec.dotProduct(m_xAxis)));
  m_xAxis = refVec;
  m_yAxis = m_normal.crossProduct(refVec);
}

KvGePoint3dArray KvGeCircArc3d::intersectWith(const KvGeLinearEnt3d& line, const KvGeTol& tol) const {
  if (line.vector().isZeroLength(tol)) return {};
  KvGePoint3dArray points = carrierCrossings(*this, line, tol);
  points.removeIf([&](const KvGePoint3d& point) {
    // angleWithin has no tolerance, so a crossing that rounding has put just beyond an end is kept
    // by comparing points.
    const bool isOnArc =
        angleWithin(paramOf(point)) || point.isEqualTo(startPoint(), tol) || point.isEqualTo(endPoint(), tol);
    return !isOnArc || !line.spans(point, tol);
  });
  return points;
}

std::unique_ptr<KvGeCurve3d> KvGeCircArc3d::copy() const { return std::make_unique<KvGeCircArc3d>(*this); }

void KvGeCircArc3d::transformBy(const KvGeMatrix3d& matrix) {
  // The normal is taken from the images of both axes, not from its own image: a mirror that
  // negates X gives -X × Y = -Z, and the parameters stay valid.
  const KvGeVector3d xAxis = matrix * m_xAxis;
  set(matrix * m_center, xAxis.crossProduct(matrix * m_yAxis), xAxis, scaledRadius(radius(), xAxis), startAng(),
      endAng());
}

double KvGeCircArc3d::paramOf(const KvGePoint3d& point) const {
  const KvGeVector3d offset = point - m_center;
  const double x = offset.dotProduct(m_xAxis);
  const double y = liftedOntoAxis(x, offset.dotProduct(m_yAxis));
  return x == 0 && y == 0 ? 0 : normalizedAngle(std::atan2(y, x));
}

double KvGeCircArc3d::closestParamTo(const KvGePoint3d& point) const {
  if (const std::optional<double> param = angleWithin(paramOf(point))) return *param;
  // Outside the arc's angles, the distance grows with the turn away from the point, so the nearer
  // end is the closest place; a tie goes to the start.
  return point.distanceTo(startPoint()) <= point.distanceTo(endPoint()) ? startAng() : endAng();
}

KvGeEllipArc3d::KvGeEllipArc3d(const KvGePoint3d& center, const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis,
                               double majorRadius, double minorRadius, double startAngle, double endAngle) {
  m_center = center;
  m_xRadius = majorRadius;
  m_yRadius = minorRadius;
  setAxes(majorAxis, minorAxis);
  setAngles(startAngle, endAngle);
}

void KvGeEllipArc3d::setAxes(const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis) {
  // The arguments may refer to this ellipse's own axes. Storing the new x axis before the minor
  // one is done would spoil `minorAxis` in a call that exchanges the two.
  const KvGeVector3d xAxis = unitOr(majorAxis, KvGeVector3d::kXAxis);
  m_yAxis = unitAcross(minorAxis, xAxis);
  m_xAxis = xAxis;
  m_normal = m_xAxis.crossProduct(m_yAxis);
}

std::unique_ptr<KvGeCurve3d> KvGeEllipArc3d::copy() const { return std::make_unique<KvGeEllipArc3d>(*this); }

void KvGeEllipArc3d::transformBy(const KvGeMatrix3d& matrix) {
  m_center.transformBy(matrix);
  const KvGeVector3d xAxis = matrix * m_xAxis;
  const KvGeVector3d yAxis = matrix * m_yAxis;
  if (xAxis.isPerpendicularTo(yAxis)) {
    m_xRadius = scaledRadius(m_xRadius, xAxis);
    m_yRadius = scaledRadius(m_yRadius, yAxis);
    setAxes(xAxis, yAxis);
    return;
  }

  // The images are conjugate half diameters; the axes lie where the distance from the centre is stationary.
  const KvGeVector3d u = xAxis * m_xRadius;
  const KvGeVector3d v = yAxis * m_yRadius;
  // Turning the parameter by `angle` makes the two vectors perpendicular, with the longer one
  // first. For u = (1,0) and v = (1,1), atan2(2, -1) / 2 is about 58.3°, and the radii come out as
  // 1.618 and 0.618.
  const double angle = std::atan2(2 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd()) / 2;
  const KvGeVector3d major = u * std::cos(angle) + v * std::sin(angle);
  const KvGeVector3d minor = v * std::cos(angle) - u * std::sin(angle);
  m_xRadius = major.length();
  m_yRadius = minor.length();
  setAxes(major, minor);
  shiftAngles(angle);
}

double KvGeEllipArc3d::paramOf(const KvGePoint3d& point) const {
  const double a = m_xRadius;
  const double b = m_yRadius;
  const double x = (point - m_center).dotProduct(m_xAxis);
  const double y = liftedOntoAxis(x, (point - m_center).dotProduct(m_yAxis));
  if (std::abs(std::hypot(x / a, y / b) - 1) <= kRounding) return normalizedAngle(std::atan2(y / b, x / a));

  // The nearest point lies in the point's own quadrant, where the distance has a single minimum.
  const double inQuadrant = KvGe::findMinimum(0, kHalfPi, [&](double t) {
    // Half the derivative of the squared distance. It is -|b·y| at 0 and |a·x| at π/2, so the
    // minimum is enclosed.
    return (b * b - a * a) * std::sin(t) * std::cos(t) + std::abs(a * x) * std::sin(t) - std::abs(b * y) * std::cos(t);
  });
  // The absolute values folded the point into the first quadrant, and the signs unfold the result.
  // With both coordinates negative, 0.5 becomes 2.64, then -2.64, then 3.64.
  const double inHalf = a * x < 0 ? kPi - inQuadrant : inQuadrant;
  return normalizedAngle(b * y < 0 ? -inHalf : inHalf);
}

double KvGeEllipArc3d::closestParamTo(const KvGePoint3d& point) const {
  if (const std::optional<double> param = angleWithin(paramOf(point))) return *param;
  // The distance to an ellipse can have a second local minimum within the arc, so taking the
  // nearer end, as for a circle, is not enough.
  constexpr int kSamples = 64;
  const double ends[] = {startAng(), endAng()};
  return KvGe::searchClosestParam(*this, ends, kSamples, point);
}

double KvGeEllipArc3d::lengthAt(double param) const {
  const KvGe::LengthTable table = halfTurnLengths(*this);
  // Rounding down keeps the remainder from being negative: -π/2 gives -1 half turns and the
  // remainder π/2, thus minus one total plus a quarter's length.
  const double halfTurns = std::floor(param / kPi);
  return halfTurns * table.total() + table.lengthAt(*this, param - halfTurns * kPi);
}

double KvGeEllipArc3d::paramAt(double length) const {
  const KvGe::LengthTable table = halfTurnLengths(*this);
  const double halfTurns = std::floor(length / table.total());
  return halfTurns * kPi + table.paramAt(*this, length - halfTurns * table.total());
}
