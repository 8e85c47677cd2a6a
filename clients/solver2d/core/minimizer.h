#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "solver2d/core/normal_equations.h"
#include "solver2d/core/problem.h"
#include "solver2d/core/row_eliminator.h"

namespace solver2d {

// What is worth keeping of one solve for the next solve of the same part.
struct Workspace {
  NormalEquations normalEquations;
  RowEliminator eliminator;
};

// Solves a problem in the order of priority: `restore`, then `pursue`, then `prefer` for each preference.
//
// Once the constraints hold they keep holding: each step goes along them and is then pulled back onto them, or is
// refused. A goal that has come as near as it can is pinned, and from then on is held like a constraint. So the search
// follows one branch of the solutions from the start, and wherever it stops the result is sound.
class Minimizer {
 public:
  // Each factorisation is taken from the budget. When that is spent, goals and preferences stay where they are.
  Minimizer(const Problem& problem, double size, Workspace& workspace, int& budget);

  // Goes to a near place at which no constraint is off by more than `tolerance`. False if none is found.
  [[nodiscard]] bool restore(double tolerance);

  // Comes near a goal without staying there, so that `pursue` starts from another side.
  void detour(const Goal& goal);

  // Comes as near to each goal as the constraints and the goals before it allow. The goals must outlive this object.
  void pursue(std::span<const Goal* const> goals);

  // Likewise for a preference, with whatever freedom is left.
  void prefer(const Preference& preference);

  // False once it is known that nothing can move any more.
  bool hasFreedom() const { return m_hasFreedom; }

  const std::vector<double>& unknowns() const { return m_unknowns; }

 private:
  using Vector = std::vector<double>;

  // Holds a mix of two equations at a value.
  struct Pin {
    const Equation* first = nullptr;
    const Equation* second = nullptr;
    std::array<double, 2> mix{1, 0};
    double value = 0;
  };

  // What the linear model says about a run of goals.
  struct Plan {
    int metCount = 0;       // the leading goals that are already as near as they can be
    std::vector<Pin> aims;  // for each way in which the others can move, how far off it is now
    double leadingGap = 0;  // how much nearer the first of the others can come
  };

  // What the linear model says about a step for an objective: its sum of squares grows by 2·slope + bend.
  struct Descent {
    Vector values;
    double stepSquared = 0;
    double slope = 0;
    double bend = 0;
  };

  // A leap's share of the whole way, with 0 for one that was refused.
  using Share = double;

  bool converge(double tolerance);
  double improve(double damping);
  void shake();

  Plan planFor(std::span<const Goal* const> goals);
  Share leap(const Plan& plan, const Goal& leader);
  bool sidestep(const Goal& goal);
  void descend(std::span<const Equation* const> objective);
  std::optional<Descent> stepDown(std::span<const Equation* const> objective, double curvature, double stretch);
  double growthOf(std::span<const Equation* const> objective, const Vector& valuesBefore, const Vector& unknowns);
  void pin(const Equation& equation);
  void pin(const Goal& goal);

  bool retract(Vector& unknowns);
  void linearize(const Vector& unknowns, Linearization& rows);
  bool solveStep(const Linearization& rows, int firstSoftRow, double softWeight, double damping, int passes);
  bool solveStepAlong(int firstSoftRow, double curvature);
  double limitStep();
  double limitShrinking();
  Vector stepped(const Vector& unknowns) const;

  double valueOf(const Equation& equation, const Vector& unknowns);
  double missOf(const Goal& goal, const Vector& unknowns);
  double precision(const Vector& unknowns) const;
  double resolution() const;
  bool hasBudget() const { return m_factorizationsLeft > 0; }

  const Problem& m_problem;
  const double m_size;
  Workspace& m_workspace;

  Vector m_unknowns;
  std::vector<Pin> m_pins;
  double m_slack = 0;         // what remains of the constraints when they hold as well as they can
  double m_largestError = 0;  // and the most that has remained since
  double m_reach;             // the longest step of any unknown
  bool m_hasFreedom;
  int& m_factorizationsLeft;

  Tape m_tape;
  Linearization m_rows;
  Linearization m_trialRows;
  Vector m_step;
};

}  // namespace solver2d
