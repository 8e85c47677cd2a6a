/*
 * Draws circles, arcs and bulged polyline segments, binds them to constrained curves in the plane
 * of a sketch, and checks what each side learns of the other's changes. The usual path is to place
 * an entity and bind it, then either edit the entity and read it again, or change the curve and
 * write it back. Curves hold points in the coordinates of the plane, and world() turns such a
 * point into the one expected of the drawn entity. A changed curve also keeps its earlier geometry
 * as its original, which further changes leave alone and a successful evaluation renews.
 */
#include "constraints/model/geometry/circle_impl.h"
#include "database/audit_info.h"
#include "entities/arc.h"
#include "entities/polyline.h"
#include "model/curve_sketch.h"

namespace {

using namespace Kvsys;
using namespace KvDb;
using KvGe::kHalfPi;
using KvGe::kPi;
using KvGe::kTwoPi;
using testing::ElementsAre;

// Bounds the rounding in lengths, radii and bulges that are computed from other values.
constexpr double kClose = 1e-9;
constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;

struct Circles : CurveSketch {};

TEST_F(Circles, AreReadIntoThePlaneAndWrittenBack) {
  // The plane's x axis is the world's y and its y axis the world's negative x, so a mix-up of axes
  // or a forgotten origin shows. The centre (10, 3, 5) lies (0, 3, 0) from the origin, which is
  // (3, 0) in the plane.
  Sketch sketch(KvGePlane{{10, 0, 5}, KvGeVector3d(0, 1, 0), KvGeVector3d(-1, 0, 0)});
  const KvDbObjectId id = sketch.add<KvDbCircle>(KvGePoint3d(10, 3, 5), kUp, 2);
  const auto& circle = *sketch.bind<KvConstrainedCircle>(edgeOf(id));
  auto& imp = *impOf(circle);
  EXPECT_THAT(circle.centerPoint(), IsAt(3, 0, 0));

  // Differences of 5e-11 are within tolerance, so no setter may mark the circle as changed or take
  // a backup.
  imp.setCenter({3, 5e-11, 0});
  imp.setRadius(2 + 5e-11);
  imp.setCenterAndRadius({3, 0, 0}, 2);
  EXPECT_FALSE(imp.isChanged());

  imp.setCenter({3, 4, 0});
  imp.setRadius(5);
  // The setters have moved the circle to (3, 4) with radius 5, but the original still has to give
  // what was read from the drawing.
  EXPECT_THAT(imp.originalArc().center(), IsAt(3, 0, 0));
  EXPECT_EQ(imp.originalArc().radius(), 2);

  const ScriptedSolution solution;
  // The new values are set on the curve directly, so the group is marked by hand as having
  // something to evaluate.
  sketch.group()->setStatus(kChangedDirectlyAssocStatus);
  sketch.evaluate();
  // The plane point (3, 4) goes back as (10, 0, 5) + 3 * (0, 1, 0) + 4 * (-1, 0, 0) = (6, 3, 5).
  EXPECT_THAT(read<KvDbCircle>(id)->center(), IsAt(6, 3, 5));
  EXPECT_EQ(read<KvDbCircle>(id)->radius(), 5);
  // Once evaluated, the written geometry becomes the new original, so a later change is measured
  // from radius 5 and not from 2.
  EXPECT_FALSE(imp.isChanged());
  EXPECT_EQ(imp.originalArc().radius(), 5);
}

TEST_F(Circles, ReadingAgainKeepsTheFirstBackup) {
  const KvDbObjectId id = place<KvDbCircle>(KvGePoint3d(1, 2, 0), kUp, 2);
  const auto& circle = bound<KvConstrainedCircle>({id});
  // Two rounds are needed: the first reading takes the backup of (1, 2), and the second would
  // replace it with (3, 2) if each reading backed up afresh.
  for (const double x : {3.0, 4.0}) {
    edit<KvDbCircle>(id)->setCenter(world(x, 2));
    EXPECT_EQ(reread(circle), eOk);
    EXPECT_THAT(pointOf(circle, kCenterImplicit)->point(), IsAt(x, 2, 0));
    EXPECT_THAT(originalOf(circle, kCenterImplicit), IsAt(1, 2, 0));
  }
}

TEST_F(Circles, RefuseWhatTheyCannotDo) {
  const KvDbObjectId id = place<KvDbCircle>(KvGePoint3d(1, 2, 0), kUp, 2);
  const auto& circle = bound<KvConstrainedCircle>({id});
  // A full circle has a centre point but no start point that could be moved.
  EXPECT_EQ(move(circle, kStartImplicit, {}), eOperationFailed);
  // An entity of another class is refused by throwing, not by a returned status, so the call is
  // wrapped to catch it.
  EXPECT_EQ(statusThrownBy([&] { impOf(circle)->readFromEntity(makeObject<KvDbArc>().get(), toPlane()); }),
            eOperationFailed);
  // The setter takes a negative radius without complaint; it is only the writing to the entity
  // that fails.
  impOf(circle)->setRadius(-1);
  EXPECT_EQ(writeBack(circle, id), eInvalidInput);
}

TEST_F(Circles, RecordHasAReservedNumberAboveVersion30) {
  KvConstrainedCircle circle;
  impOf(circle)->setCenterAndRadius({1, 2, 0}, 3);
  // The order is part of the format: centre, normal, reference direction, radius, then the start
  // and end angles, which for a circle span the full turn.
  const Groups common = {{10, KvGePoint3d(1, 2, 0)},
                         {10, KvGePoint3d(0, 0, 1)},
                         {10, KvGePoint3d(1, 0, 0)},
                         {40, 3.0},
                         {40, 0.0},
                         {40, kTwoPi}};
  EXPECT_EQ(ownGroupsOf(circle, kVersion30), common);
  // Version 31 appends one more number, which is written as 0.
  EXPECT_EQ(ownGroupsOf(circle, kVersion31), (common + Groups{{40, 0.0}}));
  // Reading accepts the extra number only as 0: another value is reported as an unsupported
  // version, while a wrong group code is reported as a wrong group.
  EXPECT_EQ(readOwnGroups(circle, common + Groups{{40, 0.5}}), eUnsupportedVersion);
  EXPECT_EQ(readOwnGroups(circle, common + Groups{{41, 0.0}}), eWrongDxfGroup);
}

struct Arcs : CurveSketch {
  // About (1, 2) with radius 2, from (1, 0) over (3, 2) to (1, 4).
  KvDbObjectId halfCircle() { return place<KvDbArc>(KvGePoint3d(1, 2, 0), 2, 3 * kHalfPi, kHalfPi); }

  // A square whose second side, from (4, 0) to (4, 4), has this bulge.
  static std::vector<KvDbPolyline::Vertex> square(double bulge) {
    // A bulge belongs to the vertex where its side starts, so the second side's is kept at index
    // 1. The fourth side exists only because the polyline is drawn closed.
    return {{{0, 0}}, {{4, 0}, bulge}, {{4, 4}}, {{0, 4}}};
  }
  KvDbObjectId drawSquare(double bulge) { return place<KvDbPolyline>(square(bulge), /*isClosed=*/true); }
  // Vertex indices count from 0 but edge markers from 1: edgeSubent(2) is the side whose bulge is
  // at index 1.
  static double bulgeAt(KvDbObjectId id, int index) { return read<KvDbPolyline>(id)->vertices()[index].bulge; }
  static KvGePoint3d worldVertex(KvDbObjectId id, int index) {
    KvGePoint3d point;
    read<KvDbPolyline>(id)->getPointAt(index, point);
    return point;
  }
};

TEST_F(Arcs, RunEitherWayRound) {
  for (const double side : {1.0, -1.0}) {
    SCOPED_TRACE(side);
    const KvDbObjectId id = halfCircle();
    // The flip comes before binding, so the arc is first read already running clockwise as seen in
    // the plane.
    if (side < 0) flip(id);
    const auto& arc = bound<KvConstrainedArc>({id});
    EXPECT_THAT(arc.startPoint(), IsAt(1, 0, 0));
    EXPECT_THAT(arc.endPoint(), IsAt(1, 4 * side, 0));
    EXPECT_THAT(arc.midPoint(), IsAt(3, 2 * side, 0));
    EXPECT_THAT(originalOf(arc, kMidImplicit), IsAt(3, 2 * side, 0));
    // The direction is held in the normal. The reference direction turns with it, so that both
    // ways round keep the same start and end.
    EXPECT_THAT(impOf(arc)->arc().normal(), IsAt(0, 0, side));
    EXPECT_THAT(impOf(arc)->arc().refVec(), IsAt(side, 0, 0));

    // Both points are off the circle, and come to lie on it.
    impOf(arc)->setArcGeometry({5, 5, 0}, 5, {11, 5 + 8 * side, 0}, {4, 5, 0});
    EXPECT_EQ(writeBack(arc, id), eOk);
    const KvGeCircArc3d written = read<KvDbArc>(id)->circArc();
    // The given start is (6, 8 * side) from the centre, at distance 10; brought to radius 5 it is
    // (3, 4 * side), hence (8, 5 + 4 * side). The end, 1 to the left of the centre, moves out to
    // (0, 5).
    EXPECT_THAT(written.startPoint(), IsNear(world(8, 5 + 4 * side)));
    EXPECT_THAT(written.endPoint(), IsNear(world(0, 5)));
    // The sweep is the angle between (3, 4) and (-1, 0), about 2.214, which gives a length of
    // about 11.07. The arc over the other side would be longer, so this also checks the direction.
    EXPECT_NEAR(written.length(), 5 * (kPi - std::atan2(4, 3)), kClose);
    EXPECT_THAT(arc.startPoint(), IsAt(8, 5 + 4 * side, 0));
    EXPECT_THAT(arc.endPoint(), IsAt(0, 5, 0));
  }
}

TEST_F(Arcs, KeepTheirEndsWhenSolvedAfterAMirror) {
  const KvDbObjectId id = halfCircle();
  const auto& arc = bound<KvConstrainedArc>({id});
  // Here the arc is bound before it is flipped, so only the second reading can tell it that its
  // direction has reversed.
  flip(id);
  reread(arc);
  // Both points lie on the circle of radius 5, so they must come back exactly in their roles: a
  // stale direction must not exchange start and end.
  impOf(arc)->setArcGeometry({0, 0, 0}, 5, {3, 4, 0}, {5, 0, 0});
  writeBack(arc, id);
  EXPECT_THAT(*read<KvDbArc>(id)->getStartPoint(), IsNear(world(3, 4)));
  EXPECT_THAT(*read<KvDbArc>(id)->getEndPoint(), IsNear(world(5, 0)));
}

TEST_F(Arcs, EveryChangeBacksUpTheEndsToo) {
  const std::function<void(const KvConstrainedArc&)> changes[] = {[](auto& arc) {
                                                                    impOf(arc)->setCenterAndRadius({7, 7, 0}, 1);
                                                                  },
                                                                  [](auto& arc) { impOf(arc)->setRadius(1); },
                                                                  [](auto& arc) {
                                                                    move(arc, kCenterImplicit, {7, 7, 0});
                                                                  },
                                                                  [](auto& arc) {
                                                                    move(arc, kStartImplicit, {7, 7, 0});
                                                                  },
                                                                  [](auto& arc) {
                                                                    move(arc, kEndImplicit, {7, 7, 0});
                                                                  }};
  for (const auto& change : changes) {
    // Each change gets a newly drawn arc, since an arc changed before would already have its
    // backup.
    const auto& arc = bound<KvConstrainedArc>({halfCircle()});
    change(arc);
    EXPECT_TRUE(impOf(arc)->isChanged());
    // All four points are checked after each change, even one that touches just the centre or
    // radius, because the original has to describe a whole arc.
    EXPECT_THAT(originalOf(arc, kStartImplicit), IsAt(1, 0, 0));
    EXPECT_THAT(originalOf(arc, kEndImplicit), IsAt(1, 4, 0));
    EXPECT_THAT(originalOf(arc, kMidImplicit), IsAt(3, 2, 0));
    EXPECT_THAT(originalOf(arc, kCenterImplicit), IsAt(1, 2, 0));
  }
}

TEST_F(Arcs, NeitherTheMidPointNorAnUnmovedEndChangesThem) {
  const auto& arc = bound<KvConstrainedArc>({halfCircle()});
  // The mid point follows from the ends and the direction, so it cannot be moved by itself.
  EXPECT_EQ(move(arc, kMidImplicit, {9, 9, 0}), eNotImplemented);
  // Moving an end to where it already is succeeds, but must not count as a change.
  EXPECT_EQ(move(arc, kStartImplicit, {1, 0, 0}), eOk);
  EXPECT_FALSE(impOf(arc)->isChanged());
}

TEST_F(Arcs, AreEqualOnlyWithTheSameEnds) {
  const auto& first = *impOf(bound<KvConstrainedArc>({halfCircle()}));
  auto& second = *impOf(bound<KvConstrainedArc>({halfCircle()}));
  const auto& circle = *impOf(bound<KvConstrainedCircle>({place<KvDbCircle>(KvGePoint3d(1, 2, 0), kUp, 2)}));
  EXPECT_TRUE(first.isEqual(&second));
  // The circle has the arc's centre and radius, so only the kind of curve tells them apart.
  EXPECT_FALSE(circle.isEqual(&first));
  // The new end is still on the same circle; centre and radius agree and the ends alone make the
  // difference.
  second.setEndPoint({3, 2, 0});
  EXPECT_FALSE(first.isEqual(&second));
}

TEST_F(Arcs, OfAPolylineNameTheirSegment) {
  const KvDbObjectId id = drawSquare(1);
  const auto& arc = bound<KvConstrainedArc>({id}, edgeSubent(2));
  // A bulge of 1 is a half circle, here on the chord from (4, 0) to (4, 4): centre (4, 2), radius
  // 2, bulging to the right as far as x = 6.
  EXPECT_THAT(arc.centerPoint(), IsAt(4, 2, 0));
  EXPECT_NEAR(arc.radius(), 2, kClose);
  EXPECT_THAT(arc.midPoint(), IsAt(6, 2, 0));
  // The ends carry the numbers of the segment's vertices, counted from 1, and the mid point
  // carries 1000000 plus the segment's number.
  EXPECT_THAT(pointIndicesOf(arc), ElementsAre(2, 3, 1000002));

  edit<KvDbPolyline>(id)->setBulgeAt(3, 1);
  const auto& closing = bound<KvConstrainedArc>({id}, edgeSubent(4));
  EXPECT_EQ(subentOf(closing), edgeSubent(4));
  // The closing side runs from the last vertex back to the first, so its end is numbered 1 and not
  // 5.
  EXPECT_THAT(pointIndicesOf(closing), ElementsAre(4, 1, 1000004));
}

// A bulge of 1/2 on a chord of 4 has the radius 2.5 and rises by 1.
TEST_F(Arcs, OfAPolylineBulgeToTheRightSideHoweverItIsSeen) {
  // Turning over and mirroring both map y to -y in the plane, but only mirroring changes the
  // handedness, so the two must not be told apart by the y axis alone.
  const KvGeMatrix3d turnedOver = KvGeMatrix3d::rotation(kPi, KvGeVector3d::kXAxis);
  const KvGeMatrix3d mirrored = KvGeMatrix3d::mirroring({}, KvGeVector3d::kYAxis);
  for (const double bulge : {0.5, -0.5}) {
    for (const KvGeMatrix3d& view : {KvGeMatrix3d(), turnedOver, mirrored}) {
      SCOPED_TRACE(testing::Message() << bulge << ' ' << testing::PrintToString(view));
      const KvDbObjectId blockId = block();
      const KvDbObjectId id = addTo<KvDbPolyline>(blockId, square(bulge));
      const auto& arc = bound<KvConstrainedArc>({insert(blockId, toWorld() * view), id}, edgeSubent(2));
      const double y = 2 * view.yAxis().y;
      // For 0.5 the mid point is at x = 5 and the centre 2.5 to its left, at 2.5; for -0.5 they
      // are at 3 and 5.5. The views leave x alone, so only y depends on them.
      EXPECT_THAT(arc.centerPoint(), IsAt(4 - 3 * bulge, y, 0));
      EXPECT_THAT(arc.midPoint(), IsAt(4 + 2 * bulge, y, 0));
      EXPECT_THAT(originalOf(arc, kMidImplicit), IsAt(4 + 2 * bulge, y, 0));
    }
  }
}

TEST_F(Arcs, InAMirroredBlockAreNotTheRestOfTheirCircle) {
  const KvDbObjectId blockId = block();
  const KvDbObjectId id = addTo<KvDbArc>(blockId, KvGePoint3d(), 2, 0, kPi);
  // Mirroring x exchanges the ends of the upper half circle. Read without reversing the direction,
  // it would become the lower half, with its mid point at (0, -2).
  const KvDbObjectId reference = insert(blockId, toWorld() * KvGeMatrix3d::mirroring({}, KvGeVector3d::kXAxis));
  EXPECT_THAT(bound<KvConstrainedArc>({reference, id}).midPoint(), IsAt(0, 2, 0));
}

TEST_F(Arcs, WriteTheirSegmentWithTheSignOfItsBulge) {
  struct Case {
    double readBulge, presentBulge, writtenBulge;
  };
  // A segment made straight since takes the side that the arc runs to.
  for (const Case& test : {Case{1, 1, 0.5}, Case{-1, -1, -2}, Case{1, 0, 0.5}, Case{-1, 0, -2}}) {
    // The direction is learnt from readBulge when the arc is bound; the edit that follows changes
    // the segment without a new reading.
    const KvDbObjectId id = drawSquare(test.readBulge);
    const auto& arc = bound<KvConstrainedArc>({id}, edgeSubent(2));
    edit<KvDbPolyline>(id)->setBulgeAt(1, test.presentBulge);
    // Both ends are 2.5 from the centre, on a chord of 4. Counterclockwise the sweep is about 106
    // degrees, a bulge of tan(106 / 4) = 0.5; clockwise it is about 254 degrees, a bulge of -2.
    impOf(arc)->setArcGeometry({3.5, 3, 0}, 2.5, {5, 1, 0}, {5, 5, 0});
    EXPECT_EQ(writeBack(arc, id), eOk);
    EXPECT_THAT(worldVertex(id, 1), IsNear(world(5, 1)));
    EXPECT_THAT(worldVertex(id, 2), IsNear(world(5, 5)));
    EXPECT_NEAR(bulgeAt(id, 1), test.writtenBulge, kClose);
  }
}

TEST_F(Arcs, StayAsTheyAreWhenTheSegmentIsStraightOrGone) {
  const KvDbObjectId id = drawSquare(1);
  const auto& arc = bound<KvConstrainedArc>({id}, edgeSubent(2));
  // So small a bulge counts as straight: the reading fails and the arc keeps the geometry it had.
  edit<KvDbPolyline>(id)->setBulgeAt(1, -1e-11);
  EXPECT_EQ(reread(arc), eDegenerateGeometry);
  EXPECT_THAT(arc.midPoint(), IsAt(6, 2, 0));

  // Segments are found through the identifiers of their vertices. With those of both ends cleared,
  // the segment can be neither read nor written, though the polyline still has it.
  for (const int index : {1, 2}) edit<KvDbPolyline>(id)->setVertexIdentifierAt(index, 0);
  EXPECT_EQ(reread(arc), eOperationFailed);
  EXPECT_FALSE(impOf(arc)->isChanged());
  EXPECT_EQ(writeBack(arc, id), eOperationFailed);
}

TEST_F(Arcs, MatchTheBulgeDirectionOfAnotherPolyline) {
  const KvDbObjectId id = drawSquare(0.5);
  const auto& arc = *impOf(bound<KvConstrainedArc>({id}, edgeSubent(2)));
  for (const auto& [model, expected] : {std::pair(2.0, 0.5), {0.0, 0.5}, {-2.0, -0.5}}) {
    // Only the sign of the model's bulge matters: 2 and 0 leave 0.5 as it is, and -2 turns it to
    // -0.5 without changing its size.
    arc.matchBulgeDirection(*edit<KvDbEntity>(id), *makeObject<KvDbPolyline>(square(model)));
    EXPECT_EQ(bulgeAt(id, 1), expected);
  }
}

TEST_F(Arcs, AuditFindsAReversedSegment) {
  const KvDbObjectId id = drawSquare(1);
  auto& arc = bound<KvConstrainedArc>({id}, edgeSubent(2));
  const auto audit = [&](KvDbAuditInfo::Mode mode) {
    KvDbAuditInfo info(mode);
    impOf(arc)->audit(arc, info);
    return std::pair(info.numErrors(), info.numFixes());
  };
  EXPECT_EQ(audit(KvDbAuditInfo::kFixErrors), std::pair(0, 0));
  {
    const auto polyline = edit<KvDbPolyline>(id);
    // The start is saved first because the next call overwrites it. With the two points exchanged
    // and the bulge negated, the segment is the same curve run backwards.
    const KvGePoint2d start = polyline->vertices()[1].point;
    polyline->setPointAt(1, KvGePoint2d(polyline->vertices()[2].point));
    polyline->setPointAt(2, start);
    polyline->setBulgeAt(1, -1);
  }
  EXPECT_EQ(audit(KvDbAuditInfo::kReportOnly), std::pair(1, 0));
  // Reporting alone must leave the numbering untouched, or the fixing pass below would have
  // nothing left to find.
  EXPECT_THAT(pointIndicesOf(arc), ElementsAre(2, 3, 1000002));
  EXPECT_EQ(audit(KvDbAuditInfo::kFixErrors), std::pair(1, 1));
  // The ends exchange their vertex numbers to follow the points they stood for; the segment, and
  // so the mid point's number, stays.
  EXPECT_THAT(pointIndicesOf(arc), ElementsAre(3, 2, 1000002));
}

}  // namespace
