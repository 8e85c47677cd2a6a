#pragma once

#include <memory>
#include <vector>

namespace solver2d {

// The part of a rational B-spline that does not change when its control points move.
class SplineBasis {
 public:
  // The share of one control point in the curve's point and in its first two derivatives.
  struct Share {
    int controlPoint = 0;
    double value = 0;
    double slope = 0;
    double bend = 0;
  };

  // Takes as many knots as there are weights, plus the degree, plus one. Null if the numbers define no curve.
  static std::shared_ptr<const SplineBasis> create(int degree, std::vector<double> knots, std::vector<double> weights);

  double startParameter() const { return m_knots[m_degree]; }
  double endParameter() const { return m_knots[m_weights.size()]; }
  int spanCount() const { return static_cast<int>(m_weights.size()) - m_degree; }
  double clamp(double parameter) const;

  // The shares of the degree + 1 control points that act at a parameter, which is clamped to the curve.
  std::vector<Share> sharesAt(double parameter) const;

 private:
  SplineBasis(int degree, std::vector<double> knots, std::vector<double> weights);

  int spanAt(double parameter) const;
  std::vector<Share> polynomialSharesAt(double parameter) const;

  int m_degree;
  std::vector<double> m_knots;
  std::vector<double> m_weights;
};

}  // namespace solver2d
