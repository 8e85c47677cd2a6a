/*
 * Checks what constrained geometry has in common whatever its kind: finding neighbours in the
 * group, attaching to a dependency, and answering without an implementation. A second part follows
 * one line through two nested block references, where positions are read through the whole path
 * but changes go out through the rigid set. The last part looks for a polyline segment after its
 * vertices have been edited. Most nodes come from TiltedSketch, which binds entities to nodes of
 * its constraint group.
 */
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "geometry/angle.h"
#include "model/tilted_sketch.h"

namespace {

using testing::ElementsAre;

// Keeps the order of the array, so the expectations below also fix the order in which nodes are
// reported.
template <class Node>
std::vector<KvNodeId> idsOf(const KvArray<Node*>& nodes) {
  std::vector<KvNodeId> ids;
  for (const Node* const node : nodes) ids.push_back(node->nodeId());
  return ids;
}

TEST(ConstrainedGeometry, KnowsItsNeighbours) {
  TiltedSketch sketch;
  auto& a = sketch.bound<KvConstrainedLine>({sketch.line(sketch.world(0, 0), sketch.world(4, 0))});
  auto& b = sketch.bound<KvConstrainedLine>({sketch.line(sketch.world(0, 1), sketch.world(4, 1))});
  for (const auto type : {KvGeomConstraint::kParallel, KvGeomConstraint::kEqualLength}) {
    // Both constraints join the same two lines, so b can be reached from a in two ways.
    ASSERT_EQ(sketch.group()->addGeometricalConstraint(type, KvArray<KvConstrainedGeometry*>{&a, &b}), Kvsys::eOk);
  }

  KvArray<KvGeomConstraint*> constraints;
  EXPECT_EQ(b.getCommonConstraints(&a, constraints), Kvsys::eOk);
  EXPECT_THAT(idsOf(constraints), ElementsAre(11, 12));
  EXPECT_EQ(a.getConnectedConstraints(constraints), Kvsys::eOk);
  // The query appends to the array and does not clear it: the first 11 and 12 are left from the
  // call before.
  EXPECT_THAT(idsOf(constraints), ElementsAre(11, 12, 3, 5, 11, 12));

  KvArray<KvConstrainedGeometry*> geometries;
  EXPECT_EQ(a.getConnectedGeometries(geometries), Kvsys::eOk);
  // b is listed once, although constraints 11 and 12 both lead to it.
  EXPECT_THAT(idsOf(geometries), ElementsAre(2, 4, 6));

  // A node that is in no group fails the query, both as the one asked and as the one asked about.
  const KvConstrainedLine stray;
  EXPECT_EQ(stray.getConnectedGeometries(geometries), Kvsys::eMissingObject);
  EXPECT_EQ(a.getCommonConstraints(&stray, constraints), Kvsys::eMissingObject);
}

TEST(ConstrainedGeometry, AttachesOnlyToAGeometryDependencyThatDelegates) {
  TiltedSketch sketch;
  const KvDbObjectId lineId = sketch.line(sketch.world(1, 2), sketch.world(4, 6));
  const KvDbObjectId dependencyId = sketch.bound<KvConstrainedLine>({lineId}).geomDependencyId();

  // Constructed while the dependency still delegates, since the next step ends that.
  const KvConstrainedBoundedLine attached(dependencyId, /*isRay=*/false);
  EXPECT_EQ(attached.owningConstraintGroupId(), sketch.groupId());
  EXPECT_THAT(attached.endPoint(), IsAt(4, 6, 0));
  EXPECT_FALSE(attached.isReadOnly());

  edit<KvDbAssocDependency>(dependencyId)->setIsDelegatingToOwningAction(false);
  // A dependency that does not delegate, an entity that is no dependency, and a null id.
  for (const KvDbObjectId id : {dependencyId, lineId, KvDbObjectId()}) {
    KvConstrainedBoundedLineImpl refused;
    EXPECT_EQ(refused.attachAndRead(id, /*isRay=*/true), Kvsys::eOperationFailed);
    EXPECT_FALSE(refused.geomDependencyId());
    // The call asked for a ray, so this shows that a refused attachment leaves none of its
    // arguments behind.
    EXPECT_FALSE(refused.isRay());
  }
}

TEST(ConstrainedGeometry, AFacadeWithoutImplementationAnswersNothing) {
  const Drawing drawing;
  // Created by way of its class, the object has no implementation behind it. Queries must then
  // return a status, null, zero or an empty list.
  const auto line = createCounted<KvConstrainedLine>(kvrxFindKvRxClass(L"AcConstrainedConstructionLine"));
  KvArray<KvDbFullSubentPath> paths;
  EXPECT_EQ(line->getFullSubentPaths(paths), Kvsys::eNotApplicable);
  EXPECT_EQ(line->getOwningRigidSet(), nullptr);
  EXPECT_THAT(line->direction(), IsAt(0, 0, 0));
  EXPECT_TRUE(implicitPointsOf(*line).isEmpty());

  // With false the point gets no implementation, but the bounded line has one all the same.
  EXPECT_EQ(impOf(KvConstrainedPoint(false)), nullptr);
  EXPECT_NE(impOf(KvConstrainedBoundedLine(false)), nullptr);
}

// The line (0,0)-(2,0), turned by 90° at (1,0) within a block that is turned by 90° at (10,5).
class NestedLine : public testing::Test {
 protected:
  // The rotation acts first, about the origin, and the translation after it: turnedAt(1, 0) takes
  // (2, 0) to (0, 2) and then to (1, 2).
  static KvGeMatrix3d turnedAt(double x, double y) {
    return KvGeMatrix3d::translation({x, y, 0}) * KvGeMatrix3d::rotation(KvGe::kPi / 2, KvGeVector3d::kZAxis);
  }

  // These members are initialized in the order of declaration and use the ones above them, so they
  // cannot be rearranged freely.
  TiltedSketch sketch;
  KvDbObjectId innerBlock = sketch.block(L"inner");
  KvDbObjectId outerBlock = sketch.block(L"outer");
  KvDbObjectId lineId = sketch.addTo<KvDbLine>(innerBlock, KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
  KvDbObjectId innerId = sketch.insert(innerBlock, turnedAt(1, 0), outerBlock);
  KvDbObjectId outerId = sketch.insert(outerBlock, sketch.toWorld() * turnedAt(10, 5));
  // The path runs from the outermost reference inwards to the line.
  KvConstrainedBoundedLine& line = sketch.bound<KvConstrainedBoundedLine>({outerId, innerId, lineId});
};

TEST_F(NestedLine, IsReadOutOfItsBlocksAlongWithItsRigidSet) {
  // The inner reference takes (0, 0) and (2, 0) to (1, 0) and (1, 2). The outer one turns these to
  // (0, 1) and (-2, 1) and adds (10, 5).
  EXPECT_THAT(line.startPoint(), IsAt(10, 6, 0));
  EXPECT_THAT(line.endPoint(), IsAt(8, 6, 0));
  KvArray<KvDbFullSubentPath> paths;
  ASSERT_EQ(implicitPointsOf(line)[1]->getFullSubentPaths(paths), Kvsys::eOk);
  EXPECT_THAT(paths, ElementsAre(KvDbFullSubentPath({outerId, innerId, lineId}, kEndVertex)));

  edit<KvDbBlockReference>(outerId)->setPosition(sketch.world(20, 5));
  EXPECT_EQ(sketch.reread(line), Kvsys::eOk);
  EXPECT_THAT(line.endPoint(), IsAt(18, 6, 0));
  // The rigid set has the placement of the outermost reference alone, without the inner turn.
  EXPECT_THAT(line.getOwningRigidSet()->transform(), IsNear(turnedAt(20, 5)));

  // A node cannot be its own rigid set, and the refusal keeps the previous one.
  EXPECT_EQ(impOf(line)->setOwningRigidSet(line.nodeId()), Kvsys::eAmbiguousInput);
  EXPECT_NE(line.getOwningRigidSet(), nullptr);
}

// The failed read leaves the last position that was read, and does not mark the node as changed.
TEST_F(NestedLine, IsNotReadThroughAnErasedReference) {
  edit(innerId)->erase();
  EXPECT_EQ(sketch.reread(line), Kvsys::eNullObject);
  EXPECT_THAT(line.endPoint(), IsAt(8, 6, 0));
  EXPECT_FALSE(impOf(line)->isChanged());
}

// Moving an end alone cannot be expressed by moving the block, so the change stays pending on the
// node. Once the rigid set has a new transform, writing succeeds and moves the outer reference,
// while the line within its block still ends at (2, 0).
TEST_F(NestedLine, LeavesWritingToItsRigidSetAndReportsItsRefusal) {
  impOf(line)->setEndPoint({7, 7, 0});
  EXPECT_EQ(sketch.writeBack(line, lineId), Kvsys::eNotImplemented);
  EXPECT_TRUE(impOf(line)->isChanged());

  impOf(line.getOwningRigidSet())->setTransform(KvGeMatrix3d::translation({3, 4, 0}));
  EXPECT_EQ(sketch.writeBack(line, outerId), Kvsys::eOk);
  EXPECT_FALSE(impOf(line)->isChanged());
  EXPECT_THAT(read<KvDbBlockReference>(outerId)->position(), IsNear(sketch.world(3, 4)));
  EXPECT_THAT(read<KvDbLine>(lineId)->endPoint(), IsAt(2, 0, 0));
}

TEST(PolylineSegment, IsFoundByWhatIsLeftOfItsVertices) {
  using Vertex = KvDbPolyline::Vertex;
  TiltedSketch sketch;
  // Edge 1 joins the vertices 7 and 8, and these identifiers are what the segment is looked up by
  // later on.
  const KvDbObjectId polylineId = sketch.place<KvDbPolyline>(std::vector<Vertex>{
      {.point = {0, 0}, .identifier = 7}, {.point = {4, 0}, .identifier = 8}, {.point = {4, 4}, .identifier = 9}});
  const KvDbObjectId dependencyId = sketch.bound<KvConstrainedLine>({polylineId}, edgeSubent(1)).geomDependencyId();

  // Stands for a lookup that has to fail.
  constexpr std::pair kGone(-1, -1);
  const struct {
    const char* what;
    std::vector<int> identifiers;
    bool isClosed;
    // The start vertex 7 decides first, and the segment runs to whatever follows it, so a split
    // segment keeps its first part. If 7 is missing or is the tail of an open polyline, the vertex
    // before 8 is used: {1, 8, 7} gives 0 and 1. With both identifiers gone, an open polyline of
    // two vertices is still clear, having just one segment.
    std::pair<int, int> segment;
  } cases[] = {
      {"intact", {1, 7, 8, 2}, false, {1, 2}},
      {"closing", {8, 1, 2, 7}, true, {3, 0}},
      {"split", {1, 7, 2, 8}, false, {1, 2}},
      {"only the start", {1, 2, 3, 4, 7}, true, {4, 0}},
      {"only the end", {1, 2, 8}, false, {1, 2}},
      {"only the end, at the head", {8, 1, 2}, true, {2, 0}},
      {"two strange vertices", {1, 2}, false, {0, 1}},
      {"neither", {1, 2, 3}, true, kGone},
      {"no vertices", {}, true, kGone},
      {"open, start at the tail", {1, 2, 7}, false, kGone},
      {"open, end at the head", {8, 1, 2}, false, kGone},
      {"opened at this segment", {8, 1, 7}, false, kGone},
      {"open and reversed", {1, 8, 7}, false, {0, 1}},
  };
  for (const auto& [what, identifiers, isClosed, segment] : cases) {
    std::vector<Vertex> vertices;
    // The points are left at their default, so only the identifiers can tell the vertices apart.
    for (const int identifier : identifiers) vertices.push_back({.identifier = identifier});
    const auto polyline = makeObject<KvDbPolyline>(vertices, isClosed);
    // The indices are passed by reference. What they hold beforehand, even out of range, must not
    // sway the result.
    for (const int guess : {-1, 0, 1, 2, 99}) {
      std::pair found(guess, guess);
      const Kvsys::ErrorStatus status = findPolylineSegmentVertices(dependencyId, *polyline, found.first, found.second);
      EXPECT_EQ(status, segment == kGone ? Kvsys::eOperationFailed : Kvsys::eOk) << what;
      // After a failure the indices are not compared, so nothing is promised about them.
      EXPECT_EQ(status == Kvsys::eOk ? found : kGone, segment) << what;
    }
  }

  int start = 0;
  int end = 0;
  const auto polyline = read<KvDbPolyline>(polylineId);
  const auto& plainLine = sketch.bound<KvConstrainedLine>({sketch.line(sketch.world(0, 0), sketch.world(1, 0))});
  // A dependency on a plain line is told apart from a null id by its status.
  EXPECT_EQ(findPolylineSegmentVertices(plainLine.geomDependencyId(), *polyline, start, end), Kvsys::eNotImplemented);
  EXPECT_EQ(findPolylineSegmentVertices(kNullId, *polyline, start, end), Kvsys::eOperationFailed);
}

}  // namespace
