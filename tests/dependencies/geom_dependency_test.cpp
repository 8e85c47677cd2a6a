/*
 * Exercises a dependency that follows one vertex, edge or axis of an entity. A dependency is first
 * attached to an object, then given a subentity, then handed to an owning action; the tests check
 * that this order is enforced. They then change, erase or reload the entity and compare the
 * geometry the dependency reports. Two sources have to be kept apart: geometry computed from the
 * entity and placed through its block reference, and a cached copy that stays in the entity's own
 * coordinates. The later tests cover the naming of edges of polylines and solids, and the DXF
 * record.
 */
#include "assoc/action.h"
#include "dependencies/geom_dependency_impl.h"
#include "dependencies/records.h"
#include "entities/block_reference.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "geometry/composite_curve3d.h"
#include "modeler/modeler_entities.h"
#include "modeler/modeler_services.h"
#include "subent/modeler_pe.h"
#include "subent/pers_subent_id.h"
#include "subent/subent_index.h"
#include "support/every_file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"

namespace {

using testing::ElementsAre;
using Dependency = KvDbAssocGeomDependency;
using Imp = KvDbImpAssocGeomDependency;

// Requires exactly one curve, so it suits only dependencies whose subentity resolves to a single
// edge or axis. The order of the two points is the curve's own direction, which the tests rely on.
std::array<KvGePoint3d, 2> endsOf(const Dependency& dependency) {
  KvGeOwnedCurves curves;
  EXPECT_EQ(dependency.getEdgeSubentityGeometry(curves), Kvsys::eOk);
  EXPECT_EQ(curves.length(), 1);
  return {curves.first()->startPoint(), curves.first()->endPoint()};
}

// The line (0,0,0)-(2,0,0) in a block that is inserted at (10,0,0), turned by a right angle.
struct InsertedLine : Drawing {
  // This body runs after the members below have been built, so the reference already exists. With
  // the turn, a block point (x, y) lands at (10 - y, x): the line's end (2, 0, 0) appears at (10,
  // 2, 0).
  InsertedLine() { edit<KvDbBlockReference>(reference)->setRotation(std::numbers::pi / 2); }

  KvDbObjectPtr<Dependency> dependencyOn(const KvDbCompoundObjectId& object) {
    auto dependency = edit<Dependency>(addObject<Dependency>());
    dependency->attachToObject(object);
    return dependency;
  }
  KvDbObjectPtr<Dependency> dependencyOn(const KvDbCompoundObjectId& object, const KvDbSubentId& subentId) {
    // Attaching has to come first, because setSubentity answers eNullObject on a dependency that
    // has no object yet.
    auto dependency = dependencyOn(object);
    EXPECT_EQ(dependency->setSubentity(subentId), Kvsys::eOk);
    return dependency;
  }
  KvDbObjectId square(bool isClosed) {
    // A 4 by 2 rectangle whose vertices run counter-clockwise. Left open it has three segments;
    // closed, it gains a fourth that runs from the last vertex back to the first.
    return add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 2}}, {{0, 2}}}, isClosed);
  }

  // Members are built in the order of declaration, and the later ones use the earlier: the line
  // goes into the block, the reference inserts the block, and the path names both. Reordering them
  // would read ids that are not set yet.
  KvDbObjectId blockId = block();
  KvDbObjectId inner = addTo<KvDbLine>(blockId, KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
  KvDbObjectId reference = insert(blockId, KvGePoint3d(10, 0, 0));
  // The line as seen through the reference. Edge geometry asked for by this path comes in the
  // drawing's coordinates, whereas a dependency on the line alone gives the coordinates of the
  // block.
  KvDbCompoundObjectId path{inner, {reference}};
  KvDbObjectId action = addFollowerAction(spaceNetwork());
};

// These arrays receive the results of the getters. The getters append and do not clear, so a
// second call on the same array leaves the earlier result in front and the new one last.
struct GeomDependency : InsertedLine, testing::Test {
  KvGeOwnedCurves curves;
  KvGePoint3dArray points;
  KvArray<KvDbSubentId> subentIds;
};

TEST_P(EveryFileFormat, AnEdgeIsFollowedThroughItsBlockReference) {
  InsertedLine drawing;
  const KvDbObjectId id = drawing.dependencyOn(drawing.path, kOnlyEdge).id();
  edit<KvDbAssocAction>(drawing.action)->addDependency(id);
  EXPECT_THAT(endsOf(*read<Dependency>(id)), ElementsAre(IsAt(10, 0, 0), IsAt(10, 2, 0)));

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto dependency = read<Dependency>(loaded.counterpartOf(id));
  // The path has two objects, and the one reported as depended on is the outer one, the block
  // reference, not the line inside it.
  EXPECT_EQ(dependency->dependentOnObject(), loaded.counterpartOf(drawing.reference));
  EXPECT_THAT(endsOf(*dependency), ElementsAre(IsAt(10, 0, 0), IsAt(10, 2, 0)));
  EXPECT_EQ(dependency->status(), kIsUpToDateAssocStatus);

  // The reference itself is untouched here; the change is made to the line inside the block and
  // must still reach the dependency. The new end (2, 1, 0) lands at (10 - 1, 2, 0), which is (9,
  // 2, 0), without the action being evaluated first.
  edit<KvDbLine>(loaded.counterpartOf(drawing.inner))->setEndPoint({2, 1, 0});
  EXPECT_EQ(dependency->status(), kChangedDirectlyAssocStatus);
  EXPECT_THAT(endsOf(*dependency)[1], IsAt(9, 2, 0));
  EXPECT_EQ(dependency->transientSubentCount(), 1);

  // After the line is erased the two getters answer differently: the geometry getter names the
  // cause with eWasErased, the one for ids gives eNullObject, and the count falls to zero.
  edit(loaded.counterpartOf(drawing.inner))->erase();
  KvGeOwnedCurves curves;
  KvArray<KvDbSubentId> subentIds;
  EXPECT_EQ(dependency->getEdgeSubentityGeometry(curves), Kvsys::eWasErased);
  EXPECT_EQ(dependency->getTransientSubentIds(subentIds), Kvsys::eNullObject);
  EXPECT_EQ(dependency->transientSubentCount(), 0);
}

TEST_F(GeomDependency, TakesNoOwnerAndNoSubentityOutOfTurn) {
  const auto dependency = edit<Dependency>(addObject<Dependency>());
  EXPECT_EQ(dependency->setSubentity(kOnlyEdge), Kvsys::eNullObject);
  dependency->attachToObject(inner);
  // An attached dependency without a subentity is refused as well, and the refusal leaves the
  // owner null. The same call succeeds once setSubentity has been made.
  EXPECT_EQ(dependency->setOwningAction(action), Kvsys::eOperationFailed);
  EXPECT_EQ(dependency->owningAction(), kNullId);
  EXPECT_EQ(dependency->subentType(), KvDb::kNullSubentType);
  dependency->setSubentity(kOnlyEdge);
  EXPECT_EQ(dependency->setOwningAction(action), Kvsys::eOk);
}

// The open square has three edges, so number 9 resolves to nothing. The new id must be checked
// before the old one is given up, or the dependency would lose edge 2.
TEST_F(GeomDependency, ARefusedSubentityKeepsTheOldId) {
  const auto dependency = dependencyOn(square(false), edgeSubent(2));
  EXPECT_EQ(dependency->setSubentity(edgeSubent(9)), Kvsys::eNullObject);
  EXPECT_EQ(dependency->getTransientSubentIds(subentIds), Kvsys::eOk);
  EXPECT_THAT(subentIds, ElementsAre(edgeSubent(2)));
}

TEST_F(GeomDependency, AnEdgeThatIsGoneIsAFailure) {
  const KvDbObjectId polyline = square(false);
  const auto dependency = dependencyOn(polyline, edgeSubent(1));
  // Removes both ends of the followed edge. The vertices (4, 2) and (0, 2) remain and still form a
  // segment, but the dependency must fail instead of sliding to the segment that now comes first.
  for (int i = 0; i < 2; ++i) edit<KvDbPolyline>(polyline)->removeVertexAt(0);
  EXPECT_EQ(dependency->getEdgeSubentityGeometry(curves), Kvsys::eInvalidInput);
  EXPECT_TRUE(curves.isEmpty());
}

TEST_F(GeomDependency, AVertexIsOnlyCached) {
  const auto dependency = dependencyOn(path, kEndVertex);
  // The cache was filled when the subentity was set, so this change does not show in it: the first
  // read gives the old end (2, 0, 0), not placed through the reference. The second read gives the
  // point stored in between.
  edit<KvDbLine>(inner)->setEndPoint({3, 0, 0});
  dependency->getVertexSubentityGeometry(points);
  dependency->setVertexSubentityGeometry({{7, 8, 9}});
  dependency->getVertexSubentityGeometry(points);
  EXPECT_THAT(points, ElementsAre(IsAt(2, 0, 0), IsAt(7, 8, 9)));
  EXPECT_EQ(dependency->setVertexSubentityGeometry({}), Kvsys::eOperationFailed);
  EXPECT_EQ(dependency->getEdgeSubentityGeometry(curves), Kvsys::eOperationFailed);

  std::unique_ptr<KvGeCurve3d> edge;
  // Unlike the cached point, this one is computed from the line as it now is and then placed: (3,
  // 0, 0) becomes (10, 3, 0). The edge comes back placed as well.
  ASSERT_EQ(dependency->imp().getVertexPointOnEdge(edge, points), Kvsys::eOk);
  EXPECT_THAT(points.last(), IsAt(10, 3, 0));
  EXPECT_THAT(edge->startPoint(), IsAt(10, 0, 0));
}

TEST_F(GeomDependency, AnEdgeCachesACopy) {
  const auto dependency = dependencyOn(path, kOnlyEdge);
  // The cached curve keeps the block's coordinates; the placed end would be (10, 2, 0).
  EXPECT_THAT(dependency->imp().cachedCurve()->endPoint(), IsAt(2, 0, 0));
  EXPECT_EQ(dependency->getVertexSubentityGeometry(points), Kvsys::eOperationFailed);
  EXPECT_EQ(dependency->setEdgeSubentityGeometry({nullptr}), Kvsys::eOperationFailed);
  EXPECT_NE(dependency->imp().cachedCurve(), nullptr);
  const KvGeCompositeCurve3d composite;
  // A null curve is refused and keeps the old cache, while a composite is accepted but leaves no
  // cached curve. With the cache empty, the call below can still deliver the line, in the block's
  // coordinates.
  EXPECT_EQ(dependency->setEdgeSubentityGeometry({&composite}), Kvsys::eOk);
  EXPECT_EQ(dependency->imp().cachedCurve(), nullptr);

  EXPECT_EQ(dependency->imp().getAllEdgeSubentityGeometry(curves), Kvsys::eOk);
  EXPECT_THAT(curves.last()->endPoint(), IsAt(2, 0, 0));
}

TEST_F(GeomDependency, AnAxisIsPlacedLikeAnEdge) {
  const KvDbObjectId ellipse =
      addTo<KvDbEllipse>(blockId, KvGePoint3d(1, 2, 0), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  const auto dependency = dependencyOn({ellipse, {reference}}, kMinorAxis);
  EXPECT_EQ(dependency->subentType(), KvDb::kAxisSubentType);
  // With centre (1, 2), a major radius of 4 and a ratio of 0.5, the minor axis runs from (1, 0) to
  // (1, 4). The reference places these ends at (10, 1) and (6, 1).
  EXPECT_THAT(endsOf(*dependency), ElementsAre(IsAt(10, 1, 0), IsAt(6, 1, 0)));
}

TEST_F(GeomDependency, NamesTheSegmentsOfAPolyline) {
  const auto identifiersAfter = [&](bool isClosed, int segment, Kvsys::ErrorStatus status) {
    // A new square for each call, so that the identifiers start at zero and those of an earlier
    // case cannot show up in the result.
    const auto polyline = edit<KvDbPolyline>(square(isClosed));
    EXPECT_EQ(
        makeObject<Dependency>()->imp().createNewEdgePersSubentId(*polyline, *read<KvDbAssocAction>(action), segment),
        status);
    std::vector<int> identifiers;
    for (const auto& vertex : polyline->vertices()) identifiers.push_back(vertex.identifier);
    return identifiers;
  };
  EXPECT_THAT(identifiersAfter(false, 1, Kvsys::eOk), ElementsAre(1, 2, 0, 0));
  // Segments count from 1, and the vertices at the segment's start and end receive 1 and 2.
  // Segment 4 of the closed square starts at the last vertex and ends at the first, hence 2 in
  // front and 1 at the back. The open square has no segment 4, and a refused number must leave all
  // identifiers at zero.
  EXPECT_THAT(identifiersAfter(true, 4, Kvsys::eOk), ElementsAre(2, 0, 0, 1));
  EXPECT_THAT(identifiersAfter(false, 4, Kvsys::eOperationFailed), testing::Each(0));
  EXPECT_THAT(identifiersAfter(true, 0, Kvsys::eOperationFailed), testing::Each(0));

  const auto whole = dependencyOn(square(false));
  // Naming the whole open polyline as a single edge succeeds, but the geometry getter then refuses
  // it, so success here does not promise a curve later.
  EXPECT_EQ(whole->imp().createSingleEdgePersSubentId(whole->dependentOnObject()), Kvsys::eOk);
  EXPECT_EQ(whole->getEdgeSubentityGeometry(curves), Kvsys::eOperationFailed);
}

TEST_F(GeomDependency, NamesTheEndsAndTheEdgeOfACurve) {
  const auto dependency = dependencyOn(inner);
  Imp& imp = dependency->imp();
  int number = 1;
  EXPECT_EQ(imp.createNewEdgePersSubentId(*edit<KvDbEntity>(inner), *read<KvDbAssocAction>(action), number),
            Kvsys::eUnsupportedKind);
  EXPECT_EQ(imp.createSingleEdgePersSubentId(action), Kvsys::eNullObject);
  imp.createPersSubentIdForEntity(inner, KvDb::kVertexSubentType, Imp::kEndOfEdge);
  EXPECT_EQ(KvDbAssocSimplePersSubentId::cast(imp.persistentSubentId())->subentId(), kEndVertex);
  // Asked for a vertex but given kWholeEdge, the call names the whole edge: endsOf finds a curve
  // and not a point. The line is attached without its reference, so its end stays at (2, 0, 0).
  imp.createPersSubentIdForEntity(inner, KvDb::kVertexSubentType, Imp::kWholeEdge);
  EXPECT_THAT(endsOf(*dependency)[1], IsAt(2, 0, 0));
}

TEST_F(GeomDependency, ANewTagExceedsAllThatAreInUse) {
  const auto solid = edit<KvDb3dSolid>(add<KvDb3dSolid>());
  solid->createBox(1, 1, 1);
  const auto newTag = [&] {
    int tag = 0;
    EXPECT_EQ(makeObject<Dependency>()->imp().createNewEdgePersSubentId(*solid, *read<KvDbAssocAction>(action), tag),
              Kvsys::eOk);
    return tag;
  };
  // The box's twelve edges answer to their numbers.
  EXPECT_EQ(newTag(), 13);

  // Not the action that newTag passes in, so tags held by dependencies of other actions must count
  // too. The smaller tag 2 is added last: the result must be one above the largest, 21, and not
  // one above the latest. The dependency on the line's vertex must not disturb the search.
  const auto other = edit<KvDbAssocAction>(addFollowerAction(spaceNetwork()));
  other->addDependency(dependencyOn(inner, kStartVertex).id());
  for (const int tag : {20, 2}) {
    const auto dependency = dependencyOn(solid.id());
    dependency->imp().setPersistentSubentId(makeCounted<KvDbAssocAsmBasedEntityPersSubentId>(edgeSubent(tag)));
    other->addDependency(dependency.id());
  }
  EXPECT_EQ(newTag(), 21);

  // A tag registered in the solid's history counts even when no dependency holds it, so 30 raises
  // the next one to 31.
  extensionOf<KvDbShModelerHistory>(solid.get())->registerSubentity(*solid, edgeSubent(1), 30, true, false);
  EXPECT_EQ(newTag(), 31);
}

TEST_F(GeomDependency, ANewTagOfASolidHidesNoEdgeNumber) {
  const KvDbObjectId box = add<KvDb3dSolid>();
  edit<KvDb3dSolid>(box)->createBox(2, 4, 6);
  const auto dependency = dependencyOn(box);
  int tag = 0;
  // This call leaves the new tag in the dependency as its persistent id. It leads to an edge only
  // after the registration below ties the tag to edge 5.
  ASSERT_EQ(dependency->imp().createNewEdgePersSubentId(*edit<KvDbEntity>(box), *read<KvDbAssocAction>(action), tag),
            Kvsys::eOk);
  const auto solid = edit<KvDb3dSolid>(box);
  const auto* const extension = KvDbAssocAsmBasedPersSubentIdPE::cast(KvDbAssocPersSubentIdPE::of(solid.get()));
  ASSERT_TRUE(extension);
  ASSERT_EQ(extension->registerSubentityWithModeler(solid.get(), edgeSubent(5), tag, nullptr), Kvsys::eOk);

  // The tag names the first edge of the top; every number still names an edge of its own.
  EXPECT_THAT(endsOf(*dependency), ElementsAre(IsAt(-1, -2, 3), IsAt(1, -2, 3)));
  std::vector<KvGePoint3d> middles;
  for (int edge = 1; edge <= 12; ++edge) {
    std::unique_ptr<KvGeCurve3d> curve;
    ASSERT_EQ(extension->getEdgeSubentityGeometry(solid.get(), edgeSubent(edge), curve), Kvsys::eOk) << edge;
    const KvGePoint3d middle = curve->evalPoint(0.5);
    // No two edges of a box share a midpoint, so a repeated one would mean that two numbers lead
    // to the same edge. The box is centred on the origin and spans -1 to 1, -2 to 2 and -3 to 3.
    EXPECT_TRUE(std::ranges::none_of(middles, [&](const KvGePoint3d& other) { return other.isEqualTo(middle); }))
        << edge;
    middles.push_back(middle);
  }
  EXPECT_THAT(middles[1], IsAt(1, 0, -3));
}

TEST_F(GeomDependency, Record) {
  const Groups head = groupsOf(*makeObject<KvDbAssocDependency>()) + Groups{marker(L"ZeRiAssocGeomDependency")};
  EXPECT_EQ(groupsOf(*makeObject<Dependency>()), (head + Groups{number(90, 0), number(290, 0), number(290, 0)}));

  const auto dependency = dependencyOn(inner, kEndVertex);
  const KvDbAssocPersSubentId* const held = dependency->persistentSubentId();
  // Each tail breaks the record one step later: a wrong group code where the version belongs, a
  // version that is not known, and a flag announcing an id that is followed by something else.
  // None of them may replace the id already held.
  const struct {
    Groups tail;
    Kvsys::ErrorStatus status;
  } cases[] = {{{number(70, 0)}, Kvsys::eWrongDxfGroup},
               {{number(90, 1)}, Kvsys::eUnsupportedVersion},
               {{number(90, 0), number(290, 1), number(70, 0)}, Kvsys::eUnexpectedDxfRecord}};
  for (const auto& [tail, status] : cases) {
    EXPECT_EQ(readGroups(*dependency, head + tail), status);
    EXPECT_EQ(dependency->persistentSubentId(), held);
  }

  Groups closedWrongly = groupsOf(*dependency);
  // Only the final flag is altered, so the persistent id has been read by the time the record is
  // refused, and it stays in the object despite the error.
  closedWrongly.back() = number(290, 1);
  const auto loaded = makeObject<Dependency>();
  EXPECT_EQ(readGroups(*loaded, closedWrongly), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(KvDbAssocSimplePersSubentId::cast(loaded->persistentSubentId())->subentId(), kEndVertex);
}

}  // namespace
