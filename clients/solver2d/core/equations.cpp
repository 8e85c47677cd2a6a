#include "solver2d/core/equations.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "solver2d/core/curves.h"

namespace solver2d {
namespace {

using enum GeometryKind;
using std::numbers::pi;

// As a share of the size of the part: how far from the middle of its chord the middle of an arc is measured at least.
constexpr double kMiddleReach = 1e-6;

double signOf(double value) { return value < 0 ? -1 : 1; }

// Positive to the left of the line.
Real offsetFrom(Tape& tape, const GeometryVariables& line, const RealVec& point) {
  return cross(directionAt(tape(line.angle)), point - tape(line.position));
}

RealVec mirrored(Tape& tape, const GeometryVariables& axis, const RealVec& point) {
  const RealVec normal = leftOf(directionAt(tape(axis.angle)));
  return point - 2 * dot(normal, point - tape(axis.position)) * normal;
}

// How two conics touch.
struct Touch {
  Vec2 normal;      // the outward normal of the first
  double side = 1;  // 1 if it is that of the second too, so that one lies inside the other
  double gap = 0;
};

Touch nearestTouch(const Conic& a, const Conic& b, double side) {
  const auto gapAt = [&](Vec2 normal) { return length(a.pointFacing(normal) - b.pointFacing(side * normal)); };
  constexpr int kSampleCount = 96;
  const Vec2 normal = a.isCircle() && b.isCircle()
                          ? signOf(a.radius() - side * b.radius()) * unit(b.center() - a.center())
                          : directionAt(argumentOfLeast([&](double angle) { return gapAt(directionAt(angle)); }, -pi,
                                                        pi, kSampleCount));
  return {normal, side, gapAt(normal)};
}

Touch nearestTouch(const Conic& a, const Conic& b) {
  return std::ranges::min({nearestTouch(a, b, -1), nearestTouch(a, b, 1)}, {}, &Touch::gap);
}

// The place at which two curves are tangent, and the angle of their common tangent.
//
// Curves that are tangent and also share a point must be told to touch at that point. As separate equations the two
// conditions have a double root, at which the point seems free to slide and Newton's method crawls.
struct Contact {
  GeometryId point = kNoGeometry;  // if the place is a point of the sketch
  PointVariable position;
  Variable angle;

  Vec2 normal() const { return leftOf(directionAt(angle.start)); }
};

class EquationWriter {
 public:
  EquationWriter(const Sketch& part, const Frame& frame, const Variables& variables, Problem& problem)
      : m_part(part), m_frame(frame), m_variables(variables), m_problem(problem) {
    m_placements.reserve(part.constraints.size());
  }

  void write() {
    findCurvesAtSites();
    for (const Constraint& constraint : m_part.constraints) {
      if (constraint.kind == ConstraintKind::kTangent) addTangent(constraint);
    }
    for (const Constraint& constraint : m_part.constraints) addOther(constraint);
    for (GeometryId id = 0; id < std::ssize(m_part.geometries); ++id) addExtents(id);
  }

 private:
  void addOther(const Constraint& constraint) {
    const auto [a, b, c, d] = constraint.operands;
    switch (constraint.kind) {
      case ConstraintKind::kCoincident:
        if (kindOf(a) != kindOf(b)) addPointOnCurve(a, b, constraint.parameters[1]);
        break;
      case ConstraintKind::kNormal: addPointOnLine(b, a); break;
      case ConstraintKind::kSymmetric: addSymmetric(a, b, c); break;
      case ConstraintKind::kEqualDistance: addEqualDistance(a, b, c, d); break;
      case ConstraintKind::kEquidistant: addEquidistant(a, b, c); break;
      case ConstraintKind::kEqualCurvature: addEqualCurvature(constraint); break;
      default: break;
    }
  }

  void addPointOnCurve(GeometryId point, GeometryId curve, std::optional<double> parameter) {
    if (kindOf(curve) == kLine) return addPointOnLine(point, curve);
    if (kindOf(curve) == kCircle) parameter.reset();
    if (!parameter && !claimPlacement(point, curve)) return;

    const PointVariable& position = positionOf(point);
    if (kindOf(curve) == kSpline) {
      const Spline spline = splineOf(curve);
      addPointAt(position, spline, parameter ? Variable{spline.basis().clamp(*parameter)} : addSlider(spline, point));
    } else {
      const Conic conic = conicOf(curve);
      const Variable angle =
          parameter ? Variable{*parameter} : addAngle(conic.parameterNear(position.start()), conic.radius());
      addPointAt(position, conic, angle);
      m_swingsOfRadii.try_emplace(m_variables[curve].radius.unknown, angle);
    }
  }

  void addPointOnLine(GeometryId point, GeometryId line) {
    const PointVariable& position = positionOf(point);
    const bool isAnchor = !position.isConstant() && position.x.unknown == positionOf(line).x.unknown;
    if (isAnchor || !claimPlacement(point, line)) return;
    add([&position, &line = m_variables[line]](Tape& tape) { return offsetFrom(tape, line, tape(position)); });
  }

  template <class Curve>
  void addPointAt(const PointVariable& position, const Curve& curve, const Variable& parameter) {
    addVector([=](Tape& tape) { return curve.pointAt(tape, tape(parameter)) - tape(position); });
  }

  Variable addSlider(const Spline& spline, GeometryId point) {
    const SplineBasis& basis = spline.basis();
    const double start = spline.parameterNear(positionOf(point).start());
    const double span = (basis.endParameter() - basis.startParameter()) / basis.spanCount();
    const double spanLength = std::max(length(spline.legAt(start)), 1e-3 * m_frame.size);
    const Variable slider = m_problem.add(start, spanLength / span, span / 4);
    m_problem.ranges.push_back({slider, basis.startParameter(), basis.endParameter()});
    return slider;
  }

  void addTangent(const Constraint& constraint) {
    const GeometryId a = constraint.operands[0];
    const GeometryId b = constraint.operands[1];
    if (kindOf(b) == kSpline) return addSplineTangent(constraint);

    Contact contact{.point = sharedPoint(a, b)};
    const auto placeNear = [&](Vec2 start) {
      contact.position = contact.point == kNoGeometry ? m_problem.addPoint(start) : positionOf(contact.point);
    };
    if (kindOf(a) == kLine) {
      const double side = -signOf(cross(shapeOf(a).direction, shapeOf(b).position - shapeOf(a).position));
      contact.angle = m_variables[a].angle;
      placeNear(conicOf(b).pointFacing(side * contact.normal()));
      touchLine(contact, a);
      touchConic(contact, b, side);
    } else {
      const Touch touch = touchOf(conicOf(a), conicOf(b), contact.point);
      contact.angle = addAngle(angleOf(touch.normal) - pi / 2, std::min(conicOf(a).radius(), conicOf(b).radius()));
      placeNear(conicOf(a).pointFacing(touch.normal));
      touchConic(contact, a, 1);
      touchConic(contact, b, touch.side);
    }
  }

  Touch touchOf(const Conic& a, const Conic& b, GeometryId sharedPoint) const {
    if (sharedPoint == kNoGeometry) return nearestTouch(a, b);
    const Vec2 point = positionOf(sharedPoint).start();
    Touch touch{.normal = a.normalNear(point)};
    touch.side = signOf(dot(touch.normal, b.normalNear(point)));
    if (a.isCircle() && b.isCircle()) {
      // Circles that touch already keep their sides, wherever the point is.
      const Touch other = nearestTouch(a, b, -touch.side);
      if (other.gap <= m_frame.tolerance()) return other;
    }
    return touch;
  }

  void addSplineTangent(const Constraint& constraint) {
    const GeometryId other = constraint.operands[0];
    const Spline spline = splineOf(constraint.operands[1]);
    const double parameter = parameterOf(constraint, 1);
    const Vec2 leg = spline.legAt(parameter);

    Contact contact{.point = spline.controlPointAt(parameter)};
    contact.position =
        contact.point == kNoGeometry ? m_problem.addPoint(spline.pointAt(parameter)) : positionOf(contact.point);
    contact.angle = kindOf(other) == kLine ? m_variables[other].angle : addAngle(angleOf(leg), length(leg));
    touchSpline(contact, spline, parameter);
    switch (kindOf(other)) {
      case kLine: touchLine(contact, other); break;
      case kSpline:
        touchSpline(contact, splineOf(other), parameterOf(constraint, 0), joinSenseOf(other, constraint.operands[1]));
        break;
      default: touchConic(contact, other, sideOf(conicOf(other), spline, parameter)); break;
    }
  }

  // Where equal curvature joins two splines, it says whether they run on the same way or meet head to head, and their
  // tangency follows that rather than the present legs: splines that start off the same way would meet in a cusp.
  std::optional<double> joinSenseOf(GeometryId a, GeometryId b) const {
    for (const Constraint& constraint : m_part.constraints) {
      if (constraint.kind != ConstraintKind::kEqualCurvature || constraint.sense == JoinSense::kUnknown) continue;
      if (std::minmax(constraint.operands[0], constraint.operands[1]) == std::minmax(a, b)) {
        return constraint.sense == JoinSense::kSame ? 1 : -1;
      }
    }
    return std::nullopt;
  }

  // 1 if the outward normal of a conic that touches a spline is the spline's left normal.
  static double sideOf(const Conic& conic, const Spline& spline, double parameter) {
    return signOf(cross(spline.legAt(parameter), spline.pointAt(parameter) - conic.center()));
  }

  void touchLine(const Contact& contact, GeometryId line) {
    if (contact.point != kNoGeometry) return addPointOnLine(contact.point, line);
    add([contact, &line = m_variables[line]](Tape& tape) { return offsetFrom(tape, line, tape(contact.position)); });
  }

  void touchConic(const Contact& contact, GeometryId id, double side) {
    if (contact.point != kNoGeometry) claimPlacement(contact.point, id);
    m_sidedRadii.insert(m_variables[id].radius.unknown);
    addVector([contact, side, conic = conicOf(id)](Tape& tape) {
      const RealVec normal = Real(side) * leftOf(directionAt(tape(contact.angle)));
      return conic.pointFacing(tape, normal) - tape(contact.position);
    });
  }

  // The leg keeps its sense along the common tangent, the present one unless another is given.
  void touchSpline(const Contact& contact, const Spline& spline, double parameter,
                   std::optional<double> givenSense = std::nullopt) {
    const GeometryId through = spline.controlPointAt(parameter);
    if (through == kNoGeometry || contact.point == kNoGeometry ||
        m_variables.siteOf(through) != m_variables.siteOf(contact.point)) {
      addPointAt(contact.position, spline, Variable{parameter});
    }
    const Variable angle = contact.angle;
    add([=](Tape& tape) { return cross(directionAt(tape(angle)), spline.legAt(tape, parameter)); });

    // A leg that has all but vanished no longer gives the curve a direction.
    const Vec2 leg = spline.legAt(parameter);
    const double sense = givenSense.value_or(signOf(dot(directionAt(angle.start), leg)));
    addExtent({[=](Tape& tape) { return sense * dot(directionAt(tape(angle)), spline.legAt(tape, parameter)); },
               length(leg), Extent::Bound::kSubstantial});
  }

  GeometryId sharedPoint(GeometryId a, GeometryId b) const {
    for (const auto& [one, other] : {std::pair(a, b), std::pair(b, a)}) {
      for (const GeometryId point : m_variables.pointsOn(one)) {
        if (isAlwaysOn(point, other)) return point;
      }
    }
    return kNoGeometry;
  }

  // A constraint between two fixed geometries is in no part but its own, so for those the numbers must tell.
  bool isAlwaysOn(GeometryId point, GeometryId curve) const {
    const auto isThere = [&](GeometryId other) { return m_variables.siteOf(other) == m_variables.siteOf(point); };
    if (std::ranges::any_of(m_variables.pointsOn(curve), isThere)) return true;
    if (!m_part.geometries[curve].isFixed || !positionOf(point).isConstant()) return false;

    const Vec2 position = positionOf(point).start();
    if (kindOf(curve) == kLine) {
      return std::abs(cross(shapeOf(curve).direction, position - positionOf(curve).start())) <= m_frame.tolerance();
    }
    const Conic conic = conicOf(curve);
    return length(conic.pointAt(conic.parameterNear(position)) - position) <= m_frame.tolerance();
  }

  void addEqualCurvature(const Constraint& constraint) {
    const GeometryId other = constraint.operands[0];
    const Spline spline = splineOf(constraint.operands[1]);
    const double parameter = parameterOf(constraint, 1);
    const Vec2 leg = spline.legAt(parameter);
    if (length(leg) <= m_frame.tolerance()) return;  // the curve stands still there and has no curvature

    const auto addWanted = [&](auto wanted) {
      add([=](Tape& tape) { return dot(leg, leg) * (spline.curvatureAt(tape, parameter) - wanted(tape)); });
    };
    if (kindOf(other) == kLine) {
      addWanted([](Tape&) { return Real(0); });
    } else if (kindOf(other) == kSpline) {
      const Spline second = splineOf(other);
      const double secondParameter = parameterOf(constraint, 0);
      const Vec2 secondLeg = second.legAt(secondParameter);
      if (length(secondLeg) <= m_frame.tolerance()) return;
      const bool isSameWay =
          constraint.sense == JoinSense::kUnknown ? dot(leg, secondLeg) >= 0 : constraint.sense == JoinSense::kSame;
      addWanted([=](Tape& tape) { return (isSameWay ? 1 : -1) * second.curvatureAt(tape, secondParameter); });
    } else {
      // An arc may run either way round its circle, so its ends say nothing; the side of its centre does.
      const Conic conic = conicOf(other);
      const double side = sideOf(conic, spline, parameter);
      m_sidedRadii.insert(m_variables[other].radius.unknown);
      addWanted(
          [=](Tape& tape) { return -side * conic.curvatureFacing(tape, leftOf(unit(spline.legAt(tape, parameter)))); });
    }
  }

  void addSymmetric(GeometryId first, GeometryId second, GeometryId axisLine) {
    const GeometryVariables& a = m_variables[first];
    const GeometryVariables& b = m_variables[second];
    const GeometryVariables& axis = m_variables[axisLine];
    if (kindOf(first) == kLine) {
      add([&](Tape& tape) { return offsetFrom(tape, b, mirrored(tape, axis, tape(a.position))); });
    } else {
      add([&](Tape& tape) { return offsetFrom(tape, axis, Real(0.5) * (tape(a.position) + tape(b.position))); });
      add([&](Tape& tape) { return dot(directionAt(tape(axis.angle)), tape(b.position) - tape(a.position)); });
    }
    if (kindOf(first) != kLine && kindOf(first) != kEllipse) return;

    const double halfTurns = pi * std::round((a.angle.start + b.angle.start - 2 * axis.angle.start) / pi);
    double lever = m_frame.size;
    for (const Variable& angle : {a.angle, b.angle, axis.angle}) {
      if (!angle.isConstant()) lever = std::min(lever, 1 / angle.factor);
    }
    add([&, halfTurns, lever](Tape& tape) {
      return lever * (tape(a.angle) + tape(b.angle) - 2 * tape(axis.angle) - halfTurns);
    });
  }

  void addEqualDistance(GeometryId a, GeometryId b, GeometryId c, GeometryId d) {
    add([&a = positionOf(a), &b = positionOf(b), &c = positionOf(c), &d = positionOf(d)](Tape& tape) {
      return length(tape(b) - tape(a)) - length(tape(d) - tape(c));
    });
  }

  // The distance from the bisector: the difference of the two distances would also vanish if the ends met. Ends that
  // meet leave every point as far from both, unless wishes take them apart: so whether they meet is judged as drawn.
  void addEquidistant(GeometryId from, GeometryId to, GeometryId middle) {
    if (length(positionOf(to).start() - positionOf(from).start()) <= m_frame.drawnTolerance()) return;
    if (isMiddleOfArc({from, to, middle})) return addMiddleOfArc(from, to, middle);
    if (const auto line = lineThrough({from, to, middle})) return addMiddleOfSegment(from, to, middle, *line);
    add([&from = positionOf(from), &to = positionOf(to), &middle = positionOf(middle)](Tape& tape) {
      const RealVec a = tape(from);
      const RealVec b = tape(to);
      return dot(unit(b - a), tape(middle) - Real(0.5) * (a + b));
    });
  }

  // Measured along the line that carries all three, the middle has no second root where the ends meet, as it has
  // along the chord: a segment that has far to go to its middle is moved there, not folded up on the way.
  void addMiddleOfSegment(GeometryId from, GeometryId to, GeometryId middle, GeometryId line) {
    add([&from = positionOf(from), &to = positionOf(to), &middle = positionOf(middle),
         &line = m_variables[line]](Tape& tape) {
      return dot(directionAt(tape(line.angle)), tape(middle) - Real(0.5) * (tape(from) + tape(to)));
    });
  }

  // The bisector of the chord meets the curve twice, once on either side of the chord, and the middle of the arc
  // never crosses it. So the middle keeps the side where it is now, or one pulled through the chord would end up a
  // diameter away from what is tied to it. Its angle from that side's normal, as seen from the middle of the chord,
  // has no second root; times the distance from there it is the distance from the bisector. That distance alone would
  // vanish where the chord's middle is, which on a large circle with a short chord lies all but on the curve, on the
  // other side from the middle of an arc that is nearly whole: a small length added keeps the angle's weight there.
  void addMiddleOfArc(GeometryId from, GeometryId to, GeometryId middle) {
    const Vec2 a = shapeOf(from).position;
    const Vec2 b = shapeOf(to).position;
    const double side = signOf(cross(b - a, shapeOf(middle).position - 0.5 * (a + b)));
    const double reach = kMiddleReach * m_frame.size;
    add([&from = positionOf(from), &to = positionOf(to), &middle = positionOf(middle), side, reach](Tape& tape) {
      const RealVec a = tape(from);
      const RealVec b = tape(to);
      const RealVec normal = Real(side) * leftOf(unit(b - a));
      const RealVec rise = tape(middle) - Real(0.5) * (a + b);
      return (length(rise) + Real(reach)) * angleOf(RealVec{dot(normal, rise), cross(normal, rise)});
    });
    // With the ends together every point of the circle is as far from both, and the middle could lie on them.
    addExtent({[&from = positionOf(from), &to = positionOf(to)](Tape& tape) { return length(tape(to) - tape(from)); },
               length(b - a), Extent::Bound::kPositive});
  }

  void findCurvesAtSites() {
    for (GeometryId id = 0; id < std::ssize(m_part.geometries); ++id) {
      const Geometry& curve = m_part.geometries[id];
      if ((!curve.isConic() && curve.kind != kLine) || m_variables.carrierOf(id) != id) continue;
      auto& curvesAtSites = curve.isConic() ? m_conicsAtSites : m_linesAtSites;
      for (const GeometryId point : m_variables.pointsOn(id)) curvesAtSites[m_variables.siteOf(point)].push_back(id);
    }
  }

  // A carrier of the kind that the map holds on which all the points lie, the ends first.
  std::optional<GeometryId> curveThrough(const std::unordered_map<GeometryId, std::vector<GeometryId>>& curvesAtSites,
                                         std::initializer_list<GeometryId> points) const {
    const auto curvesAt = [&](GeometryId point) -> std::span<const GeometryId> {
      const auto found = curvesAtSites.find(m_variables.siteOf(point));
      return found == curvesAtSites.end() ? std::span<const GeometryId>() : found->second;
    };
    for (const GeometryId curve : curvesAt(*points.begin())) {
      if (std::ranges::all_of(points,
                              [&](GeometryId point) { return std::ranges::count(curvesAt(point), curve) > 0; })) {
        return curve;
      }
    }
    return std::nullopt;
  }

  // Whether the points, the ends first, lie on one conic.
  bool isMiddleOfArc(std::initializer_list<GeometryId> points) const {
    return curveThrough(m_conicsAtSites, points).has_value();
  }

  std::optional<GeometryId> lineThrough(std::initializer_list<GeometryId> points) const {
    return curveThrough(m_linesAtSites, points);
  }

  void addExtents(GeometryId id) {
    using enum Extent::Bound;
    const GeometryVariables& own = m_variables[id];
    if (const Segment& segment = m_variables.segmentOf(id)) {
      const auto measure = [&own, &from = positionOf(segment.from), &to = positionOf(segment.to),
                            sense = signOf(segment.length)](Tape& tape) {
        return sense * dot(directionAt(tape(own.angle)), tape(to) - tape(from));
      };
      // Of segments that turn together one is enough to follow.
      const bool isFirst = m_followedAngles.insert(own.angle.unknown).second;
      addExtent(
          {measure, std::abs(segment.length), segment.isCertain ? kNotZero : kNone, isFirst ? own.angle : Variable()});
    }
    // A circle that touches nothing is the same circle with the opposite radius.
    const auto bound = kindOf(id) == kCircle && !m_sidedRadii.contains(own.radius.unknown) ? kNotZero : kPositive;
    for (const Variable& radius : {own.radius, own.minorRadius}) {
      if (radius.isConstant()) continue;
      addExtent({[radius](Tape& tape) { return tape(radius); }, radius.start, bound, m_swingsOfRadii[radius.unknown]});
    }
  }

  void addExtent(Extent extent) {
    if (extent.start > m_frame.tolerance()) m_problem.extents.push_back(std::move(extent));
  }

  // False if the point has been put on that curve already.
  bool claimPlacement(GeometryId point, GeometryId curve) {
    return m_placements.insert(std::int64_t{m_variables.siteOf(point)} << 32 | m_variables.carrierOf(curve)).second;
  }

  void add(Equation equation) { m_problem.constraints.push_back(std::move(equation)); }

  template <class VectorEquation>
  void addVector(const VectorEquation& equation) {
    add([equation](Tape& tape) { return equation(tape).x; });
    add([equation](Tape& tape) { return equation(tape).y; });
  }

  Variable addAngle(double start, double lever) {
    return m_problem.addAngle(start, lever > m_frame.tolerance() ? lever : m_frame.size);
  }

  double parameterOf(const Constraint& constraint, int operand) const {
    return splineOf(constraint.operands[operand]).basis().clamp(constraint.parameters[operand].value_or(0));
  }

  GeometryKind kindOf(GeometryId id) const { return m_part.geometries[id].kind; }
  const Shape& shapeOf(GeometryId id) const { return m_part.geometries[id].shape; }
  const PointVariable& positionOf(GeometryId id) const { return m_variables[id].position; }
  Conic conicOf(GeometryId id) const { return {m_variables[id], kindOf(id)}; }
  Spline splineOf(GeometryId id) const { return {m_part.geometries[id], m_variables}; }

  const Sketch& m_part;
  const Frame& m_frame;
  const Variables& m_variables;
  Problem& m_problem;
  std::unordered_set<std::int64_t> m_placements;

  // By unknown.
  std::unordered_set<int> m_sidedRadii;
  std::unordered_set<int> m_followedAngles;
  std::unordered_map<int, Variable> m_swingsOfRadii;
  std::unordered_map<GeometryId, std::vector<GeometryId>> m_conicsAtSites;
  std::unordered_map<GeometryId, std::vector<GeometryId>> m_linesAtSites;
};

}  // namespace

void addEquations(const Sketch& part, const Frame& frame, const Variables& variables, Problem& problem) {
  EquationWriter(part, frame, variables, problem).write();
}

}  // namespace solver2d
