/*
 * Checks how surfaces owned by associative actions are rebuilt when their input curves, input
 * surfaces or stored values change. Most tests follow one path: build a drawing with an output
 * surface and an action that depends on its inputs, change an input or a value, call evaluate(),
 * then compare the bounding box of the output and often the status of the action. The outputs
 * start with a shape, a layer and a density that differ from what a rebuild or a default would
 * give, so both a skipped rebuild and a lost property show up. Other tests cover creation through
 * createInstance, the numeric types of stored values, and reloading in each file format.
 */
#include <initializer_list>
#include <optional>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/action_impl.h"
#include "database/block_table.h"
#include "dependencies/params/compound_param.h"
#include "dependencies/params/object_param.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "geometry/angle.h"
#include "geometry/matrix3d.h"
#include "support/every_file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/surface_action.h"
#include "surfaces/inert_bodies_impl.h"
#include "surfaces/lofted_body_impl.h"
#include "surfaces/sheet_bodies_impl.h"

namespace {

using namespace SurfaceParamNames;
using testing::ElementsAre;
using LoftedImp = KvDbImpAssocLoftedSurfaceActionBody;
using BlendImp = KvDbImpAssocBlendSurfaceActionBody;

// The emptiness test has to come first, because back() on an empty container is undefined.
MATCHER_P(Last, expected, "") { return !arg.empty() && arg.back() == expected; }

// Compares the corners of the bounding box only, so two shapes with the same box pass alike; the
// tests choose numbers for which a wrong rebuild changes the box. The actual corners go to the
// listener, so a mismatch shows them.
MATCHER_P2(Spans, low, high, "") {
  const KvGeExtents3d box = read<KvDbEntity>(arg)->getGeomExtents();
  *result_listener << "spans " << testing::PrintToString(box.minPoint()) << " to "
                   << testing::PrintToString(box.maxPoint());
  return box.minPoint().isEqualTo(low, KvGeTol(1e-9, 1e-9)) && box.maxPoint().isEqualTo(high, KvGeTol(1e-9, 1e-9));
}
// Gives the corners a fixed type. A braced list such as {0, 0, 5} cannot be deduced by the matcher
// template, but it converts to a point here.
auto SpansBox(const KvGePoint3d& low, const KvGePoint3d& high) { return Spans(low, high); }

// The entity is open for writing only within this one statement, so it is closed again before a
// following evaluate(). An offset of zero leaves the geometry alone but still opens the object for
// writing.
void move(KvDbObjectId id, const KvGeVector3d& offset) {
  edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation(offset));
}

// Gives the type codes in the order in which the values are stored. The expressions and evaluator
// ids are fetched only because the call fills all three arrays together.
std::vector<int> typesOf(const KvDbAssocAction& action, const wchar_t* name) {
  KvArray<KvDbEvalVariant> values;
  KvArray<KvString> expressions, evaluatorIds;
  action.getValueParamArray(name, values, expressions, evaluatorIds);
  std::vector<int> types;
  for (const KvDbEvalVariant& value : values) types.push_back(value.restype());
  return types;
}

// Path parameters of the action, numbered in order, each with a new read dependency on its curve.
void addPaths(KvDbObjectId action, std::initializer_list<std::pair<const wchar_t*, KvDbObjectId>> paths) {
  // One counter runs across all names, so the index is a position in the whole list and not within
  // one name: a second cross section after a path curve gets 2, not 1.
  int index = 0;
  for (const auto& [name, id] : paths)
    LoftedImp::createKvDdAssocPathActionParam(action, id, addDependency(action, id, Access::kRead), name, index++);
}

// Base of most fixtures. Its layer and profile are initialized before the members of a derived
// fixture, which may therefore use them in their own initializers.
struct Surfaces : Drawing {
  // On the layer "A", with the isoline densities 6 and 8.
  template <class Surface>
  KvDbObjectId output() {
    // The surface has no shape yet. A test that needs one before the first evaluation must create
    // it, as wall() does.
    const auto surface = edit<Surface>(add<Surface>());
    surface->setLayer(layerA);
    surface->setVIsolineDensity(8);
    return surface.id();
  }

  // Catches a rebuild that replaces the surface or resets it without carrying its properties over.
  void expectPropertiesKept(KvDbObjectId id) const {
    EXPECT_EQ(read<KvDbSurface>(id)->layerId(), layerA);
    EXPECT_EQ(read<KvDbSurface>(id)->vIsolineDensity(), 8);
  }

  // Extrudes the curve by 2 along Z without any action. For the default profile the box is (0, 0,
  // 0) to (10, 0, 2), and the height of 2 is what tests look for when a body should have left the
  // surface alone.
  KvDbObjectId wall(KvDbObjectId profileId) {
    const KvDbObjectId id = output<KvDbExtrudedSurface>();
    edit<KvDbExtrudedSurface>(id)->createExtrudedSurface(read<KvDbEntity>(profileId).get(), {0, 0, 2}, {});
    return id;
  }

  // The initializers call functions of the base Drawing, which is complete by then.
  KvDbObjectId layerA = layer(L"A");
  KvDbObjectId profile = line({0, 0, 0}, {10, 0, 0});
};

// The surface starts 2 high while its action asks for 5, so the height tells whether the body has
// run. The surface must be declared before the action, whose initializer uses its id.
struct Extrusion : Surfaces {
  KvDbObjectId surface = wall(profile);
  KvDbObjectId action = addSurfaceAction(*this, KvDbAssocExtrudedSurfaceActionBody::desc(), surface, {profile},
                                         {{kExtrusionHeight, 5}, {kExtrusionTaperAngle, 0}});
};

TEST(ExtrudedBody, FollowsItsProfileAndValues) {
  Extrusion drawing;
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {10, 0, 5}));

  // Three changes are made before a single evaluation. The taper of 45 degrees leans the wall by 8
  // * tan(45°) = 8 in Y over its height of 8, and the longer profile moves the far end to x = 12,
  // which gives the corner (12, 8, 8).
  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), 8);
  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionTaperAngle(*edit<KvDbAssocAction>(drawing.action), KvGe::kPi / 4);
  edit<KvDbLine>(drawing.profile)->setEndPoint({12, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {12, 8, 8}));
  drawing.expectPropertiesKept(drawing.surface);
}

TEST(ExtrudedBody, AMissingValueIsMinusOneAndAnEmptyOneFails) {
  Extrusion drawing;
  // Without the parameter the height is read as -1, so the wall goes down from z = 0 to z = -1 and
  // the evaluation does not fail.
  edit<KvDbAssocAction>(drawing.action)->removeValueParam(kExtrusionHeight);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, -1}, {10, 0, 0}));

  // Here the parameter still exists but holds no value, which is a different case from a removed
  // one: the action ends with the failed status.
  SurfaceValue<double>(kExtrusionTaperAngle).setAll(*edit<KvDbAssocAction>(drawing.action), {});
  drawing.evaluate();
  EXPECT_EQ(statusOf(drawing.action), kFailedToEvaluateAssocStatus);
}

TEST(ExtrudedBody, ANegativeHeightStaysOnItsSide) {
  Extrusion drawing;
  // The repeated -3 evaluates a surface that already points down and must not flip it. The step to
  // -4 lengthens it on the same side, and 2 brings it back up. For -3 the expected Z range is -3
  // to 0, for 2 it is 0 to 2.
  for (const double height : {-3, -3, -4, 2}) {
    KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), height);
    drawing.evaluate();
    EXPECT_THAT(drawing.surface, SpansBox({0, 0, std::min(height, 0.0)}, {10, 0, std::max(height, 0.0)}));
  }
}

TEST(ExtrudedBody, TheLastDependencyBesidesTheOutputDecides) {
  Extrusion drawing;
  // The new line comes after the original profile, and the output after that. The output is passed
  // over, so the line at y = 7 is extruded by 5.
  addDependency(drawing.action, drawing.line({0, 7, 0}, {1, 7, 0}), Access::kRead);
  addDependency(drawing.action, drawing.surface, Access::kWrite);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 7, 0}, {1, 7, 5}));

  // Now the last dependency besides the output is a layer, which is no curve. The body does not
  // fall back to an earlier curve, so the new height of 8 has no effect and the box stays as it
  // was.
  addDependency(drawing.action, drawing.layerA, Access::kRead);
  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), 8);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 7, 0}, {1, 7, 5}));
}

TEST(ExtrudedBody, DoesNothingWithoutItsOutputDependency) {
  Extrusion drawing;
  auto body = edit(read<KvDbAssocAction>(drawing.action)->actionBody());
  std::vector<KvDxfGroup> groups = bodyGroupsOf(*body);
  // Clears the first group with code 330, through which the body refers to its output dependency.
  // The result of the search is used unchecked, so such a group must exist.
  std::ranges::find(groups, 330, &KvDxfGroup::code)->value = kNullId;
  ASSERT_EQ(readBodyGroups(*body, groups), Kvsys::eOk);
  // The body is open for writing until here and has to be released before the evaluation works on
  // it.
  body.close();
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {10, 0, 2}));
}

TEST_P(EveryFileFormat, AnExtrusionKeepsFollowingAfterReload) {
  Extrusion drawing;
  // The drawing is saved before any evaluation, with the surface still 2 high. The height of 5 in
  // the reloaded drawing can therefore come only from the values read from the file.
  Drawing loaded = drawing.savedAndLoaded(GetParam());
  move(loaded.counterpartOf(drawing.profile), {0, 3, 0});
  loaded.evaluate();
  EXPECT_THAT(loaded.counterpartOf(drawing.surface), SpansBox({0, 3, 0}, {10, 3, 5}));
}

// The sides of a 4×3 rectangle, which a plane body fills.
struct Rectangle : Surfaces {
  // The order of the inputs matters to the tests: the last one is a curve, which the plane body
  // requires before it rebuilds.
  KvDbObjectId planeAction(KvDbObjectId outputId) {
    return addSurfaceAction(*this, KvDbAssocPlaneSurfaceActionBody::desc(), outputId, {bottom, right, top, left});
  }
  // To 6×3.
  void widen() {
    // The end points of both lines are their right ends, since the top is drawn from left to
    // right, against the direction of the loop. The left side stays where it is.
    edit<KvDbLine>(bottom)->setEndPoint({6, 0, 0});
    edit<KvDbLine>(top)->setEndPoint({6, 3, 0});
    move(right, {2, 0, 0});
  }

  KvDbObjectId bottom = line({0, 0, 0}, {4, 0, 0}), right = line({4, 0, 0}, {4, 3, 0});
  KvDbObjectId top = line({0, 3, 0}, {4, 3, 0}), left = line({0, 3, 0}, {0, 0, 0});
};

TEST(PlaneBody, FillsItsLoopWhileThatIsClosed) {
  Rectangle drawing;
  const KvDbObjectId surface = drawing.output<KvDbPlaneSurface>();
  const KvDbObjectId action = drawing.planeAction(surface);
  drawing.evaluate();

  // Only the right side moves, to x = 6, while bottom and top still end at x = 4. The loop is
  // open, so the surface keeps its last shape until the two other lines are lengthened below.
  move(drawing.right, {2, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));

  edit<KvDbLine>(drawing.bottom)->setEndPoint({6, 0, 0});
  edit<KvDbLine>(drawing.top)->setEndPoint({6, 3, 0});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {6, 3, 0}));
  EXPECT_EQ(statusOf(action), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);
}

TEST(PlaneBody, ATrailingDependencyThatIsNoCurveBlocksTheRebuild) {
  Rectangle drawing;
  const KvDbObjectId surface = drawing.output<KvDbPlaneSurface>();
  const KvDbObjectId action = drawing.planeAction(surface);
  drawing.evaluate();
  // Shows that the body did rebuild with the four curves alone, so the unchanged box below is due
  // to the added dependency.
  ASSERT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));

  // Unlike the extruded body, the plane body does not pass over its own output when it looks at
  // the last dependency. The loop widened to 6×3 is closed and would fill, but the box stays at
  // 4×3.
  addDependency(action, surface, Access::kRead);
  drawing.widen();
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));
}

// The output is an extruded wall, which the plane body cannot fill. It neither converts nor
// reshapes it, and the action keeps asking for evaluation instead of turning up to date or failed.
TEST(PlaneBody, LeavesASurfaceOfAnotherKindAlone) {
  Rectangle drawing;
  const KvDbObjectId surface = drawing.wall(drawing.profile);
  const KvDbObjectId action = drawing.planeAction(surface);
  drawing.evaluate();
  EXPECT_TRUE(KvDbExtrudedSurface::cast(read(surface).get()));
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 0, 2}));
  EXPECT_TRUE(isRequestStatus(statusOf(action)));
}

TEST(SweptBody, TakesItsOptionsFromTheActionAndFollowsThePath) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbSweptSurface>(), path = drawing.line({0, 0, 0}, {0, 0, 10});
  // The first dependency is the profile and the second the path. The third line, 99 long, must be
  // ignored, or the height would give it away.
  addSurfaceAction(drawing, KvDbAssocSweptSurfaceActionBody::desc(), surface,
                   {drawing.profile, path, drawing.line({}, {0, 0, 99})},
                   {{kRotationAngle, 0.1}, {kTwistAngle, 0.5}, {kScaleFactor, 2}});
  drawing.evaluate();
  edit<KvDbLine>(path)->setEndPoint({0, 0, 15});
  drawing.evaluate();
  EXPECT_EQ(read<KvDbSweptSurface>(surface)->getSweepOptions(),
            (KvDbSweepOptions{.alignAngle = 0.1, .twistAngle = 0.5, .scaleFactor = 2}));
  // The far end of the profile is at distance 10, scaled by 2 to 20 and turned by 0.1 + 0.5 = 0.6
  // radians at the top of the path, which by now ends at z = 15.
  EXPECT_THAT(read<KvDbEntity>(surface)->getGeomExtents().maxPoint(), IsAt(20 * std::cos(0.6), 20 * std::sin(0.6), 15));
  drawing.expectPropertiesKept(surface);
}

// Made by a turn of one radian, starting a quarter turn round, about an axis 2 away from the profile.
struct Revolution : Surfaces {
  // Runs after the member initializers, so the action already exists when the surface gets its
  // first shape. The angle of 1 differs from the π of the action, which makes a rebuild visible.
  Revolution() {
    edit<KvDbRevolvedSurface>(surface)->createRevolvedSurface(read<KvDbEntity>(profile).get(), {1, 0, 0}, {0, 0, 1}, 1,
                                                              KvGe::kPi / 2, {});
  }

  KvDbObjectId surface = output<KvDbRevolvedSurface>(), profile = line({3, 0, 0}, {3, 0, 4});
  KvDbObjectId action = addSurfaceAction(*this, KvDbAssocRevolvedSurfaceActionBody::desc(), surface, {profile},
                                         {{kRevolveAngle, KvGe::kPi}});
};

TEST(RevolvedBody, KeepsAxisAndStartAndTakesTheAngleFromTheAction) {
  Revolution drawing;
  drawing.evaluate();
  // Half a turn from 90 to 270 degrees with radius 2 about x = 1 covers x from -1 to 1 and y from
  // -2 to 2. A start at 0 degrees would give x from -1 to 3 and y from 0 to 2 instead.
  EXPECT_THAT(drawing.surface, SpansBox({-1, -2, 0}, {1, 2, 4}));
  drawing.expectPropertiesKept(drawing.surface);
}

TEST(RevolvedBody, ATrailingDependencyOnTheOutputBlocksTheRebuild) {
  Revolution drawing;
  addDependency(drawing.action, drawing.surface, Access::kWrite);
  drawing.evaluate();
  // The box of the original one radian: the arc ends at x = 1 + 2 * cos(π/2 + 1) = 1 - 2 * sin(1)
  // and y = 2 * sin(π/2 + 1) = 2 * cos(1).
  EXPECT_THAT(drawing.surface, SpansBox({1 - 2 * std::sin(1.0), 2 * std::cos(1.0), 0}, {1, 2, 4}));
}

TEST(OffsetBody, FollowsAnotherActionsSurfaceAndGoesWithItsOwn) {
  Extrusion drawing;
  const KvDbObjectId offset = drawing.output<KvDbSurface>();
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocOffsetSurfaceActionBody::desc(), offset,
                                               {drawing.surface}, {{kOffsetDistance, 2}});
  drawing.evaluate();
  // One evaluation has to carry the change through both actions in order: the profile moves the
  // wall to y = 3, and the offset of 2 then puts the second surface at y = 3 - 2 = 1.
  move(drawing.profile, {0, 3, 0});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 3, 0}, {10, 3, 5}));
  EXPECT_THAT(offset, SpansBox({0, 1, 0}, {10, 1, 5}));
  drawing.expectPropertiesKept(offset);

  // Erasing the output makes the next evaluation erase the action as well, rather than leave it in
  // a failed state.
  edit(offset)->erase();
  drawing.evaluate();
  EXPECT_TRUE(action.isErased());
}

TEST(OffsetBody, TakesTheSurfaceBeforeItsOutputButNoneBeforeACurve) {
  Surfaces drawing;
  const KvDbObjectId input = drawing.wall(drawing.profile), offset = drawing.output<KvDbSurface>();
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocOffsetSurfaceActionBody::desc(), offset, {input}, {{kOffsetDistance, 2}});
  // The output is now the last dependency but is passed over, so the wall before it is offset to y
  // = -2.
  addDependency(action, offset, Access::kWrite);
  drawing.evaluate();
  EXPECT_THAT(offset, SpansBox({0, -2, 0}, {10, -2, 2}));

  // A curve in last place is not passed over. The wall has moved to y = 1, which would put the
  // offset at y = -1, yet the output stays at -2.
  addDependency(action, drawing.line({0, 7, 0}, {1, 7, 0}), Access::kRead);
  move(input, {0, 1, 0});
  drawing.evaluate();
  EXPECT_THAT(offset, SpansBox({0, -2, 0}, {10, -2, 2}));
}

TEST(ExtendBody, TheOutputGetsTheExtensionAndNoSurfacesPileUp) {
  Surfaces drawing;
  const KvDbObjectId input = drawing.wall(drawing.profile), surface = drawing.output<KvDbSurface>();
  addSurfaceAction(drawing, KvDbAssocExtendSurfaceActionBody::desc(), surface, {input}, {{kExtendDistance, 1}});
  drawing.evaluate();
  drawing.evaluate();
  // The wall of 10 by 2 grows by 1 at each of its four edges. The model space must still list just
  // three entities after two evaluations, so a rebuild may not leave a helper surface behind.
  EXPECT_THAT(surface, SpansBox({-1, 0, -1}, {11, 0, 3}));
  EXPECT_THAT(read<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds(),
              ElementsAre(drawing.profile, input, surface));
  drawing.expectPropertiesKept(surface);
}

TEST(FilletBody, RoundsTheCornerThatItsHintsPickAndNeedsTwoSurfaces) {
  Surfaces drawing;
  // The walls cross at x = 6, y = 0 and run on to both sides, so there are four corners to round.
  // The profile between them in the list of inputs is no surface and does not count as one of the
  // two.
  const KvDbObjectId first = drawing.wall(drawing.profile), second = drawing.wall(drawing.line({6, -9, 0}, {6, 5, 0}));
  const KvDbObjectId surface = drawing.output<KvDbSurface>();
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocFilletSurfaceActionBody::desc(), surface,
                                               {first, drawing.profile, second}, {{kFilletRadius, 2}});
  {
    const auto body = edit(read<KvDbAssocAction>(action)->actionBody());
    auto groups = bodyGroupsOf(*body);
    // The last two groups of the body hold the hint points. They lie on the first wall at x > 6
    // and on the second at y > 0, which picks the corner between those halves. The arc of radius 2
    // runs from (8, 0) to (6, 2), hence the box. The block closes the body before the evaluation.
    groups.end()[-2].value = KvGePoint3d(9, 0, 0);
    groups.end()[-1].value = KvGePoint3d(6, 4, 0);
    readBodyGroups(*body, groups);
  }
  // Moves by nothing touch the inputs without changing the expected shape. Afterwards their
  // dependencies must be up to date, including that of the profile, which the fillet does not use.
  move(first, {});
  move(drawing.profile, {});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({6, 0, 0}, {8, 2, 2}));
  for (const KvDbObjectId input : {first, drawing.profile})
    EXPECT_EQ(statusOf(read(input)->persistentReactors().first()), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);

  // With one surface left there is nothing to round between, and the evaluation fails.
  edit(second)->erase();
  drawing.evaluate();
  EXPECT_EQ(statusOf(action), kFailedToEvaluateAssocStatus);
}

TEST(InertBodies, ChangeNothingButNoticeThatTheOutputIsGone) {
  for (KvRxClassRow* const row : {&KvDbAssocTrimSurfaceActionBody::rxRow, &KvDbAssocPatchSurfaceActionBody::rxRow,
                                  &KvDbAssocBlendSurfaceActionBody::rxRow}) {
    Surfaces drawing;
    const KvDbObjectId surface = drawing.wall(drawing.profile);
    const KvDbObjectId action = addSurfaceAction(drawing, row->descriptor(), surface, {drawing.profile});
    // A path whose edge has no dependency.
    LoftedImp::createKvDdAssocPathActionParam(action, drawing.profile, kNullId, kPatchProfile, 0);
    // The moved profile must not reach the wall, and the request status must stay, so these bodies
    // report neither success nor failure.
    move(drawing.profile, {0, 3, 0});
    drawing.evaluate();
    EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 0, 2}));
    EXPECT_TRUE(isRequestStatus(statusOf(action)));

    edit(surface)->erase();
    drawing.evaluate();
    EXPECT_TRUE(action.isErased());
  }
}

TEST(PatchBody, FailsOnAParameterThatIsNoPath) {
  Surfaces drawing;
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocPatchSurfaceActionBody::desc(), drawing.wall(drawing.profile), {});
  KvDbObjectId paramId;
  int index = 0;
  // Adds an object parameter under the name that the patch body reads as a path. The name alone is
  // not enough: a parameter of the wrong class fails the evaluation, while a real path under it
  // does not.
  edit<KvDbAssocAction>(action)->addParam(kPatchProfile, KvDbAssocObjectActionParam::desc(), paramId, index);
  drawing.evaluate();
  EXPECT_EQ(statusOf(action), kFailedToEvaluateAssocStatus);
}

// Unlike the other fixtures, it lets createInstance make action, body and surface together, and
// then finds the other two from the body.
struct Loft : Drawing {
  Loft() {
    // A fatal ASSERT_EQ would return from the function, which is not possible in a constructor.
    EXPECT_EQ(LoftedImp::createInstance({{bottom, {}}, {top, {}}}, {{guide, {}}}, {}, {}, body), Kvsys::eOk);
    action = read(body)->ownerId();
    // The sections and the guide are added by the member initializers, so the last entity in the
    // model space is the new surface.
    surface = read<KvDbBlockTableRecord>(modelSpace())->entityIds().last();
  }

  KvDbObjectId bottom = add<KvDbCircle>(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 2.0);
  KvDbObjectId top = add<KvDbCircle>(KvGePoint3d(0, 0, 5), KvGeVector3d::kZAxis, 1.0);
  KvDbObjectId guide = line({2, 0, 0}, {1, 0, 5});
  KvDbObjectId body, action, surface;
};

TEST(LoftedBody, IsCreatedWholeAndFollowsItsSections) {
  Loft drawing;
  EXPECT_THAT(drawing.surface, SpansBox({-2, -2, 0}, {2, 2, 5}));
  {
    const auto action = read<KvDbAssocAction>(drawing.action);
    // Two sections, one guide and the output make four dependencies. The path curve has a
    // parameter although none was given, but no dependency.
    EXPECT_EQ(impOf(*action).dependencyIds().length(), 4);
    std::vector<KvString> names;
    for (const KvDbObjectId id : action->ownedParams()) names.push_back(read<KvDbAssocPathActionParam>(id)->name());
    EXPECT_THAT(names, ElementsAre(L"CrossSection", L"CrossSection", L"GuideCurve", L"PathCurve"));
    EXPECT_THAT(BlendImp::continuityValues(*action), ElementsAre(1, 1));
    EXPECT_THAT(BlendImp::bulgeValues(*action), ElementsAre(0.5, 0.5));
  }

  edit<KvDbEntity>(drawing.surface)->setLayer(drawing.layer(L"A"));
  // The top section goes from z = 5 to z = 9 while the guide stays in place, and the loft still
  // follows.
  move(drawing.top, {0, 0, 4});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({-2, -2, 0}, {2, 2, 9}));
  EXPECT_EQ(read<KvDbEntity>(drawing.surface)->layer(), L"A");
  EXPECT_EQ(statusOf(drawing.action), kIsUpToDateAssocStatus);

  // A lost section makes the evaluation fail, but the surface keeps its last good shape.
  edit(drawing.top)->erase();
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({-2, -2, 0}, {2, 2, 9}));
  EXPECT_EQ(statusOf(drawing.action), kFailedToEvaluateAssocStatus);
}

TEST_P(EveryFileFormat, ALoftKeepsFollowingAfterReload) {
  Loft drawing;
  Drawing loaded = drawing.savedAndLoaded(GetParam());
  move(loaded.counterpartOf(drawing.top), {0, 0, 4});
  loaded.evaluate();
  EXPECT_THAT(loaded.counterpartOf(drawing.surface), SpansBox({-2, -2, 0}, {2, 2, 9}));
}

TEST(NetworkBody, LoftsThroughItsSectionsWithTheOldOptions) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbLoftedSurface>(), top = drawing.line({0, 0, 5}, {10, 0, 5});
  // Starts as a ruled loft between y = 0 and z = 5, so that the rebuild has an option to preserve.
  // The sections reach the action only through the path parameters added below, not as plain
  // inputs.
  edit<KvDbLoftedSurface>(surface)->createLoftedSurface(
      {read<KvDbEntity>(drawing.profile).get(), read<KvDbEntity>(top).get()}, {}, nullptr, {.ruled = true});
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocNetworkSurfaceActionBody::desc(), surface, {});
  addPaths(action, {{kCrossSection, drawing.profile}, {kCrossSection, top}});

  move(top, {0, 2, 1});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 2, 6}));
  EXPECT_TRUE(read<KvDbLoftedSurface>(surface)->getLoftOptions().ruled);
  EXPECT_EQ(statusOf(action), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);
}

TEST(NetworkBody, TheLastPathCurveCountsAndOtherNamesDoNot) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbLoftedSurface>(), top = drawing.line({0, 0, 5}, {10, 0, 5});
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocNetworkSurfaceActionBody::desc(), surface, {});
  // A loop strays from its chord, and would bend the loft.
  const KvDbObjectId loop = drawing.add<KvDbCircle>(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1.0);
  // Of the two path curves the later, straight one is used, and the loop under an unrelated name
  // is ignored. A box that stays flat at y = 0 proves both.
  addPaths(action, {{kCrossSection, drawing.profile},
                    {kPathCurve, loop},
                    {kCrossSection, top},
                    {kPatchProfile, loop},
                    {kPathCurve, drawing.line({0, 0, 0}, {0, 0, 5})}});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 0, 5}));
}

TEST(LoftedBody, LeavesAnOutputOfAnotherKindAndItsStatusAlone) {
  for (KvRxClassRow* const row :
       {&KvDbAssocLoftedSurfaceActionBody::rxRow, &KvDbAssocNetworkSurfaceActionBody::rxRow}) {
    SCOPED_TRACE(KvString(row->ownName).toUtf8());
    Surfaces drawing;
    const KvDbObjectId surface = drawing.wall(drawing.profile), top = drawing.line({0, 0, 5}, {10, 0, 5});
    const KvDbObjectId action = addSurfaceAction(drawing, row->descriptor(), surface, {});
    addPaths(action, {{kCrossSection, drawing.profile}, {kCrossSection, top}});
    // A loft through the moved section would reach y = 2 and z = 5, so the unchanged box shows
    // that neither body touched the wall.
    move(top, {0, 2, 0});
    drawing.evaluate();
    EXPECT_TRUE(KvDbExtrudedSurface::cast(read(surface).get()));
    EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 0, 2}));
    EXPECT_TRUE(isRequestStatus(statusOf(action)));
  }
}

TEST(SurfaceCreation, BadInputMakesNothing) {
  Surfaces drawing;
  const KvDbFullSubentPath good(drawing.profile, {}), loose(drawing.addObject<KvDbLine>(), {}), nowhere(kNullId, {});
  // Taken after the loose line is added, so that object is in both lists. Every call below has to
  // fail without adding anything to the database.
  const auto before = drawing.database().objectIds();
  KvDbObjectId body;
  // A loft needs two sections, whereas a blend accepts a single edge and rejects only an empty
  // list. An empty path among the sections or guides is invalid input, but a null id has its own
  // status.
  EXPECT_EQ(LoftedImp::createInstance({good}, {}, {}, {}, body), Kvsys::eInvalidInput);
  EXPECT_EQ(LoftedImp::createInstance({good, {}}, {}, {}, {}, body), Kvsys::eInvalidInput);
  EXPECT_EQ(LoftedImp::createInstance({good, good}, {KvDbFullSubentPath()}, {}, {}, body), Kvsys::eInvalidInput);
  EXPECT_EQ(LoftedImp::createInstance({good, nowhere}, {}, {}, {}, body), Kvsys::eNoDatabase);
  EXPECT_EQ(LoftedImp::createInstance({loose, good}, {}, {}, {}, body), Kvsys::eNullObject);
  EXPECT_EQ(BlendImp::createInstance({}, {}, {}, body), Kvsys::eInvalidInput);
  EXPECT_EQ(BlendImp::createInstance({nowhere}, {}, {}, body), Kvsys::eNoDatabase);
  EXPECT_EQ(BlendImp::createInstance({loose}, {}, {}, body), Kvsys::eNullObject);
  EXPECT_EQ(KvDbAssocOffsetSurfaceActionBody::createInstance({}, drawing.profile, 1, true, body),
            Kvsys::eNotImplemented);
  EXPECT_EQ(drawing.database().objectIds(), before);
}

TEST(BlendBody, KeepsAValueForEachEdge) {
  Surfaces drawing;
  KvDbObjectId body;
  ASSERT_EQ(BlendImp::createInstance({{drawing.profile, {}}}, {}, {}, body), Kvsys::eOk);
  const auto action = edit<KvDbAssocAction>(read(body)->ownerId());
  EXPECT_EQ(action->actionBody(), body);
  // The blend was made with one edge, so there is no value for an end edge, and the bulge is
  // reported as -1.
  EXPECT_EQ(BlendImp::endEdgeBulge(*action), -1);
  int continuity = 7;
  // An empty path matches no profile of the action, so there is no index to read from.
  EXPECT_EQ(LoftedImp::getContinuity({}, continuity, *action), Kvsys::eInvalidIndex);

  // Setting the whole list leaves the status of the action alone, while setting the end edge marks
  // it as changed. With the single value 2 the end edge has no entry and reading it throws;
  // setting it appends a second value, giving 2, 1.
  BlendImp::setContinuityValues(*action, {2});
  EXPECT_EQ(action->status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusThrownBy([&] { BlendImp::endEdgeContinuity(*action); }), Kvsys::eInvalidIndex);
  BlendImp::setEndEdgeContinuity(*action, 1);
  EXPECT_THAT(BlendImp::continuityValues(*action), ElementsAre(2, 1));
  EXPECT_EQ(BlendImp::endEdgeContinuity(*action), 1);
  EXPECT_EQ(action->status(), kChangedDirectlyAssocStatus);
}

TEST(LoftParameters, MoveToTheActionOnceWithoutOverwritingIt) {
  Surfaces drawing;
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocLoftedSurfaceActionBody::desc(),
                                               drawing.output<KvDbLoftedSurface>(), {}, {{kBulge, 3}});
  const auto body = edit(read<KvDbAssocAction>(action)->actionBody());
  const auto parameters = createCounted<KvDbAssocLoftParameters>(kvrxFindKvRxClass(L"KvDbAssocLoftParameters"));
  // Three profiles with a bulge of 0.25 each, although the paths themselves are empty.
  parameters->setProfileValues({{}, {}, {}}, 0.25);

  // Only the action body is accepted as owner, and only once. The continuity was missing on the
  // action, so it gets one value per profile, while the bulge of 3 that was already there stays a
  // single 3 and is not replaced by three times 0.25.
  EXPECT_EQ(parameters->attachToOwner(edit(drawing.profile).get()), Kvsys::eNotInDatabase);
  EXPECT_EQ(parameters->attachToOwner(body.get()), Kvsys::eOk);
  EXPECT_EQ(parameters->attachToOwner(body.get()), Kvsys::eAlreadyOwned);
  EXPECT_THAT(BlendImp::continuityValues(*read<KvDbAssocAction>(action)), ElementsAre(1, 1, 1));
  EXPECT_THAT(BlendImp::bulgeValues(*read<KvDbAssocAction>(action)), ElementsAre(3));
}

// The types of the values are in the files, where others read them. The value set last is checked: setting an end
// edge's value first puts a value of the action's own choice before it.
TEST(SurfaceValues, AreStoredWithTheirOwnTypes) {
  using PatchImp = KvDbImpAssocPatchSurfaceActionBody;
  // The same parameter name can hold different types: the loft and patch setters store a
  // continuity as a 32-bit integer, the blend setters as a 16-bit one. Lambdas without captures
  // convert to the plain function pointer.
  const struct {
    const char* name;
    void (*set)(KvDbAssocAction&);
    const wchar_t* param;
    int type;
  } cases[] = {
      {"loft continuity", [](KvDbAssocAction& a) { LoftedImp::setContinuity({}, 2, a); }, kContinuity,
       KvDbEvalVariant::kInt32Code},
      {"loft bulge", [](KvDbAssocAction& a) { LoftedImp::setBulge({}, 2, a); }, kBulge, KvDbEvalVariant::kRealCode},
      {"patch continuity", [](KvDbAssocAction& a) { PatchImp::setContinuity(a, 2); }, kContinuity,
       KvDbEvalVariant::kInt32Code},
      {"blend end continuity", [](KvDbAssocAction& a) { BlendImp::setEndEdgeContinuity(a, 2); }, kContinuity,
       KvDbEvalVariant::kInt16Code},
      {"blend continuities",
       [](KvDbAssocAction& a) {
         BlendImp::setContinuityValues(a, {2, 3});
       },
       kContinuity, KvDbEvalVariant::kInt16Code},
      {"blend end bulge", [](KvDbAssocAction& a) { BlendImp::setEndEdgeBulge(a, 2); }, kBulge,
       KvDbEvalVariant::kRealCode},
  };
  for (const auto& [name, set, param, type] : cases) {
    Surfaces drawing;
    // The action has a patch body in every case, since the setters work on the values of the
    // action alone.
    const auto action =
        edit<KvDbAssocAction>(addSurfaceAction(drawing, KvDbAssocPatchSurfaceActionBody::desc(), drawing.profile, {}));
    set(*action);
    EXPECT_THAT(typesOf(*action, param), Last(type)) << name;
  }
}

TEST(LoftParameters, GiveEachProfileOneValueAtLeast) {
  // An empty profileBulge means that setProfileValues is not called, so the defaults of the object
  // are tested. In the second case it is called with no profiles, and the action must still get
  // one value, with the given bulge of 0.25.
  const struct {
    const char* name;
    std::optional<double> profileBulge;
    double bulge;
  } cases[] = {{"as made", std::nullopt, 0.5}, {"without profiles", 0.25, 0.25}};
  for (const auto& [name, profileBulge, bulge] : cases) {
    SCOPED_TRACE(name);
    Surfaces drawing;
    const KvDbObjectId action =
        addSurfaceAction(drawing, KvDbAssocLoftedSurfaceActionBody::desc(), drawing.output<KvDbLoftedSurface>(), {});
    const auto parameters = createCounted<KvDbAssocLoftParameters>(kvrxFindKvRxClass(L"KvDbAssocLoftParameters"));
    if (profileBulge) parameters->setProfileValues({}, *profileBulge);
    ASSERT_EQ(parameters->attachToOwner(edit(read<KvDbAssocAction>(action)->actionBody()).get()), Kvsys::eOk);

    const auto attached = read<KvDbAssocAction>(action);
    EXPECT_THAT(BlendImp::continuityValues(*attached), ElementsAre(1));
    EXPECT_THAT(typesOf(*attached, kContinuity), ElementsAre(KvDbEvalVariant::kInt16Code));
    EXPECT_THAT(BlendImp::bulgeValues(*attached), ElementsAre(bulge));
    EXPECT_THAT(typesOf(*attached, kBulge), ElementsAre(KvDbEvalVariant::kRealCode));
    // After attaching, the values belong to the action and the parameter object must hold none of
    // its own.
    KvArray<KvString> held;
    parameters->ownedValueParamNames(held);
    EXPECT_TRUE(held.isEmpty());
  }
}

}  // namespace
