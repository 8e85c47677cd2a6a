#pragma once

#include <span>
#include <vector>

namespace solver2d {

// One entry of a sparse gradient.
struct Term {
  int unknown;
  double slope;
};

// The values and gradients of a list of equations at one place: a sparse matrix by rows, and a vector.
class Linearization {
 public:
  int rowCount() const { return static_cast<int>(m_values.size()); }
  double value(int row) const { return m_values[row]; }
  std::span<const double> values() const { return m_values; }

  std::span<const Term> gradient(int row) const {
    return {m_terms.data() + m_starts[row], m_terms.data() + m_starts[row + 1]};
  }

  // How much a step changes the value of a row, to the first order.
  double change(int row, std::span<const double> step) const {
    double sum = 0;
    for (const Term& term : gradient(row)) sum += term.slope * step[term.unknown];
    return sum;
  }

  void clear() {
    m_terms.clear();
    m_values.clear();
    m_starts.resize(1);
  }

  // Adds to the gradient of the row that `endRow` will close.
  void addSlope(int unknown, double slope) {
    for (std::size_t i = m_starts.back(); i < m_terms.size(); ++i) {
      if (m_terms[i].unknown != unknown) continue;
      m_terms[i].slope += slope;
      return;
    }
    m_terms.push_back({unknown, slope});
  }

  void endRow(double value) {
    m_values.push_back(value);
    m_starts.push_back(m_terms.size());
  }

 private:
  std::vector<Term> m_terms;
  std::vector<std::size_t> m_starts{0};
  std::vector<double> m_values;
};

}  // namespace solver2d
