// What a drag holds, what it lets go, and how it leaves the group when it ends, read from the solved drawing. The
// sketch lies on a tilted plane, and every coordinate is in its own.

#include "constraints/model/geometry/bounded_line_impl.h"
#include "drag/converters/data_converter.h"
#include "edited_sketch.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "solver/constraint_lookup.h"
#include "subent/pers_subent_id_pe.h"

namespace {

class HeldInDrag : public EditedSketch {
 protected:
  // Begins a drag of one entity by the whole edit since the drag began.
  void move(KvDbObjectId id, const KvGeMatrix3d& total) {
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {id};
    header().m_editTransform = total;
  }
  void step() {
    header().m_rebuildModel = true;
    evaluateGroup();
  }
  void commit() {
    header().m_rebuildModel = false;
    evaluateGroup();
  }

  static SdEvaOriginalNode by(int node, const KvGeMatrix3d& transform) { return {node, kDragByTransform, transform}; }

  KvDbObjectId bound(KvDbObjectId id) {
    bind(edgeOf(id));
    return id;
  }
  KvConstrainedBoundedLineImpl& lineNode(KvNodeId id) const { return *impOf(node<KvConstrainedBoundedLine>(id)); }

  // The group's line, in the plane, as the solver and the entities left it.
  static testing::AssertionResult runs(const KvConstrainedBoundedLineImpl& line, double x1, double y1, double x2,
                                       double y2) {
    if (line.startPoint().distanceTo({x1, y1, 0}) + line.endPoint().distanceTo({x2, y2, 0}) < 1e-6) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(line.startPoint()) << " to "
                                       << testing::PrintToString(line.endPoint());
  }
  using EditedSketch::runs;
  // Along the plane's direction (cos angle, sin angle).
  testing::Matcher<KvGeVector3d> pointsAt(double angle) const {
    const auto tip = [this](const KvGeVector3d& direction) { return at(0, 0) + direction.normal(); };
    return testing::ResultOf(tip, isAt(std::cos(angle), std::sin(angle)));
  }
  static KvGeVector3d directionOf(KvDbObjectId line) {
    const auto entity = read<KvDbLine>(line);
    return entity->endPoint() - entity->startPoint();
  }
};

// The construction line through the origin along x is turned by 30 degrees about the origin, and the segment parallel
// to it turns with it about its start, which the drag anchors.
TEST_F(HeldInDrag, AConstructionLineThatIsTurnedTurns) {
  const KvDbObjectId xline = bound(add<KvDbXline>(at(0, 0), along(1, 0)));
  const KvDbObjectId segment = this->segment(0, 5, 10, 5);
  constrain(kParallel, {edgeOf(xline), edgeOf(segment)});
  settle();
  move(xline, turn(KvGe::kPi / 6));
  step();
  commit();
  EXPECT_THAT(read<KvDbXline>(xline)->unitDir(), pointsAt(KvGe::kPi / 6));
  EXPECT_THAT(read<KvDbXline>(xline)->basePoint(), isAt(0, 0));
  EXPECT_THAT(directionOf(segment), pointsAt(KvGe::kPi / 6));
  EXPECT_THAT(read<KvDbLine>(segment)->startPoint(), isAt(0, 5));
}

// The line runs from (0, 0) to (10, 0) and its mid point is fixed; its end is gripped. Pulled along itself, it may
// slide past that point and keep its start. Pulled across, its mid point holds again, and the start goes where the
// mirror image of the end about (5, 0) is.
TEST_F(HeldInDrag, AFixedMidPointThatOneStepLetsSlideHoldsAtTheNext) {
  const KvDbObjectId line = segment(0, 0, 10, 0);
  constrain(kFixed, {midOf(line)});
  settle();
  auto& records = drag(kEvaGripEdit, {{.entityId = line, .nodes = {by(SdNode::kEnd, shift(2, 0))}}});
  header().m_points = {at(10, 0)};
  header().m_dragOption = true;
  header().m_editedEntityIds = {line};
  header().m_offset = along(2, 0);
  step();
  ASSERT_EQ(header().m_dragEntities.length(), 1);
  EXPECT_TRUE(runs(*header().m_dragEntities[0], 0, 0, 12, 0));

  records[0]->nodes[0].transform = shift(2, 2);
  header().m_offset = along(2, 2);
  step();
  EXPECT_TRUE(runs(*header().m_dragEntities[0], -2, -2, 12, 2));
  commit();
  EXPECT_TRUE(runs(line, -2, -2, 12, 2));
}

// Only the text's point is dragged, from (1, 2) by (1, 1), and its axis line, tied to it, turns. The text takes the new
// angle but keeps a width of its own, and its axis line is put back on it, so that the next evaluation finds nothing
// changed.
TEST_F(HeldInDrag, TheAxisLineOfADraggedTextEndsOnTheText) {
  const KvDbObjectId text = add<KvDbText>(KvGePoint3d(1, 2, 0), L"note");
  transform(text, KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
  bind(startOf(text));
  const KvNodeId axis = bind({text, kTextAxis})->nodeId();
  settle();
  drag(kEvaGripEdit, {{.entityId = text, .nodes = {by(SdNode::kTextPoint, shift(1, 1))}}});
  header().m_points = {at(1, 2)};
  step();
  commit();

  const auto entity = read<KvDbText>(text);
  std::unique_ptr<KvGeCurve3d> edge;
  ASSERT_EQ(KvDbAssocPersSubentIdPE::of(entity.get())->getEdgeSubentityGeometry(entity.get(), kTextAxis, edge),
            Kvsys::eOk);
  const KvGePoint3d start = model().planeMatrix() * edge->startPoint();
  const KvGePoint3d end = model().planeMatrix() * edge->endPoint();
  EXPECT_THAT(entity->position(), isAt(2, 3));
  EXPECT_TRUE(runs(lineNode(axis), start.x, start.y, end.x, end.y));

  clear();
  evaluateGroup();
  EXPECT_THAT(callsOf("reevaluate"), testing::IsEmpty());
}

// The ellipse about the fixed (3, 2) has radii 5 and 3; its major axis line is held horizontal, and its minor one is as
// long as a segment of 6. The segment is pulled to 12, the minor radius grows to 6, and the axes change places: the
// line that is held horizontal now stands for the minor radius, 5, and the other for the major one, 6, and the next
// evaluation has nothing to put right.
TEST_F(HeldInDrag, AnEllipseWhoseAxesChangePlacesKeepsTheConstraintsOfItsAxisLines) {
  const KvDbObjectId ellipse = bound(add<KvDbEllipse>(at(3, 2), normal(), along(5, 0), 0.6));
  const KvNodeId level = bind({ellipse, kMajorAxis})->nodeId();
  const KvNodeId matched = bind({ellipse, kMinorAxis})->nodeId();
  const KvDbObjectId segment = this->segment(0, 9, 6, 9);
  constrain(kFixed, {centerOf(ellipse)});
  constrain(kHorizontal, {{ellipse, kMajorAxis}});
  constrain(kEqualLength, {{ellipse, kMinorAxis}, edgeOf(segment)});
  settle();
  drag(kEvaGripEdit, {{.entityId = segment, .nodes = {by(SdNode::kEnd, shift(6, 0))}}});
  header().m_points = {at(6, 9)};
  step();
  commit();

  EXPECT_TRUE(runs(segment, 0, 9, 12, 9));
  EXPECT_THAT(read<KvDbEllipse>(ellipse)->center(), isAt(3, 2));
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(ellipse)->majorAxis(), isAt(0, 6));
  EXPECT_NEAR(read<KvDbEllipse>(ellipse)->radiusRatio(), 5.0 / 6, 1e-9);
  EXPECT_TRUE(runs(lineNode(level), 8, 2, -2, 2));
  EXPECT_TRUE(runs(lineNode(matched), 3, -4, 3, 8));

  clear();
  evaluateGroup();
  EXPECT_THAT(callsOf("reevaluate"), testing::IsEmpty());
  EXPECT_TRUE(runs(lineNode(level), 8, 2, -2, 2));
}

// Related geometry: what the dragged geometry is tied to, without being dragged itself.

// P and Q are mirror images about the segment from (0, 0) to (10, 0). P is moved by (1, 1); the axis stays where it is,
// and Q goes to the new mirror image.
TEST_F(HeldInDrag, ARelatedAxisOfSymmetryStays) {
  const KvDbObjectId axis = segment(0, 0, 10, 0);
  const KvDbObjectId p = point(3, 2);
  const KvDbObjectId q = point(3, -2);
  constrain(kSymmetric, {startOf(p), startOf(q), edgeOf(axis)});
  settle();
  move(p, shift(1, 1));
  step();
  commit();
  EXPECT_THAT(read<KvDbPoint>(p)->position(), isAt(4, 3));
  EXPECT_THAT(read<KvDbPoint>(q)->position(), isAt(4, -3));
  EXPECT_TRUE(runs(axis, 0, 0, 10, 0));
}

// B, from (0, 5) to (10, 5), is parallel to A, which turns by 30 degrees about the origin. B's end is tied to a point
// of its own, and so B turns about its end rather than about its start.
TEST_F(HeldInDrag, ARelatedSegmentTurnsAboutTheEndThatIsTied) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(0, 5, 10, 5);
  const KvDbObjectId p = point(10, 5);
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kCoincident, {endOf(b), startOf(p)});
  settle();
  move(a, turn(KvGe::kPi / 6));
  step();
  commit();
  EXPECT_THAT(directionOf(b), pointsAt(KvGe::kPi / 6));
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), isAt(10, 5));
  EXPECT_THAT(read<KvDbPoint>(p)->position(), isAt(10, 5));
}

// The arc is a quarter of radius 2 about the origin, from (2, 0) to (0, 2), and as large as the circle, which is
// given radius 3. The arc keeps its ends, so its center goes along the line y = x to where both are 3 away:
// (t, t) with (2 - t)² + t² = 9, on the side where it was, t = 1 - √3.5.
TEST_F(HeldInDrag, ARelatedArcOfEqualRadiusKeepsItsEnds) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  const KvDbObjectId circle = this->circle(10, 0, 2);
  constrain(kEqualRadius, {edgeOf(arc), edgeOf(circle)});
  settle();
  drag(kEvaGripEdit, {{.entityId = circle, .nodes = {{.dragType = kDragRadius, .value = 3}}}});
  header().m_points = {at(12, 0)};
  step();
  commit();
  const double t = 1 - std::sqrt(3.5);
  EXPECT_THAT(read<KvDbCircle>(circle)->center(), isAt(10, 0));
  EXPECT_NEAR(read<KvDbCircle>(circle)->radius(), 3, 1e-6);
  EXPECT_NEAR(read<KvDbArc>(arc)->radius(), 3, 1e-6);
  EXPECT_THAT(read<KvDbArc>(arc)->center(), isAt(t, t));
  EXPECT_TRUE(runs(arc, 2, 0, 0, 2));
}

// Pairs of points, circles and elliptical arcs are mirrored about a segment that is moved by (0, 1). What a mirror
// image keeps is decided by its pair, so none of them asks for anything. The elliptical arcs have their axis lines
// bound, by which an ellipse that is not mirrored keeps its radii. Held by nothing, the points move as little as they
// can: each goes up by 1 with the axis, rather than one staying and the other going up by 2.
TEST_F(HeldInDrag, MirrorImagesAskForNothing) {
  const KvDbObjectId axis = segment(0, 0, 20, 0);
  const std::pair points{point(1, 2), point(1, -2)};
  const std::pair circles{circle(5, 3, 1), circle(5, -3, 1)};
  const std::pair ellipses{bound(add<KvDbEllipse>(at(12, 4), normal(), along(2, 0), 0.5, 0, KvGe::kHalfPi)),
                           bound(add<KvDbEllipse>(at(12, -4), normal(), along(2, 0), 0.5, -KvGe::kHalfPi, 0))};
  for (const KvDbObjectId id : {ellipses.first, ellipses.second}) {
    bind({id, kMajorAxis});
    bind({id, kMinorAxis});
  }
  constrain(kSymmetric, {startOf(points.first), startOf(points.second), edgeOf(axis)});
  constrain(kSymmetric, {edgeOf(circles.first), edgeOf(circles.second), edgeOf(axis)});
  constrain(kSymmetric, {edgeOf(ellipses.first), edgeOf(ellipses.second), edgeOf(axis)});
  settle();
  move(axis, shift(0, 1));
  step();
  const Ids mirrored{idOf(startOf(points.first)),  idOf(startOf(points.second)), idOf(edgeOf(circles.first)),
                     idOf(edgeOf(circles.second)), idOf(edgeOf(ellipses.first)), idOf(edgeOf(ellipses.second))};
  const Ids asked = callsOf("evaluate").at(0).geometries;
  EXPECT_THAT(asked, testing::IsSupersetOf({idOf(edgeOf(axis)), idOf(startOf(axis)), idOf(endOf(axis))}));
  EXPECT_THAT(asked, testing::Each(testing::Not(testing::AnyOfArray(mirrored))));
  commit();
  EXPECT_THAT(read<KvDbPoint>(points.first)->position(), isAt(1, 3));
  EXPECT_THAT(read<KvDbPoint>(points.second)->position(), isAt(1, -1));
}

}  // namespace
