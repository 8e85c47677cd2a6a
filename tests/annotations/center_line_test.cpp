/*
 * Checks center lines between pairs of edges: where they lie, how long they are, and what becomes
 * of them when edges, values or block contents change. A typical test changes something, calls
 * evaluate, and then measures the block reference in the drawing and the line in its block, whose
 * coordinates count from the middle of the center line. Each end lies at half the length taken
 * from the edges, or at a length set for it, plus an overshoot, which is 3.5 until a test sets
 * another.
 */
#include "center_fixture.h"
#include "dependencies/geom_dependency.h"
#include "entities/viewport.h"
#include "modeler/modeler_entities.h"
#include "support/every_file_format.h"

namespace {

using Kvsys::eOk;
using Body = KvDbCenterLineActionBody;

// The edges run from x 0 to 10 at y 0 and 4, so the middle is (5, 2) and each half is 5 + 3.5 =
// 8.5. The order of the members matters, as the center line is built from the drawing and both
// edges.
class CenterLines : public testing::Test {
 protected:
  CenterDrawing drawing;
  KvDbObjectId lower = drawing.line({0, 0, 0}, {10, 0, 0});
  KvDbObjectId upper = drawing.line({0, 4, 0}, {10, 4, 0});
  CenterLine between = drawing.centerLine({whole(lower), whole(upper)});

  void raiseUpper() {
    edit<KvDbLine>(upper)->transformBy(KvGeMatrix3d::translation({0, 2, 0}));
    drawing.evaluate();
  }
};

// An end overshoot of 1 puts the end at -(5 + 1) = -6. An extension length then replaces the half
// length of 5: 10 gives -(10 + 1) = -11 at the end, and 2 gives 2 + 3.5 = 5.5 at the start.
TEST_F(CenterLines, FollowTheirEdgesAndValues) {
  EXPECT_THAT(between.reference()->position(), IsAt(5, 2, 0));
  EXPECT_THAT(between.line(), Runs(8.5, 0, -8.5, 0));
  EXPECT_EQ(between.line()->linetypeId(), drawing.database().byBlockLinetype());
  raiseUpper();
  EXPECT_THAT(between.reference()->position(), IsAt(5, 3, 0));
  between.body()->setEndOvershoot(1);
  drawing.evaluate();
  EXPECT_THAT(between.line(), Runs(8.5, 0, -6, 0));
  between.set(L"EndExtLength", {10.0});
  between.set(L"StartExtLength", {2.0});
  drawing.evaluate();
  EXPECT_THAT(between.line(), Runs(5.5, 0, -11, 0));
  EXPECT_EQ(between.action()->status(), kIsUpToDateAssocStatus);
}

TEST(CenterLineCreation, MakesTheDependenciesValuesAndLineByTheSettings) {
  CenterDrawing drawing;
  drawing.database().variables().currentLineWeight = static_cast<KvDb::LineWeight>(35);
  const KvDbObjectId lower = drawing.line({0, 0, 0}, {10, 0, 0}), upper = drawing.line({0, 4, 0}, {10, 4, 0});
  const CenterLine made = drawing.centerLine({whole(lower), whole(upper)});

  KvDbObjectIdArray dependencyIds;
  made.action()->getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencyIds);
  ASSERT_EQ(dependencyIds.length(), 3);
  // The edges come first, in the order given, with geometry dependencies that just read; the
  // reference comes last, with a plain one that also writes.
  const KvDbObjectId expectedObjects[] = {lower, upper, made.referenceId()};
  for (int i = 0; i < 3; ++i) {
    const auto dependency = read<KvDbAssocDependency>(dependencyIds[i]);
    EXPECT_EQ(dependency->dependentOnObject(), expectedObjects[i]);
    EXPECT_EQ(bool(KvDbAssocGeomDependency::cast(dependency.get())), i < 2);
    EXPECT_TRUE(dependency->isReadDependency());
    EXPECT_EQ(dependency->isWriteDependency(), i == 2);
  }

  const auto value = [&](const wchar_t* name) {
    KvDbEvalVariant found;
    EXPECT_EQ(made.action()->getValueParam(name, found, dummyString(), dummyString()), eOk);
    return found.toDouble().value_or(-1);
  };
  EXPECT_EQ(value(L"SubentLineWeight"), 35);
  EXPECT_EQ(made.reference()->lineWeight(), 35);
  EXPECT_EQ(value(L"StartOvershoot"), 3.5);
  EXPECT_EQ(value(L"EndOvershoot"), 3.5);
  // This large value marks an extension that is not set, for which the length comes from the
  // edges.
  EXPECT_EQ(value(L"StartExtLength"), 1e60);
  EXPECT_EQ(value(L"EndExtLength"), 1e60);

  const auto line = made.line();
  EXPECT_EQ(line->layerId(), drawing.database().layerZero());
  EXPECT_EQ(line->linetypeId(), drawing.database().byBlockLinetype());
  // By block, the line shows the weight of its reference, which holds the 35.
  EXPECT_EQ(line->lineWeight(), KvDb::kLnWtByBlock);
  EXPECT_EQ(line->color(), KvCmColor(KvCmColor::kByBlock));
}

// Ends are averaged in pairs: the opposed edges end at x 10 and 14, so the line ends at 12, its
// middle is 6 and its half 6 + 3.5 = 9.5. Edges that would meet if prolonged have a line from that
// point: the converging pair starts at x 4, yet its line covers 0 to 8, with a half of 4 + 3.5 =
// 7.5. For crossing edges the flags choose the bisector; the V stores wrong flags as given and is
// drawn as without them.
TEST(CenterLineShapes, LieMidwayOrOnTheBisector) {
  // Where no flags are given, they are derived. The middle is in the drawing; the end is relative
  // to it, along the drawing's axes even for the upright V, and the start is its opposite.
  const struct {
    const char* name;
    KvGePoint3d first[2], second[2];
    KvArray<int> given, stored;
    KvGePoint3d middle, end;
  } cases[] = {
      {"parallel", {{0, 0, 0}, {10, 0, 0}}, {{0, 4, 0}, {10, 4, 0}}, {}, {0, 1}, {5, 2, 0}, {-8.5, 0, 0}},
      {"opposed", {{0, 0, 0}, {10, 0, 0}}, {{14, 4, 0}, {0, 4, 0}}, {}, {0, 1}, {6, 2, 0}, {-9.5, 0, 0}},
      {"X", {{0, 0, 0}, {10, 10, 0}}, {{0, 10, 0}, {10, 0, 0}}, {1, 1}, {1, 1}, {5, 5, 0}, {8.5, 0, 0}},
      {"X, other way", {{0, 0, 0}, {10, 10, 0}}, {{0, 10, 0}, {10, 0, 0}}, {1, 0}, {1, 0}, {5, 5, 0}, {0, 8.5, 0}},
      {"uneven X", {{-2, -1, 0}, {8, 4, 0}}, {{8, -4, 0}, {-2, 1, 0}}, {}, {1, 0}, {3, 0, 0}, {8.5, 0, 0}},
      {"V", {{0, 0, 0}, {8, 6, 0}}, {{0, 0, 0}, {8, -6, 0}}, {}, {1, 1}, {4, 0, 0}, {7.5, 0, 0}},
      {"V, wrong flags", {{0, 0, 0}, {8, 6, 0}}, {{8, -6, 0}, {0, 0, 0}}, {0, 1}, {0, 1}, {4, 0, 0}, {7.5, 0, 0}},
      {"converging", {{4, 3, 0}, {8, 6, 0}}, {{4, -3, 0}, {8, -6, 0}}, {}, {1, 1}, {4, 0, 0}, {7.5, 0, 0}},
      {"upright V", {{0, 0, 0}, {0, 6, 8}}, {{0, 0, 0}, {0, -6, 8}}, {}, {1, 1}, {0, 0, 4}, {0, 0, 7.5}}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    CenterDrawing drawing;
    const CenterLine line = drawing.centerLine(
        {whole(drawing.line(each.first[0], each.first[1])), whole(drawing.line(each.second[0], each.second[1]))},
        each.given);
    KvArray<int> flags;
    EXPECT_EQ(line.body()->getEdgeRefDirectionEnding(flags), eOk);
    EXPECT_EQ(flags, each.stored);
    EXPECT_THAT(line.reference()->position(), IsNear(each.middle));
    EXPECT_THAT(line.line()->endPoint(), IsNear(each.end));
    EXPECT_THAT(line.line()->startPoint(), IsAt(-each.end.x, -each.end.y, -each.end.z));
  }
}

TEST_F(CenterLines, StayWhenAnEdgeIsErased) {
  edit(lower)->erase();
  drawing.evaluate();
  // The dependencies on both edges go, not just that on the erased one, and the reference's stays.
  // So raising the other edge moves nothing.
  EXPECT_EQ(between.dependencyCount(), 1);
  EXPECT_EQ(between.action()->status(), kIsUpToDateAssocStatus);
  raiseUpper();
  EXPECT_THAT(between.reference()->position(), IsAt(5, 2, 0));
  EXPECT_THAT(between.line(), Runs(8.5, 0, -8.5, 0));
}

TEST_F(CenterLines, NeedTwoFlags) {
  EXPECT_EQ(between.body()->setEdgeRefDirectionEnding({1}), Kvsys::eInvalidInput);
  // Stored past the setter's check, a single flag makes the evaluation leave the line where it is,
  // though the upper edge has moved.
  between.set(L"EdgeRefDirectionEnding", {1});
  raiseUpper();
  EXPECT_THAT(between.reference()->position(), IsAt(5, 2, 0));
  ASSERT_EQ(between.body()->setEdgeRefDirectionEnding({1, 1}), eOk);
  drawing.evaluate();
  EXPECT_THAT(between.line(), Runs(-8.5, 0, 8.5, 0));
}

TEST_F(CenterLines, RemakeAMissingLineAndFailOnAnotherEntity) {
  between.line()->erase();
  raiseUpper();
  EXPECT_THAT(between.line(), Runs(8.5, 0, -8.5, 0));
  between.line()->erase();
  drawing.addTo<KvDbCircle>(between.blockId());
  raiseUpper();
  EXPECT_EQ(between.action()->status(), kFailedToEvaluateAssocStatus);
}

TEST_F(CenterLines, ScaleWithTheirOneViewport) {
  const KvDbObjectId viewport = drawing.addTo<KvDbViewport>(drawing.paperSpace());
  edit<KvDbViewport>(viewport)->setCustomScale(0.5);
  const CenterLine onPaper =
      drawing.centerLine({{{viewport, lower}, kNullSubentId}, {{viewport, upper}, kNullSubentId}});
  EXPECT_THAT(onPaper.reference()->position(), IsAt(2.5, 1, 0));
  // The scale applies to the overshoot too: (5 + 3.5) * 0.5 = 4.25.
  EXPECT_THAT(onPaper.line(), Runs(4.25, 0, -4.25, 0));

  const KvDbObjectId other = drawing.addTo<KvDbViewport>(drawing.paperSpace());
  const CenterLine torn = drawing.centerLine({{{viewport, lower}, kNullSubentId}, {{other, upper}, kNullSubentId}});
  // Edges in two different viewports give a line without length, and no failure.
  EXPECT_THAT(torn.line(), Runs(0, 0, 0, 0));
  EXPECT_EQ(torn.action()->status(), kIsUpToDateAssocStatus);
}

TEST_F(CenterLines, FollowTheEdgesOfASolid) {
  const KvDbObjectId box = drawing.add<KvDb3dSolid>();
  edit<KvDb3dSolid>(box)->createBox(10, 4, 2);
  const CenterLine onTop = drawing.centerLine({{box, {KvDb::kEdgeSubentType, 5}}, {box, {KvDb::kEdgeSubentType, 7}}});
  edit<KvDb3dSolid>(box)->transformBy(KvGeMatrix3d::translation({1, 2, 3}));
  drawing.evaluate();
  // The edges are the long ones on top of a box centered on the origin: their middle (0, 0, 1)
  // moves by (1, 2, 3).
  EXPECT_THAT(onTop.reference()->position(), IsAt(1, 2, 4));
  EXPECT_THAT(onTop.line(), Runs(8.5, 0, -8.5, 0));
}

TEST(CenterLineCopies, HaveABlockAndAnActionOfTheirOwn) {
  for (const bool isOnASolid : {false, true}) {
    SCOPED_TRACE(isOnASolid ? "on a solid" : "on lines");
    CenterDrawing drawing;
    KvArray<KvDbFullSubentPath> edges;
    if (isOnASolid) {
      const KvDbObjectId box = drawing.add<KvDb3dSolid>();
      edit<KvDb3dSolid>(box)->createBox(10, 4, 2);
      edges = {{box, {KvDb::kEdgeSubentType, 5}}, {box, {KvDb::kEdgeSubentType, 7}}};
    } else {
      edges = {whole(drawing.line({0, 0, 0}, {10, 0, 0})), whole(drawing.line({0, 4, 0}, {10, 4, 0}))};
    }
    const CenterLine original = drawing.centerLine(edges);
    KvDbIdMapping idMap(drawing.database());
    // The reference alone is cloned, without its edges; the block, the action and the body have to
    // come along with it.
    ASSERT_EQ(kvdbDeepCloneObjects({original.referenceId()}, drawing.modelSpace(), idMap), eOk);
    const KvDbObjectId copyId = idMap.cloneOf(original.referenceId());
    const CenterLine copy{Body::findSmartCenterActionBodyOfEntity(read<KvDbEntity>(copyId).get())};
    ASSERT_TRUE(copy.bodyId.isValid());
    EXPECT_NE(copy.bodyId, original.bodyId);
    EXPECT_NE(copy.blockId(), original.blockId());

    original.body()->setEndOvershoot(1);
    drawing.evaluate();
    EXPECT_THAT(original.line(), Runs(8.5, 0, -6, 0));
    EXPECT_THAT(copy.line(), Runs(8.5, 0, -8.5, 0));
  }
}

TEST_F(CenterLines, RefuseBadInput) {
  KvDbObjectId lineId, bodyId;
  const auto objectCount = drawing.database().objectIds().size();
  EXPECT_EQ(Body::createInstance({whole(lower)}, lineId, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(Body::createInstance({whole(lower), KvDbFullSubentPath()}, lineId, bodyId), Kvsys::eInvalidInput);
  // Compared here, because the next check adds a circle of its own.
  EXPECT_EQ(drawing.database().objectIds().size(), objectCount);
  EXPECT_EQ(Body::createInstance({whole(lower), whole(drawing.circle({}, 1))}, lineId, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(Body::createInstance({whole(lower), whole(upper)}, {0, 1, 1}, lineId, bodyId), Kvsys::eWrongArrayLength);
  EXPECT_EQ(makeObject<Body>()->startOvershoot(), -1);
}

TEST_P(EveryFileFormat, CenterLinesKeepFollowing) {
  CenterDrawing drawing;
  const KvDbObjectId upper = drawing.line({0, 4, 0}, {10, 4, 0});
  const CenterLine saved = drawing.centerLine({whole(drawing.line({}, {10, 0, 0})), whole(upper)});
  saved.body()->setStartOvershoot(2);

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  // The edges now end at 10 and 14, on average 12, so each half is 6: 6 + 2 = 8 at the start and 6
  // + 3.5 = 9.5 at the end.
  edit<KvDbLine>(loaded.counterpartOf(upper))->setEndPoint({14, 4, 0});
  loaded.evaluate();
  EXPECT_THAT(CenterLine{loaded.counterpartOf(saved.bodyId)}.line(), Runs(8, 0, -9.5, 0));
}

}  // namespace
