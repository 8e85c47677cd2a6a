/*
 * Builds constraint graphs by hand and checks how an explicit constraint reads its value and
 * redraws the dimension that shows it. Geometry nodes get coordinates in a plane, while the
 * dimension gets such coordinates carried to the world by planeToWorld. update() ties both to the
 * constraint and then calls updateDimension with that matrix. The checks compare the dimension's
 * points with plane positions worked out by hand, again carried to the world. A test that replaces
 * planeToWorld therefore has to do so before it makes a dimension or an expectation.
 */
#include "base/scope_guard.h"
#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "database/compound_object_id.h"
#include "dependencies/value_dependency.h"
#include "entities/dimensions/angular_dimensions.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/radial_dimensions.h"
#include "model/hand_made_graph.h"
#include "support/printers.h"

namespace {

using namespace Kvsys;
using Nodes = std::vector<KvConstraintGroupNode*>;
using Sector = KvAngleConstraint::SectorType;

// Radians in one degree: multiplying turns the tables' degrees into radians, and dividing turns a
// dimension's angles back for comparison.
constexpr double kDegree = KvGe::kPi / 180;

// Is a database object and a value source at once, so that a value dependency can be attached to
// it by id and get its number from it.
struct Variable : KvDbObject, KvDbAssocValueSource {
  explicit Variable(KvDbEvalVariant given) : value(std::move(given)) {}
  KvDbEvalVariant currentValue() const override { return value; }

  KvDbEvalVariant value;
};

struct Spot {
  double x, y;
};

// Degrees run counterclockwise from the plane's X axis and may be negative or pass 360: -45 lies
// to the right of the center and below it, and 420 gives the same spot as 60.
Spot polar(Spot center, double radius, double degrees) {
  return {center.x + radius * std::cos(degrees * kDegree), center.y + radius * std::sin(degrees * kDegree)};
}

// Geometry is given in a tilted plane, and dimensions lie in the world.
struct DimensionalConstraint : HandMadeGraph {
  static KvGePoint3d inPlane(Spot spot) { return {spot.x, spot.y, 0}; }
  // Uses planeToWorld as it stands at the moment of the call.
  KvGePoint3d world(Spot spot) const { return planeToWorld * inPlane(spot); }
  auto isAt(Spot spot) const { return IsNear(world(spot)); }

  KvConstraintGroupNode* point(Spot at) {
    auto& node = addNode<KvConstrainedPoint>();
    impOf(node)->setPoint(inPlane(at));
    return &node;
  }
  KvConstraintGroupNode* segment(Spot start, Spot end) {
    auto& node = addNode<KvConstrainedBoundedLine>();
    impOf(node)->setStartAndEndPoints(inPlane(start), inPlane(end));
    return &node;
  }
  KvConstraintGroupNode* ray() {
    // The local type gives the node an implementation built as a ray. No points are set on it.
    struct Ray : KvConstrainedBoundedLine {
      Ray() { makeImp<Imp>(/*isRay=*/true); }
    };
    return &addNode<Ray>();
  }
  KvConstraintGroupNode* circle(Spot center, double radius) {
    auto& node = addNode<KvConstrainedCircle>();
    impOf(node)->setCenterAndRadius(inPlane(center), radius);
    return &node;
  }
  // Takes the angles in degrees. The ends come from polar() with the same center and radius, so
  // they lie on the circle.
  KvConstraintGroupNode* arc(Spot center, double radius, double from, double to) {
    auto& node = addNode<KvConstrainedArc>();
    impOf(node)->setArcGeometry(inPlane(center), radius, inPlane(polar(center, radius, from)),
                                inPlane(polar(center, radius, to)));
    return &node;
  }

  // Makes a new dependency on every call. A failed attachment fails the test, but the id is still
  // returned.
  template <class Dependency>
  KvDbObjectId dependencyOn(KvDbObjectId objectId) {
    const auto dependency = edit<Dependency>(addObject<Dependency>());
    EXPECT_EQ(dependency->attachToObject(objectId), eOk);
    return dependency.id();
  }
  // Returns the constraint it was given, so that a test can set the value and pass the node on in
  // one expression.
  template <class Constraint>
  Constraint& valued(Constraint& constraint, KvDbEvalVariant value) {
    impOf(constraint)->setValueDependencyId(dependencyOn<KvDbAssocValueDependency>(addObject<Variable>(value)));
    return constraint;
  }
  // The arguments go to the dimension's constructor as world positions. The normal is set apart
  // from them, to bring the dimension into the plane of the geometry.
  template <class Dimension, class... Arguments>
  KvDbObjectPtr<Dimension> dimension(Arguments... arguments) {
    auto made = edit<Dimension>(add<Dimension>(arguments...));
    made->setNormal(planeToWorld.zAxis());
    return made;
  }
  // updateDimension is given nothing but the matrix, so the geometries and the dimension have to
  // be reachable from the node before it is called.
  void update(KvExplicitConstraint& constraint, const Nodes& geometries, const KvDbObject& shown) {
    connect(constraint, geometries);
    constraint.setDimDependencyId(dependencyOn<KvDbAssocDependency>(shown.objectId()));
    impOf(constraint)->updateDimension(planeToWorld);
  }

  // Not const, because the test of rotated dimensions puts another plane here.
  KvGeMatrix3d planeToWorld = KvGeMatrix3d::planeToWorld(tiltedPlane());
};

// Integers are converted to double. The text "9" is not parsed: the call still returns eOk, and
// the value reads -1 as before.
TEST_F(DimensionalConstraint, MeasuredValueIsTheVariablesNumber) {
  const std::pair<KvDbEvalVariant, double> cases[] = {{2.5, 2.5}, {12, 12}, {std::int16_t{7}, 7}, {L"9", -1}};
  for (const auto& [held, expected] : cases) {
    double value = -1;
    EXPECT_EQ(valued(addNode<KvDistanceConstraint>(), held).getMeasuredValue(value), eOk);
    EXPECT_EQ(value, expected);
  }
}

// The steps build on each other: no dependency at all, then one attached to nothing, then the same
// one erased, then an id of an object that is no dependency. The last throws instead of returning
// a status. The caller's value stays -1 through all of them.
TEST_F(DimensionalConstraint, MeasuredValueThatCannotBeHadIsAFailure) {
  auto& constraint = addNode<KvDistanceConstraint>();
  double value = -1;
  EXPECT_EQ(constraint.getMeasuredValue(value), eWrongObjectType);
  impOf(constraint)->setValueDependencyId(addObject<KvDbAssocValueDependency>());
  EXPECT_EQ(constraint.getMeasuredValue(value), eNullObjectId);
  edit(constraint.valueDependencyId())->erase();
  EXPECT_EQ(constraint.getMeasuredValue(value), eWasErased);
  impOf(constraint)->setValueDependencyId(modelSpace());
  EXPECT_THROW(constraint.getMeasuredValue(value), KvError_NotThatKindOfClass);
  EXPECT_EQ(value, -1);
}

// The offsets are plain vectors from the first extension point, not turned with the measured
// direction. The dimension line was at (1, 3) - (1, 1) = (0, 2) and the text at (2, 2) from it,
// and both are found there again from the new first point (0, 0). A segment is shown by its
// midpoint: (2, 8) and (4, 0) give (3, 4), the same as the point in the other round.
TEST_F(DimensionalConstraint, AlignedDimensionKeepsItsOffsets) {
  for (const auto second : {point({3, 4}), segment({2, 8}, {4, 0})}) {
    const auto shown = dimension<KvDbAlignedDimension>(world({1, 1}), world({5, 1}), world({1, 3}));
    shown->setTextPosition(world({3, 3}));
    update(addNode<KvDistanceConstraint>(), {point({0, 0}), second}, *shown);
    EXPECT_THAT(shown->xLine1Point(), isAt({0, 0}));
    EXPECT_THAT(shown->xLine2Point(), isAt({3, 4}));
    EXPECT_THAT(shown->dimLinePoint(), isAt({0, 2}));
    EXPECT_THAT(shown->textPosition(), isAt({2, 2}));
  }
}

TEST_F(DimensionalConstraint, RotatedDimensionTurnsToTheDirectionOfMeasuring) {
  // A quarter turn about Z, so that a direction in the plane at a degrees is one at a + 90 in the world.
  planeToWorld = KvGeMatrix3d::planeToWorld(KvGePlane({10, 0, 5}, KvGeVector3d(0, 1, 0), KvGeVector3d(-1, 0, 0)));
  // The rotation that the dimensions start with. None of the directions below gives 17, so finding
  // it afterwards means that the rotation was left alone.
  constexpr double kUnturned = 17;
  const auto free = [&] { return &addNode<KvDistanceConstraint>(); };
  const auto base = [&] { return segment({0, 0}, {4, 4}); };
  const struct {
    const char* name;
    KvDistanceConstraint* constraint;
    Nodes geometries;
    // Expected rotation in the world, 90 more than in the plane. Two points are measured from the
    // first to the second: (1, 1) to (3, -1) is -45, hence 45. With a line the direction is
    // perpendicular to it and runs from the second geometry to the first, so swapping the line and
    // the point turns 225 into 45. A second line counts by its start point. A point as good as on
    // the line has no side, and gets 45 although it is slightly to the left.
    double degrees;
  } cases[] = {
      {"fixed", &addNode<KvDistanceConstraint>(KvGeVector3d(0, 1, 0)), {point({0, 0}), point({3, 4})}, 180},
      {"two points", free(), {point({1, 1}), point({3, -1})}, 45},
      {"point on the left, line", free(), {point({0, 3}), base()}, 225},
      {"point on the right, line", free(), {point({3, 0}), base()}, 45},
      {"point nearly on the line", free(), {point({1, 1.00002}), base()}, 45},
      {"line, point on the left", free(), {base(), point({0, 3})}, 45},
      {"line, line that starts on the right", free(), {base(), segment({1, 0}, {0, 9})}, 225},
      {"coincident points", free(), {point({1, 1}), point({1, 1})}, kUnturned},
      {"direction line",
       &addNode<KvDistanceConstraint>(KvNodeId{1}, KvDistanceConstraint::kRelativeToLine),
       {point({0, 0}), point({3, 4})},
       kUnturned},
  };
  for (const auto& [name, constraint, geometries, degrees] : cases) {
    const auto shown =
        dimension<KvDbRotatedDimension>(kUnturned * kDegree, world({7, 7}), world({8, 7}), world({7, 9}));
    update(*constraint, geometries, *shown);
    EXPECT_NEAR(shown->rotation() / kDegree, degrees, 1e-9) << name;
    // The offset (0, 2) in the plane is (-2, 0, 0) in the world after the quarter turn. It is kept
    // whatever the rotation.
    EXPECT_THAT(shown->dimLinePoint() - shown->xLine1Point(), IsAt(-2, 0, 0)) << name;
    // Also holds for the rows that keep their rotation: their extension points are still updated.
    EXPECT_THAT(shown->xLine2Point(), testing::Not(isAt({8, 7}))) << name;
  }
}

// Covers too few geometries, geometries of an unsuitable kind, and dimensions that do not match
// the constraint. The rows can share the dimensions because none of them may alter one.
TEST_F(DimensionalConstraint, DimensionStaysWhenItCannotShowTheGeometry) {
  const KvGePoint3d a = world({1, 1}), b = world({5, 1}), c = world({1, 3}), d = world({2, 6});
  const auto aligned = dimension<KvDbAlignedDimension>(a, b, c);
  const auto twoLine = dimension<KvDb2LineAngularDimension>(a, b, a, c, d);
  const auto threePoint = dimension<KvDb3PointAngularDimension>(a, b, c, d);
  const auto radial = dimension<KvDbRadialDimension>(a, b);
  const auto diametric = dimension<KvDbDiametricDimension>(a, b);
  const auto distance = [&] { return &addNode<KvDistanceConstraint>(); };
  // Takes a plain number, so that a row can also pass 2, with which even a diametric dimension
  // stays as it is.
  const auto size = [&](int type) {
    return &addNode<KvRadiusDiameterConstraint>(KvRadiusDiameterConstraint::RadiusDiameterConstrType{type});
  };
  const auto p = point({9, 9}), q = point({7, 8}), line = segment({0, 0}, {1, 2}), round = circle({4, 4}, 1);

  const std::tuple<KvExplicitConstraint*, Nodes, KvDbDimension*> cases[] = {
      {distance(), {p}, aligned.get()},
      {distance(), {p, ray()}, aligned.get()},
      {distance(), {&addNode<KvConstrainedLine>(), p}, aligned.get()},
      {distance(), {p, round}, aligned.get()},
      {distance(), {p, q}, radial.get()},
      {&addNode<KvAngleConstraint>(), {line}, twoLine.get()},
      {&addNode<KvAngleConstraint>(), {line, &addNode<KvConstrainedDatumLine>()}, twoLine.get()},
      {&addNode<Kv3PointAngleConstraint>(), {p, q}, threePoint.get()},
      {&addNode<Kv3PointAngleConstraint>(), {p, q, line}, threePoint.get()},
      {size(0), {}, radial.get()},
      {size(0), {line}, radial.get()},
      {size(0), {round}, diametric.get()},
      {size(1), {round}, radial.get()},
      {size(2), {round}, diametric.get()},
  };
  for (const auto& [constraint, geometries, shown] : cases) {
    // The first call is made while the node has neither connections nor a dimension, and must do
    // nothing.
    impOf(constraint)->updateDimension(planeToWorld);
    update(*constraint, geometries, *shown);
    // Every update sets the text's position.
    ASSERT_TRUE(shown->isUsingDefaultTextPosition()) << "node " << constraint->nodeId();
  }

  // An object that is no dimension makes the update throw. So does a three-point dimension on an
  // angle between two lines, whereas a distance silently leaves a radial dimension alone, as in
  // the rows above.
  EXPECT_THROW(update(*distance(), {p, q}, *read(Drawing::line(a, b))), KvError_NotThatKindOfClass);
  EXPECT_THROW(update(addNode<KvAngleConstraint>(), {line, line}, *threePoint), KvError_NotThatKindOfClass);
}

// The old arc point is 5 from the origin, where the old arms would meet if extended, and the new
// one is 5 from the new crossing. In sectors 0 and 3 the angle runs counterclockwise from the
// first arm to the second, in 1 and 2 clockwise, and the arc point halves it. Sector 0 goes from
// 90 to 180 and gives 135. The old point (3, -4) lies outside the old angle, which moves the
// result to the opposite side, -45.
TEST_F(DimensionalConstraint, AngularDimensionKeepsItsRadiusAndSide) {
  // The dimension's arms leave the origin along X and Y. The lines now cross at `vertex`, along Y and against X.
  const Spot vertex{2, 1}, s0{2, 2}, e0{2, 6}, s1{1, 1}, e1{-3, 1};
  const struct {
    int sector;
    Spot oldArcPoint;
    std::array<Spot, 4> arms;
    Spot arcPoint;
  } cases[] = {
      {0, {3, 4}, {s0, e0, s1, e1}, polar(vertex, 5, 135)},
      {0, {3, -4}, {s0, e0, s1, e1}, polar(vertex, 5, -45)},
      {1, {3, 4}, {e1, s1, s0, e0}, polar(vertex, 5, 225)},
      {2, {3, 4}, {s1, e1, s0, e0}, polar(vertex, 5, 135)},
      {3, {3, -4}, {s0, e0, e1, s1}, polar(vertex, 5, 45)},
      {7, {3, 4}, {{{1, 0}, {4, 0}, {0, 2}, {0, 3}}}, polar({0, 0}, 5, 45)},
  };
  for (const auto& [sector, oldArcPoint, arms, arcPoint] : cases) {
    SCOPED_TRACE(sector);
    const auto shown = dimension<KvDb2LineAngularDimension>(world({1, 0}), world({4, 0}), world({0, 2}), world({0, 3}),
                                                            world(oldArcPoint));
    update(addNode<KvAngleConstraint>(Sector{sector}), {segment(s0, e0), segment(s1, e1)}, *shown);
    EXPECT_THAT(shown->xLine1Start(), isAt(arms[0]));
    EXPECT_THAT(shown->xLine1End(), isAt(arms[1]));
    EXPECT_THAT(shown->xLine2Start(), isAt(arms[2]));
    EXPECT_THAT(shown->xLine2End(), isAt(arms[3]));
    EXPECT_THAT(shown->arcPoint(), isAt(arcPoint));
    EXPECT_THAT(shown->textPosition(), isAt(arcPoint));
  }
}

// The lines are parallel and have no crossing. The arc is centered midway between their starts (2,
// 0) and (0, 2), at (1, 1), and the radius 5 is laid off to the left of the first arm, which gives
// (1, 6).
TEST_F(DimensionalConstraint, OppositeArmsPutTheArcToTheLeftOfTheFirst) {
  const auto shown =
      dimension<KvDb2LineAngularDimension>(world({0, 0}), world({4, 0}), world({0, 0}), world({0, 3}), world({3, 4}));
  update(addNode<KvAngleConstraint>(), {segment({2, 0}, {6, 0}), segment({0, 2}, {-1, 2})}, *shown);
  EXPECT_THAT(shown->arcPoint(), isAt({1, 6}));
}

// The arc point is turned from the first arm by half the constraint's value, not placed between
// the points. In sector 1 the first arm points from (1, 3) down to (1, 1), at -90, and 45 more
// gives -45, although the points there do not span 90 degrees. Sector 2 turns clockwise. Sector 7
// keeps the old points: 90 + 45 = 135. The radius 5 comes from the old arc point (-3, 4).
TEST_F(DimensionalConstraint, ThreePointDimensionPutsItsArcAtHalfTheValue) {
  const Spot p0{1, 1}, p1{4, 1}, p2{1, 3};
  const struct {
    int sector;
    Spot center, first, second;
    double degrees;
  } cases[] = {{0, p0, p1, p2, 45},
               {1, p2, p0, p1, -45},
               {2, p0, p1, p2, -45},
               {3, p0, p1, p2, 45},
               {7, {0, 0}, {0, 2}, {-1, 0}, 135}};
  for (const auto& [sector, center, first, second, degrees] : cases) {
    SCOPED_TRACE(sector);
    const auto shown =
        dimension<KvDb3PointAngularDimension>(world({0, 0}), world({0, 2}), world({-1, 0}), world({-3, 4}));
    update(valued(addNode<Kv3PointAngleConstraint>(Sector{sector}), 90), {point(p0), point(p1), point(p2)}, *shown);
    EXPECT_THAT(shown->centerPoint(), isAt(center));
    EXPECT_THAT(shown->xLine1Point(), isAt(first));
    EXPECT_THAT(shown->xLine2Point(), isAt(second));
    EXPECT_THAT(shown->arcPoint(), isAt(polar(center, 5, degrees)));
    EXPECT_THAT(shown->textPosition(), isAt(polar(center, 5, degrees)));
  }

  // The multiplier is set on the class, not on a node, so it would outlive this test. The guard is
  // declared before the change and puts it back even if something below throws. With 1, the value
  // is taken as radians: half of pi is a quarter turn from the first arm, which ends at (1, 6).
  const KvScopeExit restore([] { KvAngleConstraint::setAngleMultiplier(kDegree); });
  KvAngleConstraint::setAngleMultiplier(1);
  const auto shown =
      dimension<KvDb3PointAngularDimension>(world({0, 0}), world({0, 2}), world({-1, 0}), world({-3, 4}));
  update(valued(addNode<Kv3PointAngleConstraint>(), KvGe::kPi), {point(p0), point(p1), point(p2)}, *shown);
  EXPECT_THAT(shown->arcPoint(), isAt({1, 6}));
}

// The direction from the center is kept: (4, 5) - (1, 1) is (0.6, 0.8) times 5, and times the new
// radius 10 it leads from (-2, 0) to (4, 8). The text keeps its offset (1, 6) from the center,
// which is not scaled.
TEST_F(DimensionalConstraint, RadiusFollowsACircle) {
  const auto shown = dimension<KvDbRadialDimension>(world({1, 1}), world({4, 5}));
  shown->setTextPosition(world({2, 7}));
  update(addNode<KvRadiusDiameterConstraint>(), {circle({-2, 0}, 10)}, *shown);
  EXPECT_THAT(shown->center(), isAt({-2, 0}));
  EXPECT_THAT(shown->chordPoint(), isAt({4, 8}));
  EXPECT_THAT(shown->textPosition(), isAt({-1, 6}));
}

// The chord point keeps its angle unless that is too near an end or off the arc. On 0..90 it is
// held to 40..50, on 0..20 to 2..18, and on 30..31 it goes to the middle. An angle off the arc
// goes to the nearer limit: 300 is 60 before the start and becomes 40, 150 is 60 past the end and
// becomes 50. The arc 300..420 passes zero, so 10 lies well inside it.
TEST_F(DimensionalConstraint, RadiusKeepsAwayFromTheEndsOfAnArc) {
  const struct {
    double from, to, before, after;
  } cases[] = {
      {0, 90, 10, 40},  {0, 90, 80, 50},    {0, 90, 44, 44},      {0, 20, 10, 10},
      {0, 20, 1, 2},    {0, 20, 19.5, 18},  {30, 31, 30.1, 30.5}, {0, 90, 300, 40},
      {0, 90, 150, 50}, {300, 420, 10, 10}, {300, 420, 50, 20},
  };
  for (const auto& [from, to, before, after] : cases) {
    const auto shown = dimension<KvDbRadialDimension>(world({1, 1}), world(polar({1, 1}, 1, before)));
    update(addNode<KvRadiusDiameterConstraint>(), {arc({3, -2}, 4, from, to)}, *shown);
    EXPECT_THAT(shown->chordPoint(), isAt(polar({3, -2}, 4, after))) << from << ".." << to << " at " << before;
  }
}

// The old center is the middle of both chord points, (1, 1). The direction and the text's offset
// are carried over from there as for a radius. For a full circle both extension angles are 0.
TEST_F(DimensionalConstraint, DiameterFollowsAndNotesTheEndsOfAnArc) {
  const std::tuple<KvConstraintGroupNode*, double, double> cases[] = {{circle({-2, 0}, 10), 0, 0},
                                                                      {arc({-2, 0}, 10, 30, 200), 30, 200}};
  for (const auto& [geometry, start, end] : cases) {
    const auto shown = dimension<KvDbDiametricDimension>(world({4, 5}), world({-2, -3}));
    shown->setTextPosition(world({2, 7}));
    update(addNode<KvRadiusDiameterConstraint>(KvRadiusDiameterConstraint::kDiameter), {geometry}, *shown);
    EXPECT_THAT(shown->chordPoint(), isAt({4, 8}));
    EXPECT_THAT(shown->farChordPoint(), isAt({-8, -8}));
    EXPECT_THAT(shown->textPosition(), isAt({-1, 6}));
    EXPECT_NEAR(shown->extArcStartAngle() / kDegree, start, 1e-9);
    EXPECT_NEAR(shown->extArcEndAngle() / kDegree, end, 1e-9);
  }
}

}  // namespace
