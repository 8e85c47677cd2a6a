// Random edits of a drawing that holds a little of each feature. A failure names the seed, the step and what the step
// did. To walk further by hand:
//
//   KV_RANDOM_EDITS_STEPS=100000 KV_RANDOM_EDITS_SEED=1 random_edits_tests --gtest_filter=*ByHand*
//
// walks that many steps in all, restarting on the next seed every KV_RANDOM_EDITS_WALK steps (500 unless set), and
// counts the steps of each kind. A failing seed replays with KV_RANDOM_EDITS_SEED set to it.

#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "random_edits/random_walk.h"
#include "support/solving.h"

namespace {

int setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// Short walks on fixed seeds; each step is checked against a reload, so a few steps take as long as many plain ones.
class RandomEdits : public testing::TestWithParam<unsigned> {
 protected:
  const ActiveSolver m_solver;
};

TEST_P(RandomEdits, LeaveTheDrawingSound) { RandomWalk(GetParam()).walk(8); }

INSTANTIATE_TEST_SUITE_P(Seed, RandomEdits, testing::Values(1u, 2u, 3u));

TEST(RandomEditsByHand, WalkAsLongAsAsked) {
  const int steps = setting("KV_RANDOM_EDITS_STEPS", 0);
  if (steps <= 0) GTEST_SKIP() << "KV_RANDOM_EDITS_STEPS is not set";
  const ActiveSolver solver;
  const int walk = std::max(1, setting("KV_RANDOM_EDITS_WALK", 500));
  unsigned seed = static_cast<unsigned>(setting("KV_RANDOM_EDITS_SEED", 1));
  std::map<std::string, int> tally;
  for (int done = 0; done < steps; done += walk, ++seed) {
    RandomWalk random(seed);
    const bool isSound = random.walk(std::min(walk, steps - done));
    for (const auto& [kind, count] : random.tally()) tally[kind] += count;
    if (!isSound) break;
  }
  for (const auto& [kind, count] : tally) std::cout << kind << ": " << count << '\n';
}

}  // namespace
