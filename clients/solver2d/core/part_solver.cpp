/*
 * Checks and solves one connected part. `solvePart` builds a `Formulation`, lets `findSolution`
 * look for unknowns in repeated attempts, and has `ShapeReader` turn them back into shapes.
 * Between attempts, `Safeguards` judges the result and changes the goals for the next one. On
 * failure the part stays untouched, because its shapes are written only at the very end.
 */
#include "solver2d/core/part_solver.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "solver2d/core/equations.h"
#include "solver2d/core/objectives.h"
#include "solver2d/core/safeguards.h"

namespace solver2d {
namespace {

using Unknowns = std::vector<double>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One sum covers all the numbers, since an infinity or a NaN in any of them makes it non-finite.
// Squares can overflow, so a coordinate of 1e200 is rejected as well.
bool isFinite(const Geometry& geometry) {
  const auto& [position, direction, radius, minorRadius] = geometry.shape;
  return std::isfinite(dot(position, position) + dot(direction, direction) + radius * radius + minorRadius);
}

// A part together with its variables and equations, which refer to each other.
struct Formulation {
  Formulation(const Sketch& part, const Frame& partFrame, std::span<const Wish> wishes)
      : frame(partFrame), variables(part, frame, wishes, problem) {
    addEquations(part, frame, variables, problem);
  }
  // The equations refer to `variables` in this very object, so a copy would hold equations that
  // read the variables of the original.
  Formulation(const Formulation&) = delete;
  Formulation& operator=(const Formulation&) = delete;

  int unknownCount() const { return static_cast<int>(problem.strides.size()); }

  double violation() const {
    double largest = variables.misfit();
    Tape start;
    for (const Equation& equation : problem.constraints) {
      const double value = equation(start).value;
      // `std::max` would pass over a NaN here, because comparisons with it are false, and a broken
      // constraint would look satisfied.
      largest = std::isnan(value) ? kInfinity : std::max(largest, std::abs(value));
    }
    return largest;
  }

  // The order matters: the constructor of `variables` receives `frame` and `problem`, so both must
  // be initialised before it.
  Frame frame;
  Problem problem;
  Variables variables;
};

std::optional<Unknowns> findSolution(const Sketch& part, const Formulation& formulation, const Request& request,
                                     Workspace& workspace) {
  constexpr int kAttemptCount = 32;
  constexpr int kFactorizationBudget = 10000;

  const auto& [frame, problem, variables] = formulation;
  // Checked first, so that a conflict costs no factorisation.
  if (variables.conflict() > frame.tolerance()) return std::nullopt;
  const std::vector<Goal> wishes = goalsOf(part, frame, variables, request, formulation.unknownCount());
  std::vector<Preference> preferences;

  Safeguards safeguards(problem, wishes);
  std::optional<Unknowns> solution;
  // Shared by all attempts, not renewed for each.
  int budget = kFactorizationBudget;
  for (int attempt = 0; attempt < kAttemptCount; ++attempt) {
    // Each attempt starts afresh from the problem; what carries over is the state of `safeguards`.
    // Within an attempt the order is the priority: constraints, detours, goals, then preferences.
    Minimizer minimizer(problem, frame.size, workspace, budget);
    if (!minimizer.restore(frame.tolerance())) break;
    for (const Goal& detour : safeguards.detours()) minimizer.detour(detour);
    minimizer.pursue(safeguards.goals());
    // The preferences are built at most once with any content, and not before an attempt has
    // freedom left for them to decide.
    if (minimizer.hasFreedom() && preferences.empty()) {
      preferences = preferencesOf(part, frame, variables, request, formulation.unknownCount());
    }
    for (const Preference& preference : preferences) minimizer.prefer(preference);
    // With the budget spent, this attempt may be unfinished, so an earlier sound solution is kept.
    // Without one, the attempt is still inspected and may serve.
    if (solution && budget <= 0) break;

    const Safeguards::Verdict verdict = safeguards.inspect(minimizer.unknowns());
    // A later sound result replaces an earlier one. After a success the bisection moves a hold
    // back, so that more wishes come before it.
    if (verdict.isSound) solution = minimizer.unknowns();
    if (!verdict.wantsRetry) break;
  }
  return solution;
}

// Turns unknowns into shapes. A number that has changed by no more than the error of the solve stays exactly as it was.
class ShapeReader {
 public:
  ShapeReader(const Sketch& part, const Formulation& formulation, const Request& request, const Unknowns& unknowns)
      : m_part(part),
        m_frame(formulation.frame),
        m_variables(formulation.variables),
        m_unknowns(unknowns),
        m_wishedPlaces(part.geometries.size()) {
    for (const Wish& wish : request.wishes) {
      // A reference into the list, so the first wish for a place is stored and later ones are
      // ignored. The pointers lead into the request, which must outlive the reader.
      const Vec2*& place = m_wishedPlaces[wish.geometry];
      if (wish.aspect == Wish::Aspect::kPlace && !place) place = &wish.goal.position;
    }
  }

  Shape shapeOf(GeometryId id) const {
    const Geometry& geometry = m_part.geometries[id];
    const GeometryVariables& own = m_variables[id];
    Shape shape = geometry.shape;
    if (geometry.isFixed || geometry.kind == GeometryKind::kSpline) return shape;

    if (geometry.kind == GeometryKind::kLine || geometry.kind == GeometryKind::kEllipse) {
      const Vec2 direction = directionAt(own.angle.at(m_unknowns));
      // Compared without the size of the frame, since a direction has no length unit.
      if (length(direction - shape.direction) > kNegligible) shape.direction = direction;
    }
    // Uses the direction that is being stored, which may be the old one, so that the point fits
    // the line as it will be written.
    const Vec2 position = geometry.kind == GeometryKind::kLine ? pointOfLine(id, shape.direction) : positionOf(id);
    if (!isNegligible(length(position - shape.position))) shape.position = position;
    update(shape.radius, own.radius);
    update(shape.minorRadius, own.minorRadius);
    return shape;
  }

 private:
  static constexpr double kNegligible = 1e-11;

  bool isNegligible(double change) const { return change <= kNegligible * m_frame.size + m_frame.rounding / 4; }

  void update(double& radius, const Variable& variable) const {
    // Only the magnitude is stored, so a radius that was solved as -2 becomes 2.
    const double solved = std::abs(variable.at(m_unknowns));
    if (!isNegligible(std::abs(solved - radius))) radius = solved;
  }

  Vec2 positionOf(GeometryId id) const { return m_frame.origin + m_variables[id].position.at(m_unknowns); }

  // The point of a line goes with a point that lies there. Without one it goes as near as it can to where it is wanted.
  Vec2 pointOfLine(GeometryId line, Vec2 direction) const {
    const Vec2 present = m_part.geometries[line].shape.position;
    const auto liesThere = [&](GeometryId point) {
      return point != kNoGeometry && length(m_part.geometries[point].shape.position - present) <= m_frame.tolerance();
    };
    // The ends of the segment are tried before the other points on the line. `liesThere` compares
    // the positions from before the solve, so `part` must not have been changed yet.
    for (const GeometryId end : {m_variables.segmentOf(line).from, m_variables.segmentOf(line).to}) {
      if (liesThere(end)) return positionOf(end);
    }
    for (const GeometryId point : m_variables.pointsOn(line)) {
      if (liesThere(point)) return positionOf(point);
    }
    const Vec2 wanted = m_wishedPlaces[line] ? *m_wishedPlaces[line] : present;
    // Drops the wanted place onto the solved line. With direction (1, 0), a line through (0, 2)
    // and the wanted place (5, 3), the distance is 1 and the result is (5, 2).
    return wanted - cross(direction, wanted - positionOf(line)) * leftOf(direction);
  }

  const Sketch& m_part;
  const Frame& m_frame;
  const Variables& m_variables;
  const Unknowns& m_unknowns;
  std::vector<const Vec2*> m_wishedPlaces;
};

}  // namespace

bool isSatisfied(const Sketch& part) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return false;
  const Formulation formulation(part, Frame::around(part, {}), {});
  return formulation.violation() <= formulation.frame.tolerance();
}

double largestViolation(const Sketch& part) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return kInfinity;
  Frame frame = Frame::around(part, {});
  // Must happen before the `Formulation` is built, since that copies the frame and derives its
  // equations from it.
  frame.size = 1;
  return Formulation(part, frame, {}).violation();
}

bool solvePart(Sketch& part, const Request& request, Workspace& workspace) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return false;
  const Formulation formulation(part, Frame::around(part, request.wishes), request.wishes);
  const std::optional<Unknowns> solution = findSolution(part, formulation, request, workspace);
  if (!solution) return false;

  const ShapeReader reader(part, formulation, request, *solution);
  std::vector<Shape> shapes(part.geometries.size());
  // All shapes are read before the first is written, because `pointOfLine` looks up the old
  // positions of other geometries in `part`.
  for (GeometryId id = 0; id < std::ssize(shapes); ++id) shapes[id] = reader.shapeOf(id);
  for (GeometryId id = 0; id < std::ssize(shapes); ++id) part.geometries[id].shape = shapes[id];
  return true;
}

}  // namespace solver2d
