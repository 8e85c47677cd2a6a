/*
 * Checks how a constraint group binds parts of drawing entities: a path to an edge, axis or vertex
 * yields a constrained geometry node with its implicit points, the constraints that tie them, and
 * a dependency on the entity. Node ids are handed out in order of creation, so the literal ids in
 * the tests follow from the sequence of bind calls, and changing that sequence shifts them.
 * Binding creates what is missing, whereas find merely looks it up. Failed requests must leave no
 * nodes, dependencies or reactors behind.
 */
#include <numbers>

#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/rigid_set.h"
#include "constraints/model/geometry/spline_impl.h"
#include "constraints/model/help_parameter_impl.h"
#include "dependencies/geom_dependency.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "group/two_lines.h"
#include "subent/line_pe.h"

namespace {

using std::numbers::pi;
using testing::ElementsAre;
using testing::IsEmpty;

// Adds sample curves and ways to inspect nodes to the base fixture, whose lines a and b are the
// usual subjects.
class Binding : public TwoLines {
 protected:
  static constexpr KvGeVector3d kUp{0, 0, 1};

  KvDbObjectId ellipse(double endAngle = 2 * pi) {
    return add<KvDbEllipse>(KvGePoint3d(), kUp, KvGeVector3d(4, 0, 0), 0.5, 0, endAngle);
  }
  KvDbObjectId spline() {
    return add<KvDbSpline>(
        KvGeNurbCurve3d(3, KvGeKnotVector({0, 0, 0, 0, 1, 1, 1, 1}), {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}));
  }
  // Closed, with an arc for its second segment.
  KvDbObjectId square() {
    // The bulge 1 at (4, 0) makes the second segment a half circle of radius 2 about (4, 2) that
    // reaches out to (6, 2).
    return add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}, 1}, {{4, 4}}, {{0, 4}}}, true);
  }

  const KvArray<KvNodeId>& linksOf(KvNodeId id) const { return impOf(*node(id))->connectedNodeIds(); }
  KvGePoint3d pointAt(const KvDbFullSubentPath& path) const {
    return typedCast<KvConstrainedPoint>(find(path))->point();
  }

  // A letter for each implicit point from this node on, and for each constraint that ties one.
  std::string partsAfter(KvNodeId id) const {
    // The walk ends at the first id without a node, so it covers everything created after the
    // given node in one unbroken run. The point type serves as an index, so the letters must stay
    // in the order of the enumeration.
    std::string parts;
    while (node(++id)) {
      if (const auto* const point = node<KvConstrainedImplicitPoint>(id)) parts += "SEMCD"[point->pointType()];
      if (node<KvPointCurveConstraint>(id)) parts += 'p';
      if (node<KvMidPointConstraint>(id)) parts += 'm';
      if (node<KvCenterPointConstraint>(id)) parts += 'c';
    }
    return parts;
  }
};

// A bounded line, for example, must give "SpEp": a start point with its tie to the curve, then the
// same for the end. The points that define a spline have no tie of their own.
TEST_F(Binding, EachKindOfSubentityGetsItsGeometryAndPoints) {
  const KvGePoint3d origin;
  const struct {
    KvDbFullSubentPath path;
    const KvRxClass* kind;
    const char* parts;
  } cases[] = {
      {vertexOf(add<KvDbPoint>(origin), kStartVertexIndex), KvConstrainedPoint::desc(), ""},
      {edgeOf(a), KvConstrainedBoundedLine::desc(), "SpEp"},
      {edgeOf(add<KvDbRay>(origin, KvGeVector3d(1, 0, 0))), KvConstrainedBoundedLine::desc(), "Sp"},
      {edgeOf(add<KvDbXline>(origin, KvGeVector3d(1, 0, 0))), KvConstrainedLine::desc(), ""},
      {edgeOf(add<KvDbCircle>(origin, kUp, 2)), KvConstrainedCircle::desc(), "Cc"},
      {edgeOf(add<KvDbArc>(origin, 2, 0, 1)), KvConstrainedArc::desc(), "SpEpCc"},
      {edgeOf(ellipse()), KvConstrainedEllipse::desc(), "Cc"},
      {edgeOf(ellipse(1)), KvConstrainedBoundedEllipse::desc(), "SpEpCc"},
      {edgeOf(spline()), KvConstrainedSpline::desc(), "DDDD"},
  };
  for (const auto& [path, kind, parts] : cases) {
    SCOPED_TRACE(kind->name().toUtf8());
    const KvConstrainedGeometry* const geometry = bind(path);
    EXPECT_EQ(geometry->isA(), kind);
    EXPECT_EQ(partsAfter(geometry->nodeId()), parts);
    // The group holds the one reference, so a caller gets a plain pointer without owning the node.
    EXPECT_EQ(kvrxNumRefs(geometry), 1);
    EXPECT_EQ(geometry->owningConstraintGroupId(), groupId());
    // Binding the same path again returns the existing node and adds no dependency, which the
    // final count relies on.
    EXPECT_EQ(bind(path), geometry);

    const auto dependency = read<KvDbAssocGeomDependency>(dependencyIds().last());
    EXPECT_EQ(geometry->geomDependencyId(), dependency.id());
    EXPECT_EQ(dependency->owningAction(), groupId());
    EXPECT_EQ(dependency->order(), 10000);
  }
  EXPECT_EQ(dependencyIds().length(), std::ssize(cases));
}

TEST_F(Binding, APathThatNamesNothingLeavesNothingBehind) {
  const std::size_t objectCount = database().objectIds().size();
  // Each path fails for its own reason: no entity, a vertex number that a line does not have, and
  // an axis that belongs to ellipses.
  for (const KvDbFullSubentPath& path : {KvDbFullSubentPath(), vertexOf(a, 7), KvDbFullSubentPath(a, kMajorAxis)}) {
    KvConstrainedGeometry* geometry = nullptr;
    EXPECT_EQ(group()->addConstrainedGeometry(path, geometry), Kvsys::eOperationFailed);
  }
  EXPECT_EQ(database().objectIds().size(), objectCount);
  EXPECT_THAT(read(a)->persistentReactors(), IsEmpty());
  EXPECT_THAT(nodeIds(), IsEmpty());
}

TEST_F(Binding, ADependencyWithoutACurveMakesNoGeometry) {
  // Reports success without naming a subentity, so the dependency can be created but finds no
  // curve.
  struct ForgetfulExtension : KvDbAssocLinePersSubentIdPE {
    Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity*, KvDbDatabase*, const KvDbAssocPersSubentId*,
                                             KvArray<KvDbSubentId>&) const override {
      return Kvsys::eOk;
    }
  } extension;
  KvRxObject* const usual = KvDbLine::desc()->addX(KvDbAssocPersSubentIdPE::desc(), &extension);
  KvConstrainedGeometry* geometry = nullptr;
  // For an edge this is no error: the dependency stays while the geometry is null, so callers must
  // check the pointer as well as the status.
  EXPECT_EQ(group()->addConstrainedGeometry(edgeOf(a), geometry), Kvsys::eOk);
  // The extension is registered for the whole class and lives on the stack, so the usual one must
  // be back before the function returns. The checks in between do not abort the test for that
  // reason.
  KvDbLine::desc()->addX(KvDbAssocPersSubentIdPE::desc(), usual);
  EXPECT_FALSE(geometry);
  EXPECT_EQ(dependencyIds().length(), 1);
}

// A vertex of a curve that the group does not hold yet is a point of the edges that hold it, which are bound with it.
TEST_F(Binding, AVertexOfAnUnboundCurveBindsTheEdgesThatHoldIt) {
  const KvDbObjectId polyline = square();
  const std::pair<KvDbFullSubentPath, KvGePoint3d> bound[] = {
      {vertexOf(b, kStartVertexIndex), {0, 5, 0}},
      {vertexOf(polyline, 2), {4, 0, 0}},           // with segments 1 and 2
      {vertexOf(polyline, 1'000'002), {4, 2, 0}},   // the centre of the arc of segment 2
      {vertexOf(polyline, 10'000'003), {2, 4, 0}},  // the middle of segment 3, with it
  };
  for (const auto& [path, position] : bound) {
    const auto* const point = bind<KvConstrainedImplicitPoint>(path);
    ASSERT_TRUE(point) << path.subentId().index();
    EXPECT_THAT(point->point(), IsNear(position)) << path.subentId().index();
  }
  // One dependency for b and one for each of the segments 1 to 3. The centre adds none because
  // segment 2 is already bound by then.
  EXPECT_EQ(dependencyIds().length(), 4);
  EXPECT_TRUE(find(edgeOf(b)));
  EXPECT_FALSE(find(edgeOf(polyline, 4)));

  // A segment that is a line has no centre, and no segment holds vertex 9: nothing is bound for them.
  const std::size_t nodeCount = nodeIds().size();
  // Each request fails with the counts unchanged, although segment 1 is already bound and the line
  // a exists.
  for (const KvDbFullSubentPath& path : {vertexOf(polyline, 1'000'001), vertexOf(polyline, 9), vertexOf(a, 7)}) {
    KvConstrainedGeometry* geometry = nullptr;
    EXPECT_EQ(group()->addConstrainedGeometry(path, geometry), Kvsys::eOperationFailed) << path.subentId().index();
    EXPECT_FALSE(geometry);
  }
  EXPECT_EQ(dependencyIds().length(), 4);
  EXPECT_EQ(nodeIds().size(), nodeCount);
  EXPECT_THAT(read(a)->persistentReactors(), IsEmpty());
}

// The edge that a vertex would have been found on makes no geometry here, and goes again with its dependency.
TEST_F(Binding, AVertexWhoseEdgeMakesNoGeometryLeavesNothingBehind) {
  struct ForgetfulExtension : KvDbAssocLinePersSubentIdPE {
    Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity*, KvDbDatabase*, const KvDbAssocPersSubentId*,
                                             KvArray<KvDbSubentId>&) const override {
      return Kvsys::eOk;
    }
  } extension;
  KvRxObject* const usual = KvDbLine::desc()->addX(KvDbAssocPersSubentIdPE::desc(), &extension);
  KvConstrainedGeometry* geometry = nullptr;
  // Unlike a request for the edge itself, this one fails, because the vertex cannot be found
  // without geometry. The edge's dependency, created on the way, has to be removed again.
  EXPECT_EQ(group()->addConstrainedGeometry(vertexOf(a, kStartVertexIndex), geometry), Kvsys::eOperationFailed);
  KvDbLine::desc()->addX(KvDbAssocPersSubentIdPE::desc(), usual);
  EXPECT_EQ(dependencyIds().length(), 0);
  EXPECT_THAT(read(a)->persistentReactors(), IsEmpty());
}

TEST_F(Binding, VerticesFindTheImplicitPointsOfTheirCurve) {
  const KvDbObjectId curve = spline();
  const KvDbObjectId polyline = square();
  const KvDbObjectId circle = add<KvDbCircle>(KvGePoint3d(7, 8, 0), kUp, 2);
  // The spline is the first thing bound and gets node 1, so its four points follow as 2 to 5.
  EXPECT_THAT(impOf(*bind<KvConstrainedSpline>(edgeOf(curve)))->definePointIds(), ElementsAre(2, 3, 4, 5));
  // Segments 1 and 3 of the polyline stay unbound. Vertex 1 can still be found through the closing
  // segment 4, which ends there.
  for (const auto& path : {edgeOf(b), edgeOf(circle), edgeOf(polyline, 2), edgeOf(polyline, 4)}) bind(path);

  const std::pair<KvDbFullSubentPath, KvGePoint3d> found[] = {
      {vertexOf(b, kStartVertexIndex), {0, 5, 0}},
      {vertexOf(b, kEndVertexIndex), {10, 6, 0}},
      {vertexOf(circle, kCenterVertexIndex), {7, 8, 0}},
      {vertexOf(curve, kStartVertexIndex), {0, 0, 0}},
      {vertexOf(curve, 2), {3, 2, 0}},
      {vertexOf(curve, kEndVertexIndex), {4, 0, 0}},
      {vertexOf(polyline, 1), {0, 0, 0}},
      {vertexOf(polyline, 2), {4, 0, 0}},
      {vertexOf(polyline, 3), {4, 4, 0}},
      {vertexOf(polyline, 1'000'002), {4, 2, 0}},
  };
  for (const auto& [path, position] : found) {
    ASSERT_TRUE(KvConstrainedImplicitPoint::cast(find(path))) << path.subentId().index();
    EXPECT_THAT(pointAt(path), IsNear(position));
  }
  // None of these may be found: line a and segment 3 are not bound, a line has no centre, and the
  // spline's points end at index 3.
  for (const auto& path : {edgeOf(a), vertexOf(b, kCenterVertexIndex), vertexOf(b, -2), vertexOf(curve, 4),
                           edgeOf(polyline, 3), vertexOf(polyline, 1'000'003), vertexOf(polyline, 1'000'000)}) {
    EXPECT_FALSE(find(path)) << path.subentId().index();
  }
  KvConstrainedGeometry* geometry = nullptr;
  EXPECT_EQ(group()->getConstrainedGeometry(edgeOf(kNullId), geometry), Kvsys::eNullObject);
}

TEST_F(Binding, OnlyAMidPointIsMadeOnDemand) {
  const auto dependency = read<KvDbAssocGeomDependency>(bind(edgeOf(a))->geomDependencyId());
  // Asks for an implicit point by its type; the last argument says whether a missing one may be
  // created.
  const auto pointOfType = [&](KvDb::ImplicitPointType type, bool create) {
    KvConstrainedGeometry* geometry = nullptr;
    read<KvDbAssoc2dConstraintGroup>(groupId())->getConstrainedGeometry(dependency.get(), geometry, &type, -1, create);
    return geometry ? geometry->nodeId() : kNoNodeId;
  };
  EXPECT_EQ(pointOfType(KvDb::kEndImplicit, false), 4);
  // Permission to create does not help here, since a line has no centre.
  EXPECT_EQ(pointOfType(KvDb::kCenterImplicit, true), kNoNodeId);
  EXPECT_EQ(pointOfType(KvDb::kMidImplicit, false), kNoNodeId);
  // The line and its two tied points take the ids 1 to 5, so the middle becomes 6. It is followed
  // by the constraint that keeps it in the middle and the one that keeps it on the line.
  EXPECT_EQ(pointOfType(KvDb::kMidImplicit, true), 6);
  // The vertex path must lead to the point that was just made, not to a second one.
  EXPECT_EQ(bind(vertexOf(a, kMidVertexIndex)), node(6));
  EXPECT_EQ(partsAfter(5), "Mmp");
  EXPECT_THAT(linksOf(7), ElementsAre(1, 6));

  const KvDbObjectId polyline = square();
  for (const int segment : {1, 2}) bind(edgeOf(polyline, segment));
  // On an arc the middle lies on the curve, at (6, 2), not on the chord at (4, 2).
  EXPECT_THAT(bind<KvConstrainedImplicitPoint>(vertexOf(polyline, 10'000'002))->point(), IsAt(6, 2, 0));
}

TEST_F(Binding, SegmentsOfAPolylineAreJoinedAtTheirVertices) {
  const KvDbObjectId polyline = square();
  EXPECT_EQ(bind(edgeOf(polyline, 3))->nodeId(), 1);
  EXPECT_EQ(bind(edgeOf(polyline, 1))->nodeId(), 6);
  // Segments 3 and 1 are opposite sides without a common vertex, so nothing has to be joined yet.
  EXPECT_THAT(nodeIds<KvPointCoincidenceConstraint>(), IsEmpty());

  EXPECT_EQ(bind(edgeOf(polyline, 4))->nodeId(), 11);
  // Segment 4 closes the gap: its start, node 12, meets the end of segment 3, and its end, node
  // 14, meets the start of segment 1. Both joints come after all of the segment's own nodes.
  ASSERT_THAT(nodeIds<KvPointCoincidenceConstraint>(), ElementsAre(16, 17));
  EXPECT_THAT(linksOf(16), ElementsAre(4, 12));
  EXPECT_THAT(linksOf(17), ElementsAre(7, 14));
  EXPECT_TRUE(node<KvGeomConstraint>(16)->isImplied());
  // A shared vertex is that of the segment that was bound first.
  EXPECT_EQ(find(vertexOf(polyline, 4)), node(4));
  EXPECT_EQ(find(vertexOf(polyline, 1)), node(7));
}

TEST_F(Binding, SegmentsAreFoundUnderTheirNewNumbers) {
  const KvDbObjectId polyline = add<KvDbPolyline>();
  for (int i = 0; i < 8; ++i) edit<KvDbPolyline>(polyline)->addVertexAt(i, {1.0 * i, 0});
  // The fifth segment runs from x = 4 to x = 5, and the binding has to follow it while its number
  // changes.
  const KvConstrainedGeometry* const segment = bind(edgeOf(polyline, 5));

  // Three vertices fewer in front turn number 5 into 2, and the four inserted afterwards turn it
  // into 6.
  for (int i = 0; i < 3; ++i) edit<KvDbPolyline>(polyline)->removeVertexAt(0);
  EXPECT_EQ(find(edgeOf(polyline, 2)), segment);
  for (int i = 0; i < 4; ++i) edit<KvDbPolyline>(polyline)->addVertexAt(0, {-1.0 * i, 1});
  EXPECT_EQ(find(edgeOf(polyline, 6)), segment);

  group()->deleteConstrainedGeometry(segment->geomDependencyId());
  EXPECT_FALSE(find(edgeOf(polyline, 6)));
}

TEST_F(Binding, WhatIsInOneBlockReferenceFormsOneRigidSet) {
  const KvDbObjectId definition = block();
  const KvDbObjectId first = addTo<KvDbLine>(definition, KvGePoint3d(), KvGePoint3d(2, 0, 0));
  const KvDbObjectId second = addTo<KvDbLine>(definition, KvGePoint3d(0, 1, 0), KvGePoint3d(0, 3, 0));
  // The reference moves the block by (10, 5), so constrained points must be reported in that
  // position rather than in the block's own coordinates.
  const KvDbObjectId reference = insert(definition, KvGePoint3d(10, 5, 0));

  const KvConstrainedRigidSet* const set = bind({{reference, first}, kOnlyEdge})->getOwningRigidSet();
  // The first line and its points take nodes 1 to 5, so the set is created right after them.
  ASSERT_EQ(set, node(6));
  EXPECT_EQ(bind({{reference, second}, kOnlyEdge})->getOwningRigidSet(), set);
  // Two lines with two points each; the constraints are not counted.
  EXPECT_EQ(set->numOfConstrainedGeoms(), 6);
  EXPECT_THAT(pointAt({{reference, second}, kEndVertex}), IsAt(10, 8, 0));

  // The set belongs to the reference, not to the block definition, so a second insertion of the
  // same block moves independently.
  const KvConstrainedRigidSet* const other = bind({{insert(definition), first}, kOnlyEdge})->getOwningRigidSet();
  EXPECT_TRUE(other && other != set);
  EXPECT_FALSE(bind(edgeOf(a))->getOwningRigidSet());
}

TEST_F(Binding, TheAxesOfAnEllipseAreTiedToItAndToEachOther) {
  const KvDbObjectId id = ellipse();
  EXPECT_EQ(bind({id, kMajorAxis})->nodeId(), 4);
  // Binding an axis first binds the ellipse with its centre as nodes 1 to 3, which is why the axis
  // is node 4.
  EXPECT_EQ(find(edgeOf(id)), node(1));
  // The perpendicular constraint needs both axes, so it appears once the second one is bound.
  EXPECT_THAT(nodeIds<KvPerpendicularConstraint>(), IsEmpty());
  EXPECT_EQ(bind({id, kMinorAxis})->nodeId(), 13);

  // Each end of an axis is held on the ellipse at a fixed parameter, stored in a helper node
  // directly after its tie. The major axis runs from π to 0, and the minor one from 3π/2 to π/2.
  const struct {
    KvNodeId tie;
    KvNodeId point;
    double parameter;
  } ends[] = {{9, 7, 0}, {11, 5, pi}, {18, 16, pi / 2}, {20, 14, 3 * pi / 2}};
  for (const auto& [tie, point, parameter] : ends) {
    EXPECT_THAT(linksOf(tie), ElementsAre(1, point, tie + 1));
    EXPECT_THAT(linksOf(tie + 1), ElementsAre(1, tie));
    EXPECT_DOUBLE_EQ(node<KvHelpParameter>(tie + 1)->getValue(), parameter);
    EXPECT_TRUE(impOf(*node<KvHelpParameter>(tie + 1))->helpFlag());
  }
  ASSERT_THAT(nodeIds<KvPerpendicularConstraint>(), ElementsAre(22));
  EXPECT_THAT(linksOf(22), ElementsAre(13, 4));
  for (const KvNodeId constraintId : nodeIds<KvGeomConstraint>()) {
    const KvGeomConstraint* const constraint = node<KvGeomConstraint>(constraintId);
    EXPECT_TRUE(constraint->isImplied());
    // The ties of the axes exist but are switched off; the constraint on the centre is the one
    // kind in force.
    EXPECT_EQ(constraint->isActive(), KvCenterPointConstraint::cast(constraint) != nullptr) << constraintId;
  }
}

TEST_F(Binding, TheAnchorOfATextIsTiedToItsAxisByTheAlignment) {
  const auto text = [&](KvDb::TextHorzMode mode) {
    const KvDbObjectId id = add<KvDbText>(KvGePoint3d(), L"Text");
    edit<KvDbText>(id)->setHorizontalMode(mode);
    return id;
  };
  const auto paragraph = [&](KvDbMText::AttachmentPoint attachment) {
    const KvDbObjectId id = add<KvDbMText>(KvGePoint3d(), L"Text");
    edit<KvDbMText>(id)->setAttachment(attachment);
    return id;
  };
  // Offsets from the id of the axis, which is followed by its start, its end, a tie for each, and
  // then the tie of the anchor. An offset of 0 means that the anchor is tied to the axis line
  // itself, as centred text needs.
  enum NodesAfterAxis : KvNodeId { kAxis = 0, kStart = 1, kEnd = 3, kTie = 5 };
  const std::pair<KvDbObjectId, NodesAfterAxis> cases[] = {
      {text(KvDb::kTextLeft), kStart},
      {text(KvDb::kTextMid), kAxis},
      {text(KvDb::kTextRight), kEnd},
      {paragraph(KvDbMText::kMiddleLeft), kStart},
      {paragraph(KvDbMText::kBottomCenter), kAxis},
      {paragraph(KvDbMText::kTopRight), kEnd},
  };
  for (const auto& [id, part] : cases) {
    const KvNodeId axis = bind({id, kTextAxis})->nodeId();
    // The anchor point is created with the axis, directly before it, although just the axis was
    // asked for.
    EXPECT_EQ(find({id, kPositionVertex}), node(axis - 1));
    ASSERT_TRUE(node<KvPointCurveConstraint>(axis + kTie));
    // Left-aligned text ties its anchor to the start of the axis and right-aligned text to the
    // end, so a wrong mapping shows up as a wrong second id.
    EXPECT_THAT(linksOf(axis + kTie), ElementsAre(axis - 1, axis + part));
    EXPECT_FALSE(node<KvGeomConstraint>(axis + kTie)->isActive());
  }
}

}  // namespace
