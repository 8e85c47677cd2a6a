// A dimension that is erased takes its constraint and its variable along at the next evaluation, whatever the group's
// state and whether a solver runs.

#include <optional>

#include "database/host_services.h"
#include "group/editing_fixture.h"
#include "support/solving.h"

namespace {

struct Case {
  const char* name;
  bool withSolver;
  bool solvedFirst;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

// The real solver, or else an extension that solves nothing but brings the group up to date. It comes before the
// sketch, and so outlives the group.
struct OptionalSolver {
  explicit OptionalSolver(bool isActive) {
    if (isActive) {
      solver.emplace();
    } else {
      extension.emplace();
    }
  }
  std::optional<ActiveSolver> solver;
  std::optional<ScriptedSolution> extension;
};

class ErasedDimension : public testing::WithParamInterface<Case>, private OptionalSolver, public EditedSketch {
 protected:
  ErasedDimension() : OptionalSolver(GetParam().withSolver) {
    kvdbHostApplicationServices()->setWorkingDatabase(&database());
  }
};

INSTANTIATE_TEST_SUITE_P(, ErasedDimension,
                         testing::Values(Case{"WithSolver", true, false}, Case{"WithSolverSolvedFirst", true, true},
                                         Case{"WithoutSolver", false, false},
                                         Case{"WithoutSolverEvaluatedFirst", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Beside a fixed line, two lines that each have a distance between their ends, with a variable and a dimension.
TEST_P(ErasedDimension, TakesItsConstraintAndItsVariableAlong) {
  constrain(kFixed, {edgeOf(c)});
  const Dimensioning first = dimensioning(L"d1");
  const Dimensioning second = dimensioning(L"d2");
  distanceAlong(a, first);
  distanceAlong(b, second);
  if (GetParam().solvedFirst) {
    evaluate();
    ASSERT_EQ(status(), kIsUpToDateAssocStatus);
  }
  // Each line with its distance: the geometry, the value and the dimension.
  EXPECT_EQ(dependencyIds().length(), 7);

  edit(first.dimension)->erase();
  evaluate();
  EXPECT_EQ(dependencyIds().length(), 4);
  EXPECT_EQ(count<KvDistanceConstraint>(), 1);
  EXPECT_TRUE(first.variable.isErased());
  EXPECT_EQ(find(edgeOf(a)), nullptr);

  edit(second.dimension)->erase();
  evaluate();
  EXPECT_EQ(dependencyIds().length(), 1);
  EXPECT_EQ(count<KvDistanceConstraint>(), 0);
  EXPECT_TRUE(second.variable.isErased());
  EXPECT_NE(find(edgeOf(c)), nullptr);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

}  // namespace
