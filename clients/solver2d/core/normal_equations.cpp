/*
 * Sums the weighted outer products of the row gradients into the lower triangle of a sparse matrix
 * and factorises it with a shift on the diagonal. `NormalEquations::factorize` zeroes the values
 * but keeps the pattern, so rows with the same structure skip the symbolic analysis. A product
 * without a slot in the pattern waits in `m_outsidePattern` and is merged just before the numeric
 * factorisation. `solve` reads the stored factors, so a successful `factorize` has to come first.
 */
#include "solver2d/core/normal_equations.h"

#include <algorithm>
#include <vector>

#include <Eigen/SparseCholesky>

namespace solver2d {

class NormalEquations::Factors {
 public:
  explicit Factors(int size) : m_lower(size, size) {
    // The zeros put the whole diagonal into the pattern. They also leave the list filled, so the
    // first `factorize` runs `growPattern` and with it the analysis that the numeric step needs.
    for (int i = 0; i < size; ++i) m_outsidePattern.emplace_back(i, i, 0);
  }

  Eigen::Index size() const { return m_lower.cols(); }

  void clear() { m_lower.coeffs().setZero(); }

  void addOuterProduct(std::span<const Term> gradient, double weight) {
    for (const Term& column : gradient) {
      for (const Term& row : gradient) {
        if (row.unknown >= column.unknown) add(row.unknown, column.unknown, weight * row.slope * column.slope);
      }
    }
  }

  bool factorize(double damping) {
    if (!m_outsidePattern.empty()) growPattern();
    m_cholesky.setShift(damping);
    m_cholesky.factorize(m_lower);
    return m_cholesky.info() == Eigen::Success;
  }

  void solve(std::span<const double> rightSide, std::span<double> solution) const {
    Eigen::VectorXd::Map(solution.data(), size()) = m_cholesky.solve(Eigen::VectorXd::Map(rightSide.data(), size()));
  }

 private:
  using Matrix = Eigen::SparseMatrix<double>;

  void add(int row, int column, double value) {
    const int* rows = m_lower.innerIndexPtr();
    const int* end = rows + m_lower.outerIndexPtr()[column + 1];
    // `setFromTriplets` leaves the storage compressed and the rows of a column sorted. The column
    // bounds and the binary search both depend on that.
    const int* found = std::lower_bound(rows + m_lower.outerIndexPtr()[column], end, row);
    if (found != end && *found == row) {
      m_lower.valuePtr()[found - rows] += value;
    } else {
      m_outsidePattern.emplace_back(row, column, value);
    }
  }

  void growPattern() {
    for (int column = 0; column < size(); ++column) {
      for (Matrix::InnerIterator entry(m_lower, column); entry; ++entry) {
        m_outsidePattern.emplace_back(entry.index(), column, entry.value());
      }
    }
    // Triplets for the same place are added up, so the values summed so far survive, as do several
    // products waiting for one new entry. Zeros are kept as entries.
    m_lower.setFromTriplets(m_outsidePattern.begin(), m_outsidePattern.end());
    m_outsidePattern.clear();
    m_cholesky.analyzePattern(m_lower);
  }

  Matrix m_lower;
  std::vector<Eigen::Triplet<double>> m_outsidePattern;
  Eigen::SimplicialLDLT<Matrix> m_cholesky;
};

NormalEquations::NormalEquations() = default;
NormalEquations::NormalEquations(NormalEquations&&) noexcept = default;
NormalEquations& NormalEquations::operator=(NormalEquations&&) noexcept = default;
NormalEquations::~NormalEquations() = default;

bool NormalEquations::factorize(int unknownCount, const Linearization& rows, int firstSoftRow, double softWeight,
                                double damping) {
  if (!m_factors || m_factors->size() != unknownCount) m_factors = std::make_unique<Factors>(unknownCount);
  m_factors->clear();
  for (int row = 0; row < rows.rowCount(); ++row) {
    m_factors->addOuterProduct(rows.gradient(row), row < firstSoftRow ? 1 : softWeight);
  }
  return m_factors->factorize(damping);
}

void NormalEquations::solve(std::span<const double> rightSide, std::span<double> solution) const {
  m_factors->solve(rightSide, solution);
}

}  // namespace solver2d
