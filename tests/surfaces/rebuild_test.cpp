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

MATCHER_P2(Spans, low, high, "") {
  const KvGeExtents3d box = read<KvDbEntity>(arg)->getGeomExtents();
  *result_listener << "spans " << testing::PrintToString(box.minPoint()) << " to "
                   << testing::PrintToString(box.maxPoint());
  return box.minPoint().isEqualTo(low, KvGeTol(1e-9, 1e-9)) && box.maxPoint().isEqualTo(high, KvGeTol(1e-9, 1e-9));
}
auto SpansBox(const KvGePoint3d& low, const KvGePoint3d& high) { return Spans(low, high); }

void move(KvDbObjectId id, const KvGeVector3d& offset) {
  edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation(offset));
}

struct Surfaces : Drawing {
  // On the layer "A", with the isoline densities 6 and 8.
  template <class Surface>
  KvDbObjectId output() {
    const auto surface = edit<Surface>(add<Surface>());
    surface->setLayer(layerA);
    surface->setVIsolineDensity(8);
    return surface.id();
  }

  void expectPropertiesKept(KvDbObjectId id) const {
    EXPECT_EQ(read<KvDbSurface>(id)->layerId(), layerA);
    EXPECT_EQ(read<KvDbSurface>(id)->vIsolineDensity(), 8);
  }

  KvDbObjectId wall(KvDbObjectId profileId) {
    const KvDbObjectId id = output<KvDbExtrudedSurface>();
    edit<KvDbExtrudedSurface>(id)->createExtrudedSurface(read<KvDbEntity>(profileId).get(), {0, 0, 2}, {});
    return id;
  }

  KvDbObjectId layerA = layer(L"A");
  KvDbObjectId profile = line({0, 0, 0}, {10, 0, 0});
};

struct Extrusion : Surfaces {
  KvDbObjectId surface = wall(profile);
  KvDbObjectId action = addSurfaceAction(*this, KvDbAssocExtrudedSurfaceActionBody::desc(), surface, {profile},
                                         {{kExtrusionHeight, 5}, {kExtrusionTaperAngle, 0}});
};

TEST(ExtrudedBody, FollowsItsProfileAndValues) {
  Extrusion drawing;
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {10, 0, 5}));

  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), 8);
  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionTaperAngle(*edit<KvDbAssocAction>(drawing.action), KvGe::kPi / 4);
  edit<KvDbLine>(drawing.profile)->setEndPoint({12, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {12, 8, 8}));
  drawing.expectPropertiesKept(drawing.surface);
}

TEST(ExtrudedBody, AMissingValueIsMinusOneAndAnEmptyOneFails) {
  Extrusion drawing;
  edit<KvDbAssocAction>(drawing.action)->removeValueParam(kExtrusionHeight);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, -1}, {10, 0, 0}));

  SurfaceValue<double>(kExtrusionTaperAngle).setAll(*edit<KvDbAssocAction>(drawing.action), {});
  drawing.evaluate();
  EXPECT_EQ(statusOf(drawing.action), kFailedToEvaluateAssocStatus);
}

TEST(ExtrudedBody, ANegativeHeightStaysOnItsSide) {
  Extrusion drawing;
  for (const double height : {-3, -3, -4, 2}) {
    KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), height);
    drawing.evaluate();
    EXPECT_THAT(drawing.surface, SpansBox({0, 0, std::min(height, 0.0)}, {10, 0, std::max(height, 0.0)}));
  }
}

TEST(ExtrudedBody, TheLastDependencyBesidesTheOutputDecides) {
  Extrusion drawing;
  addDependency(drawing.action, drawing.line({0, 7, 0}, {1, 7, 0}), Access::kRead);
  addDependency(drawing.action, drawing.surface, Access::kWrite);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 7, 0}, {1, 7, 5}));

  addDependency(drawing.action, drawing.layerA, Access::kRead);
  KvDbImpAssocExtrudedSurfaceActionBody::setExtrusionHeight(*edit<KvDbAssocAction>(drawing.action), 8);
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 7, 0}, {1, 7, 5}));
}

TEST(ExtrudedBody, DoesNothingWithoutItsOutputDependency) {
  Extrusion drawing;
  auto body = edit(read<KvDbAssocAction>(drawing.action)->actionBody());
  std::vector<KvDxfGroup> groups = bodyGroupsOf(*body);
  std::ranges::find(groups, 330, &KvDxfGroup::code)->value = kNullId;
  ASSERT_EQ(readBodyGroups(*body, groups), Kvsys::eOk);
  body.close();
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 0, 0}, {10, 0, 2}));
}

TEST_P(EveryFileFormat, AnExtrusionKeepsFollowingAfterReload) {
  Extrusion drawing;
  Drawing loaded = drawing.savedAndLoaded(GetParam());
  move(loaded.counterpartOf(drawing.profile), {0, 3, 0});
  loaded.evaluate();
  EXPECT_THAT(loaded.counterpartOf(drawing.surface), SpansBox({0, 3, 0}, {10, 3, 5}));
}

TEST(PlaneBody, FillsItsLoopWhileThatIsClosed) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbPlaneSurface>();
  const KvDbObjectId bottom = drawing.line({0, 0, 0}, {4, 0, 0}), right = drawing.line({4, 0, 0}, {4, 3, 0});
  const KvDbObjectId top = drawing.line({0, 3, 0}, {4, 3, 0}), left = drawing.line({0, 3, 0}, {0, 0, 0});
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocPlaneSurfaceActionBody::desc(), surface, {bottom, right, top, left});
  drawing.evaluate();

  move(right, {2, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));

  edit<KvDbLine>(bottom)->setEndPoint({6, 0, 0});
  edit<KvDbLine>(top)->setEndPoint({6, 3, 0});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {6, 3, 0}));
  EXPECT_EQ(statusOf(action), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);
}

TEST(PlaneBody, ATrailingDependencyThatIsNoCurveBlocksTheRebuild) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbPlaneSurface>();
  const KvDbObjectId bottom = drawing.line({0, 0, 0}, {4, 0, 0}), right = drawing.line({4, 0, 0}, {4, 3, 0});
  const KvDbObjectId top = drawing.line({0, 3, 0}, {4, 3, 0}), left = drawing.line({0, 3, 0}, {0, 0, 0});
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocPlaneSurfaceActionBody::desc(), surface, {bottom, right, top, left});
  drawing.evaluate();
  ASSERT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));

  addDependency(action, surface, Access::kRead);
  edit<KvDbLine>(bottom)->setEndPoint({6, 0, 0});
  edit<KvDbLine>(top)->setEndPoint({6, 3, 0});
  move(right, {2, 0, 0});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {4, 3, 0}));
}

TEST(PlaneBody, LeavesASurfaceOfAnotherKindAlone) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.wall(drawing.profile);
  const KvDbObjectId bottom = drawing.line({0, 0, 0}, {4, 0, 0}), right = drawing.line({4, 0, 0}, {4, 3, 0});
  const KvDbObjectId top = drawing.line({0, 3, 0}, {4, 3, 0}), left = drawing.line({0, 3, 0}, {0, 0, 0});
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocPlaneSurfaceActionBody::desc(), surface, {bottom, right, top, left});
  drawing.evaluate();
  EXPECT_TRUE(KvDbExtrudedSurface::cast(read(surface).get()));
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 0, 2}));
  EXPECT_TRUE(isRequestStatus(statusOf(action)));
}

TEST(SweptBody, TakesItsOptionsFromTheActionAndFollowsThePath) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbSweptSurface>(), path = drawing.line({0, 0, 0}, {0, 0, 10});
  addSurfaceAction(drawing, KvDbAssocSweptSurfaceActionBody::desc(), surface,
                   {drawing.profile, path, drawing.line({}, {0, 0, 99})},
                   {{kRotationAngle, 0.1}, {kTwistAngle, 0.5}, {kScaleFactor, 2}});
  drawing.evaluate();
  edit<KvDbLine>(path)->setEndPoint({0, 0, 15});
  drawing.evaluate();
  EXPECT_EQ(read<KvDbSweptSurface>(surface)->getSweepOptions(),
            (KvDbSweepOptions{.alignAngle = 0.1, .twistAngle = 0.5, .scaleFactor = 2}));
  EXPECT_THAT(read<KvDbEntity>(surface)->getGeomExtents().maxPoint(), IsAt(20 * std::cos(0.6), 20 * std::sin(0.6), 15));
  drawing.expectPropertiesKept(surface);
}

TEST(RevolvedBody, KeepsAxisAndStartAndTakesTheAngleFromTheAction) {
  Surfaces drawing;
  const KvDbObjectId surface = drawing.output<KvDbRevolvedSurface>(), profile = drawing.line({3, 0, 0}, {3, 0, 4});
  edit<KvDbRevolvedSurface>(surface)->createRevolvedSurface(read<KvDbEntity>(profile).get(), {1, 0, 0}, {0, 0, 1}, 1,
                                                            KvGe::kPi / 2, {});
  addSurfaceAction(drawing, KvDbAssocRevolvedSurfaceActionBody::desc(), surface, {profile},
                   {{kRevolveAngle, KvGe::kPi}});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({-1, -2, 0}, {1, 2, 4}));
  drawing.expectPropertiesKept(surface);
}

TEST(OffsetBody, FollowsAnotherActionsSurfaceAndGoesWithItsOwn) {
  Extrusion drawing;
  const KvDbObjectId offset = drawing.output<KvDbSurface>();
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocOffsetSurfaceActionBody::desc(), offset,
                                               {drawing.surface}, {{kOffsetDistance, 2}});
  drawing.evaluate();
  move(drawing.profile, {0, 3, 0});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({0, 3, 0}, {10, 3, 5}));
  EXPECT_THAT(offset, SpansBox({0, 1, 0}, {10, 1, 5}));
  drawing.expectPropertiesKept(offset);

  edit(offset)->erase();
  drawing.evaluate();
  EXPECT_TRUE(action.isErased());
}

TEST(ExtendBody, TheOutputGetsTheExtensionAndNoSurfacesPileUp) {
  Surfaces drawing;
  const KvDbObjectId input = drawing.wall(drawing.profile), surface = drawing.output<KvDbSurface>();
  addSurfaceAction(drawing, KvDbAssocExtendSurfaceActionBody::desc(), surface, {input}, {{kExtendDistance, 1}});
  drawing.evaluate();
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({-1, 0, -1}, {11, 0, 3}));
  EXPECT_THAT(read<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds(),
              ElementsAre(drawing.profile, input, surface));
  drawing.expectPropertiesKept(surface);
}

TEST(FilletBody, RoundsTheCornerThatItsHintsPickAndNeedsTwoSurfaces) {
  Surfaces drawing;
  const KvDbObjectId first = drawing.wall(drawing.profile), second = drawing.wall(drawing.line({6, -9, 0}, {6, 5, 0}));
  const KvDbObjectId surface = drawing.output<KvDbSurface>();
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocFilletSurfaceActionBody::desc(), surface,
                                               {first, drawing.profile, second}, {{kFilletRadius, 2}});
  {
    const auto body = edit(read<KvDbAssocAction>(action)->actionBody());
    auto groups = bodyGroupsOf(*body);
    groups.end()[-2].value = KvGePoint3d(9, 0, 0);
    groups.end()[-1].value = KvGePoint3d(6, 4, 0);
    readBodyGroups(*body, groups);
  }
  move(first, {});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({6, 0, 0}, {8, 2, 2}));
  EXPECT_EQ(statusOf(read(first)->persistentReactors().first()), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);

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
  edit<KvDbAssocAction>(action)->addParam(kPatchProfile, KvDbAssocObjectActionParam::desc(), paramId, index);
  drawing.evaluate();
  EXPECT_EQ(statusOf(action), kFailedToEvaluateAssocStatus);
}

struct Loft : Drawing {
  Loft() {
    EXPECT_EQ(LoftedImp::createInstance({{bottom, {}}, {top, {}}}, {{guide, {}}}, {}, {}, body), Kvsys::eOk);
    action = read(body)->ownerId();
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
    EXPECT_EQ(impOf(*action).dependencyIds().length(), 4);
    std::vector<KvString> names;
    for (const KvDbObjectId id : action->ownedParams()) names.push_back(read<KvDbAssocPathActionParam>(id)->name());
    EXPECT_THAT(names, ElementsAre(L"CrossSection", L"CrossSection", L"GuideCurve", L"PathCurve"));
    EXPECT_THAT(BlendImp::continuityValues(*action), ElementsAre(1, 1));
    EXPECT_THAT(BlendImp::bulgeValues(*action), ElementsAre(0.5, 0.5));
  }

  edit<KvDbEntity>(drawing.surface)->setLayer(drawing.layer(L"A"));
  move(drawing.top, {0, 0, 4});
  drawing.evaluate();
  EXPECT_THAT(drawing.surface, SpansBox({-2, -2, 0}, {2, 2, 9}));
  EXPECT_EQ(read<KvDbEntity>(drawing.surface)->layer(), L"A");
  EXPECT_EQ(statusOf(drawing.action), kIsUpToDateAssocStatus);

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
  edit<KvDbLoftedSurface>(surface)->createLoftedSurface(
      {read<KvDbEntity>(drawing.profile).get(), read<KvDbEntity>(top).get()}, {}, nullptr, {.ruled = true});
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocNetworkSurfaceActionBody::desc(), surface, {});
  int index = 0;
  for (const KvDbObjectId id : {drawing.profile, top})
    LoftedImp::createKvDdAssocPathActionParam(action, id, addDependency(action, id, Access::kRead), kCrossSection,
                                              index++);

  move(top, {0, 2, 1});
  drawing.evaluate();
  EXPECT_THAT(surface, SpansBox({0, 0, 0}, {10, 2, 6}));
  EXPECT_TRUE(read<KvDbLoftedSurface>(surface)->getLoftOptions().ruled);
  EXPECT_EQ(statusOf(action), kIsUpToDateAssocStatus);
  drawing.expectPropertiesKept(surface);
}

TEST(SurfaceCreation, BadInputMakesNothing) {
  Surfaces drawing;
  const KvDbFullSubentPath good(drawing.profile, {}), loose(drawing.addObject<KvDbLine>(), {}), nowhere(kNullId, {});
  const auto before = drawing.database().objectIds();
  KvDbObjectId body;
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
  EXPECT_EQ(BlendImp::endEdgeBulge(*action), -1);
  int continuity = 7;
  EXPECT_EQ(LoftedImp::getContinuity({}, continuity, *action), Kvsys::eInvalidIndex);

  BlendImp::setContinuityValues(*action, {2});
  EXPECT_EQ(action->status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(statusThrownBy([&] { BlendImp::endEdgeContinuity(*action); }), Kvsys::eInvalidIndex);
  BlendImp::setEndEdgeContinuity(*action, 1);
  EXPECT_THAT(BlendImp::continuityValues(*action), ElementsAre(2, 1));
  EXPECT_EQ(action->status(), kChangedDirectlyAssocStatus);
}

TEST(LoftParameters, MoveToTheActionOnceWithoutOverwritingIt) {
  Surfaces drawing;
  const KvDbObjectId action = addSurfaceAction(drawing, KvDbAssocLoftedSurfaceActionBody::desc(),
                                               drawing.output<KvDbLoftedSurface>(), {}, {{kBulge, 3}});
  const auto body = edit(read<KvDbAssocAction>(action)->actionBody());
  const auto parameters = createCounted<KvDbAssocLoftParameters>(kvrxFindKvRxClass(L"KvDbAssocLoftParameters"));
  parameters->setProfileValues({{}, {}, {}}, 0.25);

  EXPECT_EQ(parameters->attachToOwner(edit(drawing.profile).get()), Kvsys::eNotInDatabase);
  EXPECT_EQ(parameters->attachToOwner(body.get()), Kvsys::eOk);
  EXPECT_EQ(parameters->attachToOwner(body.get()), Kvsys::eAlreadyOwned);
  EXPECT_THAT(BlendImp::continuityValues(*read<KvDbAssocAction>(action)), ElementsAre(1, 1, 1));
  EXPECT_THAT(BlendImp::bulgeValues(*read<KvDbAssocAction>(action)), ElementsAre(3));
}

}  // namespace
