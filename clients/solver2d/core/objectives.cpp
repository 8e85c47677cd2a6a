/*
 * Turns the wishes of a request into goals, and the wish to stay near home into four ranked
 * preferences. Each result is a function that reads variables from a tape and returns an error,
 * scaled to a length. The functions hold references to the variables, so the `Variables` object
 * must outlive them and stay where it is. Positions are taken relative to the origin of the frame
 * before they are compared with variables.
 */
#include "solver2d/core/objectives.h"

#include <algorithm>

namespace solver2d {
namespace {

using enum GeometryKind;

// A radius moves a whole rim. Counted as one point, it would shrink whenever the points on that rim are turned.
constexpr double kRadiusWeight = 100;

Equation toward(const Variable& variable, double goal, double scale = 1) {
  return [&variable, goal, scale](Tape& tape) { return scale * (tape(variable) - goal); };
}

// The lever turns an error of the angle into a length: 0.1 radians at a lever of 5 count as 0.5.
Equation turnToward(const Variable& angle, Vec2 direction, double lever) {
  return toward(angle, angleNear(angle.start, direction), lever);
}

// The value is the signed distance of the point from the line. For a line through (0, 0) along (1,
// 0), the point (3, 2) gives 2; how far along the line it lies has no influence.
Equation passThrough(const GeometryVariables& line, Vec2 point) {
  return [&line, point](Tape& tape) {
    return cross(directionAt(tape(line.angle)), constant(point) - tape(line.position));
  };
}

// Without homes, the present shape serves as home. Otherwise the list is indexed by geometry, so
// it needs an entry for each id that is asked for.
const Shape& homeOf(const Sketch& part, const Request& request, GeometryId id) {
  return request.homes.empty() ? part.geometries[id].shape : request.homes[id];
}

// A line that cannot go all the way comes as near as it can over the length of its segment.
Goal lineGoal(const Sketch& part, const Frame& frame, const Variables& variables, const Request& request,
              const Wish& wish) {
  const GeometryVariables& line = variables[wish.geometry];
  const Segment& segment = variables.segmentOf(wish.geometry);
  if (!segment) {
    return {turnToward(line.angle, wish.goal.direction, frame.size), passThrough(line, frame.pointOf(wish.goal))};
  }
  const Shape& home = homeOf(part, request, wish.geometry);
  // Turning about the middle of the segment by a small angle t moves the ends by half the length
  // times t, in opposite directions. With that lever, the squares of the two equations add up to
  // half the sum of the squared distances of both ends.
  const Vec2 middle = 0.5 * (homeOf(part, request, segment.from).position + homeOf(part, request, segment.to).position);
  // Carries the middle over to the wished line. With home (0, 0) along (1, 0) and ends at x = 2
  // and x = 6, `along` is 4; a goal at (0, 1) along (0, 1) then aims the middle at (0, 5).
  const double along = dot(middle - home.position, home.direction);
  return {turnToward(line.angle, wish.goal.direction, std::abs(segment.length) / 2),
          passThrough(line, wish.goal.position - frame.origin + along * wish.goal.direction)};
}

// Sums the pulls of several geometries on the unknowns that they share.
class Pulls {
 public:
  explicit Pulls(int unknownCount) : m_pulls(unknownCount) {}

  // Sums wanted changes, not wanted values, because variables that share an unknown may start at
  // different values. For the same reason any one of them can stand for the unknown in
  // `equations`.
  void add(const Variable& variable, double home, double weight) {
    if (variable.isConstant()) return;
    Pull& pull = m_pulls[variable.unknown];
    pull.variable = &variable;
    pull.weight += weight;
    pull.moment += weight * (home - variable.start);
  }

  Preference equations() const {
    Preference equations;
    for (const auto& [variable, weight, moment] : m_pulls) {
      // An unknown that nothing pulls has weight 0 and would divide by it below.
      if (!variable) continue;
      // One equation replaces the sum of squares, with the same minimum. Two points that share an
      // x and want to move by 3 and by 1 give moment 4 and weight 2, hence a goal 2 from the
      // start, scaled by the root of 2.
      equations.push_back(toward(*variable, variable->start + moment / weight, std::sqrt(weight) / variable->factor));
    }
    return equations;
  }

 private:
  struct Pull {
    const Variable* variable = nullptr;
    double weight = 0;
    double moment = 0;
  };

  std::vector<Pull> m_pulls;
};

}  // namespace

std::vector<Goal> goalsOf(const Sketch& part, const Frame& frame, const Variables& variables, const Request& request,
                          int unknownCount) {
  // Only the first wish for an unknown can have a say.
  std::vector<bool> isTaken(unknownCount);
  const auto take = [&](const Variable& variable) {
    if (variable.isConstant() || isTaken[variable.unknown]) return false;
    isTaken[variable.unknown] = true;
    return true;
  };

  std::vector<Goal> goals;
  for (const Wish& wish : request.wishes) {
    const GeometryKind kind = part.geometries[wish.geometry].kind;
    const GeometryVariables& own = variables[wish.geometry];
    const Shape& goal = wish.goal;
    if (wish.aspect == Wish::Aspect::kRadius) {
      if (take(own.radius)) goals.push_back({toward(own.radius, goal.radius)});
    } else if (wish.aspect == Wish::Aspect::kMinorRadius) {
      if (take(own.minorRadius)) goals.push_back({toward(own.minorRadius, goal.minorRadius)});
    } else if (kind == kLine) {
      goals.push_back(lineGoal(part, frame, variables, request, wish));
    } else {
      const Vec2 place = goal.position - frame.origin;
      // The x coordinate decides for the pair, so a wish for a place is taken or dropped whole.
      if (take(own.position.x)) goals.push_back({toward(own.position.x, place.x), toward(own.position.y, place.y)});
      // Dividing by the factor gives back the lever of the angle, so the equation has a slope of 1
      // in its unknown.
      if (take(own.angle)) goals.push_back({turnToward(own.angle, goal.direction, 1 / own.angle.factor)});
    }
  }
  return goals;
}

std::vector<Preference> preferencesOf(const Sketch& part, const Frame& frame, const Variables& variables,
                                      const Request& request, int unknownCount) {
  const int geometryCount = static_cast<int>(part.geometries.size());
  std::vector<bool> isDirected(unknownCount);
  for (GeometryId id = 0; id < geometryCount; ++id) {
    // Marks the unknown, not the line: a line without a segment counts as directed too if it
    // shares its angle with one that has a segment.
    if (variables.segmentOf(id) && !variables[id].angle.isConstant()) isDirected[variables[id].angle.unknown] = true;
  }

  Pulls motion(unknownCount);
  Pulls volunteers(unknownCount);
  Preference directions;
  Preference offsets;
  for (GeometryId id = 0; id < geometryCount; ++id) {
    const GeometryVariables& own = variables[id];
    const Shape& home = homeOf(part, request, id);
    if (part.geometries[id].kind == kLine) {
      if (!own.angle.isConstant() && !isDirected[own.angle.unknown]) {
        directions.push_back(turnToward(own.angle, home.direction, frame.size));
      }
      if (!own.position.isConstant() && variables.pointsOn(id).empty()) {
        offsets.push_back(passThrough(own, frame.pointOf(home)));
      }
      continue;
    }
    // Volunteers are summed apart so that their pull can rank below that of the other geometries.
    Pulls& pulls = std::ranges::count(request.volunteers, id) > 0 ? volunteers : motion;
    pulls.add(own.position.x, home.position.x - frame.origin.x, 1);
    pulls.add(own.position.y, home.position.y - frame.origin.y, 1);
    pulls.add(own.radius, home.radius, kRadiusWeight);
    pulls.add(own.minorRadius, home.minorRadius, kRadiusWeight);
    if (!own.angle.isConstant()) pulls.add(own.angle, angleNear(own.angle.start, home.direction), 1);
  }

  std::vector<Preference> preferences;
  // The position in this list is the rank, since the solver applies the preferences from first to
  // last.
  preferences.push_back(motion.equations());
  preferences.push_back(volunteers.equations());
  preferences.push_back(std::move(directions));
  preferences.push_back(std::move(offsets));
  return preferences;
}

}  // namespace solver2d
