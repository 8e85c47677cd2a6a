/*
 * Chooses the unknowns of a part so that many constraints hold by construction: geometries that
 * must share a place, a direction or a radius read the same variables. Constraints are first
 * merged into sets, and the first member of a set in leader order supplies the variables for the
 * others. Centres and points come first, then line angles, then line positions, as each stage
 * reads the starts set before it. Along the way it records how far the shared starts lie from the
 * present shapes, and separately how far from fixed ones.
 */
#include "solver2d/core/variables.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <utility>

namespace solver2d {
namespace {

using enum GeometryKind;
using std::numbers::pi;

int directionOf(GeometryId line) { return 2 * line; }
int normalOf(GeometryId line) { return 2 * line + 1; }

// Fixed geometry leads so that its constants prevail in a set, then wished geometry by strength,
// then the rest by id. With 4 geometries, 2 fixed and a wish for 3, the order is 2, 3, 0, 1.
std::vector<GeometryId> leadersFirst(const Sketch& part, std::span<const Wish> wishes) {
  const int count = static_cast<int>(part.geometries.size());
  std::vector<GeometryId> order;
  order.reserve(count);
  std::vector<bool> isListed(count);
  const auto list = [&](GeometryId id) {
    if (!isListed[id]) order.push_back(id);
    isListed[id] = true;
  };
  for (GeometryId id = 0; id < count; ++id) {
    if (part.geometries[id].isFixed) list(id);
  }
  for (const Wish& wish : wishes) list(wish.geometry);
  for (GeometryId id = 0; id < count; ++id) list(id);
  return order;
}

// The first member of a set to ask becomes its leader.
GeometryId leaderOf(std::vector<GeometryId>& leaders, int set, GeometryId member) {
  if (leaders[set] == kNoGeometry) leaders[set] = member;
  return leaders[set];
}

}  // namespace

// Returns the angle of the direction, shifted by full turns to lie within about half a turn of the
// given angle: near 3, a direction at -3 becomes about 3.283. The bias moves the jump away from
// exactly half a turn, where rounding would otherwise pick the side.
double angleNear(double angle, Vec2 direction) {
  constexpr double kBias = 1e-6;
  return angle + kBias + std::remainder(angleOf(direction) - angle - kBias, 2 * pi);
}

Variables::Variables(const Sketch& part, const Frame& frame, std::span<const Wish> wishes, Problem& problem)
    : m_part(part),
      m_frame(frame),
      m_problem(problem),
      m_places(part.geometries.size()),
      m_radii(part.geometries.size()),
      m_directions(2 * part.geometries.size()),
      m_leadersFirst(leadersFirst(part, wishes)),
      m_placeLeaders(part.geometries.size(), kNoGeometry),
      m_radiusLeaders(part.geometries.size(), kNoGeometry),
      m_variables(part.geometries.size()),
      m_pointsOn(part.geometries.size()),
      m_segments(part.geometries.size()) {
  // All ties must be made before the steps below, which use the sets as keys and would miss later
  // merges.
  for (const Constraint& constraint : part.constraints) tie(constraint);
  findCarriers();
  findPointsOnCurves();
  measureSegments();

  for (const GeometryId id : m_leadersFirst) {
    if (geometry(id).kind == kPoint || geometry(id).isConic()) addPosition(id);
    if (geometry(id).isConic()) addRadii(id);
  }
  addLineAngles();
  for (const GeometryId id : m_leadersFirst) {
    if (geometry(id).kind == kLine) addLinePosition(id);
  }
}

void Variables::tie(const Constraint& constraint) {
  const GeometryId a = constraint.operands[0];
  const GeometryId b = constraint.operands[1];
  switch (constraint.kind) {
    case ConstraintKind::kConcentric: m_places.unite(a, b); break;
    case ConstraintKind::kParallel: tieDirections(a, b, false); break;
    case ConstraintKind::kPerpendicular: tieDirections(a, b, true); break;
    case ConstraintKind::kEqualRadius:
    // Mirror images have equal radii. The axis is the third operand and stays out; for points and
    // lines the tie has no effect, since only radii of circles and ellipses are read.
    case ConstraintKind::kSymmetric: m_radii.unite(a, b); break;
    case ConstraintKind::kCoincident:
      // Different kinds mean a point on a curve, which findPointsOnCurves records instead.
      if (geometry(a).kind != geometry(b).kind) break;
      m_places.unite(a, b);
      if (geometry(a).kind == kLine) tieDirections(a, b, false);
      break;
    default: break;
  }
}

// Merging both entries keeps direction and normal sets in matching pairs. If a line's own two
// entries meet, as when two lines are told to be both parallel and perpendicular, no angle can
// fit, and the misfit is set to the size of the whole frame.
void Variables::tieDirections(GeometryId a, GeometryId b, bool areCrossed) {
  m_directions.unite(directionOf(a), areCrossed ? normalOf(b) : directionOf(b));
  m_directions.unite(normalOf(a), areCrossed ? directionOf(b) : normalOf(b));
  if (m_directions.find(directionOf(a)) == m_directions.find(normalOf(a))) m_misfit = m_conflict = m_frame.size;
}

// Gives curves that are bound to be the same one common id. Colinear lines take the id of their
// set; circles with one centre and one radius set take the lowest id among them, because
// try_emplace keeps the first entry.
void Variables::findCarriers() {
  std::map<std::pair<int, int>, GeometryId> circles;
  m_carriers.resize(m_variables.size());
  for (GeometryId id = 0; id < std::ssize(m_carriers); ++id) {
    switch (geometry(id).kind) {
      case kLine: m_carriers[id] = m_places.find(id); break;
      case kCircle: m_carriers[id] = circles.try_emplace({siteOf(id), m_radii.find(id)}, id).first->second; break;
      default: m_carriers[id] = id; break;
    }
  }
}

void Variables::findPointsOnCurves() {
  for (const Constraint& constraint : m_part.constraints) {
    const GeometryId point = constraint.operands[0];
    const GeometryId curve = constraint.operands[1];
    // The first operand is taken for the point, so the constraints must arrive in that order.
    if (constraint.kind != ConstraintKind::kCoincident || geometry(point).kind == geometry(curve).kind) continue;
    // Points are gathered per carrier, so colinear lines share them, while each line keeps its own
    // pair of ends.
    m_pointsOn[carrierOf(curve)].push_back(point);
    Segment& segment = m_segments[curve];
    if (segment.from == kNoGeometry) {
      segment.from = point;
    } else if (segment.to == kNoGeometry) {
      segment.to = point;
    }
  }
}

void Variables::measureSegments() {
  for (GeometryId id = 0; id < std::ssize(m_segments); ++id) {
    Segment& segment = m_segments[id];
    if (geometry(id).kind != kLine || segment.to == kNoGeometry) continue;
    const Vec2 chord = geometry(segment.to).shape.position - geometry(segment.from).shape.position;
    const Shape& line = geometry(id).shape;
    const Vec2 offset = line.position - geometry(segment.from).shape.position;
    const double slack = 1e-6 * length(chord) + m_frame.tolerance();
    // The ends are certain if the chord runs along the line and the line's position sits on one of
    // them.
    const bool isCertain =
        std::abs(cross(line.direction, chord)) <= slack && std::min(length(offset), length(offset - chord)) <= slack;
    // Certain ends may lie close together; guessed ones must be a twentieth of the frame apart, so
    // 5 in a frame of 100.
    const double shortest = isCertain ? 10 * m_frame.tolerance() : m_frame.size / 20;
    if (length(chord) <= shortest || areTiedDirectly(segment.from, segment.to)) continue;
    // The sign is negative where the line runs from its second end to its first.
    segment.length = std::copysign(length(chord), dot(chord, line.direction));
    segment.isCertain = isCertain;
  }
}

// Two points that are told to coincide are not the ends of a segment, but other points that lie on its line.
bool Variables::areTiedDirectly(GeometryId a, GeometryId b) const {
  return siteOf(a) == siteOf(b) && std::ranges::any_of(m_part.constraints, [&](const Constraint& constraint) {
           return constraint.kind == ConstraintKind::kCoincident &&
                  std::minmax(constraint.operands[0], constraint.operands[1]) == std::minmax(a, b);
         });
}

void Variables::addPosition(GeometryId id) {
  const Vec2 own = geometry(id).shape.position - m_frame.origin;
  PointVariable& position = m_variables[id].position;
  // A leader comes earlier in the order than its followers, so its variable is already set.
  if (const GeometryId leader = leaderOf(m_placeLeaders, siteOf(id), id); leader != id) {
    position = m_variables[leader].position;
    noteMisfit(id, length(own - position.start()));
  } else {
    position = geometry(id).isFixed ? PointVariable{{own.x}, {own.y}} : m_problem.addPoint(own);
  }
}

void Variables::addRadii(GeometryId id) {
  const Shape& shape = geometry(id).shape;
  const bool isFixed = geometry(id).isFixed;
  const bool isEllipse = geometry(id).kind == kEllipse;
  GeometryVariables& own = m_variables[id];
  if (const GeometryId leader = leaderOf(m_radiusLeaders, m_radii.find(id), id); leader != id) {
    own.radius = m_variables[leader].radius;
    own.minorRadius = m_variables[leader].minorRadius;
    noteMisfit(id, std::abs(shape.radius - own.radius.start));
    noteMisfit(id, std::abs(shape.minorRadius - own.minorRadius.start));
  } else {
    // Kept radii become constants while the position stays free. Followers take the leader's
    // variables, so whether a set keeps its radii depends on its leader.
    const bool keepsRadii = isFixed || geometry(id).keepsRadii;
    own.radius = keepsRadii ? Variable{shape.radius} : m_problem.addLength(shape.radius);
    own.minorRadius = keepsRadii || !isEllipse ? Variable{shape.minorRadius} : m_problem.addLength(shape.minorRadius);
  }
  if (!isEllipse) return;
  const double angle = angleOf(shape.direction);
  own.angle = isFixed ? Variable{angle} : m_problem.addAngle(angle, std::max(shape.radius, m_frame.tolerance()));
}

void Variables::addLineAngles() {
  std::vector<GeometryId> leaders(m_variables.size(), kNoGeometry);
  for (const GeometryId id : m_leadersFirst) {
    if (geometry(id).kind != kLine) continue;
    // Lines that are parallel or perpendicular have the same two sets, so the smaller number,
    // halved, names the family: sets 6 and 9 give family 3.
    const int family = std::min(m_directions.find(directionOf(id)), m_directions.find(normalOf(id))) / 2;
    const GeometryId leader = leaderOf(leaders, family, id);
    const double preferred = angleOf(preferredDirection(id));
    Variable& angle = m_variables[id].angle;
    if (leader == id) {
      angle = geometry(id).isFixed ? Variable{preferred} : m_problem.addAngle(preferred, leverOf(id));
    } else {
      angle = m_variables[leader].angle;
      // A line in the leader's normal set lies a quarter turn away. Half turns are then added to
      // keep its present sense: with the leader at 0 and the line at -90 degrees, 90 becomes -90.
      if (m_directions.find(directionOf(id)) != m_directions.find(directionOf(leader))) angle.start += pi / 2;
      angle.start += pi * std::round((preferred - angle.start) / pi);
    }

    const double turn = std::abs(cross(geometry(id).shape.direction, directionAt(angle.start)));
    // Rounding at the ends turns a short segment more than a long one, so that much turn is
    // forgiven before it is scaled to a length.
    const double uncertainty = m_frame.rounding / std::min(leverOf(id), leverOf(leader));
    noteMisfit(id, (turn - uncertainty) * m_frame.size);
  }
}

// A line passes through its first point and needs no unknown for its offset, so that moving a shape is linear.
void Variables::addLinePosition(GeometryId id) {
  const Shape& shape = geometry(id).shape;
  const Vec2 own = m_frame.pointOf(shape);
  PointVariable& position = m_variables[id].position;
  if (const GeometryId leader = leaderOf(m_placeLeaders, carrierOf(id), id); leader != id) {
    position = m_variables[leader].position;
  } else if (geometry(id).isFixed) {
    position = {{own.x}, {own.y}};
  } else {
    // The points on the line already have their positions, because the constructor adds them
    // before any line.
    position = pointsOn(id).empty() ? m_problem.addPoint(own) : m_variables[pointsOn(id).front()].position;
  }
  // Only the distance across the line counts, since sliding along itself does not change it.
  noteMisfit(id, std::abs(cross(shape.direction, position.start() - own)));
}

// A free segment follows its ends to their leaders.
Vec2 Variables::preferredDirection(GeometryId line) const {
  const Segment& segment = m_segments[line];
  if (geometry(line).isFixed || !segment.isCertain) return geometry(line).shape.direction;
  // The starts may already be those of a leader, so the chord can differ from the one measured at
  // first.
  const Vec2 chord = m_variables[segment.to].position.start() - m_variables[segment.from].position.start();
  if (length(chord) <= m_frame.tolerance()) return geometry(line).shape.direction;
  // The sign undoes a chord that runs against the line. The result is not a unit vector; only its
  // angle is used.
  return std::copysign(1.0, segment.length) * chord;
}

double Variables::leverOf(GeometryId line) const {
  return m_segments[line] ? std::abs(m_segments[line].length) : m_frame.size;
}

void Variables::noteMisfit(GeometryId id, double misfit) {
  m_misfit = std::max(m_misfit, misfit);
  // Fixed geometry cannot move to close the gap, so its misfit counts as a conflict as well.
  if (geometry(id).isFixed) m_conflict = std::max(m_conflict, misfit);
}

}  // namespace solver2d
