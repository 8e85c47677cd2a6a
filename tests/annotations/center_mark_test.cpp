/*
 * Checks center marks on circles: six lines in a block whose origin lies at the circle's center. A
 * typical test changes the circle, a value of the mark or the block, calls evaluate, and then
 * measures the lines. The expected numbers come from the diameter, which scales lengths written
 * with an x, and from the radius plus an overshoot for the outer ends. Further tests cover erased
 * parts, refused edges, copies, saved files, and the leaders and dimensions attached to a mark's
 * lines.
 */
#include <numbers>
#include <vector>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/center/mark_body_impl.h"
#include "base/scope_guard.h"
#include "center_fixture.h"
#include "database/style_tables.h"
#include "dependencies/dependency_pe.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "entities/viewport.h"
#include "geometry/arc3d.h"
#include "support/every_file_format.h"
#include "support/temporary_folder.h"

namespace {

using Kvsys::eOk;
using testing::ElementsAre;
using Body = KvDbCenterMarkActionBody;

class CenterMarks : public testing::Test {
 protected:
  CenterDrawing drawing;
  KvDbObjectId circle = drawing.circle({10, 20, 0}, 2);
  CenterMark mark = drawing.mark(whole(circle));
};

TEST_F(CenterMarks, FollowTheirCircle) {
  EXPECT_THAT(mark.reference()->position(), IsAt(10, 20, 0));
  // A length of 0.1x is a tenth of the diameter 4, so 0.4, half of it to each side. Then come a
  // gap of 0.2 and the extension line, which ends at 2 + 3.5 = 5.5.
  EXPECT_THAT(mark.line(0), Runs(-0.2, 0, 0.2, 0));
  EXPECT_THAT(mark.line(1), Runs(0, -0.2, 0, 0.2));
  EXPECT_THAT(mark.line(2), Runs(-5.5, 0, -0.4, 0));
  EXPECT_THAT(mark.line(3), Runs(0.4, 0, 5.5, 0));
  EXPECT_THAT(mark.line(4), Runs(0, -5.5, 0, -0.4));
  EXPECT_THAT(mark.line(5), Runs(0, 0.4, 0, 5.5));
  EXPECT_EQ(mark.action()->status(), kIsUpToDateAssocStatus);
  // The mark writes to its own reference, and that must not leave it due for another evaluation.
  EXPECT_FALSE(drawing.evaluate());

  edit<KvDbCircle>(circle)->setCenter({});
  drawing.evaluate();
  edit<KvDbCircle>(circle)->setRadius(5);
  drawing.evaluate();
  EXPECT_THAT(mark.reference()->position(), IsAt(0, 0, 0));
  EXPECT_THAT(mark.line(0), Runs(-0.5, 0, 0.5, 0));
  // The diameter is 10, so the half cross hair and the gap are 0.5 each, and the end is 5 + 3.5 =
  // 8.5.
  EXPECT_THAT(mark.line(3), Runs(1, 0, 8.5, 0));
  EXPECT_EQ(mark.action()->status(), kIsUpToDateAssocStatus);
}

TEST_F(CenterMarks, ReadLengthsAndDiameters) {
  // A plain number is a length, and one with x or X a share of the diameter 4: 0.5X is 2 long, so
  // 1 to each side. The gap is not halved: the full 0.25 lies between the cross hair and each
  // extension line.
  const std::pair<const wchar_t*, double> halves[] = {{L"0.5", 0.25}, {L"0.5X", 1}, {L"0.25x", 0.5}, {L"", 0}};
  mark.body()->setCrossHairGapExpression(L"0.25");
  for (const auto& [expression, half] : halves) {
    mark.body()->setCrossHairLengthExpression(expression);
    drawing.evaluate();
    EXPECT_THAT(mark.line(0), Runs(-half, 0, half, 0));
    EXPECT_THAT(mark.line(3), Runs(half + 0.25, 0, 5.5, 0));
  }
}

// The start sides are left and bottom. Each outer end is extension plus overshoot: 3 + 0.5, 5 +
// 0.5 and 7 + 0.5, while the right side has no extension set and takes the radius, 2 + 0.25.
TEST_F(CenterMarks, HaveAnExtensionAndAnOvershootForEachSide) {
  const auto body = mark.body();
  body->setOvershoot(0.5);
  body->setHorizontalStartExtension(3);
  body->setVerticalStartExtension(5);
  body->setVerticalEndExtension(7);
  body->setHorizontalEndOvershoot(0.25);
  drawing.evaluate();
  EXPECT_THAT(mark.line(2), Runs(-3.5, 0, -0.4, 0));
  EXPECT_THAT(mark.line(3), Runs(0.4, 0, 2.25, 0));
  EXPECT_THAT(mark.line(4), Runs(0, -5.5, 0, -0.4));
  EXPECT_THAT(mark.line(5), Runs(0, 0.4, 0, 7.5));
  EXPECT_EQ(body->horizontalEndExtension(), 2);

  // Only the very value that marks an extension as unset gives way to the radius when the lines are drawn.
  body->setHorizontalEndExtension(2e60);
  drawing.evaluate();
  EXPECT_EQ(mark.line(3)->endPoint().x, 2e60);
  // The getter gives the radius for this value too, although the line has been drawn with it.
  EXPECT_EQ(body->horizontalEndExtension(), 2);
  EXPECT_EQ(body->verticalEndExtension(), 7);
  EXPECT_EQ(body->horizontalEndOvershoot(), 0.25);

  KvGePoint3dArray points;
  ASSERT_EQ(body->getExtensionEndPoints(points), eOk);
  // These points leave out the overshoots and are in the drawing, in the order left, right,
  // bottom, top: 10 - 3, 10 + 2, 20 - 5 and 20 + 7.
  EXPECT_THAT(points, ElementsAre(IsAt(7, 20, 0), IsAt(12, 20, 0), IsAt(10, 15, 0), IsAt(10, 27, 0)));
}

TEST_F(CenterMarks, ReportTheEndsOfTheirLinesInATiltedPlane) {
  // With the normal along x, the plane's own axes are the drawing's y and z. The quarter turn then
  // sends right to +z and top to -y, at 20 - 5.5 = 14.5.
  edit<KvDbCircle>(circle)->setNormal(KvGeVector3d::kXAxis);
  ASSERT_EQ(mark.body()->setRotation(std::numbers::pi / 2), eOk);
  EXPECT_EQ(mark.action()->status(), kChangedDirectlyAssocStatus);
  drawing.evaluate();

  KvGePoint3d left, right, bottom, top;
  ASSERT_EQ(mark.body()->getOvershootEndPoints(left, right, bottom, top), eOk);
  EXPECT_THAT(right, IsAt(10, 20, 5.5));
  EXPECT_THAT(top, IsAt(10, 14.5, 0));
  EXPECT_THAT(mark.reference()->blockTransform() * mark.line(2)->startPoint(), IsNear(left));
  EXPECT_THAT(mark.reference()->blockTransform() * mark.line(4)->startPoint(), IsNear(bottom));
}

TEST_F(CenterMarks, KeepTheirLastSizeWithoutTheirCircle) {
  const CenterMark moved = drawing.mark(whole(circle));
  edit<KvDbCircle>(circle)->setRadius(5);
  drawing.evaluate();
  // No evaluation runs between the move and the erasure, so the next one has to take the center
  // (1, 2, 0) and the radius 5 from what the mark has kept.
  ASSERT_EQ(moved.body()->setCenter({1, 2, 0}), eOk);
  edit(circle)->erase();
  drawing.evaluate();

  for (const CenterMark& each : {mark, moved}) {
    EXPECT_EQ(each.dependencyCount(), 1);
    EXPECT_THAT(each.line(3), Runs(1, 0, 8.5, 0));
    EXPECT_EQ(each.action()->status(), kIsUpToDateAssocStatus);
  }
  KvGeCircArc3d arc;
  ASSERT_EQ(moved.body()->getArc(arc), eOk);
  EXPECT_THAT(arc.center(), IsAt(1, 2, 0));
  EXPECT_EQ(arc.radius(), 5);
  EXPECT_THAT(mark.reference()->position(), IsAt(10, 20, 0));

  // Without a radius there is nothing to draw by.
  moved.action()->removeValueParam(L"CachedCircleRadius");
  moved.body()->setOvershoot(1);
  drawing.evaluate();
  // An overshoot of 1 would end the line at 6, but without the radius the evaluation leaves the
  // lines alone and still succeeds.
  EXPECT_THAT(moved.line(3), Runs(1, 0, 8.5, 0));
  EXPECT_EQ(moved.action()->status(), kIsUpToDateAssocStatus);
}

TEST_F(CenterMarks, ShowTheirExtensionLinesByTheLeftOne) {
  // The two lines of the cross hair stay visible, so 2 means that the four extension lines are
  // hidden and 6 that they are shown.
  const auto shownCount = [&] {
    drawing.evaluate();
    return std::ranges::count_if(mark.lineIds(),
                                 [](KvDbObjectId id) { return read<KvDbLine>(id)->visibility() == KvDb::kVisible; });
  };
  mark.body()->setExtensionLinesVisibility(KvDb::kInvisible);
  EXPECT_EQ(shownCount(), 2);
  mark.set(L"eLeftLine_visibility", {1.0});
  EXPECT_EQ(shownCount(), 6);
  mark.set(L"eLeftLine_visibility", {0.0});
  mark.action()->removeValueParam(L"eTopLine_visibility");
  // The left value says hidden, yet with one of the four values missing all the lines show.
  EXPECT_EQ(shownCount(), 6);

  // Set on the action, one value goes to all four, the missing one too.
  const auto storedValues = [&] {
    std::vector<double> values;
    for (const wchar_t* const name :
         {L"eLeftLine_visibility", L"eRightLine_visibility", L"eBottomLine_visibility", L"eTopLine_visibility"}) {
      KvDbEvalVariant value;
      KvString expression, evaluatorId;
      mark.action()->getValueParam(name, value, expression, evaluatorId);
      values.push_back(value.toDouble().value_or(-1));
    }
    return values;
  };
  EXPECT_EQ(KvDbImpCenterMarkActionBody::setExtensionLinesVisibility(*mark.action(), 0), eOk);
  EXPECT_EQ(mark.action()->status(), kChangedDirectlyAssocStatus);
  EXPECT_THAT(storedValues(), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(shownCount(), 2);
  EXPECT_EQ(KvDbImpCenterMarkActionBody::setExtensionLinesVisibility(*mark.action(), 1), eOk);
  EXPECT_THAT(storedValues(), ElementsAre(1, 1, 1, 1));
  EXPECT_EQ(shownCount(), 6);
}

TEST_F(CenterMarks, RemakeMissingLinesAndFailOnOtherEntities) {
  // The later lines move up as one is erased, so it is index 2 each time.
  const auto keepCrossHair = [&] {
    while (mark.lineIds().length() > 2) mark.line(2)->erase();
  };
  keepCrossHair();
  mark.body()->setOvershoot(1);
  drawing.evaluate();
  EXPECT_THAT(mark.line(5), Runs(0, 0.4, 0, 3));
  EXPECT_EQ(mark.line(5)->linetypeId(), drawing.database().byBlockLinetype());
  EXPECT_TRUE(mark.line(5)->color().isByBlock());

  keepCrossHair();
  drawing.addTo<KvDbCircle>(mark.blockId());
  edit<KvDbCircle>(circle)->setRadius(5);
  drawing.evaluate();
  EXPECT_EQ(mark.action()->status(), kFailedToEvaluateAssocStatus);
  // The cross hair comes before the entity that fails and has already taken its new size, 1 long
  // for a diameter of 10.
  EXPECT_THAT(mark.line(0), Runs(-0.5, 0, 0.5, 0));
}

TEST_F(CenterMarks, FailOnAParameterWithoutAValue) {
  // An empty array leaves the parameter in place without a value. The getter throws for it, while
  // an evaluation ends in the failed status.
  mark.set(L"VerticalEndOvershoot", {});
  EXPECT_THROW(mark.body()->verticalEndOvershoot(), KvError);
  drawing.evaluate();
  EXPECT_EQ(mark.action()->status(), kFailedToEvaluateAssocStatus);
}

TEST_F(CenterMarks, GoWithTheirBlockReference) {
  const KvDbObjectId actionId = mark.action().id();
  edit(mark.referenceId())->erase();
  KvGeCircArc3d arc;
  EXPECT_EQ(mark.body()->rotation(), 0);
  EXPECT_EQ(mark.body()->setRotation(1), Kvsys::eNullObject);
  EXPECT_EQ(mark.body()->setCenter({}), Kvsys::eNullObject);
  // Without an owning action the status depends on the call: getArc gives eNullObject, and storing
  // a value gives eNoOwningAction.
  EXPECT_EQ(makeObject<Body>()->getArc(arc), Kvsys::eNullObject);
  EXPECT_EQ(makeObject<Body>()->setOvershoot(1), Kvsys::eNoOwningAction);
  drawing.evaluate();
  EXPECT_TRUE(actionId.isErased());
}

TEST_F(CenterMarks, RefuseWhatIsNoArc) {
  KvDbObjectId referenceId, bodyId;
  const KvDbObjectId line = drawing.line({}, {1, 0, 0});
  EXPECT_EQ(Body::createInstance({}, referenceId, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(Body::createInstance(whole(line), referenceId, bodyId), Kvsys::eInvalidInput);
  EXPECT_EQ(Body::createInstance({circle, {KvDb::kEdgeSubentType, 1}}, referenceId, bodyId), Kvsys::eUnsupportedKind);
}

TEST_F(CenterMarks, ReportAnEdgeThatRefusesThem) {
  struct Refusing : KvDbAssocDependencyPE {
    bool acceptsDependency(const KvDbObject&, bool, bool, const KvRxClass*, const KvRxClass*) override { return false; }
  } refusing;
  // The class description is shared by all circles, so the extension has to come off again before
  // later tests. The guard is declared after the object and therefore runs before that is
  // destroyed.
  KvDbCircle::desc()->addX(KvDbAssocDependencyPE::desc(), &refusing);
  const KvScopeExit remove([] { KvDbCircle::desc()->delX(KvDbAssocDependencyPE::desc()); });

  const KvDbObjectId refused = drawing.circle({}, 1);
  KvDbObjectId referenceId, bodyId;
  EXPECT_EQ(Body::createInstance(whole(refused), referenceId, bodyId), Kvsys::eAttachmentRefused);
  EXPECT_TRUE(read(refused)->persistentReactors().isEmpty());
}

TEST_F(CenterMarks, TakeTheDrawingsSettings) {
  const TemporaryFolder folder;
  // The file mixes line ends and spacing, and BROKEN has a dash length that is no number.
  folder.write("types.lin", "*DOT,. . .\nA,0,-0.5\n*Axis,long and short\r\nA, 1.25,-.25,.25,-.25\r\n*BROKEN\nA,1,x\n");
  const KvDbObjectId layer = drawing.layer(L"Axes");
  drawing.settings() = {L"1", L"2", 0.5, false, L"Axes", L"AXIS", KvString::fromUtf8((folder / "types.lin").string()),
                        4};
  drawing.database().variables().currentLineWeight = KvDb::LineWeight{35};

  const CenterMark styled = drawing.mark(whole(drawing.circle({}, 10)));
  // A cross hair of 1 and a gap of 2 start the extension line at 0.5 + 2; the radius 10 and the
  // overshoot 0.5 end it.
  EXPECT_THAT(styled.line(3), Runs(2.5, 0, 10.5, 0));
  EXPECT_EQ(styled.line(3)->visibility(), KvDb::kInvisible);
  // The linetype from the settings goes to the reference, and the cross hair stays continuous.
  EXPECT_EQ(styled.line(0)->linetypeId(), drawing.database().continuousLinetype());
  EXPECT_EQ(styled.line(0)->lineWeight(), KvDb::kLnWtByBlock);
  EXPECT_EQ(styled.reference()->layerId(), layer);
  EXPECT_EQ(styled.reference()->linetypeScale(), 4);
  EXPECT_EQ(styled.reference()->lineWeight(), 35);
  EXPECT_THAT(read<KvDbLinetypeTableRecord>(styled.reference()->linetypeId())->dashLengths(),
              ElementsAre(1.25, -0.25, 0.25, -0.25));

  drawing.database().variables().currentLinetype = drawing.database().continuousLinetype();
  const std::pair<const wchar_t*, const wchar_t*> linetypes[] = {
      {L".", L"Continuous"}, {L"BROKEN", L"ByLayer"}, {L"", L"AXIS"}, {L"UNKNOWN", L"ByLayer"}};
  // BROKEN, whose dashes cannot be read, and UNKNOWN, which the file lacks, both fall back to
  // ByLayer.
  for (const auto& [name, found] : linetypes) {
    styled.body()->setValueParamString(name, L"SubentLineType");
    drawing.evaluate();
    EXPECT_EQ(styled.reference()->linetype(), found);
  }
}

TEST_F(CenterMarks, TurnWithAViewport) {
  const KvDbObjectId viewport = drawing.addTo<KvDbViewport>(drawing.paperSpace());
  edit<KvDbViewport>(viewport)->setCustomScale(0.5);
  const CenterMark onPaper = drawing.mark({{viewport, circle}, kNullSubentId});
  edit<KvDbViewport>(viewport)->setTwistAngle(std::numbers::pi / 2);
  drawing.evaluate();
  EXPECT_EQ(onPaper.reference()->ownerId(), drawing.paperSpace());
  // The scale takes the center to (5, 10), and the quarter turn takes that to (-10, 5).
  EXPECT_THAT(onPaper.reference()->position(), IsAt(-10, 5, 0));
  EXPECT_NEAR(onPaper.body()->rotation(), std::numbers::pi / 2, 1e-12);
  // The radius is halved to 1, but the overshoot is not scaled, unlike that of a center line: 1 +
  // 3.5 = 4.5.
  EXPECT_THAT(onPaper.line(3), Runs(0.2, 0, 4.5, 0));
}

TEST_F(CenterMarks, AreCopiedWithABlockAndAnActionOfTheirOwn) {
  const auto copyOf = [&](const KvDbObjectIdArray& ids, KvDbIdMapping& idMap) {
    EXPECT_EQ(kvdbDeepCloneObjects(ids, drawing.modelSpace(), idMap), eOk);
    return CenterMark{
        Body::findSmartCenterActionBodyOfEntity(read<KvDbEntity>(idMap.cloneOf(mark.referenceId())).get())};
  };
  KvDbIdMapping alone(drawing.database()), together(drawing.database());
  const CenterMark single = copyOf({mark.referenceId()}, alone);
  // Cloned together with its circle, this copy follows the circle's copy, and a radius of 5 gives
  // 8.5. The one cloned alone keeps the radius 2 and ends at 2 + 1 = 3, and the original stays at
  // 5.5.
  const CenterMark paired = copyOf({mark.referenceId(), circle}, together);
  single.body()->setOvershoot(1);
  edit<KvDbCircle>(together.cloneOf(circle))->setRadius(5);
  drawing.evaluate();
  EXPECT_THAT(mark.line(3), Runs(0.4, 0, 5.5, 0));
  EXPECT_THAT(single.line(3), Runs(0.4, 0, 3, 0));
  EXPECT_THAT(paired.line(3), Runs(1, 0, 8.5, 0));
  EXPECT_EQ(paired.body()->parameters()->setOwner(paired.body().get()), Kvsys::eAlreadyOwned);
  EXPECT_TRUE(Body::findSmartCenterActionBodyOfEntity(read<KvDbEntity>(circle).get()).isNull());
}

TEST_F(CenterMarks, CarryMultileadersAndDimensions) {
  // The path leads through the block reference to the right extension line in its block, whose
  // ends lie at x 10 + 0.4 and 10 + 5.5 in the drawing.
  const KvDbFullSubentPath right({mark.referenceId(), mark.lineIds()[3]}, kNullSubentId);
  const KvGePoint3dArray points = {{15.5, 20, 0}, {20, 25, 0}};
  KvDbObjectId leader, dimension;
  EXPECT_EQ(KvDbAssocMLeaderActionBody::createInstance({right}, drawing.line({}, {1, 0, 0}), points, L"Hole", leader),
            Kvsys::eInvalidInput);
  EXPECT_EQ(KvDbAssocMLeaderActionBody::createInstance({}, mark.bodyId, points, L"Hole", leader), Kvsys::eInvalidInput);
  EXPECT_EQ(KvDbAssocMLeaderActionBody::createInstance({right}, mark.bodyId, {points[0]}, L"Hole", leader),
            Kvsys::eInvalidInput);
  ASSERT_EQ(KvDbAssocMLeaderActionBody::createInstance({right}, mark.bodyId, points, L"Hole", leader), eOk);
  ASSERT_EQ(
      KvDbAssocRotatedDimActionBody::createInstance({right, right}, {{15.5, 20, 0}, {10.4, 20, 0}, {}}, dimension),
      eOk);

  // The circle moves by 20 in x, and what is attached to the mark has to go along: 15.5 becomes
  // 35.5 and 10.4 becomes 30.4.
  edit<KvDbCircle>(circle)->setCenter({30, 20, 0});
  drawing.evaluate();
  KvGePoint3d arrow;
  read<KvDbMLeader>(getWrittenObject(read(leader)->ownerId()))->getFirstVertex(0, arrow);
  EXPECT_THAT(arrow, IsAt(35.5, 20, 0));
  EXPECT_THAT(read<KvDbLinearDimension>(getWrittenObject(read(dimension)->ownerId()))->xLine2Point(),
              IsAt(30.4, 20, 0));
}

TEST_P(EveryFileFormat, CenterMarksKeepFollowingAndGainMissingValues) {
  CenterDrawing drawing;
  const KvDbObjectId circle = drawing.circle({10, 20, 0}, 2);
  const CenterMark saved = drawing.mark(whole(circle));
  saved.body()->setOvershoot(1);
  // The file goes without this value. After loading, the top line ends at 5 + 3.5 = 8.5, while the
  // right one ends at 5 + 1 = 6 by its saved overshoot.
  saved.action()->removeValueParam(L"VerticalEndOvershoot");

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  const CenterMark mark{loaded.counterpartOf(saved.bodyId)};
  EXPECT_EQ(mark.body()->crossHairLengthExpression(), L"0.1x");
  edit<KvDbCircle>(loaded.counterpartOf(circle))->setRadius(5);
  loaded.evaluate();
  EXPECT_THAT(mark.line(3), Runs(1, 0, 6, 0));
  EXPECT_THAT(mark.line(5), Runs(0, 1, 0, 8.5));
}

}  // namespace
