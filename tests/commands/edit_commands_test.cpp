// Whole edits through the real solver, each on several work planes. Coordinates are those of the plane.

#include "commands/drags.h"
#include "commands/single_edits.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using namespace commands;
using Type = KvGeomConstraint;

// Draws small constrained sketches, runs an editing command on them and compares the resulting
// entities with expected coordinates. The fixture sets up one sketch for the work plane under
// test, and its helpers map plane coordinates to the world, so one test body serves three planes.
// A test usually draws, constrains and evaluates first, then creates a drag, feeds it steps,
// commits it and reads the entities back. A step is measured from the start of the drag and
// replaces the one before it, so several steps do not add up. Two tests stand outside the fixture,
// as they choose their own plane.
MATCHER_P(IsSolvedAt, expected, "") { return arg.isEqualTo(expected, KvGeTol(1e-6, 1e-6)); }

// A new fixture is made for each test and plane, so the sketch starts without earlier geometry.
// Both a and b are plain ids that mean nothing until drawCorner or the test itself assigns them.
class EditCommands : public testing::TestWithParam<KvGePlane> {
 protected:
  KvGePoint3d at(double x, double y) const { return sketch.at(x, y); }
  KvGeVector3d by(double x, double y) const { return sketch.along(x, y); }
  KvGeVector3d normal() const { return GetParam().normal(); }
  auto isAt(double x, double y) const { return IsSolvedAt(at(x, y)); }
  // Direction counts: a line with the right ends in swapped order does not match. Pointee also
  // makes a null pointer, such as one from a failed cast of a preview entity, a failed expectation
  // instead of a crash.
  auto runs(double x0, double y0, double x1, double y1) const {
    return testing::Pointee(testing::AllOf(testing::Property("start", &KvDbLine::startPoint, isAt(x0, y0)),
                                           testing::Property("end", &KvDbLine::endPoint, isAt(x1, y1))));
  }
  static KvDbObjectPtr<KvDbLine> line(KvDbObjectId id) { return read<KvDbLine>(id); }

  // An entity that is given in the plane's coordinates.
  template <class Entity, class... Arguments>
  KvDbObjectId place(Arguments&&... arguments) {
    // The constructor arguments are plane coordinates, and the transformation then carries the
    // entity, its normal included, onto the work plane. Nothing is bound here; a test that needs
    // the solver to know the entity has to bind or constrain it afterwards.
    const auto entity = makeObject<Entity>(std::forward<Arguments>(arguments)...);
    entity->transformBy(KvGeMatrix3d::planeToWorld(GetParam()));
    return sketch.append(sketch.modelSpace(), *entity);
  }
  KvDbObjectId circle(double x, double y, double radius) { return sketch.add<KvDbCircle>(at(x, y), normal(), radius); }
  void join(const KvDbFullSubentPath& first, const KvDbFullSubentPath& second) {
    sketch.constrain(Type::kCoincident, {first, second});
  }
  // A line that starts at a vertex of another entity, and is held by nothing else.
  KvDbObjectId tether(const KvDbFullSubentPath& vertex, double x, double y) {
    // The point given must be where the vertex already is, or the evaluation below would have to
    // move something to make the two coincide. The far end at (-20, -30) is free, and tests expect
    // it to stay there while the start follows the vertex.
    const KvDbObjectId id = sketch.line(at(x, y), at(-20, -30));
    sketch.bind(edgeOf(id));
    join(vertex, vertexOf(id, kStartVertexIndex));
    // Evaluating here leaves nothing pending, so what a test sees later comes from its own edit.
    sketch.evaluate();
    return id;
  }

  // A is horizontal, and B rises from its end.
  void drawCorner() {
    // The corner at (10, 0) is shared, and three constraints result: horizontal, vertical and
    // coincident. None of them fixes a position, so the whole figure can still be moved, and A and
    // B can change their lengths.
    a = sketch.line(at(0, 0), at(10, 0));
    b = sketch.line(at(10, 0), at(10, 5));
    sketch.constrain(Type::kHorizontal, {edgeOf(a)});
    sketch.constrain(Type::kVertical, {edgeOf(b)});
    join(vertexOf(a, kEndVertexIndex), vertexOf(b, kStartVertexIndex));
    sketch.evaluate();
  }
  // The header is state that an edit shares with the evaluation. After a commit as well as after a
  // cancel it must be back in static mode, with no converter attached and no rebuild requested, or
  // the next edit would start from leftovers.
  void expectEditIsOver() const {
    EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
    EXPECT_EQ(sketch.header().m_evaMode, kEvaStatic);
    EXPECT_EQ(sketch.header().m_converter, nullptr);
    EXPECT_FALSE(sketch.header().m_rebuildModel);
  }

  SolvedSketch sketch{GetParam()};
  KvDbObjectId a;
  KvDbObjectId b;
};

// The plane's x axis is the world's Y and its y axis is the world's negative X, with the normal
// still along Z. So the plane point (10, 5) lies at (-5, 10, 0) in the world, and code that mixes
// up the two systems gives visibly wrong results.
const KvGePlane kTurnedPlane({}, {0, 1, 0}, {-1, 0, 0});
// The names are looked up by parameter index, so their order and number must match the planes
// listed in the instantiation below.
constexpr const char* kPlaneNames[] = {"WorldPlane", "TurnedPlane", "TiltedPlane"};

INSTANTIATE_TEST_SUITE_P(On, EditCommands, testing::Values(KvGePlane(), kTurnedPlane, tiltedPlane()),
                         [](const auto& plane) { return kPlaneNames[plane.index]; });

TEST_P(EditCommands, GripDragShowsItsStepsAndWritesOnlyAtTheEnd) {
  drawCorner();
  // The grip is the end of A, which is also the start of B. Only A is picked; B has to come along
  // through the coincident constraint.
  GripDrag drag({a}, at(10, 0));
  drag.step(at(11, 0));
  drag.step(at(12, 0));
  // This must stop the test on failure, as the next lines index the preview directly. B appears in
  // it although it was not picked, because the solver moved it too.
  ASSERT_EQ(drag.preview().size(), 2U);
  EXPECT_THAT(KvDbLine::cast(drag.preview()[0]), runs(0, 0, 12, 0));
  // B is vertical, so its far end takes over the new x of 12 and keeps its y of 5.
  EXPECT_THAT(KvDbLine::cast(drag.preview()[1]), runs(12, 0, 12, 5));
  EXPECT_THAT(line(a).get(), runs(0, 0, 10, 0));
  EXPECT_THAT(line(b).get(), runs(10, 0, 10, 5));
  // While the drag is under way the sketch counts as changed and unsolved; the commit is what
  // brings it up to date.
  EXPECT_EQ(sketch.status(), kChangedDirectlyAssocStatus);

  drag.commit();
  EXPECT_THAT(line(a).get(), runs(0, 0, 12, 0));
  EXPECT_THAT(line(b).get(), runs(12, 0, 12, 5));
  expectEditIsOver();
}

TEST(GripDrag, FollowsTheWorldWhateverTheWorkPlanesAxes) {
  SolvedSketch sketch(kTurnedPlane);
  const KvDbObjectId a = sketch.line({0, 0, 0}, {10, 0, 0});
  const KvDbObjectId b = sketch.line({10, 0, 0}, {10, 5, 0});
  // On the turned plane a line along the world's X runs along the plane's y axis, so it is
  // vertical there, and one along the world's Y is horizontal. The drag itself is still given
  // world points.
  sketch.constrain(Type::kVertical, {edgeOf(a)});
  sketch.constrain(Type::kHorizontal, {edgeOf(b)});
  sketch.constrain(Type::kCoincident, {vertexOf(a, kEndVertexIndex), vertexOf(b, kStartVertexIndex)});
  sketch.evaluate();

  GripDrag drag({a}, {10, 0, 0});
  drag.step({12, 0, 0});
  drag.commit();
  EXPECT_THAT(read<KvDbLine>(a)->startPoint(), IsSolvedAt(KvGePoint3d(0, 0, 0)));
  EXPECT_THAT(read<KvDbLine>(a)->endPoint(), IsSolvedAt(KvGePoint3d(12, 0, 0)));
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsSolvedAt(KvGePoint3d(12, 5, 0)));
}

// The middle segment of the steps is the axis between the first one's mid point and the start of another line, and the
// last segment is bound to nothing. A move keeps the steps' shape, and the symmetry brings the other line's start
// along.
TEST_P(EditCommands, MoveOfAStepWithAMirroredNeighbourKeepsItsShape) {
  using Vertices = std::vector<KvDbPolyline::Vertex>;
  // Edges and vertices in paths are counted from 1, while getPointAt counts from 0. Edge 2 is thus
  // the segment from (10, 0) to (10, 10), which vertexAt reads as points 1 and 2.
  const KvDbObjectId steps = place<KvDbPolyline>(Vertices{{{0, 0}}, {{10, 0}}, {{10, 10}}, {{20, 10}}});
  const KvDbObjectId image = place<KvDbLine>(KvGePoint3d(15, 0, 0), KvGePoint3d(15, -5, 0));
  for (const KvDbFullSubentPath& edge : {edgeOf(steps, 1), edgeOf(steps, 2), edgeOf(image)}) sketch.bind(edge);
  // The drawing already satisfies the symmetry: the first segment's mid point (5, 0), mirrored in
  // the axis x = 10, gives (15, 0), the start of the other line. The first evaluation therefore
  // has nothing to shift.
  sketch.constrain(Type::kSymmetric,
                   {vertexOf(steps, kSegmentMidIndexOffset + 1), vertexOf(image, kStartVertexIndex), edgeOf(steps, 2)});
  sketch.evaluate();
  const auto vertexAt = [&](int index) {
    KvGePoint3d point;
    EXPECT_EQ(read<KvDbPolyline>(steps)->getPointAt(index, point), Kvsys::eOk);
    return point;
  };

  // Each move is by (0, 2) from where the one before left things.
  const struct {
    const char* name;
    KvDbObjectIdArray moved;
    double base;
    double imageEnd;
  } cases[] = {{"steps and line", {steps, image}, 2, -3}, {"then the steps alone", {steps}, 4, -3}};
  for (const auto& [name, moved, base, imageEnd] : cases) {
    SCOPED_TRACE(name);
    MoveDrag drag(moved);
    drag.step(by(0, 2));
    drag.commit();
    EXPECT_THAT(vertexAt(0), isAt(0, base));
    EXPECT_THAT(vertexAt(1), isAt(10, base));
    EXPECT_THAT(vertexAt(2), isAt(10, 10 + base));
    EXPECT_THAT(vertexAt(3), isAt(20, 10 + base));
    EXPECT_THAT(line(image).get(), runs(15, base, 15, imageEnd));
    expectEditIsOver();
  }
}

TEST_P(EditCommands, CancelledMoveLeavesNoTraceForTheNextOne) {
  drawCorner();
  // The temporary drag is destroyed at the end of this statement without a commit, and that
  // cancels it.
  MoveDrag({a}).step(by(7, -3));
  EXPECT_THAT(line(a).get(), runs(0, 0, 10, 0));
  EXPECT_THAT(line(b).get(), runs(10, 0, 10, 5));
  expectEditIsOver();

  MoveDrag drag({a});
  // Had anything of the cancelled (7, -3) survived, these lines would show it. B's start goes up
  // with A to (10, 2) while its end stays at (10, 5), so B shrinks from 5 to 3.
  drag.step(by(0, 2));
  drag.commit();
  EXPECT_THAT(line(a).get(), runs(0, 2, 10, 2));
  EXPECT_THAT(line(b).get(), runs(10, 2, 10, 5));
  expectEditIsOver();
}

TEST_P(EditCommands, ADragSolvesFirstAnEditThatWasNotEvaluated) {
  // Both rounds run in the same sketch, each with its own pair of circles.
  for (const bool commit : {true, false}) {
    const KvDbObjectId first = circle(0, 0, 1);
    const KvDbObjectId second = circle(10, 0, 1);
    sketch.constrain(Type::kEqualRadius, {edgeOf(first), edgeOf(second)});
    sketch.evaluate();
    // The radius is changed but not evaluated, so the second circle still has radius 1 when the
    // drag begins.
    edit<KvDbCircle>(first)->setRadius(2);

    MoveDrag drag({second});
    drag.step(by(0, 3));
    // Cancelling takes back only the drag: the center returns to (10, 0), but both radii are 2
    // either way, since the pending edit came before the drag and is kept.
    commit ? drag.commit() : drag.cancel();
    EXPECT_THAT(read<KvDbCircle>(second)->center(), isAt(10, commit ? 3 : 0)) << commit;
    for (const KvDbObjectId id : {first, second}) EXPECT_NEAR(read<KvDbCircle>(id)->radius(), 2, 1e-6) << commit;
    expectEditIsOver();
  }
}

TEST_P(EditCommands, StretchPullsTheCorner) {
  drawCorner();
  // The numbers select the points to stretch, counted from 0: the end of A and the start of B.
  // Both sit at the corner, so they are pulled together.
  StretchDrag drag({{a, {1}}, {b, {0}}}, at(10, 0));
  drag.step(by(1, 0));
  // The offset is counted from the base point, giving 10 + 3 = 13. Adding up both steps would give
  // 14.
  drag.step(by(3, 0));
  drag.commit();
  EXPECT_THAT(line(a).get(), runs(0, 0, 13, 0));
  EXPECT_THAT(line(b).get(), runs(13, 0, 13, 5));
}

TEST_P(EditCommands, EqualCirclesFollowAScaleAndARimGrip) {
  const KvDbObjectId first = circle(1, 1, 1);
  const KvDbObjectId second = circle(10, 0, 1);
  sketch.constrain(Type::kEqualRadius, {edgeOf(first), edgeOf(second)});
  sketch.evaluate();
  // Both centers are checked every time, as an equal radius must not drag the other circle's
  // position along. The first center is expected at (2, 2), so this is valid only after the scale
  // below.
  const auto expectRadius = [&](double radius) {
    EXPECT_THAT(read<KvDbCircle>(first)->center(), isAt(2, 2));
    EXPECT_THAT(read<KvDbCircle>(second)->center(), isAt(10, 0));
    for (const KvDbObjectId id : {first, second}) EXPECT_NEAR(read<KvDbCircle>(id)->radius(), radius, 1e-6);
  };

  ScaleDrag scale({first}, at(0, 0));
  scale.step(1.5);
  // A factor applies to the original circle: center (1, 1) and radius 1 become (2, 2) and 2.
  // Multiplying the two steps would give a factor of 3.
  scale.step(2);
  scale.commit();
  expectRadius(2);

  // The grip is on the rim, at center x 2 plus radius 2. Pulled to x = 5 it leaves the center
  // alone and makes the radius 3.
  GripDrag rim({first}, at(4, 2));
  rim.step(at(5, 2));
  rim.commit();
  expectRadius(3);

  // The change is made on the second circle this time, so the constraint has to carry it the other
  // way, to the first.
  changeRadius(second, 0.5);
  expectRadius(0.5);
}

TEST_P(EditCommands, LengthenTakesTheNeighborAlong) {
  drawCorner();
  // The vector is the change at the end, not its new position: 10 + 5 = 15. B is not named in the
  // call and follows through the joint.
  lengthen(a, Part::kEnd, by(5, 0));
  EXPECT_THAT(line(a).get(), runs(0, 0, 15, 0));
  EXPECT_THAT(line(b).get(), runs(15, 0, 15, 5));
  expectEditIsOver();
}

TEST_P(EditCommands, AlignMovesBoth) {
  drawCorner();
  // Both lines get the same translation, so all three constraints still hold and B keeps its
  // length: its end goes from (10, 5) to (13, 9).
  align({a, b}, KvGeMatrix3d::translation(by(3, 4)));
  EXPECT_THAT(line(a).get(), runs(3, 4, 13, 4));
  EXPECT_THAT(line(b).get(), runs(13, 4, 13, 9));
  expectEditIsOver();
}

TEST_P(EditCommands, EllipseTakesItsNewRadii) {
  // A major radius of 5 with the ratio 0.6 gives a minor radius of 3.
  const KvDbObjectId id = sketch.add<KvDbEllipse>(at(1, 2), normal(), by(5, 0), 0.6);
  sketch.constrain(Type::kConcentric, {edgeOf(id), edgeOf(circle(1, 2, 1))});
  sketch.evaluate();
  // Only the major radius changes. The minor one stays at 3, so the ratio must fall to 3 / 8 and
  // not stay at 0.6.
  changeRadius(id, 8);
  EXPECT_THAT(read<KvDbEllipse>(id)->majorAxis(), IsSolvedAt(by(8, 0)));
  EXPECT_THAT(read<KvDbEllipse>(id)->minorAxis(), IsSolvedAt(by(0, 3)));

  // The grip is the end of the minor axis, at center y 2 plus 3. Raised by 1 it makes the minor
  // radius 4 and leaves the major radius at 8.
  GripDrag drag({id}, at(1, 5));
  drag.step(at(1, 6));
  drag.commit();
  EXPECT_THAT(read<KvDbEllipse>(id)->majorAxis(), IsSolvedAt(by(8, 0)));
  EXPECT_THAT(read<KvDbEllipse>(id)->minorAxis(), IsSolvedAt(by(0, 4)));
}

TEST_P(EditCommands, SplineKeepsAMovedControlPointAndPullsAtItsEnd) {
  // With the knots clamped at both ends the curve passes through its first and last control
  // points, so its end vertex is (10, 0), where the tail is joined. Three points of degree 2 need
  // 3 + 2 + 1 = 6 knots.
  const KvDbNurbsData data{
      .degree = 2, .controlPoints = {at(0, 0), at(5, 5), at(10, 0)}, .knots = {0, 0, 0, 1, 1, 1}, .weights = {}};
  const KvDbObjectId id = sketch.add<KvDbSpline>(*data.curve());
  sketch.bind(edgeOf(id));
  const KvDbObjectId tail = tether(vertexOf(id, kEndVertexIndex), 10, 0);

  // This edit reaches the solver as a change made outside any command. The later drag of the end
  // must keep it: the middle point is expected at (5, 6), not back at (5, 5).
  edit<KvDbSpline>(id)->setControlPointAt(1, at(5, 6));
  sketch.evaluate();
  GripDrag drag({id}, at(10, 0));
  drag.step(at(11, 2));
  drag.commit();
  EXPECT_THAT(read<KvDbSpline>(id)->getGripPoints(), testing::ElementsAre(isAt(0, 0), isAt(5, 6), isAt(11, 2)));
  EXPECT_THAT(line(tail).get(), runs(11, 2, -20, -30));
}

TEST_P(EditCommands, FreeRotationDeletesTheConstraintsThatItBreaks) {
  drawCorner();
  ASSERT_EQ(provider().getConstraintCount(), 3);
  // A is held horizontal, so a turn by 30 degrees is not possible while its constraints stand.
  EXPECT_FALSE(RotateDrag::linesCanTurn({a}, KvGeMatrix3d::rotation(KvGe::kPi / 6, normal(), at(0, 0))));

  RotateDrag drag({a}, at(0, 0), normal(), RotateDrag::kBreakConstraints);
  drag.step(KvGe::kPi / 6);
  drag.commit();
  // Turning the end (10, 0) by 30 degrees gives (10 cos 30°, 10 sin 30°), or about (8.66, 5).
  EXPECT_THAT(line(a).get(), runs(0, 0, 5 * std::sqrt(3), 5));
  EXPECT_THAT(line(b).get(), runs(10, 0, 10, 5));
  // A's horizontal constraint and the joint at the corner no longer hold and are deleted. B has
  // not moved, so its vertical constraint is the one left.
  EXPECT_EQ(provider().getConstraintCount(), 1);
}

TEST_P(EditCommands, FreeRotationDeletesASmoothJointAsAWhole) {
  a = sketch.line(at(0, 0), at(10, 0));
  const KvDbNurbsData data{
      .degree = 2, .controlPoints = {at(10, 0), at(15, 0), at(20, 5)}, .knots = {0, 0, 0, 1, 1, 1}, .weights = {}};
  const KvDbObjectId curve = sketch.add<KvDbSpline>(*data.curve());
  sketch.bind(edgeOf(a));
  sketch.bind(edgeOf(curve));
  sketch.constrain(Type::kG2Smooth, {vertexOf(a, kEndVertexIndex), vertexOf(curve, kStartVertexIndex)});
  sketch.evaluate();
  // One smooth joint may be stored as more than one constraint, so the test asks only that there
  // are some, and at the end that none remain. A joint deleted in part would leave a count above
  // zero.
  const int smooth = provider().getConstraintCount();
  ASSERT_GT(smooth, 0);

  RotateDrag drag({a}, at(0, 0), normal(), RotateDrag::kBreakConstraints);
  drag.step(KvGe::kPi / 6);
  drag.commit();
  EXPECT_THAT(line(a).get(), runs(0, 0, 5 * std::sqrt(3), 5));
  EXPECT_THAT(read<KvDbSpline>(curve)->getGripPoints().first(), isAt(10, 0));
  EXPECT_EQ(provider().getConstraintCount(), 0);
}

TEST_P(EditCommands, RotationTurnsAParallelLine) {
  a = sketch.line(at(0, 0), at(10, 0));
  b = sketch.line(at(0, 5), at(10, 5));
  sketch.constrain(Type::kParallel, {edgeOf(a), edgeOf(b)});
  sketch.evaluate();
  // Unlike a horizontal line, this one may turn, as its parallel partner can turn with it.
  EXPECT_TRUE(RotateDrag::linesCanTurn({a}, KvGeMatrix3d::rotation(0.5, normal(), at(0, 0))));

  RotateDrag drag({a}, at(0, 0), normal());
  drag.step(0.3);
  // The angle has cosine 0.8 and sine 0.6, which takes the end (10, 0) to (8, 6). It replaces the
  // earlier 0.3.
  drag.step(std::atan2(3, 4));
  drag.commit();
  EXPECT_THAT(line(a).get(), runs(0, 0, 8, 6));
  // Only B's direction is compared, because being parallel does not say where B has to lie.
  EXPECT_THAT((line(b)->endPoint() - line(b)->startPoint()).normal(), IsSolvedAt(by(0.8, 0.6)));
}

TEST_P(EditCommands, RayTurnsClockwiseByItsGripAndByAStretch) {
  const KvDbObjectId id = sketch.add<KvDbRay>(at(1, 1), by(1, 0));
  sketch.bind(edgeOf(id));
  tether(vertexOf(id, kStartVertexIndex), 1, 1);

  // The grip lies one unit along the ray from its base. Dragged to (5, -2) it is (4, -3) away from
  // the base, and scaled to length 1 that is (0.8, -0.6).
  GripDrag grip({id}, at(2, 1));
  grip.step(at(5, -2));
  grip.commit();
  EXPECT_THAT(read<KvDbRay>(id)->unitDir(), IsSolvedAt(by(0.8, -0.6)));

  // Point 1 of a ray is the one that sets its direction, now at (1.8, 0.4). The offset brings it
  // to (1.6, 0.2), which is (0.6, -0.8) from the base. The base itself is not selected and must
  // stay.
  StretchDrag stretching({{id, {1}}}, at(0, 0));
  stretching.step(by(-0.2, -0.2));
  stretching.commit();
  EXPECT_THAT(read<KvDbRay>(id)->unitDir(), IsSolvedAt(by(0.6, -0.8)));
  EXPECT_THAT(read<KvDbRay>(id)->basePoint(), isAt(1, 1));
}

TEST_P(EditCommands, ArcBendsByItsMidGripAndKeepsItsEnds) {
  const KvDbObjectId id = place<KvDbArc>(KvGePoint3d(0, 0, 0), 4, 0, KvGe::kPi);
  const KvDbObjectId hole = circle(0, 0, 1);
  sketch.constrain(Type::kConcentric, {edgeOf(id), edgeOf(hole)});
  sketch.evaluate();

  GripDrag drag({id}, at(0, 4));
  // The new arc passes through (4, 0), (0, 2) and (-4, 0). With half the chord 4 and height 2 the
  // radius is (16 + 4) / (2 * 2) = 5, and the center lies 5 below the top, at (0, -3), where the
  // concentric circle has to follow.
  drag.step(at(0, 2));
  drag.commit();
  EXPECT_NEAR(read<KvDbArc>(id)->radius(), 5, 1e-6);
  EXPECT_THAT(*read<KvDbArc>(id)->getStartPoint(), isAt(4, 0));
  EXPECT_THAT(*read<KvDbArc>(id)->getEndPoint(), isAt(-4, 0));
  EXPECT_THAT(read<KvDbCircle>(hole)->center(), isAt(0, -3));
}

TEST_P(EditCommands, PolylineMovesAlsoWhereItIsNotBound) {
  const KvDbObjectId id =
      place<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{10, 0}}, {{10, 5}}, {{20, 5}}});
  // Only the first segment is known to the solver. The two later vertices must therefore be
  // carried by the move itself, or the polyline would be torn out of shape.
  sketch.bind(edgeOf(id, 1));
  const KvDbObjectId tail = tether(vertexOf(id, 1), 0, 0);
  const auto moved = testing::ElementsAre(isAt(1, 2), isAt(11, 2), isAt(11, 7), isAt(21, 7));

  MoveDrag drag({id});
  drag.step(by(5, 5));
  drag.step(by(1, 2));
  EXPECT_THAT(drag.preview().front()->getGripPoints(), moved);
  drag.commit();
  EXPECT_THAT(read<KvDbPolyline>(id)->getGripPoints(), moved);
  EXPECT_THAT(line(tail).get(), runs(1, 2, -20, -30));

  // This is the grip in the middle of the first segment, now from (1, 2) to (11, 2). Raising it by
  // 1 shifts both ends of that segment, and the third vertex at (11, 7) stays.
  GripDrag segment({id}, at(6, 2));
  segment.step(at(6, 3));
  segment.commit();
  // The start moves from (1, 3) to (-3, 3), and the tail joined to it must come along.
  lengthen(id, Part::kStart, by(-4, 0));
  EXPECT_THAT(read<KvDbPolyline>(id)->getGripPoints(),
              testing::ElementsAre(isAt(-3, 3), isAt(11, 3), isAt(11, 7), isAt(21, 7)));
  EXPECT_THAT(line(tail).get(), runs(-3, 3, -20, -30));
}

TEST_P(EditCommands, TextIsScaledAndPlaced) {
  const KvDbObjectId id = place<KvDbText>(KvGePoint3d(1, 2, 0), L"note", 1);
  const KvDbObjectId leader = tether(vertexOf(id, kStartVertexIndex), 1, 2);

  ScaleDrag drag({id}, at(0, 0));
  // Scaling about the origin affects the place as well as the size: (1, 2) goes to (3, 6) and the
  // height from 1 to 3.
  drag.step(3);
  drag.commit();
  EXPECT_NEAR(read<KvDbText>(id)->height(), 3, 1e-9);
  EXPECT_THAT(line(leader).get(), runs(3, 6, -20, -30));

  changePosition(id, {}, by(1, 1));
  EXPECT_THAT(read<KvDbText>(id)->position(), isAt(4, 7));
  EXPECT_THAT(line(leader).get(), runs(4, 7, -20, -30));
}

TEST_P(EditCommands, GripMayLetALineSlidePastItsFixedMidPoint) {
  for (const auto option : {GripDrag::kHoldLines, GripDrag::kLetLinesSlide}) {
    SCOPED_TRACE(option);
    // Each option gets a sketch of its own, so that the line starts from (0, 0) to (10, 0) both
    // times.
    SolvedSketch held(GetParam());
    const KvDbObjectId id = held.line(held.at(0, 0), held.at(10, 0));
    held.bind(edgeOf(id));
    held.constrain(Type::kFixed, {vertexOf(id, kMidVertexIndex)});
    held.evaluate();

    // With the mid point held at x = 5, an end at 12 puts the start at 2 * 5 - 12 = -2 and the
    // length grows to 14. Sliding, the length grows only to 12.
    GripDrag drag({id}, held.at(10, 0), option);
    drag.step(held.at(12, 0));
    drag.commit();
    // Held, the line keeps its mid point at (5, 0); sliding, its start stays.
    const double start = option == GripDrag::kHoldLines ? -2 : 0;
    EXPECT_THAT(read<KvDbLine>(id)->startPoint(), IsSolvedAt(held.at(start, 0)));
    EXPECT_THAT(read<KvDbLine>(id)->endPoint(), IsSolvedAt(held.at(12, 0)));
  }
}

TEST_P(EditCommands, MultilineTextFollowsItsGripAndItsCopyTakesWhatIsSolved) {
  const KvDbObjectId text = place<KvDbMText>(KvGePoint3d(1, 2, 0), L"note");
  const KvDbObjectId leader = tether(vertexOf(text, kStartVertexIndex), 1, 2);
  GripDrag drag({text}, at(1, 2));
  drag.step(at(4, 3));
  drag.commit();
  EXPECT_THAT(read<KvDbMText>(text)->location(), isAt(4, 3));
  EXPECT_THAT(line(leader).get(), runs(4, 3, -20, -30));

  // Held where it is, the text stays, and the command's moved copy is put back.
  sketch.constrain(Type::kFixed, {vertexOf(leader, kStartVertexIndex)});
  sketch.evaluate();
  GripDrag held({text}, at(4, 3));
  held.step(at(6, 6));
  // The header has to be read before the commit, while the edit is still open. The copy was asked
  // to go to (6, 6), but the leader's fixed start keeps the text at (4, 3), and the copy must show
  // that solved place.
  ASSERT_EQ(sketch.header().m_editedEntities.length(), 1);
  EXPECT_THAT(KvDbMText::cast(sketch.header().m_editedEntities.first())->location(), isAt(4, 3));
  held.commit();
  EXPECT_THAT(read<KvDbMText>(text)->location(), isAt(4, 3));
}

TEST_P(EditCommands, DirectionOfARayAndATextTurnsAboutTheirBase) {
  const KvDbObjectId ray = sketch.add<KvDbRay>(at(1, 1), by(1, 0));
  sketch.bind(edgeOf(ray));
  const KvDbObjectId rayLeader = tether(vertexOf(ray, kStartVertexIndex), 1, 1);
  const KvDbObjectId text = place<KvDbText>(KvGePoint3d(5, 2, 0), L"note", 1);
  const KvDbObjectId textLeader = tether(vertexOf(text, kStartVertexIndex), 5, 2);

  changeDirection(ray, std::atan2(3, 4), normal());
  EXPECT_THAT(read<KvDbRay>(ray)->unitDir(), IsSolvedAt(by(0.8, 0.6)));
  EXPECT_THAT(read<KvDbRay>(ray)->basePoint(), isAt(1, 1));
  EXPECT_THAT(line(rayLeader).get(), runs(1, 1, -20, -30));

  // The text got its rotation from being placed on the work plane, so its value can differ from
  // plane to plane. Only the change is compared, and the remainder removes whole turns in case the
  // angle wraps around.
  const double rotation = read<KvDbText>(text)->rotation();
  changeDirection(text, 0.5, normal());
  EXPECT_NEAR(std::remainder(read<KvDbText>(text)->rotation() - rotation - 0.5, 2 * KvGe::kPi), 0, 1e-9);
  EXPECT_THAT(read<KvDbText>(text)->position(), isAt(5, 2));
  EXPECT_THAT(line(textLeader).get(), runs(5, 2, -20, -30));
  expectEditIsOver();
}

TEST_P(EditCommands, ArcStretchedAtItsEndKeepsItsAngle) {
  // A half circle from (4, 0) to (-4, 0); pulled to (-6, 0) it has its center at (-1, 0) and the radius 5.
  const KvDbObjectId id = place<KvDbArc>(KvGePoint3d(0, 0, 0), 4, 0, KvGe::kPi);
  sketch.bind(edgeOf(id));
  const KvDbObjectId tail = tether(vertexOf(id, kEndVertexIndex), -4, 0);
  StretchDrag drag({{id, {1}}}, at(-4, 0));
  drag.step(by(-1, 0));
  // The pull is -2 in all, not -3. The ends are then (4, 0) and (-6, 0), and a half circle over
  // that chord of 10 has the radius 5.
  drag.step(by(-2, 0));
  drag.commit();
  EXPECT_THAT(read<KvDbArc>(id)->center(), isAt(-1, 0));
  EXPECT_NEAR(read<KvDbArc>(id)->radius(), 5, 1e-6);
  EXPECT_THAT(*read<KvDbArc>(id)->getStartPoint(), isAt(4, 0));
  EXPECT_THAT(line(tail).get(), runs(-6, 0, -20, -30));
}

// A line starts at one vertex of the stretched entity, which is bound as a point of its own unless the whole entity is
// bound. The solver is to move that point as the stretch moves its vertex: on the plane, the half circle from (4, 0) to
// (-4, 0) pulled at its end by (-2, 0) has its end at (-6, 0), its start where it was, and its center at (-1, 0).
TEST(StretchDrag, MovesAPointBoundAtAVertexAsThatVertexMoves) {
  const struct {
    const char* name;
    bool isArc;
    bool isBound;
    int boundVertex;
    // These are the shifts that the solver should be asked for at the bound point. The list is
    // empty for the arc's start, which the stretch of the other end leaves in place.
    std::vector<std::pair<double, double>> shifts;
  } cases[] = {{"end of an arc", true, false, kEndVertexIndex, {{-2, 0}}},
               {"start of an arc", true, false, kStartVertexIndex, {}},
               {"end of a bound arc", true, true, kEndVertexIndex, {{-2, 0}}},
               {"end of a line", false, false, kEndVertexIndex, {{-2, 0}}}};
  for (const auto& [name, isArc, isBound, boundVertex, shifts] : cases) {
    SCOPED_TRACE(name);
    // Declared before the sketch, the recorder is destroyed after it.
    RecordingSolver solver;
    SolvedSketch sketch(tiltedPlane());
    KvDbObjectId id;
    if (isArc) {
      const auto arc = makeObject<KvDbArc>(KvGePoint3d(0, 0, 0), 4, 0, KvGe::kPi);
      arc->transformBy(KvGeMatrix3d::planeToWorld(tiltedPlane()));
      id = sketch.append(sketch.modelSpace(), *arc);
    } else {
      id = sketch.line(sketch.at(4, 0), sketch.at(-4, 0));
    }
    if (isBound) sketch.bind(edgeOf(id));
    const double x = boundVertex == kEndVertexIndex ? -4 : 4;
    const KvDbObjectId tail = sketch.line(sketch.at(x, 0), sketch.at(-20, -30));
    sketch.bind(edgeOf(tail));
    sketch.constrain(Type::kCoincident, {vertexOf(id, boundVertex), vertexOf(tail, kStartVertexIndex)});
    sketch.evaluate();
    // The constraint has bound the vertex by now, so its point can be found, and its id picks this
    // point out of the recorded calls.
    const KvNodeId point = sketch.find(vertexOf(id, boundVertex))->nodeId();

    StretchDrag drag({{id, {1}}}, sketch.at(-4, 0));
    // Calls made while the sketch was built or the drag was set up are dropped, so what is
    // recorded from here on comes from the one step.
    solver.clear();
    drag.step(sketch.along(-2, 0));
    std::vector<std::pair<double, double>> asked;
    for (const SolverCall& pass : solver.callsOf("evaluate")) {
      // Geometries, transforms and kinds are parallel lists: the same index describes one item
      // handed to the solver.
      for (std::size_t entry = 0; entry < pass.geometries.size(); ++entry) {
        const DcmTransform& transform = pass.transforms[entry];
        // Elements 2 and 5 are the shift along the plane's x and y. Entries that leave the point
        // in place are skipped, so being told to stay counts the same as not being mentioned.
        const bool isShift = std::abs(transform[2]) > 1e-9 || std::abs(transform[5]) > 1e-9;
        if (pass.geometries[entry] == point && pass.kinds[entry] == kDcmDragTransform && isShift) {
          // Rounding to six decimals allows the exact comparison below: -1.9999999999 becomes -2.
          // Adding 0.0 turns a negative zero into an ordinary one.
          asked.emplace_back(std::round(transform[2] * 1e6) / 1e6 + 0.0, std::round(transform[5] * 1e6) / 1e6 + 0.0);
        }
      }
    }
    // The whole list is compared, so asking for the right shift twice fails just as a wrong shift
    // does.
    EXPECT_EQ(asked, shifts);
  }
}

}  // namespace
