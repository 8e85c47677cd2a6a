/*
 * Exercises dimensions that follow the geometry they were made on. A test usually makes some
 * geometry, attaches a dimension through an action body, edits the geometry, has the drawing
 * evaluated and then compares the dimension's points with positions worked out by hand. The order
 * edit, evaluate, read matters throughout. The helper types keep ids rather than open objects,
 * which lets them serve the drawing at hand, a reloaded copy and a cloned block alike. Other tests
 * damage parameters, ownership or arguments and check what stays put and which status comes back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/dimension_bodies_impl.h"
#include "annotations/attached/references.h"
#include "assoc/action.h"
#include "database/cloning/deep_clone.h"
#include "database/cloning/id_mapping.h"
#include "database/geom_ref.h"
#include "dependencies/geom_dependency_impl.h"
#include "dependencies/params/compound_param_impl.h"
#include "dependencies/params/edge_param_impl.h"
#include "dependencies/params/vertex_param.h"
#include "entities/arc.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/ordinate_dimension.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/viewport.h"
#include "geometry/line3d.h"
#include "modeler/surfaces.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"
#include "support/drawing.h"
#include "support/every_file_format.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

using Kvsys::eOk;
using testing::ElementsAre;
using Rotated = KvDbAssocRotatedDimActionBody;
using Aligned = KvDbAssocAlignedDimActionBody;

KvDbFullSubentPath whole(KvDbObjectId id) { return {id, kNullSubentId}; }

// Finds a dimension from the id of its action body: the body's owner is the action, and the object
// the action writes is the dimension. The accessors open what they need on each call, so they show
// the state after the latest evaluation.
struct Dimension {
  // Members are initialised in this order, and id is computed from actionId, so actionId has to
  // stay ahead of it.
  KvDbObjectId bodyId, actionId, id;

  explicit Dimension(KvDbObjectId body)
      : bodyId(body), actionId(read(body)->ownerId()), id(getWrittenObject(actionId)) {}

  KvGePoint3d first() const { return read<KvDbLinearDimension>(id)->xLine1Point(); }
  KvGePoint3d second() const { return read<KvDbLinearDimension>(id)->xLine2Point(); }
  KvDbAssocStatus status() const { return read<KvDbAssocAction>(actionId)->status(); }
  KvDbObjectId param(int index) const { return read<KvDbAssocAction>(actionId)->paramAtIndex(index); }
  KvDbObjectId child(int index) const { return read<KvDbAssocCompoundActionParam>(param(index))->paramAtIndex(0); }
  std::pair<KvDb::OsnapMode, double> snap(int index) const {
    const auto reference = read<KvDbAssocOsnapPointRefActionParam>(param(index));
    return {reference->imp().osnapMode(), reference->imp().param()};
  }
  KvDbImpAssocAnnotationActionBody& imp() const { return read<KvDbAssocAnnotationActionBody>(bodyId)->imp(); }
};

// The third point, (0, 8, 0), is where the dimension line goes. A failure is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value.
template <class Body = Rotated>
Dimension dimension(const KvDbFullSubentPath& firstPath, const KvGePoint3d& first, const KvDbFullSubentPath& secondPath,
                    const KvGePoint3d& second) {
  KvDbObjectId bodyId;
  EXPECT_EQ(Body::createInstance({firstPath, secondPath}, {first, second, {0, 8, 0}}, bodyId), eOk);
  return Dimension(bodyId);
}

// A zero offset still counts as an edit: tests pass {} to have the next evaluation run without
// moving anything.
void move(KvDbObjectId id, const KvGeVector3d& offset) {
  edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation(offset));
}

struct TwoLines : Drawing {
  KvDbObjectId lower = line({0, 0, 0}, {10, 0, 0});
  KvDbObjectId upper = line({0, 5, 0}, {20, 5, 0});

  // From the end of the lower line to a quarter of the upper one.
  template <class Body = Rotated>
  Dimension between() {
    return dimension<Body>(whole(lower), {10, 0, 0}, whole(upper), {5, 5, 0});
  }
  // The ids belong to this drawing and are translated for the one passed in, which may be this one
  // or a reloaded copy. The lower line grows from 10 to 14 and the upper from 20 to 40, so a point
  // a quarter along the upper goes from x = 5 to x = 10.
  void stretchIn(Drawing& drawing) const {
    edit<KvDbLine>(drawing.counterpartOf(lower))->setEndPoint({14, 0, 0});
    edit<KvDbLine>(drawing.counterpartOf(upper))->setEndPoint({40, 5, 0});
    drawing.evaluate();
  }
};

class Dimensions : public testing::Test, public TwoLines {
 protected:
  // An ordinate dimension's action that has its body and its output, and no reference yet.
  Dimension ordinateAt(const KvGePoint3d& point) {
    KvDbObjectId actionId, bodyId;
    KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(KvDbAssocOrdinateDimActionBody::desc(),
                                                                    spaceNetwork(), actionId, bodyId);
    const KvDbObjectId outputId = addObject<KvDbAssocDependency>();
    // Dimension's constructor asks the action for the object it writes, so the dependency on the
    // ordinate dimension is marked as written and added to the action before the Dimension is
    // built.
    edit<KvDbAssocDependency>(outputId)->setIsWriteDependency(true);
    edit<KvDbAssocDependency>(outputId)->attachToObject(add<KvDbOrdinateDimension>(true, point, KvGePoint3d()));
    edit<KvDbAssocAction>(actionId)->setActionBody(bodyId);
    edit<KvDbAssocAction>(actionId)->addDependency(outputId);
    return Dimension(bodyId);
  }
};

TEST_F(Dimensions, FollowTheVeryFirstEditAndLaterOnes) {
  const Dimension rotated = between(), aligned = between<Aligned>();
  EXPECT_TRUE(open<KvDbRotatedDimension>(rotated.id));
  EXPECT_THAT(read<KvDbAlignedDimension>(aligned.id)->dimLinePoint(), IsAt(0, 8, 0));
  EXPECT_EQ(read<KvDbDimension>(aligned.id)->textHeight(), 1.5);

  stretchIn(*this);
  for (const Dimension& made : {rotated, aligned}) {
    EXPECT_THAT(made.first(), IsAt(14, 0, 0));
    EXPECT_THAT(made.second(), IsAt(10, 5, 0));
    EXPECT_EQ(made.snap(0), std::pair(KvDb::kOsModeEnd, 1.0));
    EXPECT_EQ(made.snap(1), std::pair(KvDb::kOsModeNear, 0.25));
  }
  EXPECT_EQ(rotated.status(), kIsUpToDateAssocStatus);
  EXPECT_TRUE(isRequestStatus(aligned.status()));

  // The upper line now runs from (0, 9, 4) to (40, 5, 0). A quarter of the way along is x = 10, y
  // = 9 - 1 = 8, z = 4 - 1 = 3.
  edit<KvDbLine>(upper)->setStartPoint({0, 9, 4});
  evaluate();
  for (const Dimension& made : {rotated, aligned}) EXPECT_THAT(made.second(), IsAt(10, 8, 3));
}

TEST_P(EveryFileFormat, DimensionsFollowAfterReload) {
  TwoLines drawing;
  const Dimension originals[] = {drawing.between(), drawing.between<Aligned>()};
  // Evaluation hands the children of the point references to the action, so both states are filed.
  for (const bool wasEvaluated : {false, true}) {
    if (wasEvaluated) {
      move(drawing.lower, {});
      drawing.evaluate();
    }
    Drawing loaded = drawing.savedAndLoaded(GetParam());
    drawing.stretchIn(loaded);
    for (const Dimension& original : originals) {
      const Dimension copy(loaded.counterpartOf(original.bodyId));
      EXPECT_THAT(copy.first(), IsAt(14, 0, 0));
      EXPECT_THAT(copy.second(), IsAt(10, 5, 0));
      EXPECT_EQ(copy.imp().assocDependencyId(), loaded.counterpartOf(original.imp().assocDependencyId()));
      EXPECT_EQ(copy.imp().secondPointParamId(), copy.param(1));
    }
  }
}

TEST_F(Dimensions, MovedWithTheirGeometryStayOnIt) {
  const Dimension made = between();
  // The dimension is moved along with its lines, and the offset must not be applied twice: 10 +
  // 100 gives x = 110, not 210.
  for (const KvDbObjectId id : {lower, upper, made.id}) move(id, {100, 50, 0});
  evaluate();
  EXPECT_THAT(made.first(), IsAt(110, 50, 0));
  EXPECT_THAT(made.second(), IsAt(105, 55, 0));
}

TEST_F(Dimensions, InACopiedBlockFollowTheCopiedGeometry) {
  const KvDbObjectId blockId = block(L"Plate");
  const KvDbObjectId edge = addTo<KvDbLine>(blockId, KvGePoint3d(), KvGePoint3d(10, 0, 0));
  const Dimension original = dimension(whole(edge), {0, 0, 0}, whole(edge), {5, 0, 0});
  edit<KvDbLine>(edge)->setEndPoint({20, 0, 0});
  evaluate();
  KvDbIdMapping idMap(database());
  ASSERT_EQ(kvdbDeepCloneObjects({blockId}, database().blockTableId(), idMap), eOk);

  // Half of the copied edge, from the origin to (0, 8, 0), is (0, 4, 0). The original must ignore
  // this edit and stay at half of its own 20 units.
  edit<KvDbLine>(idMap.cloneOf(edge))->setEndPoint({0, 8, 0});
  evaluate();
  EXPECT_THAT(Dimension(idMap.cloneOf(original.bodyId)).second(), IsAt(0, 4, 0));
  EXPECT_THAT(original.second(), IsAt(10, 0, 0));
}

TEST_F(Dimensions, StayAtTheCentreAndOnTheRimOfACircle) {
  const KvGePlane plane = tiltedPlane();
  // A vector of length 1, as 4 + 4 + 1 = 9. Moving by -6 of it takes the centre from (10, -20, 30)
  // to (6, -24, 28), and 12 of it from there reaches the rim at (14, -16, 32).
  const KvGeVector3d x = KvGeVector3d(2, 2, 1) / 3;
  const KvGePoint3d center(10, -20, 30);
  const KvDbObjectId circle = add<KvDbCircle>(center, plane.normal(), 3.0);
  const Dimension radius = dimension(whole(circle), center, whole(circle), center + x * 3);
  move(circle, x * -6);
  edit<KvDbCircle>(circle)->setRadius(12);
  evaluate();
  EXPECT_THAT(radius.first(), IsAt(6, -24, 28));
  EXPECT_THAT(radius.second(), IsAt(14, -16, 32));
}

TEST_F(Dimensions, KeepAPointThatHasNoPlaceOnTheCurve) {
  // Start and end coincide, so no position along this line can be computed for the point. Giving
  // the line a length later does not help: the first point stays at (1, 1, 0).
  const KvDbObjectId dot = line({1, 1, 0}, {1, 1, 0});
  const KvDbObjectId arc = add<KvDbArc>(KvGePoint3d(), KvGeVector3d::kZAxis, 2.0, 0.0, KvGe::kPi);
  const KvDbObjectId ray = add<KvDbRay>();
  const Dimension unplaced = dimension(whole(dot), {1, 1, 0}, whole(arc), {0, 2, 0});
  const Dimension childless = dimension(whole(lower), {10, 0, 0}, whole(ray), {3, 0, 0});
  // Without its child the first reference no longer leads to the lower line, so its point stays
  // although that line moves up by 10.
  edit<KvDbAssocCompoundActionParam>(childless.param(0))->removeAllParams(/*alsoEraseThem=*/true);

  edit<KvDbLine>(dot)->setEndPoint({4, 1, 0});
  for (const KvDbObjectId id : {arc, ray, lower}) move(id, {0, 10, 0});
  evaluate();
  EXPECT_THAT(unplaced.first(), IsAt(1, 1, 0));
  EXPECT_THAT(unplaced.second(), IsAt(0, 2, 0));
  EXPECT_THAT(childless.first(), IsAt(10, 0, 0));
  EXPECT_THAT(childless.second(), IsAt(3, 0, 0));
  EXPECT_NO_THROW(savedBytes(dwgFormat()));
}

TEST_F(Dimensions, StoreTheEdgeReferencesOfKindsTheyKnow) {
  const Dimension made = between();
  // Evaluation hands the child to the action, which may then store references in it.
  move(lower, {});
  evaluate();
  const auto edge = edit<KvDbAssocEdgeActionParam>(made.child(0));
  const KvGeLineSeg3d now({1, 2, 3}, {4, 5, 6});
  const auto storedKind = [&] { return edge->imp().edgeRef().curve()->type(); };

  KvDbEdgeRef empty;
  EXPECT_EQ(made.imp().updateEdgeRefCurve(*edge, now, made.actionId, empty), Kvsys::eNotApplicable);
  EXPECT_THAT(edge->imp().edgeRef().curve()->endPoint(), IsAt(10, 0, 0));

  const KvGeLine3d line({0, 0, 0}, {1, 0, 0});
  const KvGeRay3d ray({0, 0, 0}, {1, 0, 0});
  const KvGeLineSeg3d before({0, 0, 0}, {1, 0, 0});
  const struct {
    const KvGeCurve3d& remembered;
    Kvsys::ErrorStatus status;
    KvGe::EntityId kind;
  } cases[] = {
      {line, eOk, KvGe::kLine3d}, {ray, Kvsys::eUnsupportedKind, KvGe::kRay3d}, {before, eOk, KvGe::kLineSeg3d}};
  // The rounds share one child. Finding a ray after the round that left a line proves that the ray
  // was stored, even though the status is an error.
  for (const auto& [remembered, status, kind] : cases) {
    KvDbEdgeRef ref(remembered);
    EXPECT_EQ(made.imp().updateEdgeRefCurve(*edge, now, made.actionId, ref), status);
    EXPECT_EQ(storedKind(), kind);
  }
  EXPECT_THAT(edge->imp().edgeRef().curve()->endPoint(), IsAt(4, 5, 6));
}

TEST_F(Dimensions, WithoutARememberedCurveFollowFromTheSecondEdit) {
  const Dimension made = dimension(whole(lower), {0, 0, 0}, whole(upper), {5, 5, 0});
  // Without the old curve the first evaluation has nothing to measure the point against, so it
  // stays at (5, 5, 0) and the new curve is remembered. On that 40-unit line it lies at 5 / 40 =
  // 0.125, which after the next stretch to 80 gives x = 10.
  edit<KvDbAssocEdgeActionParam>(made.child(1))->setEdgeSubentityGeometry(nullptr);
  stretchIn(*this);
  EXPECT_EQ(made.snap(0), std::pair(KvDb::kOsModeStart, 0.0));
  EXPECT_THAT(made.second(), IsAt(5, 5, 0));
  edit<KvDbLine>(upper)->setEndPoint({80, 5, 0});
  evaluate();
  EXPECT_THAT(made.second(), IsAt(10, 5, 0));
}

TEST_F(Dimensions, FollowASegmentOfAPolylineInsideABlock) {
  const KvDbObjectId blockId = block();
  const KvDbObjectId polyline =
      addTo<KvDbPolyline>(blockId, std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 2}}});
  const KvDbObjectId reference = insert(blockId, KvGePoint3d(100, 0, 0));
  // The path runs from the block reference to the polyline. Segment 2 goes from (4, 0) to (4, 2);
  // its middle (4, 1) shows at (104, 1, 0), and scaling the reference by 3 about (100, 0, 0) takes
  // it to (112, 3, 0).
  const Dimension made = dimension({{reference, polyline}, edgeSubent(2)}, {104, 1, 0}, whole(upper), {5, 5, 0});
  edit<KvDbEntity>(reference)->transformBy(KvGeMatrix3d::scaling(3, {100, 0, 0}));
  evaluate();
  EXPECT_THAT(made.first(), IsAt(112, 3, 0));
}

TEST_F(Dimensions, FollowThePickedEdgesOfASolid) {
  const KvDbObjectId box = add<KvDb3dSolid>();
  edit<KvDb3dSolid>(box)->createBox(2, 4, 6);
  const auto middleOf = [&](int edge) {
    const auto solid = read<KvDbEntity>(box);
    std::unique_ptr<KvGeCurve3d> curve;
    KvDbAssocPersSubentIdPE::of(solid.get())->getEdgeSubentityGeometry(solid.get(), edgeSubent(edge), curve);
    return curve->startPoint().midPointTo(curve->endPoint());
  };
  // Taken before the scaling, since middleOf reads the solid as it is at the time. Scaling by 2
  // about the origin doubles each point, hence the sums below.
  const KvGePoint3d first = middleOf(7), second = middleOf(11);
  const Dimension made = dimension({box, edgeSubent(7)}, first, {box, edgeSubent(11)}, second);
  edit<KvDbEntity>(box)->transformBy(KvGeMatrix3d::scaling(2, {}));
  evaluate();
  EXPECT_THAT(made.first(), IsNear(first + first.asVector()));
  EXPECT_THAT(made.second(), IsNear(second + second.asVector()));
}

TEST_F(Dimensions, InPaperSpaceFollowTheModelThroughTheirViewport) {
  const KvDbObjectId viewport = addTo<KvDbViewport>(paperSpace());
  edit<KvDbViewport>(viewport)->setCenterPoint({100, 100, 0});
  edit<KvDbViewport>(viewport)->setCustomScale(2);
  // Paper points are the viewport's centre plus twice the model point: (10, 0) appears at (120,
  // 100) and (5, 5) at (110, 110). After the stretch (14, 0) appears at (128, 100), and with scale
  // 1 at (114, 100).
  const Dimension made =
      dimension({{viewport, lower}, kNullSubentId}, {120, 100, 0}, {{viewport, upper}, kNullSubentId}, {110, 110, 0});
  EXPECT_EQ(read(made.id)->ownerId(), paperSpace());
  EXPECT_EQ(findViewportOfAction(made.actionId), viewport);
  EXPECT_EQ(findViewportOfAction(between().actionId), kNullId);
  // The body depends on the viewport itself, so the change of scale below is picked up although no
  // line is edited with it.
  EXPECT_EQ(read<KvDbAssocDependency>(made.imp().assocDependencyId())->dependentOnObject(), viewport);

  stretchIn(*this);
  EXPECT_THAT(made.first(), IsAt(128, 100, 0));
  edit<KvDbViewport>(viewport)->setCustomScale(1);
  evaluate();
  EXPECT_THAT(made.first(), IsAt(114, 100, 0));
  EXPECT_THAT(made.second(), IsAt(110, 105, 0));
}

TEST_F(Dimensions, RefuseIncompleteArgumentsBeforeMakingAnything) {
  const KvDbObjectId viewport = addTo<KvDbViewport>(paperSpace());
  const KvGePoint3dArray three = {{0, 0, 0}, {0, 5, 0}, {0, 8, 0}};
  const struct {
    KvArray<KvDbFullSubentPath> paths;
    KvGePoint3dArray points;
    const wchar_t* kind = L"Rotated";
  } cases[] = {{{whole(lower)}, three},
               {{whole(lower), whole(upper)}, {three[0], three[1]}},
               {{KvDbFullSubentPath(), whole(upper)}, three},
               {{whole(viewport), whole(upper)}, three},
               {{whole(lower), whole(viewport)}, three},
               {{whole(lower), whole(upper)}, three, L"Unheard"}};
  // Counted after the viewport is added, so a row that left an object behind would change the
  // number.
  const auto objectCount = std::ssize(database().objectIds());
  for (const auto& [paths, points, kind] : cases) {
    KvDbObjectId bodyId;
    EXPECT_EQ(createAssocDimActionBody(paths, points, bodyId, kind), Kvsys::eInvalidInput);
    EXPECT_EQ(std::ssize(database().objectIds()), objectCount);
  }

  KvDbObjectId bodyId;
  EXPECT_EQ(Rotated::createInstance({{lower, edgeSubent(1)}, whole(upper)}, three, bodyId), Kvsys::eUnsupportedKind);
  EXPECT_NE(Rotated::createInstance({whole(lower), whole(insert(block()))}, three, bodyId), eOk);
}

TEST_F(Dimensions, WithWrongParametersOrDependenciesMoveLittleOrNothing) {
  // Each dimension gets one defect, and the same stretch runs over all four. The extra parameter
  // costs the second point its movement, while the first still follows to 14; the other three keep
  // the first point at 10.
  const Dimension surplus = between(), erased = between(), lacking = between<Aligned>(), unfed = between();
  KvDbObjectId paramId;
  int index = 0;
  edit<KvDbAssocAction>(surplus.actionId)->addParam(L"more", KvDbAssocVertexActionParam::desc(), paramId, index);
  edit(erased.param(1))->erase();
  edit<KvDbAssocAction>(lacking.actionId)->removeParam(lacking.param(1), /*alsoEraseIt=*/true);
  edit<KvDbAssocAction>(unfed.actionId)
      ->removeDependency(read<KvDbAssocEdgeActionParam>(unfed.child(1))->imp().dependencyId(), /*alsoEraseIt=*/true);
  stretchIn(*this);

  EXPECT_THAT(surplus.first(), IsAt(14, 0, 0));
  EXPECT_THAT(surplus.second(), IsAt(5, 5, 0));
  EXPECT_TRUE(erased.actionId.isErased());
  EXPECT_EQ(unfed.status(), kFailedToEvaluateAssocStatus);
  for (const Dimension& made : {erased, lacking, unfed}) EXPECT_THAT(made.first(), IsAt(10, 0, 0));
  // A failed evaluation must not update the remembered curve of the child that is intact. If it
  // did, the curve would already end at (14, 0, 0), and the next evaluation would measure the old
  // point against the wrong line.
  EXPECT_THAT(read<KvDbAssocEdgeActionParam>(unfed.child(0))->imp().edgeRef().curve()->endPoint(), IsAt(10, 0, 0));
  KvGePoint3d oldPoints[2], newPoints[2];
  EXPECT_EQ(lacking.imp().updateReferencedPoints(lacking.actionId, newPoints, oldPoints, 2), Kvsys::eMissingObject);
}

// A file made by hand puts the action under the first point's child parameter, which following would otherwise give
// to the action: the two would own each other, and the drawing would save a file that does not load.
TEST_F(Dimensions, ThatAFileHangsBelowTheirOwnPointStillFollowAndSaveAFileThatLoads) {
  const Dimension made = between();
  const KvDbObjectId networkId = read(made.actionId)->ownerId();
  // The child moves to the network first; hanging the action below it while it was still below the
  // action's own point reference would close a loop of owners.
  edit(made.child(0))->setOwnerId(networkId);
  edit(made.actionId)->setOwnerId(made.child(0));
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    Drawing loaded = savedAndLoaded(format);
    stretchIn(loaded);
    EXPECT_THAT(read<KvDbLinearDimension>(loaded.counterpartOf(made.id))->xLine1Point(), IsAt(14, 0, 0));
    EXPECT_EQ(read(loaded.counterpartOf(made.actionId))->ownerId(), loaded.counterpartOf(made.child(0)));
    EXPECT_EQ(read(loaded.counterpartOf(made.child(0)))->ownerId(), loaded.counterpartOf(networkId));
    EXPECT_NO_THROW(loaded.savedAndLoaded(format));
  }
}

TEST_F(Dimensions, AnOrdinateMadeByHandFollowsItsEdge) {
  const Dimension made = ordinateAt({5, 0, 0});
  {
    KvDbObjectPtr<KvDbAssocGeomDependency> dependency;
    KvDb::SubentType type = KvDb::kNullSubentType;
    ASSERT_EQ(addGeomDependencyForReference(whole(lower), made.actionId, lower, dependency, type), eOk);
    EXPECT_FALSE(dependency->isWriteDependency());
    EXPECT_EQ(dependency->order(), 2147483647);
    KvDbObjectId previousId;
    const KvDbObjectId paramId = addPointReferenceParam(made.actionId, lower, *dependency, previousId, type, 0);
    EXPECT_EQ(previousId, paramId);
    // previousId carries the parameter of the first call over, and the same arguments give it back
    // instead of a second one.
    EXPECT_EQ(addPointReferenceParam(made.actionId, lower, *dependency, previousId, type, 0), paramId);
  }
  stretchIn(*this);
  EXPECT_THAT(read<KvDbOrdinateDimension>(made.id)->definingPoint(), IsAt(7, 0, 0));
}

TEST_F(Dimensions, AReferenceToAnEndPointStaysAtThatEnd) {
  const Dimension made = ordinateAt({10, 0, 0});
  {
    const auto dependency = edit<KvDbAssocGeomDependency>(addObject<KvDbAssocGeomDependency>());
    dependency->attachToObject(lower);
    ASSERT_EQ(dependency->setSubentity(kEndVertex), eOk);
    const auto action = edit<KvDbAssocAction>(made.actionId);
    action->addDependency(dependency.id());
    KvDbObjectId paramId, childId;
    int index = 0;
    action->addParam(L" ", KvDbAssocOsnapPointRefActionParam::desc(), paramId, index);
    edit<KvDbAssocCompoundActionParam>(paramId)->imp().addChildParam(
        paramId, paramId, L" ", KvDbAssocVertexActionParam::desc(), kNullId, childId, 0);
  }
  stretchIn(*this);
  EXPECT_THAT(read<KvDbOrdinateDimension>(made.id)->definingPoint(), IsAt(14, 0, 0));
  // A reference to a vertex keeps no fraction along an edge: its parameter is -1.0, where an edge
  // reference to the same end has 1.0.
  EXPECT_EQ(made.snap(0), std::pair(KvDb::kOsModeEnd, -1.0));
  KvDbVertexRef vertex;
  read<KvDbAssocVertexActionParam>(made.child(0))->getVertexRef(vertex);
  EXPECT_THAT(vertex.point(), IsAt(14, 0, 0));
}

TEST_F(Dimensions, ARotatedBodyComparesItsLinksAndRelistsItsParameters) {
  const Dimension one = between(), other = between();
  const auto differences = [&] { return one.imp().compareWith(&other.imp(), KvDb::kCurrentVersion); };
  EXPECT_THAT(differences(), ElementsAre());
  other.imp().setAssocDependencyId(lower);
  EXPECT_THAT(differences(), ElementsAre(difference::kObjects));
  // The list names the kind of difference, not each link: a second differing link leaves the
  // single entry.
  other.imp().setFirstPointParamId(kNullId);
  EXPECT_THAT(differences(), ElementsAre(difference::kObjects));

  // Run twice to show that the list is rebuilt, not appended to: it still holds two ids, not four.
  for (int i = 0; i < 2; ++i) edit(one.bodyId)->composeForLoad(KvDb::kDwgFile, KvDb::kVersion29, nullptr);
  EXPECT_THAT(one.imp().legacyParams().paramIds, ElementsAre(one.param(0), one.param(1)));
}

TEST_F(Dimensions, FindTheFirstLineOfABlockAtAPoint) {
  const KvDbObjectId blockId = block();
  // The circle passes through two of the points tried, (9, 20) and (10, 21), and comes first in
  // the block, but only lines count.
  addTo<KvDbCircle>(blockId, KvGePoint3d(), KvGeVector3d::kZAxis, 1.0);
  const KvDbObjectId across = addTo<KvDbLine>(blockId, KvGePoint3d(-1, 0, 0), KvGePoint3d(1, 0, 0));
  const KvDbObjectId up = addTo<KvDbLine>(blockId, KvGePoint3d(0, 0, 0), KvGePoint3d(0, 1, 0));
  const auto reference = read<KvDbBlockReference>(insert(blockId, KvGePoint3d(10, 20, 0)));
  const auto lineAt = [&](double x, double y) {
    PlaceOnLine where{};
    const KvDbObjectId id = findBlockLineAtPoint(*reference, {x, y, 0}, where);
    return std::pair(id, where);
  };
  EXPECT_EQ(lineAt(9, 20), std::pair(across, kAtLineStart));
  // Both lines touch this point, the middle of one and the start of the other; the one added first
  // wins.
  EXPECT_EQ(lineAt(10, 20), std::pair(across, kWithinLine));
  EXPECT_EQ(lineAt(10, 21), std::pair(up, kAtLineEnd));
  // This point is on the extension of a line but past its end, so there is no hit and the place
  // keeps its initial value.
  EXPECT_EQ(lineAt(12, 20), std::pair(KvDbObjectId(), PlaceOnLine{}));
}

}  // namespace
