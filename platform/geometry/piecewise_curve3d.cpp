/*
 * Carries points, derivatives and lengths on past the interval of a curve. Inside it the subclass
 * answers directly; outside, a closed curve is wrapped by whole turns and an open one runs on
 * straight at the speed of its end. lengthAt and paramAt split into the same three cases, so that
 * one undoes the other.
 */
#include "geometry/piecewise_curve3d.h"

bool KvGePiecewiseCurve3d::isClosed(const KvGeTol& tol) const {
  const KvGeInterval interval = getInterval();
  return interval.length() > 0 &&
         evaluateWithin(interval.lowerBound()).point.isEqualTo(evaluateWithin(interval.upperBound()).point, tol);
}

KvGePiecewiseCurve3d::Sample KvGePiecewiseCurve3d::evaluate(double param) const {
  const KvGeInterval interval = getInterval();
  if (interval.contains(param, 0)) return evaluateWithin(param);
  if (isClosed()) {
    // In [2, 4], parameter 7 is 2 turns after 3, and 1 is one turn before it. The clamp catches a
    // result that rounding puts just outside.
    const double turns = std::floor((param - interval.lowerBound()) / interval.length());
    return evaluateWithin(interval.clamp(param - turns * interval.length()));
  }
  const double end = interval.clamp(param);
  const KvGeVector3d derivative = derivativeBeyond(end);
  return {evaluateWithin(end).point + derivative * (param - end), derivative};
}

double KvGePiecewiseCurve3d::lengthAt(double param) const {
  const KvGeInterval interval = getInterval();
  if (interval.contains(param, 0)) return lengthWithin(param);
  if (isClosed()) {
    const double turns = std::floor((param - interval.lowerBound()) / interval.length());
    return turns * lengthWithin(interval.upperBound()) +
           lengthWithin(interval.clamp(param - turns * interval.length()));
  }
  const double end = interval.clamp(param);
  return lengthWithin(end) + (param - end) * derivativeBeyond(end).length();
}

double KvGePiecewiseCurve3d::paramAt(double length) const {
  const KvGeInterval interval = getInterval();
  const KvGeInterval lengths(0, lengthWithin(interval.upperBound()));
  if (lengths.contains(length, 0)) return paramWithin(length);
  if (isClosed()) {
    const double turns = std::floor(length / lengths.length());
    return turns * interval.length() + paramWithin(lengths.clamp(length - turns * lengths.length()));
  }
  const double end = length < 0 ? interval.lowerBound() : interval.upperBound();
  // The extra length is divided by the speed at the end: 4 more at speed 2 adds 2 to the
  // parameter.
  return end + (length - lengths.clamp(length)) / derivativeBeyond(end).length();
}

KvGeVector3d KvGePiecewiseCurve3d::derivativeBeyond(double endParam) const {
  const Sample end = evaluateWithin(endParam);
  const KvGeInterval interval = getInterval();
  if (!end.derivative.isZeroLength() || interval.length() == 0) return end.derivative;

  // A doubled control point stops the curve at its end; just before that it still shows where it is heading.
  constexpr double kJustInside = 1e-7;
  const double inside = interval.at(endParam == interval.lowerBound() ? kJustInside : 1 - kJustInside);
  const double meanSpeed = lengthWithin(interval.upperBound()) / interval.length();
  // So near the stop the derivative can be tiny, and the default tolerance would leave it
  // unscaled. A length of 10 over an interval of 2 gives the speed 5.
  return evaluateWithin(inside).derivative.normal(KvGeTol(0, 0)) * meanSpeed;
}
