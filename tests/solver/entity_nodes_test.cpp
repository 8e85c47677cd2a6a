/*
 * Exercises what the solver does with the parts of single entities: redundant polyline segments,
 * the anchor and axis of a text, the axes of an ellipse and the vertices of a spline. Some tests
 * call one solver function directly and check its answer. The others bind the parts, settle the
 * sketch, then move an entity or add a constraint and read back both the entity and its
 * constrained geometry. That order matters, since the edit has to meet a group that is already
 * solved.
 */
#include "solver/entity_nodes.h"

#include "constraints/group/text_alignment.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/ellipse.h"
#include "dependencies/dependency.h"
#include "edited_sketch.h"
#include "entities/mtext.h"
#include "entities/text.h"
#include "solver/constraint_lookup.h"
#include "solver/highlight.h"
#include "subent/text_axis.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EntityNodes : public EditedSketch {
 protected:
  static KvConstrainedImplicitPoint* endOfCurve(KvConstrainedGeometry* curve, KvDb::ImplicitPointType type) {
    return SdConsFunction_getImplicitPointOfType(curve, type);
  }
  // Works on constrained geometry itself, so that an implicit point can be tied without a path to
  // pick it by. A failed assertion leaves this helper alone, and the calling test runs on.
  void tie(KvConstrainedGeometry* first, KvConstrainedGeometry* second) {
    ASSERT_EQ(group()->addGeometricalConstraint(kCoincident, KvArray<KvConstrainedGeometry*>{first, second}), eOk);
  }
  // The status belongs to the dependency of the geometry on its entity, which is where a dropped
  // segment shows up as erased.
  KvDbAssocStatus statusOf(KvConstrainedGeometry* geometry) const {
    return read<KvDbAssocDependency>(geometry->geomDependencyId())->status();
  }
};

// An implicit point is always tied to its curve, and the ends inside a polyline to those of the neighbouring segments.
TEST_F(EntityNodes, OnlySegmentsThatNothingButTheirNeighboursHoldsAreRedundant) {
  std::vector<KvDbPolyline::Vertex> vertices;
  // A zigzag through (0, 0), (4, 4), (8, 0), (12, 4), (16, 0) and (20, 4): six vertices give five
  // edges, numbered from 1, and no two neighbours are parallel.
  for (int vertex = 0; vertex < 6; ++vertex) vertices.push_back({{4.0 * vertex, 4.0 * (vertex % 2)}});
  const KvDbObjectId id = add<KvDbPolyline>(vertices);
  std::vector<KvConstrainedGeometry*> segments;
  for (const int edge : {1, 2, 3, 4, 5}) segments.push_back(bind(edgeOf(id, edge)));
  const auto lineStart = [&](double y) {
    return endOfCurve(find(edgeOf(segment(20, y, 30, y))), KvDb::kStartImplicit);
  };
  // The first is held itself; the third and the last have a constraint of their own at their end.
  constrain(kHorizontal, {edgeOf(id, 1)});
  tie(endOfCurve(segments[2], KvDb::kEndImplicit), lineStart(0));
  tie(endOfCurve(segments[4], KvDb::kEndImplicit), lineStart(5));

  KvDbObjectId groupId = this->groupId();
  SdConsFunction_checkPolylineRedundNode(groupId);
  std::vector<bool> erased;
  for (KvConstrainedGeometry* const segment : segments) erased.push_back(statusOf(segment) == kErasedAssocStatus);
  // Edges 2 and 4 are tied to nothing but their neighbours and go. Edge 1 stays for its horizontal
  // constraint, edges 3 and 5 for the lines tied to their ends.
  EXPECT_THAT(erased, ElementsAre(false, true, false, true, false));
}

TEST_F(EntityNodes, ATextsAnchorSitsWhereItIsAligned) {
  const KvDbObjectId textId = add<KvDbText>(at(1, 2), L"note");
  const KvDbObjectId paragraphId = add<KvDbMText>(at(1, 2), L"note");
  const auto pick = [&](KvDbObjectId id) {
    KvConstrainedGeometry* const axis = bind({id, kTextAxis});
    KvConstrainedGeometry* const start = endOfCurve(axis, KvDb::kStartImplicit);
    KvConstrainedGeometry* const end = endOfCurve(axis, KvDb::kEndImplicit);
    KvConstrainedGeometry* const picked = SdConsFunction_pickTextAlignmentGeometry(axis, start, end);
    // One letter for each answer: the whole axis, its start, its end, or a dash for anything else,
    // so that a run over the modes reads as a string.
    return picked == axis ? 'a' : picked == start ? 's' : picked == end ? 'e' : '-';
  };
  std::string text;
  for (int mode = KvDb::kTextLeft; mode <= KvDb::kTextFit; ++mode) {
    edit<KvDbText>(textId)->setHorizontalMode(KvDb::TextHorzMode(mode));
    text += pick(textId);
  }
  // In the numeric order of the modes: the first is held by the start of the axis, the second and
  // the fifth by the axis as a whole, the other three by its end.
  EXPECT_EQ(text, "saeeae");
  std::string paragraph;
  for (int attachment = KvDbMText::kTopLeft; attachment <= KvDbMText::kBottomRight; ++attachment) {
    edit<KvDbMText>(paragraphId)->setAttachment(KvDbMText::AttachmentPoint(attachment));
    paragraph += pick(paragraphId);
  }
  // Nine attachments in three rows of three. The row makes no difference, only the place within
  // it: start, axis, end.
  EXPECT_EQ(paragraph, "saesaesae");
}

TEST_F(EntityNodes, ATextsAxisIsKeptInTheCoordinatesOfThePlane) {
  const KvDbObjectId id = add<KvDbText>(KvGePoint3d(1, 2, 0), L"note");
  // The text is made at (1, 2) in world coordinates and then carried into the work plane, so (1,
  // 2) becomes its place in the plane.
  transform(id, KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
  bind(startOf(id));
  auto* const axis = bind<KvConstrainedBoundedLine>({id, kTextAxis});
  settle();

  transform(id, shift(3, 1));
  evaluateGroup();
  EXPECT_THAT(read<KvDbText>(id)->position(), isAt(4, 3));
  const KvGePoint3d start = impOf(axis)->startPoint();
  const KvGePoint3d end = impOf(axis)->endPoint();
  // The position above is a world point and is matched by isAt, which maps (4, 3) to the world.
  // The axis is compared with the bare numbers, which fit only if it is stored in plane
  // coordinates.
  EXPECT_THAT(start, IsAt(4, 3, 0));
  EXPECT_NEAR(end.y, 3, 1e-9);
  EXPECT_NEAR(end.z, 0, 1e-9);
  // The length of the axis depends on how wide the text comes out, so only its direction is
  // checked.
  EXPECT_GT(end.x, 4);
}

TEST_F(EntityNodes, AnEllipseWhoseMinorRadiusOutgrowsTheMajorOneExchangesItsAxes) {
  const KvDbObjectId oval = ellipse(2, 1);
  KvConstrainedGeometry* const minorAxis = bind({oval, kMinorAxis});
  constrain(kFixed, {centerOf(oval)});
  constrain(kHorizontal, {{oval, kMajorAxis}});
  // Looked up after the horizontal constraint, which is what brings this axis into the group.
  KvConstrainedGeometry* const majorAxis = find({oval, kMajorAxis});
  // Tangency pulls the minor radius from 2 to 5, past the major one of 4.
  const KvDbObjectId rule = segment(-10, 6, 10, 6);
  constrain(kFixed, {edgeOf(rule)});
  settle();

  addAndSolve(kTangent, {edgeOf(oval), edgeOf(rule)});
  const auto entity = read<KvDbEllipse>(oval);
  EXPECT_THAT(entity->center(), isAt(2, 1));
  EXPECT_NEAR(entity->majorAxis().length(), 5, 1e-6);
  EXPECT_TRUE(entity->majorAxis().isParallelTo(along(0, 1)));
  // The old major radius of 4 is now the minor one, beside a major one of 5: 4 / 5 = 0.8.
  EXPECT_NEAR(entity->radiusRatio(), 0.8, 1e-6);
  // The axis lines exchange their axes, and run along them after the next solve too.
  EXPECT_EQ(find({oval, kMajorAxis}), minorAxis);
  EXPECT_EQ(find({oval, kMinorAxis}), majorAxis);
  // The fixed centre undoes this move: the lines below still run about (2, 1), not about (3, 1).
  transform(oval, shift(1, 0));
  settle();
  EXPECT_NEAR(read<KvDbEllipse>(oval)->radiusRatio(), 0.8, 1e-6);
  const auto ends = [&](KvConstrainedGeometry* axis) {
    return std::pair(model().backMatrix() * impOf(KvConstrainedBoundedLine::cast(axis))->startPoint(),
                     model().backMatrix() * impOf(KvConstrainedBoundedLine::cast(axis))->endPoint());
  };
  // Each line runs from the centre less the half axis to the centre plus it. With the major half
  // axis (0, 5) that is (2, -4) to (2, 6). The minor one lies a quarter turn on, at (-4, 0), so
  // its line starts at x = 6 and ends at x = -2.
  EXPECT_THAT(ends(minorAxis), testing::Pair(isAt(2, -4), isAt(2, 6)));
  EXPECT_THAT(ends(majorAxis), testing::Pair(isAt(6, 1), isAt(-2, 1)));
}

TEST(SplineVertices, OnlyTheEndsOfASplineAreHighlighted) {
  SolvedSketch sketch;
  const auto splineId = [&](bool closed) {
    const KvGePoint3dArray points{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {closed ? 0.0 : 4.0, 0, 0}};
    // Four control points under clamped knots make a cubic that starts and ends exactly on its
    // first and last point, so repeating the first point closes it.
    return sketch.add<KvDbSpline>(KvGeNurbCurve3d(3, KvGeKnotVector(KvArray<double>{0, 0, 0, 0, 1, 1, 1, 1}), points));
  };
  const KvDbObjectId open = splineId(false);
  const KvDbObjectId closed = splineId(true);
  const KvDbObjectId line = sketch.line({}, {1, 0, 0});
  const KvArray<KvDbSubentId> ids{vertexSubent(2), kEndVertex, vertexSubent(5), kStartVertex};
  // The list is taken by value, so each call filters a fresh copy of the ids.
  const auto filtered = [&](KvDbObjectId id, KvDb::SubentType type, KvArray<KvDbSubentId> subents) {
    SdConsFunction_filterSplineVertexSubents(read<KvDbEntity>(id).get(), type, subents);
    return subents;
  };
  EXPECT_THAT(filtered(open, KvDb::kVertexSubentType, ids), ElementsAre(kEndVertex, kStartVertex));
  EXPECT_THAT(filtered(open, KvDb::kVertexSubentType, {vertexSubent(1), vertexSubent(2)}), IsEmpty());
  EXPECT_THAT(filtered(closed, KvDb::kVertexSubentType, ids), ElementsAre(vertexSubent(2), kStartVertex));
  // A vertex picked alone stays, although the same one is dropped from the pair above.
  EXPECT_THAT(filtered(open, KvDb::kVertexSubentType, {vertexSubent(2)}), ElementsAre(vertexSubent(2)));
  // Edges of a spline, and vertices of an entity that is no spline, pass through unfiltered.
  EXPECT_EQ(filtered(open, KvDb::kEdgeSubentType, ids).length(), 4);
  EXPECT_EQ(filtered(line, KvDb::kVertexSubentType, ids).length(), 4);
}

// A text at height 5, in groups whose planes lie at the given heights. Its axis is worked out from x and y alone,
// so it comes out at whatever height the caller starts from; the solver reads only the plane's x and y of it, and the
// text follows the axis by its angle alone, so the text must stay at its own height whatever the axis's.
class TextAboveTheOrigin : public EditedSketch, public testing::WithParamInterface<double> {
 protected:
  // The parameter can be read here because the test framework sets it before it constructs the
  // fixture.
  TextAboveTheOrigin() : EditedSketch(KvGePlane(KvGePoint3d(0, 0, GetParam()), KvGeVector3d::kZAxis)) {}
};

TEST_P(TextAboveTheOrigin, StaysAtItsHeightWhenMovedOrTurnedByItsAxis) {
  const KvDbObjectId id = add<KvDbText>(KvGePoint3d(1, 2, 5), L"note");
  // Height 7 is neither that of the text nor that of either plane, so finding it in both results
  // shows that it came from the caller.
  KvGePoint3d start(0, 0, 7);
  KvGePoint3d end;
  ASSERT_EQ(SdConsFunction_getTextAxisPoints(read<KvDbText>(id).get(), start, end), eOk);
  EXPECT_THAT(start, IsAt(1, 2, 7));
  EXPECT_NEAR(end.z, 7, 1e-9);

  bind(startOf(id));
  bind({id, kTextAxis});
  settle();
  transform(id, shift(3, 1));
  evaluateGroup();
  EXPECT_THAT(read<KvDbText>(id)->position(), IsAt(4, 3, 5));

  const KvDbObjectId slope = segment(0, 0, 10, 10);
  // With the slope fixed, the text is the one that has to turn.
  constrain(kFixed, {edgeOf(slope)});
  settle();
  addAndSolve(kParallel, {KvDbFullSubentPath(id, kTextAxis), edgeOf(slope)});
  const auto text = read<KvDbText>(id);
  EXPECT_TRUE(runs(slope, 0, 0, 10, 10));
  // Parallel leaves the sense open: a rotation of 5/4 pi is as good as 1/4 pi, and the remainder
  // by pi brings both to 1/4 pi.
  EXPECT_NEAR(std::remainder(text->rotation(), KvGe::kPi), KvGe::kPi / 4, 1e-6);
  EXPECT_NEAR(text->position().z, 5, 1e-9);
  EXPECT_TRUE(text->normal().isEqualTo(KvGeVector3d::kZAxis));
}

INSTANTIATE_TEST_SUITE_P(Planes, TextAboveTheOrigin, testing::Values(0.0, 5.0));

}  // namespace
