/*
 * Measures how far a drawn sketch is from meeting its constraints, with complex numbers as plane
 * vectors. errorOf turns the operands into Curve objects around an origin near them, puts the
 * lower geometry kind first and returns the error as a share of the given size, or as a sine for
 * pure directions. Where no closed formula is used, as for the distance to a spline, leastOf
 * searches along the curve. allConstraintsHold stops at the first error above 1e-9. A Curve points
 * into the spline data of its sketch, so the sketch must outlive it.
 */
#include "solver2d/measure.h"

#include <algorithm>
#include <complex>
#include <numbers>

namespace solver2d {
namespace {

using enum GeometryKind;
using Point = std::complex<double>;
using FinePoint = std::complex<long double>;

Point asPoint(Vec2 v) { return {v.x, v.y}; }

// The least value of a function over an interval.
template <class Function>
double leastOf(const Function& f, double from, double to) {
  // Samples are clamped beyond both ends, so values[0] equals values[1] and an end of the interval
  // can count as a dip too. values[i + 1] belongs to sample(i).
  constexpr int kSamples = 200;
  const auto sample = [&](int i) { return from + (to - from) * std::clamp(i, 0, kSamples) / kSamples; };
  std::vector<double> values;
  for (int i = -1; i <= kSamples + 1; ++i) values.push_back(f(sample(i)));
  double least = HUGE_VAL;
  for (int i = 0; i <= kSamples; ++i) {
    if (values[i + 1] > values[i] || values[i + 1] > values[i + 2]) continue;
    double low = sample(i - 1);
    double high = sample(i + 1);
    while (high - low > 1e-13) {
      const double middle = (low + high) / 2;
      // A step keeps 9/16 of the bracket, so one 0.01 wide shrinks to 1e-13 in about 45 steps.
      const double aside = (high - low) / 16;
      f(middle - aside) < f(middle + aside) ? high = middle + aside : low = middle - aside;
    }
    least = std::min(least, f(low));
  }
  return least;
}

// A point of a curve, its direction, its curvature vector, and the length over which those two tell.
struct Element {
  Point point;
  Point tangent;
  Point curvature;
  double reach = 0;
};

class Curve {
 public:
  Curve(const DrawnSketch& sketch, GeometryId id, Vec2 origin)
      : kind(sketch.geometries[id].kind),
        place(asPoint(sketch.at(id) - origin)),
        axis(asPoint(sketch.shape(id).direction)),
        a(sketch.shape(id).radius),
        b(kind == kEllipse ? sketch.shape(id).minorRadius : a) {
    for (const GeometryId point : sketch.geometries[id].controlPoints) {
      m_controlPoints.emplace_back(asPoint(sketch.at(point) - origin));
    }
    if (kind == kSpline) m_spline = &sketch.splines.at(id);
  }

  Point local(Point p) const { return (p - place) * std::conj(axis); }
  Point mirrored(Point p) const { return place + std::conj(local(p)) * axis; }

  Point at(double t) const {
    return kind == kSpline ? Point(deBoor(t, t)) : place + axis * Point(a * std::cos(t), b * std::sin(t));
  }

  // Negative inside a conic and to the right of a line; the distance, to the first order.
  double level(Point p) const {
    const Point q = local(p);
    if (kind == kLine) return q.imag();
    // The scale is 1 on the curve, and scale - 1 over the length of its gradient is the distance.
    // On a circle of radius 5, a point 7 from the centre gives 0.4 * 1.4 / 0.28 = 2. At the centre
    // the quotient would be 0 / 0, hence -b.
    const double scale = std::hypot(q.real() / a, q.imag() / b);
    return scale == 0 ? -b : (scale - 1) * scale / std::hypot(q.real() / a / a, q.imag() / b / b);
  }

  double distanceTo(Point p) const {
    if (kind == kPoint) return std::abs(p - place);
    if (kind != kSpline) return std::abs(level(p));
    return leastOf([&](double t) { return std::abs(at(t) - p); }, 0, 1);
  }

  // A spline's at its parameter, another curve's where it passes `near`.
  Element element(std::optional<double> parameter, Point near) const {
    if (kind == kLine) return {near - Point(0, level(near)) * axis, axis, 0};
    if (kind != kSpline) {
      // This is the parameter of the ellipse, not the polar angle: with radii 5 and 3, the local
      // point (5, 3) gives 45 degrees.
      const double t = std::atan2(local(near).imag() / b, local(near).real() / a);
      return elementOf(at(t), at(t + std::numbers::pi / 2) - place, place - at(t));
    }
    // Central differences over five values. The piece stays the one that holds *parameter, so
    // steps across a knot or past an end follow the same formula. Dividing by 12 * h * h = 4.8e-7
    // magnifies rounding, hence long double.
    constexpr long double h = 2e-4L;
    const auto f = [&](int steps) { return deBoor(*parameter + steps * h, *parameter); };
    return elementOf(Point(f(0)), Point((8.0L * (f(1) - f(-1)) - (f(2) - f(-2))) / (12 * h)),
                     Point((16.0L * (f(1) + f(-1)) - (f(2) + f(-2)) - 30.0L * f(0)) / (12 * h * h)));
  }

  GeometryKind kind;
  Point place;
  Point axis;
  double a;
  double b;

 private:
  static Element elementOf(Point point, Point velocity, Point acceleration) {
    const Point tangent = velocity / std::abs(velocity);
    // Only the acceleration across the tangent bends the curve. On a circle of radius r passed at
    // speed r this gives r / (r * r) = 1 / r towards the centre, whichever way the curve runs.
    return {point, tangent, Point(0, (acceleration * std::conj(tangent)).imag()) * tangent / std::norm(velocity),
            std::abs(velocity) / 3};
  }

  // The piece of the spline that holds `inside`, at any parameter.
  FinePoint deBoor(long double t, double inside) const {
    const auto& [degree, knots, weights] = *m_spline;
    // The bound on span keeps the last piece for the end parameter: degree 2, three weights and
    // knots 0 0 0 1 1 1 give span 2 at 0 and at 1.
    int span = degree;
    while (span + 1 < std::ssize(weights) && knots[span + 1] <= inside) ++span;
    std::vector<FinePoint> points;
    std::vector<long double> masses(weights.begin() + span - degree, weights.begin() + span + 1);
    for (int j = 0; j <= degree; ++j) points.push_back(m_controlPoints[span - degree + j] * masses[j]);
    for (int r = 1; r <= degree; ++r) {
      // Runs downwards because points[j] needs points[j - 1] from the previous round.
      for (int j = degree; j >= r; --j) {
        const double from = knots[span - degree + j];
        const long double share = (t - from) / (knots[span + 1 + j - r] - from);
        points[j] = (1 - share) * points[j - 1] + share * points[j];
        masses[j] = (1 - share) * masses[j - 1] + share * masses[j];
      }
    }
    return points[degree] / masses[degree];
  }

  const DrawnSketch::SplineNumbers* m_spline = nullptr;
  std::vector<FinePoint> m_controlPoints;
};

// A sine only for unit vectors, otherwise scaled by both lengths. Opposite directions give 0.
double sineBetween(Point a, Point b) { return std::abs((a * std::conj(b)).imag()); }

double tangentGap(const Curve& first, const Curve& conic) {
  if (first.kind == kLine) {
    // The line touches when its distance from the centre equals the half-width of the conic across
    // it. For radii 5 and 3 and a line along the major axis, that is hypot(5 * 0, 3 * 1) = 3.
    const Point along = first.axis * std::conj(conic.axis);
    return std::abs(std::abs(first.level(conic.place)) - std::hypot(conic.a * along.imag(), conic.b * along.real()));
  }
  if (conic.kind == kCircle) {
    const double distance = std::abs(first.place - conic.place);
    return std::min(std::abs(distance - first.a - conic.a), std::abs(distance - std::abs(first.a - conic.a)));
  }
  const auto mismatch = [&](double t) {
    const Point point = first.at(t);
    const Point tangent = first.at(t + std::numbers::pi / 2) - first.place;
    const Point normal(conic.local(point).real() / conic.a / conic.a, conic.local(point).imag() / conic.b / conic.b);
    return std::abs(conic.level(point)) + sineBetween(tangent, Point(0, 1) * normal * conic.axis) * conic.b / 10;
  };
  // The interval is 6.6 long, more than a full turn, so a contact near pi lies inside it and not
  // at its edge.
  return leastOf(mismatch, -3.3, 3.3);
}

}  // namespace

double errorOf(const DrawnSketch& sketch, const Constraint& constraint, double size) {
  const auto ids = constraint.presentOperands();
  // For a spline the geometry numbered just before it serves as origin, so a spline that comes
  // first must not have number 0.
  const GeometryId anyPoint = sketch.geometries[ids[0]].kind == kSpline ? ids[0] - 1 : ids[0];
  std::vector<Curve> operands;
  for (const GeometryId id : ids) operands.emplace_back(sketch, id, sketch.at(anyPoint));
  auto parameters = constraint.parameters;
  // The cases below count on this order, such as a line as p and a spline as q. Parameters belong
  // to their operands and must change places with them.
  if (operands[0].kind > operands[1].kind) {
    std::swap(operands[0], operands[1]);
    std::swap(parameters[0], parameters[1]);
  }
  const Curve& p = operands[0];
  const Curve& q = operands[1];
  const double distance = std::abs(p.place - q.place);

  switch (constraint.kind) {
    case ConstraintKind::kConcentric: return distance / size;
    case ConstraintKind::kParallel: return sineBetween(p.axis, q.axis);
    case ConstraintKind::kPerpendicular: return sineBetween(p.axis * Point(0, 1), q.axis);
    case ConstraintKind::kEqualRadius: return std::abs(p.a - q.a) / size;
    case ConstraintKind::kNormal: return p.distanceTo(q.place) / size;
    case ConstraintKind::kEqualDistance:
      return std::abs(distance - std::abs(operands[2].place - operands[3].place)) / size;
    case ConstraintKind::kEquidistant:
      return std::abs(p.distanceTo(operands[2].place) - q.distanceTo(operands[2].place)) / size;
    case ConstraintKind::kCoincident:
      if (parameters[1]) return p.distanceTo(q.at(*parameters[1])) / size;
      return q.distanceTo(p.place) / size + (p.kind == kLine ? sineBetween(p.axis, q.axis) : 0);
    case ConstraintKind::kSymmetric: {
      const Curve& axis = operands[2];
      const Point image = axis.mirrored(p.place);
      // The mirrored vector has the length size, which the division takes out again.
      const double turn = sineBetween(axis.mirrored(p.place + size * p.axis) - image, q.axis) / size;
      if (p.kind == kLine) return q.distanceTo(image) / size + turn;
      return (std::abs(image - q.place) + std::abs(p.a - q.a) + std::abs(p.b - q.b)) / size +
             (p.kind == kEllipse ? turn : 0);
    }
    case ConstraintKind::kTangent:
    case ConstraintKind::kEqualCurvature: {
      if (q.kind != kSpline) return tangentGap(p, q) / size;
      const Element onSpline = q.element(parameters[1], {});
      const Element onOther = p.element(parameters[0], onSpline.point);
      if (constraint.kind == ConstraintKind::kEqualCurvature) {
        // These are vectors, so equal bends to opposite sides still differ. Contact and direction
        // are not measured here.
        return std::abs(onSpline.curvature - onOther.curvature) * onSpline.reach * onSpline.reach / size;
      }
      return (std::abs(onSpline.point - onOther.point) +
              sineBetween(onSpline.tangent, onOther.tangent) * onSpline.reach) /
             size;
    }
    default: return 0;
  }
}

testing::AssertionResult allConstraintsHold(const DrawnSketch& sketch, double size) {
  for (const Constraint& constraint : sketch.constraints) {
    // The negated comparison makes a NaN fail as well.
    if (const double error = errorOf(sketch, constraint, size); !(error <= 1e-9)) {
      return testing::AssertionFailure() << "constraint " << &constraint - sketch.constraints.data() << " of kind "
                                         << static_cast<int>(constraint.kind) << " is off by " << error;
    }
  }
  for (const Geometry& geometry : sketch.geometries) {
    // Constraints alone would not notice this: two radii of -3 satisfy an equal radius.
    if (geometry.isConic() && !(geometry.shape.radius > 0)) return testing::AssertionFailure() << "a radius is gone";
  }
  return testing::AssertionSuccess();
}

}  // namespace solver2d
