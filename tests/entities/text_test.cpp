/*
 * Checks where text and its box end up when alignment, wrapping or a transform changes. The plane
 * tests run once for each normal in kBothNormals and give their points through at(), so one set of
 * coordinates serves both. The expected widths take a character to be as wide as the text is high.
 */
#include "entities/block_reference.h"
#include "entities/mtext.h"
#include "entities/on_plane.h"

namespace {

using testing::ElementsAre;

using Texts = OnPlane;
INSTANTIATE_TEST_SUITE_P(, Texts, kBothNormals);

TEST_P(Texts, AdjustingPutsThePositionWhereTheModesSay) {
  // The top of this text faces -x. Left with base ignores the alignment point; the others step
  // back from it: right by the whole length, y = 10 - 6, and vertical middle by half the height, x
  // = 10 + 1.
  const struct {
    KvDb::TextHorzMode horizontal;
    KvDb::TextVertMode vertical;
    KvGePoint3d position;
  } cases[] = {{KvDb::kTextLeft, KvDb::kTextBase, at(0, 0)},
               {KvDb::kTextLeft, KvDb::kTextTop, at(12, 10)},
               {KvDb::kTextCenter, KvDb::kTextBase, at(10, 7)},
               {KvDb::kTextRight, KvDb::kTextVertMid, at(11, 4)},
               {KvDb::kTextMid, KvDb::kTextBase, at(11, 7)}};
  for (const auto& [horizontal, vertical, position] : cases) {
    // 6 long and 2 high, running up the y axis.
    const auto text = makeObject<KvDbText>(at(0, 0), L"abc", 2, kPi / 2);
    text->setNormal(normal);
    text->setHorizontalMode(horizontal);
    text->setVerticalMode(vertical);
    text->setAlignmentPoint(at(10, 10));
    EXPECT_EQ(text->adjustAlignment(), Kvsys::eOk);
    EXPECT_THAT(text->position(), IsNear(position)) << horizontal << ' ' << vertical;
  }
}

TEST_P(Texts, AlignedAndFittedTextSpanTheirTwoPoints) {
  // Two characters across a distance of 8 make aligned text 4 high, while fitted text keeps its
  // height of 1. Corner 1 is the top at the far end.
  for (const auto& [mode, height] : {std::pair(KvDb::kTextAlign, 4), {KvDb::kTextFit, 1}}) {
    const auto text = makeObject<KvDbText>(at(0, 0), L"ab");
    text->setNormal(normal);
    text->setHorizontalMode(mode);
    text->setAlignmentPoint(at(0, -8));
    text->adjustAlignment();
    EXPECT_THAT(text->getBoundingPoints()[1], IsNear(at(height, -8)));
  }
}

TEST_P(Texts, TheBoxFollowsATransformThatDoesNotSlant) {
  const auto text = makeObject<KvDbText>(KvGePoint3d(1, 1, 0), L"abc", 2, kPi / 2);
  EXPECT_THAT(text->getGeomExtents().minPoint(), IsAt(-1, 1, 0));
  EXPECT_THAT(text->getGeomExtents().maxPoint(), IsAt(1, 7, 0));
  ASSERT_EQ(text->transformBy(stretch(-2, 3) * toWorld()), Kvsys::eOk);
  EXPECT_THAT(text->getBoundingPoints(),
              ElementsAre(IsNear(at(2, 3)), IsNear(at(2, 21)), IsNear(at(-2, 3)), IsNear(at(-2, 21))));
  // Uneven scaling after a turn by 1 radian would slant the letters.
  EXPECT_EQ(text->transformBy(stretch(2, 1) * turn(1)), Kvsys::eNotApplicable);
}

TEST_P(Texts, MultilineTextWrapsAndHangsFromItsAttachment) {
  // Three lines, "ab cd", "ef" and "g": 15 wide and 13 high.
  const auto text = makeObject<KvDbMText>(at(0, 0), L"ab cd ef\\Pg");
  text->setNormal(normal);
  text->setTextHeight(3);
  text->setWidth(16);
  EXPECT_THAT(text->getBoundingPoints(),
              ElementsAre(IsNear(at(0, 0)), IsNear(at(15, 0)), IsNear(at(0, -13)), IsNear(at(15, -13))));

  text->setAttachment(KvDbMText::kMiddleRight);
  // The wrapping width has to grow too: 16 would not hold "ab cd", now 30 wide.
  ASSERT_EQ(text->transformBy(stretch(2, 2) * turn(kPi / 2)), Kvsys::eOk);
  EXPECT_NEAR(text->rotation(), kPi / 2, 1e-12);
  EXPECT_THAT(text->getBoundingPoints(),
              ElementsAre(IsNear(at(-13, -30)), IsNear(at(-13, 0)), IsNear(at(13, -30)), IsNear(at(13, 0))));
}

TEST(Attributes, FollowTheirReferenceButNotItsClone) {
  Drawing drawing;
  const KvDbObjectId id = drawing.insert(drawing.block());
  const auto reference = edit<KvDbBlockReference>(id);
  reference->appendAttribute(*makeObject<KvDbAttribute>(KvGePoint3d(1, 0, 0), L"M8", L"SIZE"));
  const auto attribute = read<KvDbAttribute>(reference->attributeIterator().objectId());
  EXPECT_EQ(attribute->tag(), L"SIZE");

  reference->setColorIndex(3);
  reference->transformBy(KvGeMatrix3d::translation({0, 5, 0}));
  // An attribute shared with the clone would land at x = 101.
  cloneOf(*reference)->transformBy(KvGeMatrix3d::translation({100, 0, 0}));
  EXPECT_EQ(attribute->colorIndex(), 3);
  EXPECT_THAT(attribute->position(), IsAt(1, 5, 0));
  EXPECT_THAT(reference->getGeomExtents().maxPoint(), IsAt(3, 6, 0));
}

}  // namespace
