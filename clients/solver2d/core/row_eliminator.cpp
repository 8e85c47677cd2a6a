/*
 * Eliminates the constraint rows first and then, goal by goal, the rows that follow them.
 * Eliminating a row removes its pivot unknown from the rows still to come, so what remains of a
 * later row shows what the earlier ones leave open. `start` must run before `takeGoal`, which
 * walks through the goal rows in their stored order. The lists and loads of the columns are kept
 * up to date throughout to find the affected rows and cheap pivots.
 */
#include "solver2d/core/row_eliminator.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace solver2d {
namespace {

// Gradients start with slopes of about 1.
constexpr double kNegligibleSlope = 1e-12;
// A row whose slopes have all fallen to this size counts as a combination of the rows before it.
// It lies well above the negligible slope because cancellation leaves remnants.
constexpr double kDependentSlope = 1e-7;

// A pivot may be this much smaller than the largest slope of its row.
constexpr double kPivotThreshold = 0.1;

constexpr int kNowhere = -1;

double largestSlope(std::span<const Term> row) {
  double largest = 0;
  for (const Term& term : row) largest = std::max(largest, std::abs(term.slope));
  return largest;
}

double slopeAlong(std::span<const Term> row, int unknown) {
  const auto found = std::ranges::find(row, unknown, &Term::unknown);
  return found == row.end() ? 0 : found->slope;
}

}  // namespace

void RowEliminator::start(int unknownCount, const Linearization& rows, int hardRowCount) {
  m_hardRowCount = m_nextRow = hardRowCount;
  m_freeUnknownCount = unknownCount;
  m_placeInTarget.assign(unknownCount, kNowhere);

  // The lists of an earlier pass keep their memory.
  m_columns.resize(unknownCount);
  for (Column& column : m_columns) {
    column.rows.clear();
    column.load = 0;
  }
  // Grows but does not shrink. Spare rows may hold old terms, but no column lists them, so they
  // are not reached.
  if (std::ssize(m_rows) < rows.rowCount()) m_rows.resize(rows.rowCount());
  for (int row = 0; row < rows.rowCount(); ++row) {
    m_rows[row].clear();
    for (const Term& term : rows.gradient(row)) {
      if (std::abs(term.slope) > kNegligibleSlope) append(row, term);
    }
  }
  eliminateHardRows();
}

// Short rows go first, and a row that has grown waits for a later round: chains then shrink from everywhere at once
// instead of gathering in one long row.
void RowEliminator::eliminateHardRows() {
  std::vector<int> waiting(m_hardRowCount);
  for (int row = 0; row < m_hardRowCount; ++row) waiting[row] = row;
  // The limit runs 1, 2, 3, 4, 6, 8, 11 and so on. It rises in each round, so even the longest row
  // gets its turn.
  for (std::size_t longest = 1; !waiting.empty(); longest += 1 + longest / 4) {
    std::size_t kept = 0;
    for (const int row : waiting) {
      if (m_rows[row].size() > longest) {
        // Compacts the list in place, which works because `kept` never passes the entry being
        // read. The length is tested when the row's turn comes, after the eliminations earlier in
        // the round.
        waiting[kept++] = row;
      } else if (isIndependent(row)) {
        eliminate(row, choosePivot(row));
      } else {
        retire(row);
      }
    }
    waiting.resize(kept);
  }
}

Freedom RowEliminator::takeGoal(int rowCount) {
  const int first = m_nextRow;
  m_nextRow += rowCount;
  int strong = first;
  int weak = m_nextRow - 1;
  // With the stronger row first, one test settles the case in which both are dependent. For a
  // single row, `strong` and `weak` are the same row, and retiring it twice does nothing more.
  if (largestSlope(m_rows[weak]) > largestSlope(m_rows[strong])) std::swap(strong, weak);
  if (!isIndependent(strong)) {
    retire(strong);
    retire(weak);
    return {};
  }

  const Term pivot = choosePivot(strong);
  // Must be read before `eliminate`, which clears the strong row and removes this unknown from the
  // weak one.
  const double multiple = slopeAlong(m_rows[weak], pivot.unknown) / pivot.slope;
  eliminate(strong, pivot);
  if (rowCount == 1) return {.rank = 1};
  if (isIndependent(weak)) {
    eliminate(weak, choosePivot(weak));
    return {.rank = 2};
  }
  retire(weak);
  Freedom freedom{.rank = 1};
  // Nothing is left of the weak row, so its value moves by `multiple` times that of the strong
  // one. A multiple of 0.75 gives the direction (0.8, 0.6).
  freedom.direction[strong - first] = 1 / std::sqrt(1 + multiple * multiple);
  freedom.direction[weak - first] = multiple * freedom.direction[strong - first];
  return freedom;
}

bool RowEliminator::isIndependent(int row) const { return largestSlope(m_rows[row]) > kDependentSlope; }

// Among the slopes that are large enough, the lowest load wins, then the larger slope. Slopes 1,
// 0.2 and 0.05 with loads 9, 3 and 0 give 0.2, since 0.05 is below the threshold of 0.1. The row
// must not be empty, which `isIndependent` ensures.
Term RowEliminator::choosePivot(int row) const {
  const double smallest = kPivotThreshold * largestSlope(m_rows[row]);
  const auto cost = [&](const Term& term) {
    const double size = std::abs(term.slope);
    return std::tuple(!(size >= smallest), m_columns[term.unknown].load, -size);
  };
  return std::ranges::min(m_rows[row], {}, cost);
}

void RowEliminator::eliminate(int row, Term pivot) {
  // The loop may run over this list while `subtract` appends to others: a target that is changed
  // already has the pivot unknown, so it is not appended here. Stale or repeated entries yield a
  // slope of 0 and are skipped.
  for (const int target : m_columns[pivot.unknown].rows) {
    if (target == row) continue;
    const double slope = slopeAlong(m_rows[target], pivot.unknown);
    if (slope != 0) subtract(target, slope / pivot.slope, m_rows[row], pivot.unknown);
  }
  retire(row);
  --m_freeUnknownCount;
}

void RowEliminator::subtract(int target, double multiple, const Row& source, int pivotUnknown) {
  Row& terms = m_rows[target];
  for (int i = 0; i < std::ssize(terms); ++i) m_placeInTarget[terms[i].unknown] = i;
  for (const Term& term : source) {
    if (const int place = m_placeInTarget[term.unknown]; place != kNowhere) {
      terms[place].slope -= multiple * term.slope;
    } else {
      append(target, {term.unknown, -multiple * term.slope});
    }
  }

  std::size_t kept = 0;
  for (const Term& term : terms) {
    m_placeInTarget[term.unknown] = kNowhere;
    // The pivot unknown is dropped by number, since rounding could leave a remnant of it. Taking
    // twice x + z from 2x + y leaves y - 2z.
    if (term.unknown != pivotUnknown && std::abs(term.slope) > kNegligibleSlope) {
      terms[kept++] = term;
    } else {
      m_columns[term.unknown].load -= loadOf(target);
    }
  }
  terms.resize(kept);
}

void RowEliminator::append(int row, Term term) {
  m_rows[row].push_back(term);
  m_columns[term.unknown].rows.push_back(row);
  m_columns[term.unknown].load += loadOf(row);
}

void RowEliminator::retire(int row) {
  // Takes the row out of the loads, so that finished rows no longer influence the choice of
  // pivots. Its entries in the column lists stay behind.
  for (const Term& term : m_rows[row]) m_columns[term.unknown].load -= loadOf(row);
  m_rows[row].clear();
}

// Fill in a constraint is worse, since it spreads further when that row's turn comes.
int RowEliminator::loadOf(int row) const { return row < m_hardRowCount ? 3 : 2; }

}  // namespace solver2d
