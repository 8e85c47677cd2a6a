#pragma once

#include <span>
#include <vector>

#include "solver2d/core/problem.h"

namespace solver2d {

// Keeps a solution from degenerating, by adding goals for the next attempt.
//
// An extent that ends up reversed or all but gone is asked to keep its value, after the wishes. If the wishes
// themselves destroy it, that goal moves up, by bisection, to just before the wish that does. A parameter that leaves
// its curve is held at the end.
class Safeguards {
 public:
  struct Verdict {
    bool isSound = true;
    bool wantsRetry = false;
  };

  Safeguards(const Problem& problem, std::span<const Goal> wishes);

  // The wishes and the added goals, in the order of priority. Valid until `inspect`.
  std::vector<const Goal*> goals() const;

  // Half turns, for extents that went straight through 0 where they might have swung round.
  std::span<const Goal> detours() const { return m_detours; }

  Verdict inspect(std::span<const double> unknowns);

 private:
  // A place in the order of priority is the number of wishes that come before it.
  struct Hold {
    Goal goal;
    int place = 0;
    int lastSoundPlace = -1;
    int firstUnsoundPlace = 0;

    bool isActive() const { return static_cast<bool>(goal.first); }
  };

  void inspect(const Extent& extent, std::span<const double> unknowns, Hold& hold, Verdict& verdict);
  static void inspect(const Range& range, double value, Hold& hold, Verdict& verdict);

  const Problem& m_problem;
  std::span<const Goal> m_wishes;
  std::vector<Hold> m_holds;  // for the extents, then for the ranges
  std::vector<Goal> m_detours;
  Tape m_tape;
};

}  // namespace solver2d
