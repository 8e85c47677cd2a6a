/*
 * Inspects the result of each attempt and adds goals that hold extents and parameters which went
 * wrong. The caller alternates between `goals` and `inspect`, and the holds keep their state from
 * one attempt to the next. The added goals refer to extents and ranges inside the problem, so its
 * lists must not change during that time.
 */
#include "solver2d/core/safeguards.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace solver2d {
namespace {

// As shares of an extent at the start.
constexpr double kShrunk = 1e-2;
constexpr double kCollapsed = 1e-5;

// For an extent that starts at 5, `kSubstantial` asks for at least 0.05 and `kPositive` for more
// than 0.00005, while `kNotZero` also accepts -0.2.
bool isSound(const Extent& extent, double value) {
  switch (extent.bound) {
    case Extent::Bound::kSubstantial: return value >= kShrunk * extent.start;
    case Extent::Bound::kPositive: return value > kCollapsed * extent.start;
    case Extent::Bound::kNotZero: return std::abs(value) > kCollapsed * extent.start;
    case Extent::Bound::kNone: break;
  }
  return true;
}

Goal halfTurn(const Variable& angle, std::span<const double> unknowns) {
  const double reached = angle.at(unknowns);
  // Turns back past the start, the shorter of the two ways. From 0 to a reached angle of 0.4, the
  // opposite is about -2.74 rather than 3.54.
  const double opposite = reached - std::copysign(std::numbers::pi, reached - angle.start);
  return {[&angle, opposite](Tape& tape) { return (tape(angle) - opposite) / angle.factor; }};
}

}  // namespace

Safeguards::Safeguards(const Problem& problem, std::span<const Goal> wishes)
    : m_problem(problem), m_wishes(wishes), m_holds(problem.extents.size() + problem.ranges.size()) {}

std::vector<const Goal*> Safeguards::goals() const {
  std::vector<const Hold*> holds;
  for (const Hold& hold : m_holds) {
    if (hold.isActive()) holds.push_back(&hold);
  }
  // Holds with the same place keep their stored order, extents before ranges.
  std::ranges::stable_sort(holds, {}, &Hold::place);

  std::vector<const Goal*> goals;
  auto hold = holds.begin();
  // Runs one step beyond the last wish, for the holds that come after all of them.
  for (int place = 0; place <= std::ssize(m_wishes); ++place) {
    for (; hold != holds.end() && (*hold)->place == place; ++hold) goals.push_back(&(*hold)->goal);
    if (place < std::ssize(m_wishes)) goals.push_back(&m_wishes[place]);
  }
  return goals;
}

Safeguards::Verdict Safeguards::inspect(std::span<const double> unknowns) {
  Verdict verdict;
  auto hold = m_holds.begin();
  // Visits extents and ranges in the order in which the constructor counted them, so that each
  // keeps its own hold.
  for (const Extent& extent : m_problem.extents) inspect(extent, unknowns, *hold++, verdict);
  for (const Range& range : m_problem.ranges) inspect(range, range.parameter.at(unknowns), *hold++, verdict);
  return verdict;
}

void Safeguards::inspect(const Extent& extent, std::span<const double> unknowns, Hold& hold, Verdict& verdict) {
  m_tape.moveTo(unknowns);
  const double value = extent.measure(m_tape).value;
  const bool isSoundNow = isSound(extent, value);
  verdict.isSound &= isSoundNow;
  if (!hold.isActive()) {
    // A hold can start while the value is still sound. The attempt then counts as a solution, but
    // another one is asked for.
    if (value >= kShrunk * extent.start) return;
    const int last = static_cast<int>(m_wishes.size());
    hold = {.goal = {[&extent](Tape& tape) { return extent.measure(tape) - extent.start; }},
            .place = last,
            .firstUnsoundPlace = last + 1};
    if (value < 0 && !extent.swing.isConstant()) m_detours.push_back(halfTurn(extent.swing, unknowns));
    verdict.wantsRetry = true;
    return;
  }

  (isSoundNow ? hold.lastSoundPlace : hold.firstUnsoundPlace) = hold.place;
  // Other holds have moved meanwhile, so a place that was sound may no longer be.
  if (hold.lastSoundPlace >= hold.firstUnsoundPlace) hold.lastSoundPlace = -1;
  // With 4 wishes the hold starts at place 4. If that is unsound, it goes to (-1 + 4) / 2 = 1; if
  // 1 is sound, to (1 + 4) / 2 = 2. The search ends when the place no longer changes, at 0 at the
  // earliest.
  const int next = (hold.lastSoundPlace + hold.firstUnsoundPlace) / 2;
  verdict.wantsRetry |= std::exchange(hold.place, next) != next;
}

void Safeguards::inspect(const Range& range, double value, Hold& hold, Verdict& verdict) {
  constexpr double kOvershoot = 1e-10;
  const double end = std::clamp(value, range.low, range.high);
  if (std::abs(value - end) <= kOvershoot * (range.high - range.low)) return;
  verdict.isSound = false;
  // The hold keeps place 0, before all wishes, so there is nowhere further to move it. Only its
  // first use asks for another attempt.
  verdict.wantsRetry |= !hold.isActive();
  hold.goal = {[&range, end](Tape& tape) { return (tape(range.parameter) - end) / range.parameter.factor; }};
}

}  // namespace solver2d
