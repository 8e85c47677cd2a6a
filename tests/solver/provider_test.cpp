#include "assoc/network.h"
#include "solver/recorded_sketch.h"
#include "subent/pers_subent_id_pe.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Provider : RecordedSketch {
  // A further group on the XY plane, with a horizontal constraint on the line.
  KvDbObjectId addGroupOn(KvDbObjectId lineId) {
    const KvDbObjectId id = addObject<KvDbAssoc2dConstraintGroup>();
    edit<KvDbAssocNetwork>(spaceNetwork())->addAction(id, /*isOwned=*/true);
    const auto added = edit<KvDbAssoc2dConstraintGroup>(id);
    KvConstrainedGeometry* geometry = nullptr;
    added->addConstrainedGeometry(edgeOf(lineId), geometry);
    added->addGeometricalConstraint(kHorizontal, KvArray<KvConstrainedGeometry*>{geometry});
    return id;
  }
  KvDbObjectId lineIn(KvDbObjectId blockId) { return addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(1, 0, 0)); }
};

TEST_F(Provider, AGroupMadeWhileItIsInactiveHasNoModel) {
  provider().setSrvUninit();
  const KvDbObjectId idle = addGroupOn(lineIn(modelSpace()));
  EXPECT_FALSE(provider().getAssocConstraintHeader(idle));
  EXPECT_FALSE(provider().adaptInnerHeader(idle));
  EXPECT_EQ(provider().preCheckConstraint(read<KvDbAssoc2dConstraintGroup>(idle).get(), kParallel, {}), eOk);
  provider().reset2dGroupsData(/*fromEntities=*/true);

  provider().setSrvInit();
  edit<KvDbAssocAction>(idle)->setStatus(kChangedDirectlyAssocStatus);
  evaluate();
  EXPECT_TRUE(provider().getAssocConstraintHeader(idle));
}

TEST_F(Provider, FindsGroupsEntitiesAndDependencies) {
  const KvDbObjectId elsewhere = lineIn(modelSpace()), polyline = square(), a = segment(0, 0, 1, 0);
  for (const int edge : {1, 2}) bind(edgeOf(polyline, edge));
  const KvDbObjectId second = addGroupOn(elsewhere);

  KvDbObjectIdArray ids{a};
  EXPECT_EQ(provider().getConstraintEntitiesIdFromNetworkId(spaceNetwork(), ids), eOk);
  EXPECT_THAT(ids, ElementsAre(polyline, a, elsewhere));
  EXPECT_EQ(provider().getAssocCons2DGroupsInNet(groupId(), ids), eInvalidInput);
  EXPECT_EQ(provider().getAssocCons2DGroup(elsewhere), second);
  EXPECT_EQ(provider().getAssocCons2DGroup(lineIn(modelSpace())), kNullId);

  EXPECT_EQ(provider().getDependenciesFromEntityId(groupId(), ids), eNullObject);
  EXPECT_EQ(provider().getDependenciesFromEntityId(polyline, ids), eOk);
  ASSERT_EQ(ids.length(), 2);
  KvConstrainedGeometry* geometry = nullptr;
  EXPECT_EQ(provider().getConstrainedGeometryFromDepId(group().get(), ids[1], geometry), eOk);
  EXPECT_EQ(geometry, find(edgeOf(polyline, 2)));
  EXPECT_EQ(provider().getConstrainedGeometryFromDepId(group().get(), a, geometry), eNullObject);
}

TEST_F(Provider, ListsTheGroupsOfTheSpacesAndPicksTheCurrentOne) {
  constrain(kHorizontal, {edgeOf(segment(0, 0, 1, 0))});
  addGroupOn(lineIn(block()));
  const KvDbObjectId onPaper = addGroupOn(lineIn(paperSpace()));
  const KvDbObjectId flat = addGroupOn(lineIn(modelSpace()));
  const KvDbObjectId alsoFlat = addGroupOn(lineIn(modelSpace()));
  EXPECT_THAT(provider().getAssocCons2dGroupArray(false), ElementsAre(groupId(), onPaper, flat, alsoFlat));
  EXPECT_EQ(provider().getConstraintCount(), 4);
  EXPECT_THAT(provider().getAssocCons2dGroupArray(true), ElementsAre(flat));

  database().variables().modelUcs = {at(3, 4), along(0, 1), along(-1, 0)};
  EXPECT_EQ(provider().getAssocConstraintHeaderModelSpace(), &header());
  database().variables().currentSpace = paperSpace();
  EXPECT_THAT(provider().getAssocCons2dGroupArray(true), ElementsAre(onPaper));
  database().variables().paperUcs.origin.z = 1;
  EXPECT_THAT(provider().getAssocCons2dGroupArray(true), IsEmpty());
}

TEST_F(Provider, TellsTheKindOfTheNearestEdge) {
  const KvDbObjectId id = square();
  edit<KvDbPolyline>(id)->setBulgeAt(1, 0.5);
  const auto polyline = read<KvDbPolyline>(id);
  const auto typeNear = [&](double x, double y) {
    return provider().getCustomClosestSubEntType(polyline.get(), at(x, y), KvDbAssocPersSubentIdPE::of(polyline.get()));
  };
  EXPECT_EQ(typeNear(2, -1), KvGe::kLineSeg3d);
  EXPECT_EQ(typeNear(6, 2), KvGe::kCircArc3d);
}

TEST_F(Provider, ResettingAHeaderKeepsPartOfIt) {
  header().m_evaMode = kEvaMove;
  header().m_entityIds = header().m_editedEntityIds = {groupId()};
  header().m_rebuildModel = true;
  header().m_firstStep = false;
  EXPECT_TRUE(provider().adaptInnerHeader(groupId()));
  EXPECT_EQ(header().m_evaMode, kEvaStatic);
  EXPECT_THAT(header().m_entityIds, IsEmpty());
  EXPECT_TRUE(header().m_firstStep && !header().m_rebuildModel);
  EXPECT_EQ(header().m_editedEntityIds.length(), 1);
}

TEST_F(Provider, ASplineIsReversedOnlyWhereItsOtherEndBendsLikeTheArc) {
  // At its far end the spline heads along (1, -2) through (4, 0), which leaves the arc's center on its right.
  const KvDbObjectId toStart = spline(0), toEnd = spline(0), first = quarterArc(-2, 0, 2),
                     second = quarterArc(0, -2, 2);
  constrain(kG2Smooth, {startOf(toStart), startOf(first)});
  constrain(kG2Smooth, {endOf(second), startOf(toEnd)});
  EXPECT_FALSE(provider().checkConstraintForReverseCmd({toStart}));
  EXPECT_TRUE(provider().checkConstraintForReverseCmd({toStart, first}));
  EXPECT_TRUE(provider().checkConstraintForReverseCmd({toEnd}));
  EXPECT_TRUE(provider().checkConstraintForReverseCmd({}));
}

}  // namespace
