/*
 * Checks how polylines number, measure and name their parts. Segment n starts at vertex n, counted
 * from 1; 1000000 + n is the centre of an arc segment and 10000000 + n the middle of a segment.
 * Numbers shift when vertices come and go, so naming a segment puts identifiers on its two end
 * vertices, and resolving the name looks for those. The identifiers are saved with the polyline,
 * so a name must be taken before the drawing is saved. Polylines with vertex objects are covered
 * at the end.
 */
#include "entities/polyline.h"

#include "entities/vertex_polyline.h"
#include "subent/polyline_pe.h"
#include "subent/subentities.h"
#include "support/every_file_format.h"

namespace {

using PolylineSubents = Subents<KvDbPolyline, KvDbAssocPolylinePersSubentIdPE>;

// Right, round a half circle, and left again.
KvDbObjectId addHook(Drawing& drawing, bool isClosed = false) {
  // The bulge of 1 makes segment 2 a half circle from (4, 0) to (4, 2) with its centre at (4, 1),
  // passing through (5, 1).
  return drawing.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}, 1}, {{4, 2}}, {{0, 2}}},
                                   isClosed);
}

std::pair<int, int> identifiersOf(const PersId& id) {
  // The cast result is used unchecked, so the id must be an edge id and not null.
  const auto& edge = *typedCast<KvDbAssocEdgePersSubentId>(id.get());
  return {edge.index1(), edge.index2()};
}

class Polylines : public testing::Test, public Drawing {};

TEST_F(Polylines, ListSegmentsVerticesCentersAndMidPoints) {
  const PolylineSubents parts(addHook(*this));
  EXPECT_EQ(parts.list(KvDb::kEdgeSubentType), edges({1, 2, 3}));
  // Each segment gives its start, its centre if it is an arc, and its middle; the end of the last
  // segment closes the list. When closed, that end is vertex 1, which therefore appears twice.
  EXPECT_EQ(parts.list(KvDb::kVertexSubentType), vertices({1, 10000001, 2, 1000002, 10000002, 3, 10000003, 4}));
  EXPECT_EQ(parts.verticesOf(edgeSubent(3)), vertices({3, 4, 10000003}));
  EXPECT_EQ(parts.verticesOf(edgeSubent(4)), SubentIds());

  parts->setClosed(true);
  EXPECT_EQ(parts.list(KvDb::kEdgeSubentType), edges({1, 2, 3, 4}));
  EXPECT_EQ(parts.list(KvDb::kVertexSubentType),
            vertices({1, 10000001, 2, 1000002, 10000002, 3, 10000003, 4, 10000004, 1}));
  EXPECT_EQ(parts.verticesOf(edgeSubent(4)), vertices({4, 1, 10000004}));
}

TEST_F(Polylines, GiveTheGeometryOfTheirParts) {
  const PolylineSubents parts(addHook(*this));
  EXPECT_THAT(parts.point(vertexSubent(3)), IsAt(4, 2, 0));
  EXPECT_THAT(parts.point(vertexSubent(1000002)), IsAt(4, 1, 0));
  EXPECT_THAT(parts.point(vertexSubent(10000002)), IsAt(5, 1, 0));
  // Number 4 is not listed while the polyline is open, but it still has geometry: it runs from the
  // last vertex back to the one before, from (0, 2) to (4, 2).
  EXPECT_THAT(parts.point(vertexSubent(10000004)), IsAt(2, 2, 0));
  // 1000001 is refused because segment 1 is straight and has no centre.
  for (const int index : {0, -1, 5, 1000001, 10000005})
    EXPECT_EQ(parts.pointStatus(vertexSubent(index)), Kvsys::eInvalidIndex) << index;

  EXPECT_THAT(parts.curve<KvGeCircArc3d>(edgeSubent(2)), RunsBetween({4, 0, 0}, {4, 2, 0}));
  EXPECT_THAT(parts.curve(edgeSubent(3)), RunsBetween({4, 2, 0}, {0, 2, 0}));
  EXPECT_THAT(parts.curve(edgeSubent(4)), RunsBetween({0, 2, 0}, {4, 2, 0}));
  EXPECT_THAT(PolylineSubents(addHook(*this, /*isClosed=*/true)).curve(edgeSubent(4)),
              RunsBetween({0, 2, 0}, {0, 0, 0}));
  for (const int index : {0, -1, 5}) EXPECT_EQ(parts.curveStatus(edgeSubent(index)), Kvsys::eInvalidInput) << index;
}

TEST_F(Polylines, GiveTheirPartsInTheWorldWhenTilted) {
  const KvGeVector3d normal = KvGeVector3d(1, -2, 2) / 3;
  const PolylineSubents parts(addHook(*this));
  parts->setNormal(normal);
  parts->setElevation(5);
  const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(normal);
  const struct {
    int vertex;
    // The elevation is the z of the plane coordinates, before the turn into the world.
    KvGePoint3d inPlane;
  } cases[] = {{3, {4, 2, 5}}, {1000002, {4, 1, 5}}, {10000002, {5, 1, 5}}, {10000004, {2, 2, 5}}};
  for (const auto& [vertex, inPlane] : cases) EXPECT_THAT(parts.point(vertexSubent(vertex)), IsNear(toWorld * inPlane));
  EXPECT_THAT(parts.curve(edgeSubent(4)), RunsBetween(toWorld * KvGePoint3d(0, 2, 5), toWorld * KvGePoint3d(4, 2, 5)));
}

TEST_F(Polylines, WithoutTwoVerticesHaveNoSegment) {
  const PolylineSubents parts(add<KvDbPolyline>());
  for (int count = 0; count < 2; ++count) {
    EXPECT_EQ(parts.curveStatus(edgeSubent(0)), Kvsys::eInvalidInput);
    EXPECT_EQ(parts.curveStatus(edgeSubent(1)), Kvsys::eInvalidInput);
    EXPECT_EQ(parts.name(edgeSubent(1)), nullptr);
    // Added at the end of the pass, so the first pass checks an empty polyline and the second one
    // a single vertex.
    parts->addVertexAt(0, {1, 1});
  }
}

TEST_F(Polylines, CannotBeWrittenThroughTheirParts) {
  const PolylineSubents parts(addHook(*this));
  EXPECT_EQ(parts.set(edgeSubent(3), KvGeLineSeg3d()), Kvsys::eNotImplemented);
  // The status tells a part that exists but cannot be written from one that does not exist.
  // Segment 4 counts as missing here because the polyline is open.
  EXPECT_EQ(parts.set(edgeSubent(4), KvGeLineSeg3d()), Kvsys::eOperationFailed);
  EXPECT_EQ(parts.move(vertexSubent(4), {}), Kvsys::eNotImplemented);
  EXPECT_EQ(parts.move(vertexSubent(5), {}), Kvsys::eOperationFailed);
  EXPECT_EQ(parts.copy(vertexSubent(4), addHook(*this)), Kvsys::eNotImplemented);
}

TEST_F(Polylines, NamingASegmentMarksOnlyTheVerticesThatHaveNoIdentifier) {
  const PolylineSubents parts(addHook(*this, /*isClosed=*/true));
  // The order of these calls matters, as new identifiers are handed out in turn. Segment 2 marks
  // vertices 2 and 3 with 1 and 2, segment 3 reuses 2 and marks vertex 4 with 3, segment 4 marks
  // vertex 1 with 4, and segment 1 finds both ends marked.
  EXPECT_EQ(identifiersOf(parts.name(edgeSubent(2))), std::pair(1, 2));
  EXPECT_EQ(identifiersOf(parts.name(edgeSubent(3))), std::pair(2, 3));
  EXPECT_EQ(identifiersOf(parts.name(edgeSubent(4))), std::pair(3, 4));
  EXPECT_EQ(identifiersOf(parts.name(edgeSubent(1))), std::pair(4, 1));
  EXPECT_EQ(parts.name(edgeSubent(5)), nullptr);
}

TEST_P(EveryFileFormat, ASegmentKeepsItsNameWhileOneOfItsVerticesIsLeft) {
  Drawing drawing;
  const KvDbObjectId hook = addHook(drawing);
  const PersId id = PolylineSubents(hook).name(edgeSubent(2));
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const PolylineSubents parts(loaded.counterpartOf(hook));

  // Positions count from 0 here and segments from 1. The named start vertex moves to position 2,
  // so its segment is now 3.
  parts->addVertexAt(0, {-1, 0});
  EXPECT_EQ(parts.resolve(id), edges({3}));
  // Both new vertices split the named segment, and the name stays with the piece that begins at
  // the start vertex.
  parts->addVertexAt(3, {6, 0});
  parts->addVertexAt(3, {5, 0});
  EXPECT_EQ(parts.resolve(id), edges({3}));
  // Removes the start vertex. The end vertex is now at position 4, and the name falls back to the
  // segment that ends there, number 4.
  parts->removeVertexAt(2);
  EXPECT_EQ(parts.resolve(id), edges({4}));

  // With the second named vertex gone nothing is left to find, and the list must come back empty
  // although it held an edge.
  parts->removeVertexAt(4);
  SubentIds ids = {kOnlyEdge};
  EXPECT_EQ(parts.resolve(id, ids), Kvsys::eInvalidInput);
  EXPECT_EQ(ids, SubentIds());
  EXPECT_EQ(parts.resolve(makeCounted<KvDbAssocSingleEdgePersSubentId>(), ids), Kvsys::eWrongObjectType);
}

TEST_F(Polylines, TheClosingSegmentExistsOnlyWhileTheyAreClosed) {
  const PolylineSubents parts(addHook(*this, /*isClosed=*/true));
  const PersId id = parts.name(edgeSubent(4));
  parts->setClosed(false);
  SubentIds ids;
  EXPECT_EQ(parts.resolve(id, ids), Kvsys::eInvalidInput);
  parts->setClosed(true);
  // Only vertex 1, the end of the closing segment, is left of the name. Three vertices remain, so
  // the segment that ends there is number 3.
  parts->removeVertexAt(3);
  EXPECT_EQ(parts.resolve(id), edges({3}));
}

TEST_F(Polylines, WithVertexObjectsCountControlVerticesButLeaveThemOut) {
  const Subents<KvDb2dPolyline> flat(add<KvDb2dPolyline>());
  const Subents<KvDb3dPolyline> spatial(add<KvDb3dPolyline>());
  for (const int x : {0, 1, 2}) {
    const auto bulged = makeObject<KvDb2dVertex>(KvGePoint3d(x, 0, 0), -0.5);
    // The middle vertex becomes a control vertex: it uses up number 2, so the next listed vertex
    // is 3, but it is not listed itself.
    if (x == 1) bulged->setVertexType(KvDb::kControlVertex);
    flat->appendVertex(*bulged);
    spatial->appendVertex(*makeObject<KvDb3dPolylineVertex>(KvGePoint3d(x, 0, x * x)));
  }
  spatial->setClosed(true);

  EXPECT_EQ(flat.list(KvDb::kEdgeSubentType), edges({2}));
  EXPECT_EQ(flat.list(KvDb::kVertexSubentType), vertices({1, 1000001, 10000001, 3, 1000003}));
  EXPECT_EQ(spatial.list(KvDb::kEdgeSubentType), edges({1, 2, 3}));
  // No centres appear here, since these segments are straight, and closing repeats vertex 1 at the
  // end.
  EXPECT_EQ(spatial.list(KvDb::kVertexSubentType), vertices({1, 10000001, 2, 10000002, 3, 10000003, 1}));
  EXPECT_EQ(flat.verticesOf(edgeSubent(2)), vertices({-1, -3}));
  EXPECT_EQ(flat.curveStatus(edgeSubent(2)), Kvsys::eNotImplemented);
}

}  // namespace
