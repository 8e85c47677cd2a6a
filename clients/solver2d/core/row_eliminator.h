#pragma once

#include <array>
#include <vector>

#include "solver2d/core/linearization.h"

namespace solver2d {

// How far the one or two rows of a goal can still be changed once the rows before them are held.
struct Freedom {
  int rank = 0;
  std::array<double, 2> direction{1, 0};  // with rank 1: the only way in which their values can move, of length 1
};

// Sparse Gaussian elimination in the order of priority. One pass tells for every goal how much freedom the
// constraints and the goals before it leave, where least squares would need a factorisation for each.
class RowEliminator {
 public:
  // Eliminates the first `hardRowCount` rows, in whichever order keeps the others sparse.
  void start(int unknownCount, const Linearization& rows, int hardRowCount);

  // Eliminates the next one or two rows.
  Freedom takeGoal(int rowCount);

  // The unknowns that the rows eliminated so far leave free.
  int freeUnknownCount() const { return m_freeUnknownCount; }

 private:
  using Row = std::vector<Term>;

  struct Column {
    std::vector<int> rows;  // may still list rows that have lost their term
    int load = 0;           // how much fill a pivot here would spread
  };

  void eliminateHardRows();
  bool isIndependent(int row) const;
  Term choosePivot(int row) const;
  void eliminate(int row, Term pivot);
  void subtract(int target, double multiple, const Row& source, int pivotUnknown);
  void append(int row, Term term);
  void retire(int row);
  int loadOf(int row) const;

  std::vector<Row> m_rows;
  std::vector<Column> m_columns;
  std::vector<int> m_placeInTarget;
  int m_hardRowCount = 0;
  int m_nextRow = 0;
  int m_freeUnknownCount = 0;
};

}  // namespace solver2d
