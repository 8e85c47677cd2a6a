/*
 * Computes how strongly each control point acts on a rational B-spline's point and first two
 * derivatives at a parameter. The parameter is clamped, its knot span is found, the shares of the
 * plain B-spline are built up degree by degree, and weights then turn them into rational ones. The
 * later steps divide and index without checks of their own, relying on what create has verified.
 */
#include "solver2d/core/spline_basis.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace solver2d {

std::shared_ptr<const SplineBasis> SplineBasis::create(int degree, std::vector<double> knots,
                                                       std::vector<double> weights) {
  // The order matters, as the size tests guard the indexing after them. Degree 2 with 4 weights
  // needs 7 knots, and the curve runs from knots[2] to knots[4].
  const bool isValid = degree >= 1 && std::ssize(weights) > degree && knots.size() == weights.size() + degree + 1 &&
                       std::ranges::all_of(knots, [](double knot) { return std::isfinite(knot); }) &&
                       std::ranges::is_sorted(knots) && knots[degree] < knots[weights.size()] &&
                       std::ranges::all_of(weights, [](double weight) { return weight > 0; });
  if (!isValid) return nullptr;
  return std::make_shared<SplineBasis>(SplineBasis(degree, std::move(knots), std::move(weights)));
}

SplineBasis::SplineBasis(int degree, std::vector<double> knots, std::vector<double> weights)
    : m_degree(degree), m_knots(std::move(knots)), m_weights(std::move(weights)) {}

double SplineBasis::clamp(double parameter) const {
  // NaN fails the comparison and gives the start.
  return parameter > startParameter() ? std::min(parameter, endParameter()) : startParameter();
}

std::vector<SplineBasis::Share> SplineBasis::sharesAt(double parameter) const {
  std::vector<Share> shares = polynomialSharesAt(clamp(parameter));
  Share sum;
  for (Share& share : shares) {
    const double weight = m_weights[share.controlPoint];
    // The share is weighted first, and the weighted share is then added to the sum.
    sum.value += share.value *= weight;
    sum.slope += share.slope *= weight;
    sum.bend += share.bend *= weight;
  }
  for (Share& share : shares) {
    // The quotient rule, solved for each derivative in turn: slope needs the value already
    // divided, and bend needs both finished results.
    share.value /= sum.value;
    share.slope = (share.slope - share.value * sum.slope) / sum.value;
    share.bend = (share.bend - 2 * share.slope * sum.slope - share.value * sum.bend) / sum.value;
  }
  return shares;
}

// The index of the knot at which the span begins. The end parameter belongs to the last span that is not empty.
int SplineBasis::spanAt(double parameter) const {
  // With knots 0 0 0 1 1 1 and degree 2, parameters 0 and 1 both give span 2. At the end,
  // upper_bound would run past the last knot.
  const auto next = parameter < endParameter() ? std::ranges::upper_bound(m_knots, parameter)
                                               : std::ranges::lower_bound(m_knots, parameter);
  return static_cast<int>(next - m_knots.begin()) - 1;
}

// The recurrence of Cox and de Boor, differentiated twice.
std::vector<SplineBasis::Share> SplineBasis::polynomialSharesAt(double parameter) const {
  const int span = spanAt(parameter);
  std::vector<Share> shares(m_degree + 1);
  shares[0].value = 1;
  for (int degree = 1; degree <= m_degree; ++degree) {
    // Going down, each share is read before its lower neighbour adds to it. At degree 1, a
    // parameter a quarter along the span turns the single share 1 into 0.75 and 0.25.
    for (int i = degree - 1; i >= 0; --i) {
      const double from = m_knots[span + i + 1 - degree];
      // Never 0, because this stretch of knots contains the span itself, which is not empty.
      const double width = m_knots[span + i + 1] - from;
      const double along = (parameter - from) / width;
      Share& lower = shares[i];
      const Share rising{.value = along * lower.value,
                         .slope = along * lower.slope + lower.value / width,
                         .bend = along * lower.bend + 2 * lower.slope / width};
      for (double Share::*part : {&Share::value, &Share::slope, &Share::bend}) {
        shares[i + 1].*part += rising.*part;
        lower.*part -= rising.*part;
      }
    }
  }
  for (int i = 0; i <= m_degree; ++i) shares[i].controlPoint = span - m_degree + i;
  return shares;
}

}  // namespace solver2d
