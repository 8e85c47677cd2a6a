// Every constraint that the solver holds, on every kind of geometry that it accepts, measured on the entities
// themselves.

#include "constraints/group/path_index.h"
#include "edited_sketch.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"
#include "subent/pers_subent_id_pe.h"

namespace {

using Type = KvGeomConstraint::GeomConstraintType;
using Path = KvDbFullSubentPath;

// The values index the name table in nameOf, so a kind added or moved here needs the same change
// there.
enum Kind {
  kPoint,
  kLineEnd,
  kLineMid,
  kArcEnd,
  kArcMid,
  kCenter,
  kVertex,
  kSplineStart,
  kTextPoint,
  kSegment,
  kSide,
  kEllipseAxis,
  kTextBaseLine,
  kRay,
  kXline,
  kCircle,
  kArc,
  kBulge,
  kEllipse,
  kEllipticalArc,
  kSpline,
};
using Kinds = std::vector<Kind>;

const Kinds kPoints{kPoint, kLineEnd, kLineMid, kArcEnd, kArcMid, kCenter, kVertex, kSplineStart, kTextPoint};
const Kinds kLines{kSegment, kSide, kEllipseAxis, kTextBaseLine, kRay, kXline};
const Kinds kCircles{kCircle, kArc, kBulge};
const Kinds kConics{kCircle, kArc, kBulge, kEllipse, kEllipticalArc};

struct Case {
  Type type;
  Kinds kinds;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  const auto add = [&](Type type, const Kinds& kinds) {
    const auto isSame = [&](const Case& known) { return known.type == type && known.kinds == kinds; };
    // Repeats arise when a kind is also a partner, and when two lists overlap: a circle with an
    // xline comes from both tangent lines below. Nine point kinds with three partners give 54
    // calls but 45 cases.
    if (std::ranges::none_of(cases, isSame)) cases.push_back({type, kinds});
  };
  // Each of the kinds with each partner, as the first pick and as the second.
  const auto pairUp = [&](Type type, const Kinds& kinds, const Kinds& partners) {
    for (const Kind partner : partners) {
      for (const Kind kind : kinds) {
        add(type, {kind, partner});
        add(type, {partner, kind});
      }
    }
  };
  for (const Type type : {Type::kHorizontal, Type::kVertical}) {
    for (const Kind kind : kLines) add(type, {kind});
    pairUp(type, kPoints, {kPoint, kCenter, kVertex});
  }
  for (const Type type : {Type::kParallel, Type::kPerpendicular, Type::kColinear}) {
    pairUp(type, kLines, {kSegment, kRay, kEllipseAxis});
  }
  pairUp(Type::kCoincident, kPoints, {kLineEnd, kPoint, kArcEnd});
  // Coincidence of a curve needs a point on the other side, so the three families of curves are
  // paired with points instead of with each other.
  for (const Kinds& curves : {kLines, kConics, Kinds{kSpline}}) pairUp(Type::kCoincident, curves, {kPoint, kVertex});
  pairUp(Type::kConcentric, kConics, {kCircle, kEllipse});
  pairUp(Type::kTangent, kLines, {kCircle, kEllipse});
  pairUp(Type::kTangent, kConics, {kXline, kArc, kSegment});
  pairUp(Type::kEqualRadius, kCircles, {kCircle, kBulge});
  // Rays and xlines are left out, since length() needs two end points to measure between.
  pairUp(Type::kEqualLength, {kSegment, kSide, kEllipseAxis}, {kSegment});
  add(Type::kEqualLength, {kSide, kSide});
  add(Type::kEqualLength, {kEllipseAxis, kSide});
  add(Type::kEqualLength, {kSide, kEllipseAxis});
  for (const Kind kind : {kPoint, kLineEnd, kSegment, kXline, kCircle, kArc, kEllipse}) {
    // The mirrored picks are of one kind, and the axis has to be the third pick, so nothing is
    // swapped here.
    for (const Kind axis : {kSegment, kXline}) add(Type::kSymmetric, {kind, kind, axis});
  }
  pairUp(Type::kG2Smooth, {kSplineStart, kLineEnd, kArcEnd}, {kSplineStart});
  return cases;
}

// A sub-entity as its entity has it now, in the work plane.
struct Shape {
  KvGePoint3d point;       // a center, or any point of a line
  KvGeVector3d direction;  // of a line or a major axis
  // Zero for points, lines and splines, and equal to the minor radius for a circle. The other
  // methods tell a conic by it.
  double radius = 0;
  double minorRadius = 0;
  // Null for a vertex, which is how errorOf tells a point from a curve.
  std::unique_ptr<KvGeCurve3d> curve;

  // A spline has a curve and no radius either, but its direction stays zero.
  bool isLine() const { return curve && radius == 0 && !direction.isZeroLength(); }
  double length() const { return curve->startPoint().distanceTo(curve->endPoint()); }
  // The direction turned a quarter to the left within the plane. The direction has to be a unit
  // vector for the measurements below to be true lengths.
  KvGeVector3d across() const { return {-direction.y, direction.x, 0}; }
  // Of a conic.
  KvGePoint3d pointAt(double angle) const {
    // The angle is the parameter of the ellipse, not the polar angle. With radii 4 and 2 along x,
    // an angle of pi / 2 gives the point 2 above the centre.
    return point + direction * radius * std::cos(angle) + across() * minorRadius * std::sin(angle);
  }
  // Signed, from the whole line or conic, and near to a distance when it is small.
  double offsetOf(const KvGePoint3d& p) const {
    const double x = (p - point).dotProduct(direction);
    const double y = (p - point).dotProduct(across());
    // Relative to the size of the conic and negative inside it: with a radius of 4, a point 5 from
    // the centre along the major axis gives 5 / 4 - 1 = 0.25.
    if (radius > 0) return std::hypot(x / radius, y / minorRadius) - 1;
    // A line gives a signed distance, so that the two sides can be told apart; a spline gives a
    // plain distance.
    return isLine() ? y : curve->distanceTo(p);
  }
};

// How far the conic is from touching the other shape, on either side.
double gapBetween(const Shape& conic, const Shape& other) {
  // Near a touching point the offset grows with the square of the angle. For a circle of radius 4
  // against a line, half a step is about 0.00016, which costs 5e-8 at worst, well within the
  // tolerance of 1e-6. Far fewer samples would fail a true tangent.
  constexpr int kSamples = 20000;
  double least = HUGE_VAL;
  double most = -HUGE_VAL;
  for (int i = 0; i < kSamples; ++i) {
    const double offset = other.offsetOf(conic.pointAt(KvGe::kTwoPi * i / kSamples));
    least = std::min(least, offset);
    most = std::max(most, offset);
  }
  // Touching from one side brings the least offset to zero, from the other side the greatest. A
  // circle of radius 2 whose centre is 1 from a line has offsets from -1 to 3, so it crosses the
  // line and the gap is 1.
  return std::min(std::abs(least), std::abs(most));
}

class HeldConstraint : public EditedSketch, public testing::WithParamInterface<Case> {
 protected:
  // About the origin, and bound.
  Path make(Kind kind) {
    // Each call adds a new entity, also where a point kind is taken from a curve made by a nested
    // call, so two picks of the same kind are never on one entity.
    switch (kind) {
      case kPoint: return startOf(point(1, 1));
      case kLineEnd: return endOf(make(kSegment).leafId());
      case kLineMid: return midOf(make(kSegment).leafId());
      case kArcEnd: return endOf(make(kArc).leafId());
      case kArcMid: return midOf(make(kArc).leafId());
      case kCenter: return centerOf(make(kCircle).leafId());
      case kVertex: return vertexOf(make(kSide).leafId(), 2);
      case kSplineStart: return startOf(spline(0));
      case kTextPoint: return boundPath(startOf(text()));
      case kSegment: return edgeOf(segment(-3, 0, 4, 0));
      case kSide: return boundPath(edgeOf(square(), 1));
      case kEllipseAxis: return boundPath({ellipse(0, 0), kMajorAxis});
      case kTextBaseLine: return boundPath({text(), kTextAxis});
      case kRay: return boundPath(edgeOf(add<KvDbRay>(at(0, 0), along(1, 0))));
      case kXline: return boundPath(edgeOf(add<KvDbXline>(at(0, 0), along(1, 0))));
      case kCircle: return edgeOf(circle(0, 0, 2));
      case kArc: return edgeOf(quarterArc(0, 0, 3));
      case kBulge: {
        const KvDbObjectId id = square();
        // Bulges are indexed from 0 and edges from 1, so the bulge at index 1 bends edge 2.
        edit<KvDbPolyline>(id)->setBulgeAt(1, -0.5);
        return boundPath(edgeOf(id, 2));
      }
      case kEllipse: return edgeOf(ellipse(0, 0));
      case kEllipticalArc: return boundPath(edgeOf(add<KvDbEllipse>(at(0, 0), normal(), along(4, 0), 0.5, 0.3, 2.5)));
      case kSpline: return edgeOf(spline(0));
    }
    return {};
  }
  Path boundPath(const Path& path) { return bind(path), path; }
  KvDbObjectId text() {
    const KvDbObjectId id = add<KvDbText>(KvGePoint3d(), L"plate");
    // The text is made flat at the world origin, so it still has to be carried into the work
    // plane.
    transform(id, KvGeMatrix3d::planeToWorld(tiltedPlane()));
    return id;
  }

  // Reads the geometry from the entity in the database rather than from the constraint model, so a
  // solution that was never written back counts as an error.
  static Shape shapeOf(const Path& path) {
    const KvGeMatrix3d toPlane = KvGeMatrix3d::worldToPlane(tiltedPlane());
    const auto entity = read<KvDbEntity>(path.leafId());
    const KvDbAssocPersSubentIdPE* const parts = KvDbAssocPersSubentIdPE::of(entity.get());
    Shape shape;
    if (path.subentId().type() == KvDb::kVertexSubentType) {
      EXPECT_EQ(parts->getVertexSubentityGeometry(entity.get(), path.subentId(), shape.point), eOk);
      shape.point.transformBy(toPlane);
      return shape;
    }
    EXPECT_EQ(parts->getEdgeSubentityGeometry(entity.get(), path.subentId(), shape.curve), eOk);
    shape.curve->transformBy(toPlane);
    if (const auto* const line = dynamic_cast<KvGeLinearEnt3d*>(shape.curve.get())) {
      // Moving the curve hands over its ownership but leaves the object where it is, and the
      // values are read from left to right before that.
      return {line->pointOnLine(), line->direction(), 0, 0, std::move(shape.curve)};
    }
    if (const auto* const arc = dynamic_cast<KvGeCircArc3d*>(shape.curve.get())) {
      // A circle has no axis of its own. Any unit direction serves once both radii are equal, and
      // the ellipse formulas then hold for it too.
      return {arc->center(), KvGeVector3d::kXAxis, arc->radius(), arc->radius(), std::move(shape.curve)};
    }
    if (const auto* const arc = dynamic_cast<KvGeEllipArc3d*>(shape.curve.get())) {
      return {arc->center(), arc->majorAxis(), arc->majorRadius(), arc->minorRadius(), std::move(shape.curve)};
    }
    return shape;
  }

  // The unit tangent and the curvature vector where a curve has the picked end.
  static std::pair<KvGeVector3d, KvGeVector3d> bendAt(const Path& end) {
    if (const auto line = open<KvDbLine>(end.leafId())) return {(line->endPoint() - line->startPoint()).normal(), {}};
    if (const auto arc = open<KvDbArc>(end.leafId())) {
      const KvGeVector3d inwards = arc->center() - arc->getEndPoint().value();
      // The vector to the centre has length r, so dividing by r squared leaves the curvature 1 /
      // r: for a radius of 3, 3 / 9. Its cross product with the normal points the way the arc
      // runs.
      return {inwards.crossProduct(arc->normal()).normal(), inwards / (arc->radius() * arc->radius())};
    }
    const KvGePoint3dArray p = read<KvDbSpline>(end.leafId())->nurbCurve().controlPoints();
    const KvGeVector3d leg = p[1] - p[0];
    const KvGeVector3d sideways = (p[2] - p[1]) - leg.normal() * leg.normal().dotProduct(p[2] - p[1]);
    // For a cubic on its first four control points, the first derivative is 3 times the first leg
    // and the second has 6 times the sideways part of the next leg. Curvature is the second over
    // the square of the first: 6 / 9, or 2 / 3.
    return {leg.normal(), sideways * (2.0 / 3) / leg.dotProduct(leg)};
  }

  static double asymmetry(const Shape& a, const Shape& b, const Shape& axis) {
    const KvGeMatrix3d mirror = KvGeMatrix3d::mirroring(axis.point, axis.across());
    // The direction of a circle is arbitrary and a point has none, so neither can be twisted. The
    // cross product also lets lines and ellipses pass that point the opposite way.
    const double twist =
        a.radius == a.minorRadius && !a.isLine() ? 0 : (mirror * a.direction).crossProduct(b.direction).z;
    // The point of a line may be anywhere along it, so it only has to fall on the other line.
    // Centres and points have to meet exactly.
    const double miss = a.isLine() ? b.offsetOf(mirror * a.point) : b.point.distanceTo(mirror * a.point);
    return std::abs(twist) + std::abs(miss) + std::abs(a.radius - b.radius) + std::abs(a.minorRadius - b.minorRadius);
  }

  // The picks as they stand now. An axis that the solve makes the shorter one changes places with the other axis of its
  // ellipse, and its line goes over to that axis: the line, not the pick, is measured.
  KvArray<Path> nowAt(const KvArray<Path>& picks, const std::vector<KvNodeId>& axisLines) const {
    KvArray<Path> paths;
    for (int i = 0; i < picks.length(); ++i) {
      // Picks that are no ellipse axis carry kNoNodeId, find no line here and stay as they are.
      const auto* const line = node<KvConstrainedGeometry>(axisLines[i]);
      paths.append(line ? firstPathOf(*line) : picks[i]);
    }
    return paths;
  }

  // 0 when the constraint holds.
  static double errorOf(Type type, const KvArray<Path>& picks) {
    const Shape a = shapeOf(picks.first());
    // With a single pick both shapes are the same one, and the cases that have one pick look at
    // its direction alone.
    const Shape b = shapeOf(picks[picks.length() > 1 ? 1 : 0]);
    // Lets horizontal and vertical treat a line and a pair of points alike: either the direction
    // of the line or the way from the first point to the second.
    const KvGeVector3d run = a.curve ? a.direction : b.point - a.point;
    switch (type) {
      case kHorizontal: return run.y;
      case kVertical: return run.x;
      case kParallel: return a.direction.dotProduct(b.across());
      case kPerpendicular: return a.direction.dotProduct(b.direction);
      // Two conditions in one number: no angle between the lines, and a point of the second on the
      // first.
      case kColinear: return std::hypot(a.direction.dotProduct(b.across()), a.offsetOf(b.point));
      // Offsets are taken from the whole line or conic, so a point on the extension of a segment
      // or an arc still counts as coincident.
      case kCoincident: return a.curve ? a.offsetOf(b.point) : b.curve ? b.offsetOf(a.point) : run.length();
      case kConcentric: return a.point.distanceTo(b.point);
      // The first argument is the one sampled, so it has to be the conic; a line may be either
      // pick.
      case kTangent: return a.isLine() ? gapBetween(b, a) : gapBetween(a, b);
      case kEqualRadius: return a.radius - b.radius;
      case kEqualLength: return a.length() - b.length();
      case kSymmetric: return asymmetry(a, b, shapeOf(picks[2]));
      // Reached by the smooth constraint. The ends have to meet, their tangents have to be
      // parallel and their curvature vectors equal. Parallel is enough, since two splines that
      // both start at the joint leave it in opposite directions.
      default: {
        const auto [tangent, curvature] = bendAt(picks[0]);
        const auto [otherTangent, otherCurvature] = bendAt(picks[1]);
        return run.length() + tangent.crossProduct(otherTangent).length() + (curvature - otherCurvature).length();
      }
    }
  }
};

TEST_P(HeldConstraint, HoldsOnceAddedAndAfterAnEdit) {
  const auto& [type, kinds] = GetParam();
  // One place for each pick, different enough to break the constraint at first. Matrices apply
  // from right to left: scale, turn, then shift. The scale keeps sizes apart: two circles of
  // radius 2 become 2 and 2.6, so an equal radius is not there from the start.
  const KvGeMatrix3d places[] = {turn(0.4), shift(9, 4) * turn(1.1) * KvGeMatrix3d::scaling(1.3, at(0, 0)),
                                 shift(5, 1) * turn(1.9)};
  KvArray<Path> picks;
  std::vector<KvNodeId> axisLines;
  for (const Kind kind : kinds) {
    const int index = picks.append(make(kind));
    transform(picks.last().leafId(), places[index]);
    // The line is remembered by its node before anything is solved, because the solve may hand it
    // over to the other axis.
    axisLines.push_back(kind == kEllipseAxis ? idOf(picks.last()) : kNoNodeId);
  }
  header().m_skipStaticOnce = true;
  settle();
  // A constraint that already held would pass the checks below without any solving.
  ASSERT_GT(std::abs(errorOf(type, picks)), 0.01);

  addAndSolve(type, picks);
  EXPECT_NEAR(errorOf(type, nowAt(picks, axisLines)), 0, 1e-6) << "once added";

  const KvDbObjectId edited = picks.first().leafId();
  const KvGePoint3d before = read<KvDbEntity>(edited)->getGripPoints().first();
  // The turn changes directions and the shift changes positions, so constraints of either sort are
  // disturbed.
  transform(edited, shift(0.7, 0.4) * turn(0.05));
  evaluate();
  EXPECT_NEAR(errorOf(type, nowAt(picks, axisLines)), 0, 1e-6) << "after the edit";
  // Putting the entity back where it was would also satisfy the constraint, so the edit itself has
  // to survive in part.
  EXPECT_GT(read<KvDbEntity>(edited)->getGripPoints().first().distanceTo(before), 0.1) << "the edit was undone";
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  // Indexed by the numeric value of the type, so the order has to follow that enumeration. Normal
  // keeps its place although no case uses it.
  static constexpr const char* kTypes[] = {"Horizontal",  "Vertical",   "Parallel",   "Perpendicular", "Normal",
                                           "Colinear",    "Coincident", "Concentric", "Tangent",       "EqualRadius",
                                           "EqualLength", "Symmetric",  "Smooth"};
  static constexpr const char* kKinds[] = {
      "Point",       "LineEnd",   "LineMid", "ArcEnd", "ArcMid",      "Center",        "Vertex",
      "SplineStart", "TextPoint", "Segment", "Side",   "EllipseAxis", "TextBaseLine",  "Ray",
      "Xline",       "Circle",    "Arc",     "Bulge",  "Ellipse",     "EllipticalArc", "Spline"};
  std::string name = kTypes[info.param.type];
  for (const Kind kind : info.param.kinds) name += std::string("_") + kKinds[kind];
  // The index keeps names unique, but it also means that a case added in the middle of allCases
  // renames those after it.
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(, HeldConstraint, testing::ValuesIn(allCases()), nameOf);

}  // namespace
