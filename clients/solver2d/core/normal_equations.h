#pragma once

#include <memory>
#include <span>

#include "solver2d/core/linearization.h"

namespace solver2d {

// The sparse Cholesky factors of JᵀWJ + damping·I. The pattern only grows, so its ordering and symbolic factorisation
// serve all iterations of a solve and all steps of a drag.
class NormalEquations {
 public:
  NormalEquations();
  NormalEquations(NormalEquations&&) noexcept;
  NormalEquations& operator=(NormalEquations&&) noexcept;
  ~NormalEquations();

  // The rows before `firstSoftRow` have the weight 1, the others `softWeight`.
  [[nodiscard]] bool factorize(int unknownCount, const Linearization& rows, int firstSoftRow, double softWeight,
                               double damping);

  void solve(std::span<const double> rightSide, std::span<double> solution) const;

 private:
  class Factors;

  std::unique_ptr<Factors> m_factors;
};

}  // namespace solver2d
