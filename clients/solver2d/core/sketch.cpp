/*
 * Decides whether a constraint has operands that fit its kind. The operand list is cut at its
 * first gap, and the kinds in it are looked up in the sketch. Constraints on three or four
 * operands are settled by counting kinds; pairs are sorted by kind, so that each combination is
 * tested in one order only.
 */
#include "solver2d/core/sketch.h"

#include <algorithm>

namespace solver2d {
namespace {

using enum GeometryKind;

bool isConic(GeometryKind kind) { return kind == kCircle || kind == kEllipse; }

// `a` is not after `b` in the order of the kinds.
bool fitsPair(ConstraintKind kind, GeometryKind a, GeometryKind b) {
  switch (kind) {
    case ConstraintKind::kConcentric: return (a == kPoint || isConic(a)) && isConic(b);
    case ConstraintKind::kParallel:
    case ConstraintKind::kPerpendicular: return a == kLine && b == kLine;
    case ConstraintKind::kCoincident: return a == kPoint || (a == kLine && b == kLine);
    case ConstraintKind::kTangent: return a != kPoint && b != kLine;
    case ConstraintKind::kEqualRadius: return a == kCircle && b == kCircle;
    case ConstraintKind::kNormal: return a == kLine && isConic(b);
    case ConstraintKind::kEqualCurvature: return a != kPoint && b == kSpline;
    default: return false;
  }
}

}  // namespace

// The span points into the constraint and must not outlive it. Operands {3, 7, -1, 5} give 3 and
// 7.
std::span<const GeometryId> Constraint::presentOperands() const {
  return {operands.begin(), std::ranges::find(operands, kNoGeometry)};
}

bool Sketch::canJudge(const Constraint& constraint) const {
  const auto operands = constraint.presentOperands();
  const auto kindOf = [&](std::size_t i) { return geometries[operands[i]].kind; };
  const auto countOf = [&](GeometryKind kind) {
    return std::ranges::count_if(operands, [&](GeometryId id) { return geometries[id].kind == kind; });
  };
  // This must come first: a circle and a kOther would pass the test for tangency, which excludes
  // only points and pairs of lines.
  if (countOf(kOther) > 0) return false;

  switch (constraint.kind) {
    case ConstraintKind::kEqualDistance: return countOf(kPoint) == 4;
    case ConstraintKind::kEquidistant: return operands.size() == 3 && countOf(kPoint) == 3;
    case ConstraintKind::kSymmetric:
      return operands.size() == 3 && kindOf(0) == kindOf(1) && kindOf(0) != kSpline && kindOf(2) == kLine;
    default: break;
  }
  // The lines below index operands and parameters 0 and 1, so other counts end here.
  if (operands.size() != 2) return false;
  const auto lacksParameter = [&](std::size_t i) { return kindOf(i) == kSpline && !constraint.parameters[i]; };
  if (constraint.kind != ConstraintKind::kCoincident && (lacksParameter(0) || lacksParameter(1))) return false;
  return fitsPair(constraint.kind, std::min(kindOf(0), kindOf(1)), std::max(kindOf(0), kindOf(1)));
}

}  // namespace solver2d
