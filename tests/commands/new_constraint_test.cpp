// Adding a constraint through the real solver, on several work planes. Coordinates are those of the plane.

#include "commands/new_constraint.h"

#include "entities/line.h"
#include "solver/constraint_header.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using Type = KvGeomConstraint;

// Each test draws lines in a sketch on one of three planes, calls addConstraint with picks of
// edges or end points, and reads back the lines, the constraint count and the header. Drawing and
// expectation both pass through sketch.at, so the same numbers serve on all three planes. The
// solver records its calls and is cleared once a test's setup is done, so that what it then holds
// comes from the calls under test.
MATCHER_P(IsSolvedAt, expected, "") { return arg.isEqualTo(expected, KvGeTol(1e-6, 1e-6)); }

class NewConstraint : public testing::TestWithParam<KvGePlane> {
 protected:
  KvDbObjectId line(double x0, double y0, double x1, double y1) { return sketch.line(at(x0, y0), at(x1, y1)); }
  KvGePoint3d at(double x, double y) const { return sketch.at(x, y); }
  auto runs(double x0, double y0, double x1, double y1) const {
    return testing::Pointee(testing::AllOf(testing::Property("start", &KvDbLine::startPoint, IsSolvedAt(at(x0, y0))),
                                           testing::Property("end", &KvDbLine::endPoint, IsSolvedAt(at(x1, y1)))));
  }
  static commands::Pick startOf(KvDbObjectId id) {
    return {vertexOf(id, kStartVertexIndex), read<KvDbLine>(id)->startPoint()};
  }
  static commands::Pick endOf(KvDbObjectId id) {
    return {vertexOf(id, kEndVertexIndex), read<KvDbLine>(id)->endPoint()};
  }
  static commands::Pick edge(KvDbObjectId id) { return {edgeOf(id), read<KvDbLine>(id)->startPoint()}; }

  // Declared before the sketch, so it is constructed first and outlives it.
  RecordingSolver solver;
  SolvedSketch sketch{GetParam()};
};

// A quarter turn within the world's XY plane: (10, 0) of the plane lies at (0, 10, 0), and the
// normal stays +Z.
const KvGePlane kTurnedPlane({}, {0, 1, 0}, {-1, 0, 0});
// Looked up by parameter index, so the order must match the planes in testing::Values below.
constexpr const char* kPlaneNames[] = {"WorldPlane", "TurnedPlane", "TiltedPlane"};

INSTANTIATE_TEST_SUITE_P(On, NewConstraint, testing::Values(KvGePlane(), kTurnedPlane, tiltedPlane()),
                         [](const auto& plane) { return kPlaneNames[plane.index]; });

TEST_P(NewConstraint, TheLaterPickMovesToTheEarlierOne) {
  const KvDbObjectId a = line(0, 0, 10, 0);
  const KvDbObjectId b = line(12, 1, 12, 6);
  solver.clear();
  ASSERT_EQ(commands::addConstraint(sketch.groupId(), Type::kCoincident, {endOf(a), startOf(b)}), Kvsys::eOk);

  EXPECT_THAT(read<KvDbLine>(a).get(), runs(0, 0, 10, 0));
  // Just the picked end moves: b's start goes from (12, 1) to a's end at (10, 0), while its other
  // end stays at (12, 6).
  EXPECT_THAT(read<KvDbLine>(b).get(), runs(10, 0, 12, 6));
  // The second pair of calls brings in what was held back for a new constraint.
  EXPECT_EQ(solver.callsOf("solve").size(), 4u);
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(sketch.header().m_evaMode, kEvaStatic);
  EXPECT_EQ(sketch.header().m_converter, nullptr);
  EXPECT_EQ(sketch.header().m_constraint, nullptr);
  EXPECT_EQ(provider().getConstraintCount(), 1);
}

TEST_P(NewConstraint, ARejectedOneLeavesTheGroupAsItWas) {
  const KvDbObjectId a = line(0, 0, 10, 0);
  const KvDbObjectId b = line(2, 3, 8, 7);
  const KvDbObjectId c = line(0, 5, 3, 9);
  ASSERT_EQ(commands::addConstraint(sketch.groupId(), Type::kHorizontal, {edge(a)}), Kvsys::eOk);
  const int dependencies = sketch.dependencyIds().length();
  solver.clear();

  EXPECT_EQ(commands::addConstraint(sketch.groupId(), Type::kVertical, {edge(a)}), Kvsys::eConstraintRejected);
  EXPECT_EQ(commands::addConstraint(sketch.groupId(), Type::kEqualLength, {edge(a), edge(b), edge(c)}),
            Kvsys::eInvalidInput);
  EXPECT_EQ(sketch.dependencyIds().length(), dependencies);
  // Line b was in no constraint before, so geometry found for it here would be left over from the
  // refused call.
  EXPECT_EQ(sketch.find(edgeOf(b)), nullptr);
  EXPECT_EQ(provider().getConstraintCount(), 1);
  EXPECT_EQ(sketch.header().m_converter, nullptr);
  // Both refusals come before any solve, which is why the lines cannot have moved.
  EXPECT_THAT(solver.callsOf("solve"), testing::IsEmpty());
  EXPECT_THAT(read<KvDbLine>(a).get(), runs(0, 0, 10, 0));
  EXPECT_THAT(read<KvDbLine>(b).get(), runs(2, 3, 8, 7));
}

}  // namespace
