/*
 * Evaluates conics and splines at two levels. Tape versions compute with Real, so results depend
 * on the unknowns; the Vec2 and double versions run the same formulas on a fresh Tape and keep
 * just the value. Nearest-parameter searches use those plain versions, through a sampled search
 * that golden-section steps then sharpen. Conic and Spline hold bare pointers, so the variables
 * and geometry must outlive them.
 */
#include "solver2d/core/curves.h"

#include <algorithm>
#include <numbers>

namespace solver2d {
namespace {

using std::numbers::pi;

constexpr int kEllipseSamples = 64;
constexpr int kSamplesPerSpan = 16;

// Golden-section search.
double refine(const std::function<double(double)>& distance, double from, double to) {
  // About 0.382. Each step keeps 0.618 of the interval, and 0.618^72 is about 1e-15, so the width
  // ends near rounding.
  constexpr double kSection = 2 - std::numbers::phi;
  constexpr int kIterations = 72;
  double best = from + kSection * (to - from);
  double least = distance(best);
  for (int i = 0; i < kIterations; ++i) {
    const double probe = best + kSection * (to - best);
    if (const double value = distance(probe); value < least) {
      from = best;
      best = probe;
      least = value;
    } else {
      // The interval turns round here, so `to` may lie below `from`. From 0 to 1 with best 0.382,
      // a worse probe at 0.618 leaves 0.618 to 0, and best is again 0.382 of the way along. One
      // new evaluation per step is therefore enough.
      to = from;
      from = probe;
    }
  }
  return best;
}

}  // namespace

// Needs a sampleCount of at least 1, and samples dense enough to show the deepest valley.
double argumentOfLeast(const std::function<double(double)>& distance, double from, double to, int sampleCount) {
  const auto sample = [&](int i) { return std::lerp(from, to, std::clamp(i, 0, sampleCount) / double(sampleCount)); };
  std::vector<double> values(sampleCount + 1);
  for (int i = 0; i <= sampleCount; ++i) values[i] = distance(sample(i));

  // Starting from the first sample keeps an exact minimum at `from`, which the refinement would
  // merely approach.
  double best = from;
  double least = values[0];
  for (int i = 0; i <= sampleCount; ++i) {
    // The strict test on the left and the loose one on the right let a flat run count once, at its
    // first sample.
    const bool isValley = (i == 0 || values[i] < values[i - 1]) && (i == sampleCount || values[i] <= values[i + 1]);
    if (!isValley) continue;
    const double candidate = refine(distance, sample(i - 1), sample(i + 1));
    if (const double value = distance(candidate); value < least) {
      best = candidate;
      least = value;
    }
  }
  return best;
}

// On an ellipse the parameter is not the polar angle: it is turned on a unit circle, which is then
// stretched along both axes.
RealVec Conic::pointAt(Tape& tape, const Real& parameter) const {
  const RealVec onCircle = directionAt(parameter);
  if (m_isCircle) return pointFacing(tape, onCircle);
  const RealVec axis = directionAt(tape(m_variables->angle));
  return tape(m_variables->position) + tape(m_variables->radius) * onCircle.x * axis +
         tape(m_variables->minorRadius) * onCircle.y * leftOf(axis);
}

RealVec Conic::pointFacing(Tape& tape, const RealVec& normal) const {
  const Real major = tape(m_variables->radius);
  if (m_isCircle) return tape(m_variables->position) + major * normal;
  const Real minor = tape(m_variables->minorRadius);
  const RealVec axis = directionAt(tape(m_variables->angle));
  // With radii 2 and 1 and a normal at 45 degrees to the axis, this is (2, 1)/√5, and the point
  // lies at (4, 1)/√5 from the center.
  const RealVec onCircle = unit(RealVec{major * dot(axis, normal), minor * cross(axis, normal)});
  return tape(m_variables->position) + major * onCircle.x * axis + minor * onCircle.y * leftOf(axis);
}

Real Conic::curvatureFacing(Tape& tape, const RealVec& normal) const {
  const Real major = tape(m_variables->radius);
  if (m_isCircle) return 1 / major;
  const Real minor = tape(m_variables->minorRadius);
  const RealVec axis = directionAt(tape(m_variables->angle));
  // The distance from the center to the tangent. With radii 2 and 1 and the normal along the axis
  // it is 2, and the curvature 8/4 = 2.
  const Real support = length(RealVec{major * dot(axis, normal), minor * cross(axis, normal)});
  const Real area = major * minor;
  return support * support * support / (area * area);
}

Vec2 Conic::pointAt(double parameter) const {
  Tape start;
  return valueOf(pointAt(start, parameter));
}

Vec2 Conic::pointFacing(Vec2 normal) const {
  Tape start;
  return valueOf(pointFacing(start, constant(normal)));
}

double Conic::parameterNear(Vec2 point) const {
  if (m_isCircle) return angleOf(point - center());
  return argumentOfLeast([&](double t) { return length(pointAt(t) - point); }, -pi, pi, kEllipseSamples);
}

// Subtracting the conjugate point from the center, not the reverse, makes the left normal point
// outward.
Vec2 Conic::normalNear(Vec2 point) const {
  // The tangent is parallel to the conjugate radius.
  return unit(leftOf(center() - pointAt(parameterNear(point) + pi / 2)));
}

RealVec Spline::pointAt(Tape& tape, const Real& parameter) const {
  const double onCurve = basis().clamp(parameter.value);
  const std::vector<Share> shares = basis().sharesAt(onCurve);
  const RealVec point = blend(tape, shares, &Share::value);
  // The shares come from a plain number, so the last term alone carries the derivative by the
  // parameter. Inside the range it adds zero but must stay.
  return point + (parameter - onCurve) * blend(tape, shares, &Share::slope);
}

RealVec Spline::legAt(Tape& tape, double parameter) const {
  const std::vector<Share> shares = basis().sharesAt(parameter);
  double total = 0;
  for (const Share& share : shares) total += std::abs(share.slope);
  // Slopes -3 and 3 give a factor of 1/3, hence the plain difference of the two control points. If
  // all slopes vanish, so does the leg.
  return Real(total > 0 ? 2 / total : 0) * blend(tape, shares, &Share::slope);
}

Real Spline::curvatureAt(Tape& tape, double parameter) const {
  const std::vector<Share> shares = basis().sharesAt(parameter);
  const RealVec velocity = blend(tape, shares, &Share::slope);
  const Real speed = length(velocity);
  // The speed must not be zero; addEqualCurvature checks the leg's length at the start before
  // using this.
  return cross(velocity, blend(tape, shares, &Share::bend)) / (speed * speed * speed);
}

GeometryId Spline::controlPointAt(double parameter) const {
  for (const Share& share : basis().sharesAt(parameter)) {
    // A share of 1, give or take rounding, means that this control point alone sets the position.
    if (share.value >= 1 - 1e-14) return m_geometry->controlPoints[share.controlPoint];
  }
  return kNoGeometry;
}

Vec2 Spline::pointAt(double parameter) const {
  Tape start;
  return valueOf(pointAt(start, parameter));
}

Vec2 Spline::legAt(double parameter) const {
  Tape start;
  return valueOf(legAt(start, parameter));
}

double Spline::parameterNear(Vec2 point) const {
  return argumentOfLeast([&](double t) { return length(pointAt(t) - point); }, basis().startParameter(),
                         basis().endParameter(), kSamplesPerSpan * basis().spanCount());
}

RealVec Spline::blend(Tape& tape, const std::vector<Share>& shares, double Share::*part) const {
  RealVec sum;
  for (const Share& share : shares) {
    // A share holds an index into this spline's control points, which in turn gives the id of the
    // variables.
    sum = sum + Real(share.*part) * tape((*m_variables)[m_geometry->controlPoints[share.controlPoint]].position);
  }
  return sum;
}

}  // namespace solver2d
