/*
 * Checks which segments of a polyline are dropped from a group as redundant. Each case draws an
 * open polyline in the work plane, binds its segments in a given order and may hold the first one
 * horizontal. The check then runs on the whole group, and the outcome is read from the status of
 * each segment's dependency. The same shapes are bound in several orders because the result must
 * not depend on which segment is visited first.
 */
#include <string>
#include <vector>

#include "dependencies/dependency.h"
#include "edited_sketch.h"
#include "solver/entity_nodes.h"

namespace {

class PolylineRedundancy : public EditedSketch {
 protected:
  // An open polyline through these points of the work plane.
  KvDbObjectId polyline(const std::vector<KvGePoint2d>& points) {
    std::vector<KvDbPolyline::Vertex> vertices;
    for (const KvGePoint2d& point : points) vertices.push_back({point});
    const KvDbObjectId id = add<KvDbPolyline>(vertices);
    // The points are given in the plane's coordinates, so the polyline is moved from there into
    // the world.
    transform(id, KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
    return id;
  }

  // One letter a segment, in the order of the polyline: 'e' for erased, '-' for kept.
  std::string erasedAfterTheCheck(const std::vector<KvConstrainedGeometry*>& segments) {
    KvDbObjectId id = groupId();
    SdConsFunction_checkPolylineRedundNode(id);
    std::string erased;
    for (const KvConstrainedGeometry* const segment : segments) {
      erased += read<KvDbAssocDependency>(segment->geomDependencyId())->status() == kErasedAssocStatus ? 'e' : '-';
    }
    return erased;
  }
};

// Neighbours are decided on together: erasing one must not make the other look needed.
TEST_F(PolylineRedundancy, NeighbouringSegmentsThatNothingElseHoldsAreAllErased) {
  const struct {
    const char* shape;
    std::vector<KvGePoint2d> points;
    std::vector<int> bindingOrder;
    bool isFirstHorizontal;
    const char* expected;
  } cases[] = {
      {"corner", {{0, 0}, {4, 0}, {4, 4}}, {1, 2}, false, "ee"},
      {"corner bound from its end", {{0, 0}, {4, 0}, {4, 4}}, {2, 1}, false, "ee"},
      {"zigzag", {{0, 0}, {4, 0}, {4, 4}, {8, 4}}, {1, 2, 3}, true, "-ee"},
      {"zigzag bound from its end", {{0, 0}, {4, 0}, {4, 4}, {8, 4}}, {3, 2, 1}, true, "-ee"},
      {"zigzag bound from its middle", {{0, 0}, {4, 0}, {4, 4}, {8, 4}}, {2, 3, 1}, true, "-ee"},
  };
  for (const auto& [shape, points, bindingOrder, isFirstHorizontal, expected] : cases) {
    SCOPED_TRACE(shape);
    const KvDbObjectId id = polyline(points);
    std::vector<KvConstrainedGeometry*> segments(bindingOrder.size());
    // Edges count from 1. Storing by edge number keeps the letters in polyline order whatever the
    // binding order: {3, 2, 1} fills slots 2, 1 and 0.
    for (const int edge : bindingOrder) segments[edge - 1] = bind(edgeOf(id, edge));
    // The constraint is a hold from outside the polyline, so segment 1 stays and the zigzag gives
    // "-ee".
    if (isFirstHorizontal) constrain(kHorizontal, {edgeOf(id, 1)});

    EXPECT_EQ(erasedAfterTheCheck(segments), expected);
  }
}

}  // namespace
