/*
 * Checks where constrained points lie and what happens when they move. A point bound to an entity
 * reads its anchor in plane coordinates, remembers its original place and moves the entity on
 * writeBack. An implicit point has no coordinates of its own: it finds its curve through the
 * owning group and the curve's node id, reads its place from it and passes a move on to it.
 * Without that curve it answers with the origin or an error.
 */
#include "entities/point.h"

#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "entities/attribute.h"
#include "entities/block_reference.h"
#include "entities/mtext.h"
#include "filing/dxf_filer.h"
#include "model/tilted_sketch.h"
#include "support/every_file_format.h"

namespace {

TEST(ConstrainedPoint, KeepsWhereItWasBeforeTheFirstRealChange) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.add<KvDbPoint>(sketch.world(1, 2));
  auto& point = sketch.bound<KvConstrainedPoint>({id}, kPositionVertex);
  KvConstrainedPointImpl& imp = *impOf(point);
  EXPECT_EQ(subentOf(point), kPositionVertex);
  EXPECT_FALSE(imp.isChanged());
  EXPECT_THAT(imp.originalPoint(), IsAt(1, 2, 0));

  // A step of 1e-11 is within the tolerance and does not count as a move.
  imp.setPoint({1, 2 + 1e-11, 0});
  EXPECT_FALSE(imp.isChanged());
  imp.setPoint({3, 4, 0});
  // The second move must not make (3, 4) the original, which stays where the point was before the
  // first.
  imp.setPoint({5, 6, 0});
  EXPECT_THAT(point.point(), IsAt(5, 6, 0));
  EXPECT_THAT(imp.originalPoint(), IsAt(1, 2, 0));

  // A point entity is its own original.
  edit<KvDbPoint>(id)->setPosition(sketch.world(7, 8));
  EXPECT_EQ(sketch.reread(point), Kvsys::eOk);
  EXPECT_TRUE(imp.isChanged());
  EXPECT_THAT(imp.originalPoint(), IsAt(7, 8, 0));

  // Reading an erased entity fails and leaves the point at its last place.
  edit(id)->erase();
  EXPECT_EQ(sketch.reread(point), Kvsys::eNullObject);
  EXPECT_THAT(point.point(), IsAt(7, 8, 0));
}

TEST(ConstrainedPoint, ReadsAndMovesTheAnchorOfEachPointLikeEntity) {
  TiltedSketch sketch;
  const KvGePoint3d anchor(1, 2, 0);
  // The text starts at (-2, 2), but being right-aligned it is anchored at its alignment point, (1,
  // 2).
  const KvDbObjectId rightAligned = sketch.place<KvDbText>(KvGePoint3d(-2, 2, 0), L"abc");
  edit<KvDbText>(rightAligned)->setHorizontalMode(KvDb::kTextRight);
  edit<KvDbText>(rightAligned)->setAlignmentPoint(sketch.world(1, 2));

  const struct {
    KvDbObjectId id;
    // The first grip, in world coordinates, after the anchor went from (1, 2) to (5, 7). The
    // right-aligned text moves by the same (4, 5), so its grip goes from (-2, 2) to (2, 7).
    KvGePoint3d gripAfterMove;
  } cases[] = {
      {sketch.place<KvDbPoint>(anchor), sketch.world(5, 7)},
      {sketch.place<KvDbText>(anchor, L"abc"), sketch.world(5, 7)},
      {sketch.place<KvDbMText>(anchor, L"abc"), sketch.world(5, 7)},
      {rightAligned, sketch.world(2, 7)},
  };
  for (const auto& [id, gripAfterMove] : cases) {
    SCOPED_TRACE(testing::PrintToString(id));
    auto& point = sketch.bound<KvConstrainedPoint>({id}, kPositionVertex);
    EXPECT_THAT(point.point(), IsAt(1, 2, 0));
    impOf(point)->setPoint({5, 7, 0});
    EXPECT_EQ(sketch.writeBack(point, id), Kvsys::eOk);
    EXPECT_FALSE(impOf(point)->isChanged());
    EXPECT_THAT(read<KvDbEntity>(id)->getGripPoints()[0], IsNear(gripAfterMove));
  }
}

TEST(ConstrainedPoint, FollowsAndMovesAnInsertionPoint) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.insert(sketch.block(), sketch.world(1, 2));
  KvConstrainedPointImpl point;
  point.readFromEntity(read<KvDbEntity>(id).get(), sketch.toPlane());
  EXPECT_THAT(point.point(), IsAt(1, 2, 0));
  // This point was not bound through a group, so its original is still the origin where a new
  // point starts.
  EXPECT_THAT(point.originalPoint(), IsAt(0, 0, 0));

  point.setPoint({3, 4, 0});
  // Writing settles the move: from here on the original is (3, 4) and no longer the origin.
  point.updateDatabaseEntity(edit<KvDbEntity>(id).get(), nullptr, sketch.toWorld());
  EXPECT_THAT(read<KvDbBlockReference>(id)->position(), IsNear(sketch.world(3, 4)));

  // Unlike a point entity, a reference that moves on keeps the place where the first move found it.
  for (const auto& [x, y] : {std::pair(5, 6), std::pair(7, 8)}) {
    edit<KvDbBlockReference>(id)->setPosition(sketch.world(x, y));
    point.readFromEntity(read<KvDbEntity>(id).get(), sketch.toPlane());
    EXPECT_THAT(point.point(), IsAt(x, y, 0));
    EXPECT_THAT(point.originalPoint(), IsAt(3, 4, 0));
  }
}

TEST(ConstrainedPoint, ReadsAnAttributeDefinitionInPlaceWhileItsTagIsInUse) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block();
  const KvDbObjectId id = drawing.addTo<KvDbAttributeDefinition>(block, KvGePoint3d(1, 2, 0), L"text", L"TAG");
  const auto readPoint = [&] {
    // A new point for each reading, so that a result of (0, 0) cannot hide a place left from the
    // one before.
    KvConstrainedPointImpl point;
    EXPECT_EQ(point.readFromEntity(read<KvDbEntity>(id).get(), KvGeMatrix3d::kIdentity), Kvsys::eOk);
    return point.point();
  };
  EXPECT_THAT(readPoint(), IsAt(1, 2, 0));

  const KvDbObjectId reference = drawing.insert(block, KvGePoint3d(10, 20, 0));
  const auto addAttribute = [&](const KvString& tag) {
    edit<KvDbBlockReference>(reference)->appendAttribute(*makeObject<KvDbAttribute>(KvGePoint3d(), L"text", tag));
  };
  addAttribute(L"OTHER");
  // The block now has a reference, but none of its attributes carries the tag, so the reading
  // succeeds and gives the origin.
  EXPECT_THAT(readPoint(), IsAt(0, 0, 0));
  addAttribute(L"TAG");
  // The point is the definition's own place, not moved by the reference at (10, 20) and not taken
  // from the attribute.
  EXPECT_THAT(readPoint(), IsAt(1, 2, 0));

  // A definition that was added to no block is reported as erased.
  const auto homeless = makeObject<KvDbAttributeDefinition>();
  EXPECT_EQ(KvConstrainedPointImpl().readFromEntity(homeless.get(), KvGeMatrix3d::kIdentity), Kvsys::eWasErased);
}

TEST(ImplicitPoint, MovesItsCurve) {
  TiltedSketch sketch;
  auto& line = sketch.bound<KvConstrainedBoundedLine>({sketch.line(sketch.world(0, 0), sketch.world(4, 0))});
  KvConstrainedImplicitPointImpl& end = *impOf(implicitPointsOf(line)[1]);
  KvConstrainedImplicitPointImpl other;
  // The point is no node of the group. Knowing the group's id and the line's node id is enough to
  // find the curve.
  other.setOwningConstraintGroupId(sketch.groupId());

  // Moving the end changes the line itself: from (0, 0) to (6, 8) the direction is (0.6, 0.8). The
  // original end comes from the line's original too.
  EXPECT_EQ(end.setPoint({6, 8, 0}), Kvsys::eOk);
  EXPECT_THAT(line.direction(), IsAt(0.6, 0.8, 0));
  EXPECT_THAT(end.point(), IsAt(6, 8, 0));
  EXPECT_THAT(end.originalPoint(), IsAt(4, 0, 0));

  other.setImplicitPointData(line.nodeId(), KvDb::kMidImplicit, -1);
  EXPECT_EQ(other.setPoint({9, 9, 0}), Kvsys::eNotImplemented);
  // The midpoint is worked out from the line, (6, 8) / 2 now and (4, 0) / 2 originally, and the
  // refused move has not touched it.
  EXPECT_THAT(other.point(), IsAt(3, 4, 0));
  EXPECT_THAT(other.originalPoint(), IsAt(2, 0, 0));
  EXPECT_TRUE(other.isNotEqual(&end));

  // A line has no centre, which is a failure, whereas its midpoint exists but cannot be moved.
  other.setImplicitPointData(line.nodeId(), KvDb::kCenterImplicit, -1);
  EXPECT_EQ(other.setPoint({9, 9, 0}), Kvsys::eOperationFailed);
}

TEST(ImplicitPoint, HasNoPlaceWithoutItsCurve) {
  TiltedSketch sketch;
  // Fills the group with the ids used below: 1 is the line, 2 its start point and 3 a constraint.
  sketch.bound<KvConstrainedLine>({sketch.line(sketch.world(1, 1), sketch.world(4, 1))});
  const struct {
    const char* what;
    KvDbObjectId groupId;
    KvNodeId curveId;
  } cases[] = {
      {"no group", kNullId, 1},
      {"no node", sketch.groupId(), 99},
      {"a point", sketch.groupId(), 2},
      {"a constraint", sketch.groupId(), 3},
  };
  for (const auto& [what, groupId, curveId] : cases) {
    SCOPED_TRACE(what);
    const KvConstrainedImplicitPoint point(curveId, KvDb::kStartImplicit);
    impOf(point)->setOwningConstraintGroupId(groupId);
    KvArray<KvDbFullSubentPath> paths;
    // Asking for the place gives the origin without an error; only the calls that return a status
    // tell that the curve is missing.
    EXPECT_THAT(point.point(), IsAt(0, 0, 0));
    EXPECT_THAT(impOf(point)->originalPoint(), IsAt(0, 0, 0));
    EXPECT_EQ(impOf(point)->setPoint({1, 2, 0}), Kvsys::eNoOwningAction);
    EXPECT_EQ(point.getFullSubentPaths(paths), Kvsys::eNoOwningAction);
  }
}

TEST(ImplicitPoint, NamesNoVertexOfAnErasedEntity) {
  TiltedSketch sketch;
  const KvDbObjectId id = sketch.line(sketch.world(0, 0), sketch.world(4, 0));
  const auto& line = sketch.bound<KvConstrainedBoundedLine>({id});
  // The line is still in the group, so the error is about the erased entity and not about a
  // missing curve.
  edit(id)->erase();
  KvArray<KvDbFullSubentPath> paths;
  EXPECT_EQ(implicitPointsOf(line)[0]->getFullSubentPaths(paths), Kvsys::eWasErased);
}

TEST(ImplicitPoint, FilesItsCurveAndNoPosition) {
  const Drawing drawing;
  const KvConstrainedImplicitPoint point(7, KvDb::kDefineImplicit, 2);
  KvDbDxfFiler filer(KvDb::kCopyFiler);
  ASSERT_EQ(point.dxfOutFields(filer), Kvsys::eOk);
  // The index 2 and then the curve's id 7 end the record. No coordinates are filed, so a loaded
  // point depends on its curve being loaded as well.
  const std::vector<KvDxfGroup> record = {{90, 0}, {90, 0},  {70, 1}, {330, kNullId},
                                          {90, 0}, {280, 4}, {90, 2}, {90, 7}};
  EXPECT_EQ(filer.groups(), record);

  KvConstrainedImplicitPoint loaded;
  // Neither point was given an id, so the 0 in the record matches and the reading is not refused.
  EXPECT_EQ(loaded.dxfInFields(filer), Kvsys::eOk);
  EXPECT_TRUE(impOf(loaded)->isEqual(impOf(point)));
}

TEST_P(EveryFileFormat, ConstrainedPointsSurvive) {
  TiltedSketch sketch;
  const KvNodeId id =
      sketch.bound<KvConstrainedPoint>({sketch.add<KvDbPoint>(sketch.world(1, 2))}, kPositionVertex).nodeId();

  const Sketch loaded = sketch.savedAndLoaded(GetParam());
  const auto* const point = loaded.node<KvConstrainedPoint>(id);
  ASSERT_NE(point, nullptr);
  EXPECT_THAT(point->point(), IsAt(1, 2, 0));
  // The binding must survive as well as the coordinates, or the loaded point could not follow its
  // entity.
  EXPECT_EQ(subentOf(*point), kPositionVertex);
}

}  // namespace
