// Picks of two parts of one entity for a new constraint, through the real solver, on several work planes. Coordinates
// are those of the plane.

#include <functional>

#include "commands/new_constraint.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "solver/constraint_lookup.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using Type = KvGeomConstraint;

MATCHER_P(IsSolvedAt, expected, "") { return arg.isEqualTo(expected, KvGeTol(1e-6, 1e-6)); }

class SameEntityPicks : public testing::TestWithParam<KvGePlane> {
 protected:
  KvGePoint3d at(double x, double y) const { return sketch.at(x, y); }
  auto isAt(double x, double y) const { return IsSolvedAt(at(x, y)); }

  KvDbObjectId polyline(const std::vector<KvDbPolyline::Vertex>& vertices) {
    const auto entity = makeObject<KvDbPolyline>(vertices);
    entity->transformBy(KvGeMatrix3d::planeToWorld(GetParam()));
    return sketch.append(sketch.modelSpace(), *entity);
  }

  // A line, or a segment of a polyline, as its entity now runs.
  static KvGeLineSeg3d segmentAt(const KvDbFullSubentPath& edge) {
    const auto entity = read<KvDbEntity>(edge.leafId());
    if (const auto* const line = KvDbLine::cast(entity.get())) return {line->startPoint(), line->endPoint()};
    KvGeLineSeg3d segment;
    EXPECT_EQ(KvDbPolyline::cast(entity.get())->getLineSegAt(edge.subentId().index() - 1, segment), Kvsys::eOk);
    return segment;
  }
  KvNodeId pointOf(const KvDbFullSubentPath& edge, KvDb::ImplicitPointType type) const {
    return SdConsFunction_getImplicitPointOfType(sketch.find(edge), type)->nodeId();
  }

  RecordingSolver solver;
  SolvedSketch sketch{GetParam()};
};

const KvGePlane kTurnedPlane({}, {0, 1, 0}, {-1, 0, 0});
constexpr const char* kPlaneNames[] = {"WorldPlane", "TurnedPlane", "TiltedPlane"};

INSTANTIATE_TEST_SUITE_P(On, SameEntityPicks, testing::Values(KvGePlane(), kTurnedPlane, tiltedPlane()),
                         [](const auto& plane) { return kPlaneNames[plane.index]; });

// Each case runs (0, y) to (4, y), and then from (6, y + 3) to (10, y + 5): as two lines, or as the first and third
// segments of one polyline, whose second segment closes the gap. The second part is picked near its end, so that end
// and the first part stay, and the second part turns about the end until it is level: its start rises to (6, y + 5).
TEST_P(SameEntityPicks, TwoSegmentsOfOnePolylineAreSolvedAsTwoLinesPickedInTheSameOrder) {
  const struct {
    const char* name;
    double y;
    std::function<std::pair<KvDbFullSubentPath, KvDbFullSubentPath>(double y)> draw;
  } cases[] = {
      {"two lines", 0,
       [&](double y) {
         return std::pair(edgeOf(sketch.line(at(0, y), at(4, y))), edgeOf(sketch.line(at(6, y + 3), at(10, y + 5))));
       }},
      {"one polyline", 20,
       [&](double y) {
         const KvDbObjectId id = polyline({{{0, y}}, {{4, y}}, {{6, y + 3}}, {{10, y + 5}}});
         return std::pair(edgeOf(id, 1), edgeOf(id, 3));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [first, second] = c.draw(c.y);
    solver.clear();
    ASSERT_EQ(commands::addConstraint(sketch.groupId(), Type::kParallel,
                                      {{first, at(2, c.y)}, {second, at(9.5, c.y + 4.75)}}),
              Kvsys::eOk);

    const std::vector<KvNodeId> listed{pointOf(first, KvDb::kStartImplicit), sketch.find(first)->nodeId(),
                                       pointOf(second, KvDb::kEndImplicit)};
    const std::vector<SolverCall> solves = solver.callsOf("solve");
    ASSERT_EQ(solves.size(), 4u);
    for (const SolverCall& solve : solves) EXPECT_EQ(solve.geometries, listed);
    EXPECT_THAT(segmentAt(first).startPoint(), isAt(0, c.y));
    EXPECT_THAT(segmentAt(first).endPoint(), isAt(4, c.y));
    EXPECT_THAT(segmentAt(second).startPoint(), isAt(6, c.y + 5));
    EXPECT_THAT(segmentAt(second).endPoint(), isAt(10, c.y + 5));
  }
}

}  // namespace
