#include "solver2d/core/minimizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace solver2d {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kRounding = 8 * std::numeric_limits<double>::epsilon();

// As shares of the size of the part.
constexpr double kPrecision = 5e-14;          // equations are solved this well
constexpr double kSingularPrecision = 1e-11;  // or this well, at a double root
constexpr double kResolution = 1e-12;         // a shorter step is not worth taking
constexpr double kReach = 4;

// Keeps the normal equations definite when constraints are redundant or leave freedom.
constexpr double kLeastDamping = 1e-11;
constexpr double kLeastCaution = 1e-4;

// The weight of an objective beside the constraints, and the least damping of a descent in the objective's units.
constexpr double kObjectiveWeight = 1e-9;
constexpr double kLeastStiffness = 1e-4;

constexpr int kRestoreIterations = 300;
constexpr int kRetractIterations = 30;
constexpr int kDescentIterations = 100;
constexpr int kLeapsPerGoal = 60;
constexpr int kPatience = 12;  // successive iterations without progress

// A NaN counts as infinitely large.
double largest(std::span<const double> values) {
  double result = 0;
  for (const double value : values) result = std::isnan(value) ? kInfinity : std::max(result, std::abs(value));
  return result;
}

double squaredNorm(std::span<const double> values) {
  double sum = 0;
  for (const double value : values) sum += value * value;
  return sum;
}

double largestDifference(std::span<const double> a, std::span<const double> b) {
  double result = 0;
  for (std::size_t i = 0; i < a.size(); ++i) result = std::max(result, std::abs(a[i] - b[i]));
  return result;
}

std::vector<const Equation*> equationsOf(const Goal& goal) {
  if (goal.second) return {&goal.first, &goal.second};
  return {&goal.first};
}

}  // namespace

Minimizer::Minimizer(const Problem& problem, double size, Workspace& workspace, int& budget)
    : m_problem(problem),
      m_size(size),
      m_workspace(workspace),
      m_unknowns(problem.strides.size()),
      m_reach(kReach * size),
      m_hasFreedom(!m_unknowns.empty()),
      m_factorizationsLeft(budget),
      m_step(m_unknowns.size()) {}

bool Minimizer::restore(double tolerance) {
  if (converge(tolerance)) return true;
  // A symmetric start can be a saddle, such as three points in a row that are to lie on a circle.
  shake();
  return converge(tolerance);
}

// The method of Levenberg and Marquardt. Redundant constraints seem independent until they hold, and would ask for a
// long step to no purpose; damping in proportion to the error ignores that.
bool Minimizer::converge(double tolerance) {
  linearize(m_unknowns, m_rows);
  m_reach = kReach * (m_size + largest(m_rows.values()));
  double caution = 1;
  int idleCount = 0;
  for (int i = 0; i < kRestoreIterations && idleCount < kPatience && m_hasFreedom; ++i) {
    const double error = largest(m_rows.values());
    if (error <= precision(m_unknowns) || error == kInfinity || (idleCount > 3 && error <= tolerance)) break;
    ++idleCount;
    const double ratio = improve(kLeastDamping + caution * std::min(error / m_size, 0.1));
    caution = ratio < 1 ? std::max(caution / 3, kLeastCaution) : caution * 10;
    if (ratio < 0.999) idleCount = 0;
  }
  m_slack = m_largestError = largest(m_rows.values());
  return m_slack <= tolerance;
}

// Takes a step if it lowers the sum of squares, and answers by what ratio. A step along a narrow, curved valley climbs
// its wall, so one that fails is judged again after the next has led back down.
double Minimizer::improve(double damping) {
  Vector trial = m_unknowns;
  for (const Linearization* rows : {&m_rows, &m_trialRows}) {
    if (!solveStep(*rows, rows->rowCount(), 0, damping, 1)) break;
    limitStep();
    trial = stepped(trial);
    linearize(trial, m_trialRows);
    if (const double ratio = squaredNorm(m_trialRows.values()) / squaredNorm(m_rows.values()); ratio < 1) {
      m_unknowns = std::move(trial);
      std::swap(m_rows, m_trialRows);
      return ratio;
    }
  }
  return 1;
}

void Minimizer::shake() {
  for (std::size_t i = 0; i < m_unknowns.size(); ++i) {
    const double noise = std::sin(static_cast<double>(1 + i * i));
    m_unknowns[i] = 0.05 * noise * std::min(m_problem.strides[i], m_size);
  }
}

void Minimizer::detour(const Goal& goal) {
  pursue(std::array{&goal});
  m_pins.clear();
  m_hasFreedom = !m_unknowns.empty();
}

// Most goals are nearly linear, and one leap of Newton's method serves thousands of them. The window of goals that
// leap together narrows down on one that is not, and that one descends alone.
void Minimizer::pursue(std::span<const Goal* const> goals) {
  std::size_t window = goals.size();
  int leapCount = 0;
  double expectedGap = kInfinity;
  const auto settle = [&](std::size_t count) {
    for (const Goal* goal : goals.first(count)) pin(*goal);
    goals = goals.subspan(count);
    leapCount = 0;
    expectedGap = kInfinity;
  };

  const auto isUnmet = [&](const Goal* goal) { return missOf(*goal, m_unknowns) > resolution(); };
  const auto firstUnmet = std::ranges::find_if(goals, isUnmet);
  settle(firstUnmet - goals.begin());
  bool mayBeOnCrest = true;

  while (!goals.empty() && m_hasFreedom && hasBudget()) {
    window = std::min(window, goals.size());
    const Plan plan = planFor(goals.first(window));
    if (std::exchange(mayBeOnCrest, false) && plan.metCount > 0 && sidestep(*goals.front())) continue;
    if (plan.metCount > 0) settle(plan.metCount);
    if (plan.aims.empty()) {
      m_hasFreedom = m_workspace.eliminator.freeUnknownCount() > 0;
      window *= 4;
      continue;
    }

    window -= plan.metCount;
    const bool isConverging = plan.leadingGap < expectedGap && ++leapCount <= kLeapsPerGoal;
    if (const Share share = isConverging ? leap(plan, *goals.front()) : 0; share > 0) {
      expectedGap = share < 1 ? kInfinity : plan.leadingGap / 3;
    } else if (isConverging && window > 1) {
      window /= 2;
    } else {
      descend(equationsOf(*goals.front()));
      settle(1);
      window = std::max<std::size_t>(window, 2);
    }
  }
  settle(goals.size());
}

Minimizer::Plan Minimizer::planFor(std::span<const Goal* const> goals) {
  linearize(m_unknowns, m_rows);
  int row = m_rows.rowCount();
  for (const Goal* goal : goals) {
    m_tape.emit(goal->first(m_tape), m_rows);
    if (goal->second) m_tape.emit(goal->second(m_tape), m_rows);
  }
  m_workspace.eliminator.start(static_cast<int>(m_unknowns.size()), m_rows, row);

  const double negligible = resolution();
  Plan plan;
  for (const Goal* goal : goals) {
    const Equation* second = goal->second ? &goal->second : nullptr;
    const Vec2 miss{m_rows.value(row), second ? m_rows.value(row + 1) : 0};
    row += second ? 2 : 1;
    const auto [rank, direction] = m_workspace.eliminator.takeGoal(second ? 2 : 1);
    const double along = dot(miss, {direction[0], direction[1]});

    if (plan.aims.empty()) {
      plan.leadingGap = rank == 0 ? 0 : rank == 1 ? std::abs(along) : length(miss);
      if (plan.leadingGap <= negligible) {
        ++plan.metCount;
        continue;
      }
    }
    if (rank == 1) plan.aims.push_back({&goal->first, second, direction, along});
    if (rank == 2) {
      plan.aims.push_back({.first = &goal->first, .value = miss.x});
      plan.aims.push_back({.first = second, .value = miss.y});
    }
  }
  return plan;
}

Minimizer::Share Minimizer::leap(const Plan& plan, const Goal& leader) {
  // Less than this suggests that a goal behind the leader is close to a singular position.
  constexpr Share kLeastShare = 1e-6;

  const std::size_t pinCount = m_pins.size();
  for (Pin aim : plan.aims) {
    aim.value = 0;
    m_pins.push_back(aim);
  }
  linearize(m_unknowns, m_rows);
  Share share = solveStep(m_rows, m_rows.rowCount(), 0, kLeastDamping, 2) ? limitStep() : 0;
  share *= limitShrinking();
  for (std::size_t i = 0; i < plan.aims.size(); ++i) m_pins[pinCount + i].value = (1 - share) * plan.aims[i].value;

  Vector trial = stepped(m_unknowns);
  const bool isTaken =
      share >= kLeastShare && retract(trial) && missOf(leader, trial) <= missOf(leader, m_unknowns) + resolution();
  m_pins.resize(pinCount);
  if (!isTaken) return 0;
  m_unknowns = std::move(trial);
  return share;
}

// A goal that has no slope may be at its worst rather than at its best: a point on a circle that is wanted exactly
// opposite. A small step aside tells which.
bool Minimizer::sidestep(const Goal& goal) {
  if (!goal.second) return false;
  const Vec2 miss{valueOf(goal.first, m_unknowns), valueOf(goal.second, m_unknowns)};
  const Vec2 aside = leftOf(unit(miss));
  m_pins.push_back({&goal.first, &goal.second, {aside.x, aside.y}, 1e-3 * length(miss)});
  linearize(m_unknowns, m_rows);
  m_pins.pop_back();
  if (!solveStepAlong(m_rows.rowCount() - 1, 0)) return false;
  limitStep();
  Vector trial = stepped(m_unknowns);
  if (!retract(trial) || missOf(goal, trial) >= length(miss) - resolution()) return false;
  m_unknowns = std::move(trial);
  return true;
}

void Minimizer::prefer(const Preference& preference) {
  if (!m_hasFreedom || preference.empty()) return;
  std::vector<const Equation*> objective;
  for (const Equation& equation : preference) objective.push_back(&equation);
  descend(objective);
  for (const Equation& equation : preference) pin(equation);
}

// Damped Gauss-Newton steps along the constraints. The linear model lacks the curvature of the constraints, which
// counts when the objective cannot be met; each step measures it, and it becomes the damping of the next.
void Minimizer::descend(std::span<const Equation* const> objective) {
  constexpr double kLargestStretch = 1000;
  constexpr double kSlightGain = 1e-3;

  double curvature = 0;
  double stretch = 1;
  double lastStepSquared = kInfinity;
  int idleCount = 0;
  for (int i = 0; i < kDescentIterations && idleCount < kPatience && hasBudget(); ++i) {
    const std::optional<Descent> step = stepDown(objective, curvature, stretch);
    if (!step) return;
    const auto& [values, stepSquared, slope, bend] = *step;
    const double noise = 4 * std::sqrt(squaredNorm(values)) * (precision(m_unknowns) + m_largestError);

    Vector trial = stepped(m_unknowns);
    const double growth = retract(trial) ? growthOf(objective, values, trial) : kInfinity;
    if (const double excess = growth - 2 * slope - bend; growth < kInfinity && std::abs(excess) > 10 * noise) {
      curvature = std::max(excess / stepSquared, 0.0);
      stretch = excess < 0 ? bend / std::max(bend + excess, bend / kLargestStretch) : 1;
    }

    ++idleCount;
    if (growth <= noise) {
      m_unknowns = std::move(trial);
      const bool isClosingIn = std::exchange(lastStepSquared, stepSquared) > 1.5 * stepSquared && growth < -noise;
      if (isClosingIn || growth < -kSlightGain * squaredNorm(values)) idleCount = 0;
    } else {
      curvature = std::max(curvature, 3 * std::abs(slope) / stepSquared);
      stretch = 1;
    }
  }
}

// None if no step is worth taking.
std::optional<Minimizer::Descent> Minimizer::stepDown(std::span<const Equation* const> objective, double curvature,
                                                      double stretch) {
  linearize(m_unknowns, m_rows);
  const int firstRow = m_rows.rowCount();
  for (const Equation* equation : objective) m_tape.emit((*equation)(m_tape), m_rows);
  const std::span values = m_rows.values().subspan(firstRow);
  if (largest(values) <= resolution() || !solveStepAlong(firstRow, curvature)) return std::nullopt;
  if (largest(m_step) <= resolution() + kResolution * largest(values)) return std::nullopt;
  for (double& component : m_step) component *= stretch;
  limitStep();
  limitShrinking();

  Descent descent{.values = {values.begin(), values.end()}, .stepSquared = squaredNorm(m_step)};
  for (int row = firstRow; row < m_rows.rowCount(); ++row) {
    const double change = m_rows.change(row, m_step);
    descent.slope += m_rows.value(row) * change;
    descent.bend += change * change;
  }
  return descent;
}

// Of the sum of squares; taken term by term, since the sums may be far larger than their difference.
double Minimizer::growthOf(std::span<const Equation* const> objective, const Vector& valuesBefore,
                           const Vector& unknowns) {
  double growth = 0;
  for (std::size_t i = 0; i < objective.size(); ++i) {
    const double value = valueOf(*objective[i], unknowns);
    growth += (value - valuesBefore[i]) * (value + valuesBefore[i]);
  }
  return growth;
}

void Minimizer::pin(const Equation& equation) {
  m_pins.push_back({.first = &equation, .value = valueOf(equation, m_unknowns)});
}

void Minimizer::pin(const Goal& goal) {
  pin(goal.first);
  if (goal.second) pin(goal.second);
}

// Pulls the end of the latest step back onto the constraints and pins, by Newton's method. Gives up as soon as that
// does not go smoothly, since it might then end on another branch.
bool Minimizer::retract(Vector& unknowns) {
  const Vector predicted = unknowns;
  const double longestCorrection = largest(m_step) + resolution();
  const double enough = precision(unknowns) + 2 * m_slack;

  linearize(unknowns, m_rows);
  for (int i = 0; i < kRetractIterations; ++i) {
    const double error = largest(m_rows.values());
    if (error <= enough) break;
    const double damping = kLeastDamping + kLeastCaution * error / m_size;
    if (!solveStep(m_rows, m_rows.rowCount(), 0, damping, 1) || limitStep() < 1) break;
    Vector trial = stepped(unknowns);
    linearize(trial, m_trialRows);
    if (!(squaredNorm(m_trialRows.values()) < 0.5 * squaredNorm(m_rows.values()))) break;
    unknowns = std::move(trial);
    std::swap(m_rows, m_trialRows);
  }
  const double error = largest(m_rows.values());
  if (error > enough + kSingularPrecision * m_size || largestDifference(unknowns, predicted) > longestCorrection)
    return false;
  m_largestError = std::max(m_largestError, error);
  return true;
}

// Leaves the tape at the given unknowns, for more rows.
void Minimizer::linearize(const Vector& unknowns, Linearization& rows) {
  m_tape.moveTo(unknowns);
  rows.clear();
  for (const Equation& constraint : m_problem.constraints) m_tape.emit(constraint(m_tape), rows);
  for (const Pin& pin : m_pins) {
    Real mixed = (*pin.first)(m_tape);
    if (pin.second) mixed = pin.mix[0] * mixed + pin.mix[1] * (*pin.second)(m_tape);
    mixed.value -= pin.value;
    m_tape.emit(mixed, rows);
  }
}

// The damped least-squares step. Each further pass moves the targets of the hard rows by what the one before left of
// them (the method of multipliers), which takes out what the damping and the soft rows cost them.
bool Minimizer::solveStep(const Linearization& rows, int firstSoftRow, double softWeight, double damping, int passes) {
  --m_factorizationsLeft;
  NormalEquations& equations = m_workspace.normalEquations;
  if (!equations.factorize(static_cast<int>(m_step.size()), rows, firstSoftRow, softWeight, damping)) return false;

  // A step for an objective goes along the hard rows, whatever is left of them.
  const auto gapOf = [&](int row) { return softWeight > 0 ? 0 : rows.value(row); };
  Vector pulls(rows.rowCount());
  for (int row = 0; row < rows.rowCount(); ++row) {
    pulls[row] = row < firstSoftRow ? gapOf(row) : softWeight * rows.value(row);
  }
  Vector rightSide;
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = 0; pass > 0 && row < firstSoftRow; ++row) pulls[row] += gapOf(row) + rows.change(row, m_step);
    rightSide.assign(m_step.size(), 0);
    for (int row = 0; row < rows.rowCount(); ++row) {
      for (const Term& term : rows.gradient(row)) rightSide[term.unknown] -= pulls[row] * term.slope;
    }
    equations.solve(rightSide, m_step);
  }
  return largest(m_step) < kInfinity;
}

// The step along the hard rows that lowers the others most.
bool Minimizer::solveStepAlong(int firstSoftRow, double curvature) {
  const double weight = kObjectiveWeight / (1 + curvature);
  return solveStep(m_rows, firstSoftRow, weight, weight * (kLeastStiffness + curvature), 3);
}

// Shortens the step to the strides of the unknowns, and answers the share that is left.
double Minimizer::limitStep() {
  double share = 1;
  for (std::size_t i = 0; i < m_step.size(); ++i) {
    const double stride = std::min(m_problem.strides[i], m_reach);
    if (share * std::abs(m_step[i]) > stride) share = stride / std::abs(m_step[i]);
  }
  for (double& component : m_step) component *= share;
  return share;
}

// Likewise, so that an extent that may swing round is approached in stages. If it does not swing it gets through in
// the end.
double Minimizer::limitShrinking() {
  constexpr double kLargestLoss = 0.5;
  constexpr double kLastStage = 1e-3;

  m_tape.moveTo(m_unknowns);
  double share = 1;
  for (const Extent& extent : m_problem.extents) {
    if (extent.swing.isConstant()) continue;
    m_trialRows.clear();
    m_tape.emit(extent.measure(m_tape), m_trialRows);
    const double value = m_trialRows.value(0);
    const double loss = -m_trialRows.change(0, m_step);
    if (value > kLastStage * extent.start && share * loss > kLargestLoss * value) share = kLargestLoss * value / loss;
  }
  for (double& component : m_step) component *= share;
  return share;
}

Minimizer::Vector Minimizer::stepped(const Vector& unknowns) const {
  Vector result = unknowns;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] += m_step[i];
  return result;
}

double Minimizer::valueOf(const Equation& equation, const Vector& unknowns) {
  m_tape.moveTo(unknowns);
  return equation(m_tape).value;
}

double Minimizer::missOf(const Goal& goal, const Vector& unknowns) {
  return length(Vec2{valueOf(goal.first, unknowns), goal.second ? valueOf(goal.second, unknowns) : 0});
}

double Minimizer::precision(const Vector& unknowns) const {
  return kPrecision * m_size + kRounding * largest(unknowns);
}

double Minimizer::resolution() const { return kResolution * m_size + 4 * m_largestError; }

}  // namespace solver2d
