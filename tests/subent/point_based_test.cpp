/*
 * Checks the sub-entities of points, block references, texts and multiline texts, which share one
 * vertex at their position. Copying or moving that vertex acts on the whole entity. Both text
 * kinds also have an axis, a segment as long as the text is wide, and setting it turns the text
 * about its own place. The tests go through Subents, which wraps an entity and its extension, and
 * compare geometry with text sizes fixed by the fixture.
 */
#include "entities/block_reference.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/text.h"
#include "geometry/angle.h"
#include "subent/subentities.h"
#include "subent/text_axis.h"
#include "subent/text_pe.h"

namespace {

using Kvsys::eOk;
using Kvsys::eOperationFailed;

class PointBased : public testing::Test, public Drawing {
 protected:
  // 6 wide and 2 high.
  KvDbObjectId text(const KvGePoint3d& position = {10, 20, 0}) { return add<KvDbText>(position, L"abc", 2); }
  // 3 wide and 1 high.
  KvDbObjectId mtext(const KvGePoint3d& location = {10, 20, 0}) { return add<KvDbMText>(location, L"abc"); }
  // The order is fixed, so the same position in two such lists holds the same kind of entity, as
  // copying requires.
  std::vector<KvDbObjectId> everyKindAt(const KvGePoint3d& position) {
    return {add<KvDbPoint>(position), insert(block(), position), text(position), mtext(position)};
  }
};

TEST_F(PointBased, EntitiesAreTheirPosition) {
  const std::vector<KvDbObjectId> targets = everyKindAt({1, 2, 3});
  const std::vector<KvDbObjectId> sources = everyKindAt({5, 6, 7});
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(i);
    const Subents<KvDbEntity, KvDbAssocPointBasedPersSubentIdPE> parts(targets[i]);
    EXPECT_EQ(parts.list(KvDb::kVertexSubentType), vertices({-1}));
    EXPECT_EQ(parts.resolve(parts.name(kPositionVertex)), vertices({-1}));
    EXPECT_THAT(parts.point(kPositionVertex), IsAt(1, 2, 3));
    // The source has the same kind, so its position is taken over, and the last check of the loop
    // looks for it.
    EXPECT_EQ(parts.copy(kPositionVertex, sources[i]), eOk);

    // The next entry has another kind, with the last wrapping round to the first, so the copy must
    // fail and leave the position alone.
    EXPECT_EQ(parts.copy(kPositionVertex, targets[(i + 1) % targets.size()]), eOperationFailed);
    EXPECT_EQ(parts.move(edgeSubent(-1), {}), eOperationFailed);
    EXPECT_EQ(parts.name(kEndVertex), nullptr);
    EXPECT_EQ(parts.curveStatus(kOnlyEdge), Kvsys::eNotImplemented);
    EXPECT_THAT(parts.point(kPositionVertex), IsAt(5, 6, 7));
  }
}

TEST_F(PointBased, KindsDifferInWhatElseTheyAccept) {
  const KvDbSubentId withClass(KvDb::kVertexSubentType, -1, KvDbPoint::desc());
  const struct {
    KvDbObjectId id;
    Kvsys::ErrorStatus listingEdges, listingAxes, readingWithClass;
    KvDbSubentId singleEdgeResolvesTo;
  } kinds[] = {
      {add<KvDbPoint>(), eOk, eOperationFailed, eOk, kPositionVertex},
      {insert(block()), eOperationFailed, eOperationFailed, eOperationFailed, kPositionVertex},
      {text(), eOk, eOk, eOperationFailed, kOnlyEdge},
      {mtext(), eOk, eOk, eOperationFailed, kOnlyEdge},
  };
  for (const auto& kind : kinds) {
    const Subents<KvDbEntity> parts(kind.id);
    // Shared by both listings: asking for edges adds nothing even where it succeeds, so only the
    // axis can appear.
    SubentIds ids;
    EXPECT_EQ(parts.list(KvDb::kEdgeSubentType, ids), kind.listingEdges);
    EXPECT_EQ(parts.list(KvDb::kAxisSubentType, ids), kind.listingAxes);
    EXPECT_EQ(ids, kind.listingAxes == eOk ? SubentIds{kTextAxis} : SubentIds());
    EXPECT_EQ(parts.pointStatus(withClass), kind.readingWithClass);
    EXPECT_EQ(parts.resolve(makeCounted<KvDbAssocSingleEdgePersSubentId>()), SubentIds{kind.singleEdgeResolvesTo});
  }
}

TEST_F(PointBased, TheAxisTurnsATextWithoutMovingIt) {
  for (const auto& [id, width] : {std::pair(text(), 6.0), std::pair(mtext(), 3.0)}) {
    const Subents<KvDbEntity> parts(id);
    EXPECT_EQ(parts.resolve(parts.name(kTextAxis)), SubentIds{kTextAxis});
    // Only the direction of the segment counts. Its origin and its length of 20 are ignored: the
    // text stays at (10, 20) and its axis ends at y = 26, or at 23 for the multiline text.
    EXPECT_EQ(parts.set(kTextAxis, KvGeLineSeg3d({0, 0, 0}, {0, 20, 0})), eOk);
    // The refused calls follow the good one, so the final check also proves that they changed
    // nothing.
    EXPECT_EQ(parts.set(kMinorAxis, KvGeLineSeg3d()), eOperationFailed);
    EXPECT_EQ(parts.set(kTextAxis, KvGeLine3d()), eOperationFailed);
    EXPECT_EQ(parts.curveStatus(kMinorAxis), eOperationFailed);
    EXPECT_THAT(parts.curve(kTextAxis), RunsBetween({10, 20, 0}, {10, 20 + width, 0}));
  }
}

TEST_F(PointBased, TheAxisTurnsATiltedTextWithinItsPlane) {
  // Of unit length, since 1 + 4 + 4 = 9.
  const KvGeVector3d normal = KvGeVector3d(1, -2, 2) / 3;
  // The direction at 1.2 radians within the plane of the text, expressed in world coordinates, so
  // the rotation read back must be 1.2.
  const KvGeVector3d along = KvGeMatrix3d::planeToWorld(normal) * KvGeVector3d(std::cos(1.2), std::sin(1.2), 0);
  {
    const Subents<KvDbText> parts(text({1, 2, 3}));
    parts->setNormal(normal);
    // The segment starts outside the plane of the text, which must neither move the text nor
    // change the angle.
    EXPECT_EQ(parts.set(kTextAxis, KvGeLineSeg3d({50, 0, 0}, KvGePoint3d(50, 0, 0) + along * 7)), eOk);
    EXPECT_NEAR(parts->rotation(), 1.2, 1e-9);
    EXPECT_THAT(parts->position(), IsAt(1, 2, 3));
  }
  const Subents<KvDbMText> parts(mtext({1, 2, 3}));
  parts->setNormal(normal);
  EXPECT_EQ(parts.set(kTextAxis, KvGeLineSeg3d({50, 0, 0}, KvGePoint3d(50, 0, 0) + along * 7)), eOk);
  EXPECT_NEAR(parts->rotation(), 1.2, 1e-9);
  EXPECT_THAT(parts->location(), IsAt(1, 2, 3));
}

TEST_F(PointBased, TheAxisOfATextRunsThroughItsAlignmentPoint) {
  const struct {
    KvDb::TextHorzMode horizontal;
    KvDb::TextVertMode vertical;
    double startY;
  } cases[] = {
      {KvDb::kTextRight, KvDb::kTextBase, 14},   {KvDb::kTextMid, KvDb::kTextBase, 17},
      {KvDb::kTextLeft, KvDb::kTextTop, 20},     {KvDb::kTextCenter, KvDb::kTextVertMid, 17},
      {KvDb::kTextLeft, KvDb::kTextBottom, 20},  {KvDb::kTextCenter, KvDb::kTextBottom, 17},
      {KvDb::kTextRight, KvDb::kTextBottom, 14},
  };
  for (const auto& [horizontal, vertical, startY] : cases) {
    const Subents<KvDbText> parts(text());
    parts->setRotation(KvGe::kHalfPi);
    parts->setHorizontalMode(horizontal);
    parts->setVerticalMode(vertical);
    parts->setAlignmentPoint({10, 20, 0});
    // Has to follow the modes and the alignment point, since it places the text by them.
    parts->adjustAlignment();
    // The quarter turn makes the text run along y. With a width of 6, right alignment starts at 20
    // - 6 = 14, the centred modes at 17 and left at 20. x stays 10 whatever the vertical mode,
    // because the axis passes through the alignment point and not along the baseline.
    EXPECT_THAT(parts.curve(kTextAxis), RunsBetween({10, startY, 0}, {10, startY + 6, 0}))
        << horizontal << ", " << vertical;
  }
}

TEST_F(PointBased, TheAxisOfAMultilineTextRunsThroughItsLocation) {
  for (int attachment = KvDbMText::kTopLeft; attachment <= KvDbMText::kBottomRight; ++attachment) {
    const Subents<KvDbMText> parts(mtext({10, 20, 30}));
    parts->setAttachment(KvDbMText::AttachmentPoint{attachment});
    // Attachments are numbered row by row from 1, so 6 gives (6 - 1) % 3 = 2, the right column.
    // The row does not affect the axis.
    const int column = (attachment - 1) % 3;
    EXPECT_EQ(SdConsFunction_mtextAlignmentColumn(parts.entity()), column);
    // Each column shifts the start by half the width of 3: 10, 8.5 or 7.
    EXPECT_THAT(parts.curve(kTextAxis), RunsBetween({10 - 1.5 * column, 20, 30}, {13 - 1.5 * column, 20, 30}))
        << attachment;
  }
}

TEST_F(PointBased, AnEmptyTextHasNoAxis) {
  EXPECT_EQ(Subents<KvDbText>(add<KvDbText>(KvGePoint3d(1, 2, 0), L"", 2, 0.7)).curveStatus(kTextAxis),
            eOperationFailed);
}

TEST(VectorAngle, IsInDegreesWithinOneTurn) {
  // z is ignored. The last two are the traps: atan2 gives pi for a negative zero x, and adding a
  // full turn to a tiny negative angle rounds to 360, which is outside the range.
  const std::pair<KvGeVector3d, double> cases[] = {{{1, 0, 0}, 0},     {{0, 5, 0}, 90},   {{-2, 0, 0}, 180},
                                                   {{-1, -1, 9}, 225}, {{0, -1, 0}, 270}, {{-0.0, 0, 3}, 0},
                                                   {{1, -1e-18, 0}, 0}};
  for (const auto& [vector, degrees] : cases) EXPECT_DOUBLE_EQ(SdConsFunction_vectorAngleDegrees(vector), degrees);
}

}  // namespace
