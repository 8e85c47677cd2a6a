#pragma once

#include "geometry/knot_vector.h"
#include "geometry/piecewise_curve3d.h"

namespace KvGe {
class LengthTable;
}

// A curve shaped by control points over a knot vector. An index out of range throws KvError(eInvalidIndex).
class KvGeSplineEnt3d : public KvGePiecewiseCurve3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kSplineEnt3d;

  int degree() const { return m_degree; }
  // True when the curve has weights, even equal ones.
  bool isRational() const { return !m_weights.isEmpty(); }

  const KvGeKnotVector& knots() const { return m_knots; }
  int numKnots() const { return m_knots.length(); }
  double knotAt(int index) const { return m_knots[index]; }
  double startParam() const { return getInterval().lowerBound(); }
  double endParam() const { return getInterval().upperBound(); }

  const KvGePoint3dArray& controlPoints() const { return m_controlPoints; }
  int numControlPoints() const { return m_controlPoints.length(); }
  const KvGePoint3d& controlPointAt(int index) const { return m_controlPoints[index]; }

  KvGeInterval getInterval() const override;
  bool isPeriodic() const override { return m_isPeriodic; }

 protected:
  KvGeSplineEnt3d() = default;

  int m_degree = 0;
  bool m_isPeriodic = false;
  KvGeKnotVector m_knots;
  KvGePoint3dArray m_controlPoints;
  KvArray<double> m_weights;
};

// A non-uniform B-spline, rational or not, clamped or not. It always has control points + degree + 1 knots: a periodic
// one repeats its first control points at its end. The default curve has no control points and stays at the origin.
//
// The curve remembers its lengths once it is asked for one, so two threads must not measure the same object.
class KvGeNurbCurve3d final : public KvGeSplineEnt3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kNurbCurve3d;
  static constexpr int kMaxDegree = 25;

  KvGeNurbCurve3d() = default;
  // Throws KvError(eInvalidInput) for data that `create` refuses.
  KvGeNurbCurve3d(int degree, KvGeKnotVector knots, KvGePoint3dArray controlPoints, KvArray<double> weights = {},
                  bool isPeriodic = false);
  // Nothing unless the degree is 1 to kMaxDegree and below the number of control points, the knots have the right
  // count, never fall and leave an interval, the weights are none or one positive weight for each control point, and
  // all numbers are finite.
  static std::optional<KvGeNurbCurve3d> create(int degree, KvGeKnotVector knots, KvGePoint3dArray controlPoints,
                                               KvArray<double> weights = {}, bool isPeriodic = false);

  // Empty unless the curve is rational.
  const KvArray<double>& weights() const { return m_weights; }
  int numWeights() const { return m_weights.length(); }
  double weightAt(int index) const { return m_weights[index]; }

  // On a periodic curve the point's repetition moves with it, which keeps the curve closed.
  void setControlPointAt(int index, const KvGePoint3d& point);

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  // Also false for the default curve.
  bool isValid() const override;
  // Keeps the interval.
  void reverseParam() override;
  void transformBy(const KvGeMatrix3d& matrix) override;
  double closestParamTo(const KvGePoint3d& point) const override;
  KvGeExtents3d extents() const override;

 protected:
  Sample evaluateWithin(double param) const override;
  double lengthWithin(double param) const override;
  double paramWithin(double length) const override;

 private:
  int spanOf(double param) const;
  int numRepeatedPoints() const;
  KvArray<double> breaks() const;
  const KvGe::LengthTable& lengths() const;

  mutable std::shared_ptr<const KvGe::LengthTable> m_lengths;
};
