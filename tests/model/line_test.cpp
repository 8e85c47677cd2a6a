/*
 * Checks how constrained lines, construction lines and bounded lines take their geometry from
 * entities, change, and go back to them. Most tests bind a line to an entity of a tilted sketch,
 * change it through its imp object, then look at isChanged, at the original geometry and at the
 * entity after writeBack. The line's own coordinates lie in the sketch plane, so expected entity
 * coordinates go through sketch.world or toWorld first. The construction line tests instead derive
 * the line from the points connected to it.
 */
#include "entities/line.h"

#include <functional>

#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "entities/ellipse.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/text.h"
#include "entities/vertex_polyline.h"
#include "entities/xline.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "geometry/angle.h"
#include "model/hand_made_graph.h"
#include "model/tilted_sketch.h"
#include "support/every_file_format.h"

namespace {

using Bounded = KvConstrainedBoundedLineImpl;

TEST(ConstrainedLine, ReadsAndWritesAConstructionLineEntity) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.place<KvDbXline>(KvGePoint3d(1, 2, 0), KvGeVector3d(3, 4, 0));
  auto& line = sketch.bound<KvConstrainedLine>({id});
  KvConstrainedLineImpl& imp = *impOf(line);
  // These are the values the line already has, since (3, 4) at unit length is (0.6, 0.8), so the
  // call is no change.
  imp.setPointOnLineAndDirection({1, 2, 0}, {0.6, 0.8, 0});
  EXPECT_FALSE(imp.isChanged());

  imp.setPointOnLine({5, 5, 0});
  // The direction is kept at unit length, so (0, 2) reads back as (0, 1).
  imp.setDirection({0, 2, 0});
  EXPECT_THAT(line.direction(), IsAt(0, 1, 0));
  // The original line still starts at (1, 2), and 5 units along (0.6, 0.8) add (3, 4).
  EXPECT_THAT(imp.originalLine().evalPoint(5), IsAt(4, 6, 0));

  // Writing to a point entity reports eOk but does not count as written, so the line stays changed
  // until its own entity has taken it.
  EXPECT_EQ(sketch.writeBack(line, sketch.add<KvDbPoint>()), Kvsys::eOk);
  EXPECT_TRUE(imp.isChanged());
  EXPECT_EQ(sketch.writeBack(line, id), Kvsys::eOk);
  EXPECT_FALSE(imp.isChanged());
  EXPECT_THAT(read<KvDbXline>(id)->basePoint(), IsNear(sketch.world(5, 5)));
  // The second point lies one unit direction away from the base: (5, 5) + (0, 1).
  EXPECT_THAT(read<KvDbXline>(id)->secondPoint(), IsNear(sketch.world(5, 6)));

  // Reading marks the line as changed again, although the entity holds just what the line wrote.
  EXPECT_EQ(sketch.reread(line), Kvsys::eOk);
  EXPECT_TRUE(imp.isChanged());
}

TEST(ConstructionLine, FollowsItsTwoPointsWithoutCountingAsChanged) {
  TiltedSketch sketch;
  auto& first = sketch.bound<KvConstrainedPoint>({sketch.add<KvDbPoint>(sketch.world(1, 2))}, kPositionVertex);
  auto& second = sketch.bound<KvConstrainedPoint>({sketch.add<KvDbPoint>(sketch.world(5, 2))}, kPositionVertex);
  ASSERT_EQ(sketch.group()->addGeometricalConstraint(KvGeomConstraint::kHorizontal,
                                                     KvArray<KvConstrainedGeometry*>{&first, &second}),
            Kvsys::eOk);
  // The horizontal constraint between two points makes the group add one construction line, which
  // is looked up by class because the call does not hand it out.
  const auto lineIds = sketch.nodeIds<KvConstrained2PointsConstructionLine>();
  ASSERT_EQ(lineIds.size(), 1U);
  const auto& line = *sketch.node<KvConstrainedLine>(lineIds[0]);

  impOf(first)->setPoint({2, -2, 0});
  // The direction comes from where the points are now: (5, 2) - (2, -2) = (3, 4), which is (0.6,
  // 0.8) at unit length.
  impOf(line)->deriveFromConnectedGeometry();
  EXPECT_THAT(line.pointOnLine(), IsAt(2, -2, 0));
  EXPECT_THAT(line.direction(), IsAt(0.6, 0.8, 0));
  EXPECT_FALSE(impOf(line)->isChanged());
}

// A construction line from (0, 0) towards (1, 0) that a test ties to other nodes. There is no real
// group behind it, so a test calls deriveFromConnectedGeometry itself after tying.
struct TiedConstructionLine : HandMadeGraph {
  KvConstraintGroupNode& pointAt(double x, double y) {
    auto& point = addNode<KvConstrainedPoint>();
    impOf(point)->setPoint({x, y, 0});
    return point;
  }
  // The line and the other node do not list each other. Both list the constraint, so the line
  // reaches a point only by way of the constraint's neighbours.
  void tie(KvConstraintGroupNode& other) { connect(addNode<KvPointCurveConstraint>(), {&line, &other}); }

  KvConstrained2PointsConstructionLine& line =
      addNode<KvConstrained2PointsConstructionLine>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
};

TEST_F(TiedConstructionLine, GoesThroughTheFirstTwoOfItsPoints) {
  // One point does not fix a line, so the line stays as it was made.
  tie(pointAt(5, 5));
  impOf(line)->deriveFromConnectedGeometry();
  EXPECT_THAT(line.pointOnLine(), IsAt(0, 0, 0));
  EXPECT_THAT(line.direction(), IsAt(1, 0, 0));

  // The bounded line is passed over because it is no point. The points count in the order they
  // were tied: (5, 5) and (2, 1) give (-3, -4), at unit length (-0.6, -0.8), and (9, 9) has no
  // say.
  tie(addNode<KvConstrainedBoundedLine>());
  tie(pointAt(2, 1));
  tie(pointAt(9, 9));
  impOf(line)->deriveFromConnectedGeometry();
  EXPECT_THAT(line.pointOnLine(), IsAt(5, 5, 0));
  EXPECT_THAT(line.direction(), IsAt(-0.6, -0.8, 0));
}

TEST(ConstructionLine, ADatumLineIsPlacedUnchangedAndReadsNothing) {
  Drawing drawing;
  const KvConstrainedDatumLine line;
  EXPECT_THAT(line.direction(), IsAt(1, 0, 0));
  impOf(line)->setPointOnLine({9, 9, 0});
  // Placing a datum line takes its original along, which is why isChanged stays false below.
  impOf(line)->setPointAndDirection({1, 2, 0}, {0, 3, 0});
  // eOk does not mean that the xline was taken over; the line keeps the place set above.
  EXPECT_EQ(impOf(line)->readFromEntity(makeObject<KvDbXline>().get(), KvGeMatrix3d::kIdentity), Kvsys::eOk);
  EXPECT_THAT(impOf(line)->originalLine().pointOnLine(), IsAt(1, 2, 0));
  EXPECT_THAT(line.direction(), IsAt(0, 1, 0));
  EXPECT_FALSE(impOf(line)->isChanged());
}

TEST(BoundedLine, ComesWithItsEndsAndFilesThem) {
  TiltedSketch sketch(KvGePlane::kXYPlane);
  auto& line = sketch.bound<KvConstrainedBoundedLine>({sketch.line({1, 2, 0}, {4, 6, 0})});
  EXPECT_THAT(line.midPoint(), IsAt(2.5, 4, 0));
  EXPECT_EQ(subentOf(line), kOnlyEdge);
  const auto ends = implicitPointsOf(line);
  ASSERT_EQ(ends.length(), 2);
  // The ends have ids 2 and 4. The ids 3 and 5, which the record below lists as connections of the
  // line, belong to the nodes that link the ends to it.
  EXPECT_EQ(std::pair(ends[0]->nodeId(), subentOf(*ends[0])), std::pair(2U, vertexSubent(-1)));
  EXPECT_EQ(std::pair(ends[1]->nodeId(), subentOf(*ends[1])), std::pair(4U, vertexSubent(-3)));

  KvDbDxfFiler filer(KvDb::kFileFiler, &sketch.database(), KvDb::kVersion31);
  ASSERT_EQ(line.dxfOutFields(filer), Kvsys::eOk);
  // The line has id 1 and two connections. Its direction is filed at unit length, (3, 4) becoming
  // (0.6, 0.8), so the length can only be told from the start and end in the last two groups.
  std::vector<KvDxfGroup> record = {{90, 1},
                                    {90, 2},
                                    {90, 3},
                                    {90, 5},
                                    {70, 1},
                                    {330, line.geomDependencyId()},
                                    {90, 0},
                                    {10, KvGePoint3d(1, 2, 0)},
                                    {10, KvGePoint3d(0.6, 0.8, 0)},
                                    {290, 0},
                                    {10, KvGePoint3d(1, 2, 0)},
                                    {11, KvGePoint3d(4, 6, 0)}};
  EXPECT_EQ(filer.groups(), record);

  Bounded loaded;
  // The record names node 1, and a node with another id would refuse it before the end point is
  // reached.
  loaded.setNodeId(1);
  // The end must come under code 11; a second 10 is not taken for it.
  record.back().code = 10;
  filer.setGroups(record);
  EXPECT_EQ(loaded.dxfInFields(filer), Kvsys::eWrongDxfGroup);

  // DXF keeps a point on line that is not the start; DWG does not.
  record.back().code = 11;
  // Group 7 is the point on line. (7, 10) lies on the same supporting line, 10 units from the
  // start: (1, 2) + 10 * (0.6, 0.8).
  record[7].value = KvGePoint3d(7, 10, 0);
  filer.setGroups(record);
  ASSERT_EQ(loaded.dxfInFields(filer), Kvsys::eOk);
  EXPECT_THAT(loaded.pointOnLine(), IsAt(7, 10, 0));
  // Going through DWG puts the point on line back at the start, and with it the copy equals the
  // line it came from.
  KvDbDwgFiler binary(KvDb::kCopyFiler, &sketch.database());
  loaded.dwgOutFields(binary);
  ASSERT_EQ(loaded.dwgInFields(binary), Kvsys::eOk);
  EXPECT_TRUE(loaded.isEqual(impOf(line)));

  // Setting the start that it already has still brings the supporting line to it.
  filer.setGroups(record);
  ASSERT_EQ(loaded.dxfInFields(filer), Kvsys::eOk);
  // The start point itself does not move here, only the point on line, from (7, 10) to (1, 2), and
  // that alone counts as a change.
  EXPECT_EQ(loaded.setStartPoint({1, 2, 0}), Kvsys::eOk);
  EXPECT_THAT(loaded.pointOnLine(), IsAt(1, 2, 0));
  EXPECT_TRUE(loaded.isChanged());
}

TEST(BoundedLine, WritesBackEveryChangeOfASegment) {
  // The changes all begin with the segment from (0, 0) to (5, 0); start and end are what it should
  // be afterwards, in plane coordinates.
  const struct {
    const char* what;
    std::function<Kvsys::ErrorStatus(Bounded&)> change;
    KvGePoint3d start;
    KvGePoint3d end;
  } cases[] = {
      {"start",
       [](Bounded& l) {
         // For a segment the point on line is its start, so the end stays at (5, 0) and the
         // direction turns to (0.6, -0.8).
         return l.setPointOnLine({2, 4, 0});
       },
       {2, 4, 0},
       {5, 0, 0}},
      {"end",
       [](Bounded& l) {
         return l.setEndPoint({3, 4, 0});
       },
       {0, 0, 0},
       {3, 4, 0}},
      {"both",
       [](Bounded& l) {
         return l.setStartAndEndPoints({1, 1, 0}, {1, 3, 0});
       },
       {1, 1, 0},
       {1, 3, 0}},
      {"direction",
       [](Bounded& l) {
         // The length of the vector matters here: the end becomes start plus vector, (0, 2), and
         // the old length of 5 is given up.
         return l.setDirection({0, 2, 0});
       },
       {0, 0, 0},
       {0, 2, 0}},
      {"end at unit length",
       [](Bounded& l) {
         // The direction stays (1, 0) and just the length drops from 5 to 1, so comparing
         // directions would miss this change.
         return l.setEndPoint({1, 0, 0});
       },
       {0, 0, 0},
       {1, 0, 0}},
      {"unit direction",
       [](Bounded& l) {
         // The same direction again, yet as a vector of length 1 it moves the end from (5, 0) to
         // (1, 0).
         return l.setDirection({1, 0, 0});
       },
       {0, 0, 0},
       {1, 0, 0}},
  };
  for (const auto& [what, change, start, end] : cases) {
    SCOPED_TRACE(what);
    TiltedSketch sketch;
    const KvDbObjectId id = sketch.line(sketch.world(0, 0), sketch.world(5, 0));
    auto& line = sketch.bound<KvConstrainedBoundedLine>({id});
    Bounded& imp = *impOf(line);
    // Setting the ends to where they already are, singly or together, is no change.
    imp.setStartPoint({0, 0, 0});
    imp.setEndPoint({5, 0, 0});
    imp.setStartAndEndPoints({0, 0, 0}, {5, 0, 0});
    // A segment refuses a point and a direction in one call, and its midpoint cannot be moved.
    // Neither attempt may leave it half changed.
    EXPECT_EQ(imp.setPointOnLineAndDirection({1, 1, 0}, {0, 1, 0}), Kvsys::eOperationFailed);
    const KvConstrainedImplicitPoint middle(line.nodeId(), KvDb::kMidImplicit);
    EXPECT_EQ(imp.setImplicitPointPosition(*impOf(middle), {1, 1, 0}), Kvsys::eNotImplemented);
    EXPECT_FALSE(imp.isChanged());

    EXPECT_EQ(change(imp), Kvsys::eOk);
    EXPECT_TRUE(imp.isChanged());
    EXPECT_THAT(line.pointOnLine(), IsNear(start));
    EXPECT_THAT(line.direction(), IsNear((end - start).normal()));
    // The original still shows the segment as it was read from the entity.
    EXPECT_THAT(imp.originalLineSegment().endPoint(), IsAt(5, 0, 0));
    EXPECT_THAT(imp.originalLine().direction(), IsAt(1, 0, 0));
    EXPECT_TRUE(imp.isNotEqual(impOf(KvConstrainedBoundedLine(line.geomDependencyId(), /*isRay=*/false))));

    EXPECT_EQ(sketch.writeBack(line, id), Kvsys::eOk);
    EXPECT_FALSE(imp.isChanged());
    EXPECT_THAT(read<KvDbLine>(id)->startPoint(), IsNear(sketch.toWorld() * start));
    EXPECT_THAT(read<KvDbLine>(id)->endPoint(), IsNear(sketch.toWorld() * end));
  }
}

TEST(BoundedLine, ARayHasOnlyAStartAndADirection) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.place<KvDbRay>(KvGePoint3d(1, 2, 0), KvGeVector3d(3, 4, 0));
  auto& ray = sketch.bound<KvConstrainedBoundedLine>({id});
  Bounded& imp = *impOf(ray);
  EXPECT_TRUE(ray.isRay());
  // A ray has neither end nor midpoint, and asking for them gives the origin instead of an error,
  // so a caller has to look at isRay first.
  EXPECT_THAT(ray.endPoint(), IsAt(0, 0, 0));
  EXPECT_THAT(ray.midPoint(), IsAt(0, 0, 0));

  const KvConstrainedImplicitPoint end(ray.nodeId(), KvDb::kEndImplicit);
  EXPECT_EQ(imp.setImplicitPointPosition(*impOf(end), {9, 9, 0}), Kvsys::eOperationFailed);
  EXPECT_EQ(imp.setStartAndEndPoints({8, 8, 0}, {9, 9, 0}), Kvsys::eOperationFailed);
  // (6, 8) is parallel to (3, 4) and has the same unit vector. For a ray the length of the vector
  // does not matter, unlike for a segment.
  imp.setDirection({6, 8, 0});
  EXPECT_FALSE(imp.isChanged());

  imp.setDirection({0, 2, 0});
  imp.setStartPoint({5, 5, 0});
  EXPECT_THAT(imp.ray().evalPoint(1), IsAt(5, 6, 0));
  // The original ray starts at (1, 2), so 5 units along (0.6, 0.8) lead to (4, 6).
  EXPECT_THAT(imp.originalRay().evalPoint(5), IsAt(4, 6, 0));
  // The implicit start point takes its original place from the ray, not from a copy of its own.
  EXPECT_THAT(impOf(implicitPointsOf(ray)[0])->originalPoint(), IsAt(1, 2, 0));

  // A ray accepts the call that a segment refuses. The second point is then one unit from the
  // base: (7, 7) + (-1, 0) = (6, 7).
  imp.setPointOnLineAndDirection({7, 7, 0}, {-2, 0, 0});
  EXPECT_EQ(sketch.writeBack(ray, id), Kvsys::eOk);
  EXPECT_THAT(read<KvDbRay>(id)->basePoint(), IsNear(sketch.world(7, 7)));
  EXPECT_THAT(read<KvDbRay>(id)->secondPoint(), IsNear(sketch.world(6, 7)));

  // A zero direction shows up as an error at the latest when it is written to the entity.
  imp.setDirection({0, 0, 0});
  EXPECT_EQ(sketch.writeBack(ray, id), Kvsys::eInvalidInput);
}

TEST(BoundedLine, FollowsItsSegmentOfAPolyline) {
  TiltedSketch sketch;
  // Edges and vertices are numbered from 1, and the bulge of 1 makes edge 2 an arc. Edge 3 runs
  // from (4, 4) to (0, 4), and edge 4 closes the shape back to (0, 0).
  const KvDbObjectId id = sketch.place<KvDbPolyline>(
      std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}, 1}, {{4, 4}}, {{0, 4}}}, /*isClosed=*/true);
  auto& third = sketch.bound<KvConstrainedBoundedLine>({id}, edgeSubent(3));
  auto& closing = sketch.bound<KvConstrainedBoundedLine>({id}, edgeSubent(4));
  EXPECT_EQ(subentOf(third), edgeSubent(3));
  EXPECT_EQ(subentOf(closing), edgeSubent(4));
  EXPECT_EQ(subentOf(*implicitPointsOf(third)[1]), vertexSubent(4));
  EXPECT_EQ(subentOf(*implicitPointsOf(closing)[0]), vertexSubent(4));
  // The closing edge wraps round, so its end is vertex 1 and not a fifth vertex.
  EXPECT_EQ(subentOf(*implicitPointsOf(closing)[1]), vertexSubent(1));
  EXPECT_EQ(subentOf(sketch.bound<KvConstrainedImplicitPoint>({id}, vertexSubent(10'000'003))),
            vertexSubent(10'000'003));

  // A new second vertex pushes the later ones up by one, and the line goes on naming the same edge
  // under its new number, 5.
  edit<KvDbPolyline>(id)->addVertexAt(1, {9, 9});
  EXPECT_EQ(subentOf(closing), edgeSubent(5));
  impOf(closing)->setStartAndEndPoints({-1, 5, 0}, {-2, -3, 0});
  EXPECT_EQ(sketch.writeBack(closing, id), Kvsys::eOk);
  KvGeLineSeg3d written;
  // getLineSegAt counts from 0, so edge 5 is segment 4.
  read<KvDbPolyline>(id)->getLineSegAt(4, written);
  EXPECT_THAT(written.startPoint(), IsNear(sketch.world(-1, 5)));
  EXPECT_THAT(written.endPoint(), IsNear(sketch.world(-2, -3)));
  // The third line ends at the vertex where the closing one starts, so moving the closing line has
  // moved this end too.
  EXPECT_EQ(sketch.reread(third), Kvsys::eOk);
  EXPECT_THAT(third.endPoint(), IsAt(-1, 5, 0));

  // An open polyline has no closing edge any more, so the line can be neither read nor written.
  edit<KvDbPolyline>(id)->setClosed(false);
  EXPECT_EQ(sketch.reread(closing), Kvsys::eOperationFailed);
  EXPECT_EQ(sketch.writeBack(closing, id), Kvsys::eOperationFailed);
}

TEST(BoundedLine, ReadsA2dPolylineAsALightweightOne) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.place<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}});
  auto& line = sketch.bound<KvConstrainedBoundedLine>({id}, edgeSubent(1));
  const auto heavy = makeObject<KvDb2dPolyline>();
  heavy->appendVertex(*makeObject<KvDb2dVertex>(KvGePoint3d(1, 2, 0)));
  heavy->appendVertex(*makeObject<KvDb2dVertex>(KvGePoint3d(3, 4, 0)));
  // The vertices were given in plane coordinates; moving them into the world here lets toPlane
  // bring them back to (1, 2) and (3, 4).
  heavy->transformBy(sketch.toWorld());

  EXPECT_EQ(impOf(line)->readFromEntity(heavy.get(), sketch.toPlane()), Kvsys::eOk);
  EXPECT_THAT(line.startPoint(), IsAt(1, 2, 0));
  EXPECT_THAT(line.endPoint(), IsAt(3, 4, 0));
  // A bounded line reports an entity of the wrong kind as a failure.
  EXPECT_EQ(impOf(line)->readFromEntity(makeObject<KvDbPoint>().get(), sketch.toPlane()), Kvsys::eOperationFailed);
}

TEST(BoundedLine, AnAxisTurnsItsTextButLeavesItsEllipse) {
  TiltedSketch sketch(KvGePlane::kXYPlane);
  // The minor axis is half of the major one, (0, 2), on either side of the centre (1, 1): from (1,
  // -1) to (1, 3).
  const KvDbObjectId ellipseId =
      sketch.add<KvDbEllipse>(KvGePoint3d(1, 1, 0), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  auto& minor = sketch.bound<KvConstrainedBoundedLine>({ellipseId}, kMinorAxis);
  EXPECT_EQ(subentOf(minor), kMinorAxis);
  EXPECT_THAT(minor.startPoint(), IsAt(1, -1, 0));
  EXPECT_THAT(minor.endPoint(), IsAt(1, 3, 0));
  // The longer axis is accepted and counts as written, but the ellipse keeps its minor axis of (0,
  // 2).
  impOf(minor)->setEndPoint({1, 4, 0});
  EXPECT_EQ(sketch.writeBack(minor, ellipseId), Kvsys::eOk);
  EXPECT_FALSE(impOf(minor)->isChanged());
  EXPECT_THAT(read<KvDbEllipse>(ellipseId)->minorAxis(), IsAt(0, 2, 0));

  const KvDbObjectId textId = sketch.add<KvDbText>(KvGePoint3d(1, 2, 0), L"abc");
  auto& axis = sketch.bound<KvConstrainedBoundedLine>({textId}, kTextAxis);
  EXPECT_EQ(subentOf(axis), kTextAxis);
  impOf(axis)->setDirection({0, 3, 0});
  // With a null second argument the text is not updated and the call fails; writeBack then turns
  // it to the quarter turn of (0, 3).
  EXPECT_EQ(impOf(axis)->updateDatabaseEntity(edit<KvDbText>(textId).get(), nullptr, sketch.toWorld()),
            Kvsys::eOperationFailed);
  EXPECT_EQ(sketch.writeBack(axis, textId), Kvsys::eOk);
  EXPECT_NEAR(read<KvDbText>(textId)->rotation(), KvGe::kPi / 2, 1e-9);
}

TEST_P(EveryFileFormat, ConstrainedLinesSurvive) {
  TiltedSketch sketch;
  const KvGePoint3d base(1, 2, 0);
  const KvDbObjectId entityIds[] = {sketch.place<KvDbLine>(base, KvGePoint3d(4, 6, 0)),
                                    sketch.place<KvDbRay>(base, KvGeVector3d(0, -1, 0)),
                                    sketch.place<KvDbXline>(base, KvGeVector3d(-3, 4, 0))};
  // Points into the sketch, which therefore has to live until the comparison is done.
  std::vector<const KvConstrainedLine*> lines;
  for (const KvDbObjectId id : entityIds) lines.push_back(&sketch.bound<KvConstrainedLine>({id}));

  const Sketch loaded = sketch.savedAndLoaded(GetParam());
  for (const KvConstrainedLine* const line : lines) {
    const auto* const copy = loaded.node<KvConstrainedLine>(line->nodeId());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(impOf(line)->isEqual(impOf(copy))) << line->nodeId();
    // The loaded drawing has its own object ids, so the entity of the copy is compared through
    // counterpartOf.
    EXPECT_EQ(copy->geomDependencyId(), loaded.counterpartOf(line->geomDependencyId()));
    EXPECT_EQ(implicitPointsOf(*copy).length(), implicitPointsOf(*line).length());
  }
}

}  // namespace
