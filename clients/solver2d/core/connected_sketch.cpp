#include "solver2d/core/connected_sketch.h"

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
  Formulation(const Formulation&) = delete;
  Formulation& operator=(const Formulation&) = delete;

  int unknownCount() const { return static_cast<int>(problem.strides.size()); }

  double violation() const {
    double largest = variables.misfit();
    Tape start;
    for (const Equation& equation : problem.constraints) {
      const double value = equation(start).value;
      largest = std::isnan(value) ? kInfinity : std::max(largest, std::abs(value));
    }
    return largest;
  }

  Frame frame;
  Problem problem;
  Variables variables;
};

class Search {
 public:
  Search(const Sketch& part, const Formulation& formulation, const Request& request, Workspace& workspace)
      : m_part(part), m_formulation(formulation), m_request(request), m_workspace(workspace) {}

  // In a long chain of tangents each wish that yields can upset the next, until something collapses or the work is
  // spent. Then the weakest wishes are given up: they mostly ask to stay, which the least motion does too.
  std::optional<Unknowns> run() {
    const auto& [frame, problem, variables] = m_formulation;
    if (variables.conflict() > frame.tolerance()) return std::nullopt;
    const std::vector<Goal> goals = goalsOf(m_part, frame, variables, m_request, m_formulation.unknownCount());
    for (std::size_t count = goals.size();; count = count > 1 ? (count + 7) / 8 : 0) {
      std::optional<Unknowns> solution = soundSolutionFor(std::span(goals).first(count));
      if (solution || m_isContradictory || count == 0) return solution;
    }
  }

 private:
  std::optional<Unknowns> soundSolutionFor(std::span<const Goal> wishes) {
    constexpr int kAttemptCount = 32;
    constexpr int kWork = 2'000'000;  // factorisations times unknowns

    int budget = std::clamp(kWork / (m_formulation.unknownCount() + 1), 500, 5000);
    Safeguards safeguards(m_formulation.problem, wishes);
    std::optional<Unknowns> solution;
    for (int attempt = 0; attempt < kAttemptCount && budget > 0; ++attempt) {
      Minimizer minimizer(m_formulation.problem, m_formulation.frame.size, m_workspace, budget);
      m_isContradictory = !minimizer.restore(m_formulation.frame.tolerance());
      if (m_isContradictory) break;
      for (const Goal& detour : safeguards.detours()) minimizer.detour(detour);
      minimizer.pursue(safeguards.goals());
      if (minimizer.hasFreedom()) {
        for (const Preference& preference : preferences()) minimizer.prefer(preference);
      }
      if (attempt > 0 && budget <= 0) break;  // it may have stopped short of the first wish

      const Safeguards::Verdict verdict = safeguards.inspect(minimizer.unknowns());
      if (verdict.isSound) solution = minimizer.unknowns();
      if (!verdict.wantsRetry) break;
    }
    return solution;
  }

  const std::vector<Preference>& preferences() {
    if (m_preferences.empty()) {
      m_preferences =
          preferencesOf(m_part, m_formulation.frame, m_formulation.variables, m_request, m_formulation.unknownCount());
    }
    return m_preferences;
  }

  const Sketch& m_part;
  const Formulation& m_formulation;
  const Request& m_request;
  Workspace& m_workspace;
  std::vector<Preference> m_preferences;
  bool m_isContradictory = false;
};

// Turns unknowns into shapes. A number that has changed by no more than the error of the solve stays exactly as it was,
// unless it is read exactly.
class ShapeReader {
 public:
  ShapeReader(const Sketch& part, const Formulation& formulation, const Request& request, const Unknowns& unknowns,
              bool isExact)
      : m_part(part),
        m_frame(formulation.frame),
        m_variables(formulation.variables),
        m_unknowns(unknowns),
        m_wishedPlaces(part.geometries.size()),
        m_isExact(isExact) {
    for (const Wish& wish : request.wishes) {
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
      if (m_isExact || length(direction - shape.direction) > kNegligible) shape.direction = direction;
    }
    const Vec2 position = geometry.kind == GeometryKind::kLine ? pointOfLine(id, shape.direction) : positionOf(id);
    if (!isNegligible(length(position - shape.position))) shape.position = position;
    update(shape.radius, own.radius);
    update(shape.minorRadius, own.minorRadius);
    return shape;
  }

 private:
  static constexpr double kNegligible = 1e-11;

  bool isNegligible(double change) const {
    return !m_isExact && change <= kNegligible * m_frame.size + m_frame.rounding / 4;
  }

  void update(double& radius, const Variable& variable) const {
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
    for (const GeometryId end : {m_variables.segmentOf(line).from, m_variables.segmentOf(line).to}) {
      if (liesThere(end)) return positionOf(end);
    }
    for (const GeometryId point : m_variables.pointsOn(line)) {
      if (liesThere(point)) return positionOf(point);
    }
    const Vec2 wanted = m_wishedPlaces[line] ? *m_wishedPlaces[line] : present;
    return wanted - cross(direction, wanted - positionOf(line)) * leftOf(direction);
  }

  const Sketch& m_part;
  const Frame& m_frame;
  const Variables& m_variables;
  const Unknowns& m_unknowns;
  std::vector<const Vec2*> m_wishedPlaces;
  bool m_isExact;
};

// Where the numbers start: at the geometry of the strongest wish that shares them, or as the geometry is drawn.
enum class Start { kAtWishes, kAsDrawn };

bool solveFromPresent(Sketch& part, const Request& request, Workspace& workspace, Start start) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return false;
  const std::span<const Wish> leaders = start == Start::kAtWishes ? std::span(request.wishes) : std::span<const Wish>();
  const Formulation formulation(part, Frame::around(part, leaders), leaders);
  const std::optional<Unknowns> solution = Search(part, formulation, request, workspace).run();
  if (!solution) return false;

  const auto shapesOf = [&](bool isExact) {
    const ShapeReader reader(part, formulation, request, *solution, isExact);
    std::vector<Shape> shapes(part.geometries.size());
    for (GeometryId id = 0; id < std::ssize(shapes); ++id) shapes[id] = reader.shapeOf(id);
    return shapes;
  };
  const auto write = [&](const std::vector<Shape>& shapes) {
    for (GeometryId id = 0; id < std::ssize(shapes); ++id) part.geometries[id].shape = shapes[id];
  };
  // Numbers kept as they were need not fit those that moved as well as the solution did. Where a constraint magnifies
  // the difference they no longer hold: an end of a nearly whole arc kept a hair off its moved circle turns the short
  // chord, and with it the middle's place far across. Then every number is taken as solved.
  const std::vector<Shape> exact = shapesOf(true);
  const std::vector<Shape> kept = shapesOf(false);
  write(kept);
  if (kept != exact && !isSatisfied(part)) write(exact);
  return true;
}

// An ellipse whose axis has far to turn would sooner shrink to nothing, and cannot be turned from there. So the
// constraints are first met by ellipses that keep their size, and the search starts again from that state.
bool solveAfterTurningEllipses(Sketch& part, const Request& request, Workspace& workspace, Start start) {
  const auto isFreeEllipse = [](const Geometry& one) { return one.kind == GeometryKind::kEllipse && !one.isFixed; };
  if (std::ranges::none_of(part.geometries, isFreeEllipse)) return false;

  Sketch turned = part;
  for (Geometry& geometry : turned.geometries) geometry.keepsRadii = isFreeEllipse(geometry);
  if (!solveFromPresent(turned, request, workspace, start)) return false;
  for (Geometry& geometry : turned.geometries) geometry.keepsRadii = false;
  solveFromPresent(turned, request, workspace, start);
  part = std::move(turned);
  return true;
}

}  // namespace

bool isSatisfied(const Sketch& part) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return false;
  const Formulation formulation(part, Frame::around(part, {}), {});
  return formulation.violation() <= formulation.frame.tolerance();
}

double largestViolation(const Sketch& part) {
  if (!std::ranges::all_of(part.geometries, isFinite)) return kInfinity;
  Frame frame = Frame::around(part, {});
  frame.size = frame.drawnSize = 1;
  return Formulation(part, frame, {}).violation();
}

// A start at the wishes may meet the constraints only with a segment reversed, which the search cannot undo: a line
// that closes a loop onto a level one, say. Then it starts again as the geometry is drawn, as `admits` does, and with
// fresh factors as that has, since the pattern that earlier problems left orders the rounding otherwise, and that can
// decide a close restore. So a constraint that `admits` accepted is solved.
bool solvePart(Sketch& part, const Request& request, Workspace& workspace) {
  const auto solveFrom = [&](Start start, Workspace& used) {
    return solveFromPresent(part, request, used, start) || solveAfterTurningEllipses(part, request, used, start);
  };
  if (solveFrom(Start::kAtWishes, workspace)) return true;
  if (request.wishes.empty()) return false;
  Workspace fresh;
  return solveFrom(Start::kAsDrawn, fresh);
}

}  // namespace solver2d
