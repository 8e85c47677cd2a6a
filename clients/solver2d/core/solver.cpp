/*
 * Splits a sketch into parts that can be solved independently and solves those that need it. The
 * constructor copies each part into an excerpt with its own numbering and records where each free
 * geometry went. A call first hands the wishes out to the parts; each part then refreshes its
 * copy, solves it if needed, and either writes the shapes back or reports the constraints that
 * fail. The two free functions at the end build temporary excerpts instead and leave the given
 * sketch unchanged.
 */
#include "solver2d/core/solver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "solver2d/core/connected_sketch.h"
#include "solver2d/core/disjoint_sets.h"
#include "solver2d/core/excerpt.h"

namespace solver2d {
namespace {

// The connected parts of a sketch. A constraint between fixed geometries is a part of its own.
class Partition {
 public:
  struct Members {
    std::vector<GeometryId> geometries;  // the free ones
    std::vector<ConstraintId> constraints;
  };

  // Keeps a reference to the sketch, which must outlive the partition. The fixed marks must be
  // complete before connect runs, because it leaves fixed geometry out of the sets.
  explicit Partition(const Sketch& sketch) : m_sketch(sketch), m_isFixed(sketch.geometries.size()) {
    markFixed();
    gather(connect());
  }

  const std::vector<Members>& parts() const { return m_parts; }

  Excerpt excerptOf(const Members& part, ExcerptBuilder& builder) const {
    for (const GeometryId id : part.geometries) builder.addGeometry(id);
    for (const ConstraintId id : part.constraints) builder.addConstraint(m_sketch.constraints[id], id);
    Excerpt excerpt = builder.finish();
    for (std::size_t i = 0; i < excerpt.geometryIds.size(); ++i) {
      // The copy takes the derived marks, since a control point may be fixed through its spline
      // without being marked itself.
      excerpt.sketch.geometries[i].isFixed = m_isFixed[excerpt.geometryIds[i]];
    }
    return excerpt;
  }

 private:
  int geometryCount() const { return static_cast<int>(m_sketch.geometries.size()); }
  // Constraints follow the geometries in the sets: with 5 geometries, constraint 2 is member 7.
  int memberOf(ConstraintId id) const { return geometryCount() + id; }

  void markFixed() {
    for (GeometryId id = 0; id < geometryCount(); ++id) {
      if (!m_sketch.geometries[id].isFixed) continue;
      m_isFixed[id] = true;
      for (const GeometryId controlPoint : m_sketch.geometries[id].controlPoints) m_isFixed[controlPoint] = true;
    }
  }

  DisjointSets connect() const {
    DisjointSets sets(geometryCount() + m_sketch.constraints.size());
    const auto join = [&](int member, std::span<const GeometryId> geometries) {
      for (const GeometryId id : geometries) {
        // Two circles tangent to the same fixed line thus stay in separate parts, and a constraint
        // whose operands are all fixed stays alone in its set.
        if (!m_isFixed[id]) sets.unite(member, id);
      }
    };
    for (GeometryId id = 0; id < geometryCount(); ++id) join(id, m_sketch.geometries[id].controlPoints);
    for (ConstraintId id = 0; id < std::ssize(m_sketch.constraints); ++id) {
      if (m_sketch.canJudge(m_sketch.constraints[id])) join(memberOf(id), m_sketch.constraints[id].presentOperands());
    }
    return sets;
  }

  void gather(const DisjointSets& sets) {
    std::vector<int> partOfSet(geometryCount() + m_sketch.constraints.size(), -1);
    // Opens a part when the first member of its set asks. The reference holds only until the next
    // part is added, so callers use it at once.
    const auto partOf = [&](int member) -> Members& {
      int& part = partOfSet[sets.find(member)];
      if (part < 0) {
        part = static_cast<int>(m_parts.size());
        m_parts.emplace_back();
      }
      return m_parts[part];
    };
    for (GeometryId id = 0; id < geometryCount(); ++id) {
      if (!m_isFixed[id] && m_sketch.geometries[id].kind != GeometryKind::kOther) partOf(id).geometries.push_back(id);
    }
    // Going up through the ids keeps each part's constraints in ascending order, which admits
    // relies on.
    for (ConstraintId id = 0; id < std::ssize(m_sketch.constraints); ++id) {
      if (m_sketch.canJudge(m_sketch.constraints[id])) partOf(memberOf(id)).constraints.push_back(id);
    }
  }

  const Sketch& m_sketch;
  std::vector<bool> m_isFixed;
  std::vector<Members> m_parts;
};

Sketch isolated(const Sketch& sketch, const Constraint& constraint) {
  ExcerptBuilder builder(sketch);
  builder.addConstraint(constraint, 0);
  return builder.finish().sketch;
}

bool makesSense(const Wish& wish, const Geometry& geometry) {
  // NaN fails the comparison, and infinity the second test.
  const auto isRadius = [](double value) { return value > 0 && std::isfinite(value); };
  const Shape& goal = wish.goal;
  switch (wish.aspect) {
    case Wish::Aspect::kRadius: return geometry.isConic() && isRadius(goal.radius);
    case Wish::Aspect::kMinorRadius: return geometry.kind == GeometryKind::kEllipse && isRadius(goal.minorRadius);
    case Wish::Aspect::kPlace: break;
  }
  // One test covers four coordinates: squares are never negative, so infinities cannot cancel out,
  // and a NaN carries through the sum.
  return geometry.kind != GeometryKind::kSpline &&
         std::isfinite(dot(goal.position, goal.position) + dot(goal.direction, goal.direction));
}

bool isMet(const Wish& wish, const Geometry& geometry) {
  constexpr double kRounding = 4 * std::numeric_limits<double>::epsilon();
  // The tolerance is relative to the goal: at a distance of 1000 from the origin it is about
  // 9e-13, and for a goal at the origin it is nothing.
  const auto isSame = [](Vec2 a, Vec2 b) { return dot(a - b, a - b) <= kRounding * kRounding * dot(a, a); };
  const Shape& shape = geometry.shape;
  switch (wish.aspect) {
    case Wish::Aspect::kRadius: return wish.goal.radius == shape.radius;
    case Wish::Aspect::kMinorRadius: return wish.goal.minorRadius == shape.minorRadius;
    case Wish::Aspect::kPlace: break;
  }
  // The direction of a point or a circle has no effect on it, so a difference there does not leave
  // the wish unmet.
  const bool hasDirection = geometry.kind == GeometryKind::kLine || geometry.kind == GeometryKind::kEllipse;
  return isSame(wish.goal.position, shape.position) && (!hasDirection || isSame(wish.goal.direction, shape.direction));
}

}  // namespace

// One connected part with what it keeps between calls. Knowledge that it is satisfied lasts until
// a refresh reports a change or a solve fails; the wishes are replaced by distribute before each
// solve.
struct Solver::Part {
  void solve(Sketch& whole, std::span<const Shape> homes, Outcome& outcome, bool isAsMade) {
    if (!isAsMade && excerpt.refresh(whole)) isKnownSatisfied = false;
    // An unmet wish forces a solve even where the constraints hold. Without one, the constraints
    // are evaluated only if they are not already known to hold.
    if (!hasUnmetWish && (isKnownSatisfied || isSatisfied(excerpt.sketch))) {
      isKnownSatisfied = true;
      return;
    }

    std::vector<Shape> ownHomes;
    if (!homes.empty()) {
      // Homes arrive in the numbering of the whole sketch and are reordered here to match the
      // excerpt.
      for (const GeometryId id : excerpt.geometryIds) ownHomes.push_back(homes[id]);
    }
    request.homes = ownHomes;
    if (!workspace) workspace = std::make_unique<Workspace>();
    isKnownSatisfied = solvePart(excerpt.sketch, request, *workspace);
    // The span points into a local vector, so it is cleared before that vector goes away.
    request.homes = {};
    if (isKnownSatisfied) {
      deliver(whole, outcome);
    } else {
      blame(outcome);
    }
  }

  void deliver(Sketch& whole, Outcome& outcome) const {
    const std::size_t countBefore = outcome.touched.size();
    bool hasMoved = false;
    for (std::size_t i = 0; i < excerpt.geometryIds.size(); ++i) {
      const Geometry& solved = excerpt.sketch.geometries[i];
      if (solved.isFixed) continue;
      // The compound assignment evaluates its right side each time, so all free shapes are written
      // back even after the first one has moved.
      hasMoved |= std::exchange(whole.geometries[excerpt.geometryIds[i]].shape, solved.shape) != solved.shape;
      outcome.touched.push_back(excerpt.geometryIds[i]);
    }
    // The ids were added before it was known whether anything moved. If nothing did, the list
    // shrinks back to its former length.
    if (!hasMoved) outcome.touched.resize(countBefore);
  }

  // Tests each constraint alone against the shapes in the excerpt. Of two that contradict each
  // other, one that these shapes happen to satisfy is not listed.
  void blame(Outcome& outcome) const {
    outcome.isSolved = false;
    const Sketch& part = excerpt.sketch;
    for (std::size_t i = 0; i < part.constraints.size(); ++i) {
      if (!isSatisfied(isolated(part, part.constraints[i]))) outcome.unsatisfied.push_back(excerpt.constraintIds[i]);
    }
  }

  Excerpt excerpt;
  Request request;  // its share of the present one
  bool hasUnmetWish = false;
  bool isKnownSatisfied = false;
  std::unique_ptr<Workspace> workspace;
};

Solver::Solver(const Sketch& sketch) : m_addresses(sketch.geometries.size()) {
  const Partition partition(sketch);
  ExcerptBuilder builder(sketch);
  m_parts.reserve(partition.parts().size());
  for (const Partition::Members& members : partition.parts()) {
    Excerpt excerpt = partition.excerptOf(members, builder);
    for (GeometryId id = 0; id < std::ssize(excerpt.geometryIds); ++id) {
      // Fixed geometry may be copied into several parts, so it gets no address, and distribute
      // drops wishes for it.
      if (excerpt.sketch.geometries[id].isFixed) continue;
      m_addresses[excerpt.geometryIds[id]] = {static_cast<int>(m_parts.size()), id};
    }
    m_parts.push_back({.excerpt = std::move(excerpt)});
  }
}

// These are defaulted here because Part is an incomplete type in the header.
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;
Solver::~Solver() = default;

Outcome Solver::solve(Sketch& sketch, const Request& request) { return solveParts(sketch, request, false); }

Outcome Solver::solveAsMade(Sketch& sketch, const Request& request) { return solveParts(sketch, request, true); }

Outcome Solver::solveParts(Sketch& sketch, const Request& request, bool isAsMade) {
  distribute(sketch, request);
  Outcome outcome;
  for (Part& part : m_parts) part.solve(sketch, request.homes, outcome, isAsMade);
  return outcome;
}

void Solver::distribute(const Sketch& sketch, const Request& request) {
  for (Part& part : m_parts) {
    part.request.wishes.clear();
    part.request.volunteers.clear();
    part.hasUnmetWish = false;
  }
  // Walking the wishes in order keeps the strongest first within each part. Each is compared with
  // the sketch as it stands before any part is solved.
  for (const Wish& wish : request.wishes) {
    const auto [part, local] = m_addresses[wish.geometry];
    const Geometry& geometry = sketch.geometries[wish.geometry];
    if (local == kNoGeometry || !makesSense(wish, geometry)) continue;
    m_parts[part].request.wishes.push_back({local, wish.aspect, wish.goal});
    m_parts[part].hasUnmetWish |= !isMet(wish, geometry);
  }
  for (const GeometryId id : request.volunteers) {
    if (const auto [part, local] = m_addresses[id]; local != kNoGeometry)
      m_parts[part].request.volunteers.push_back(local);
  }
}

bool admits(const Sketch& sketch, const Constraint& candidate) {
  if (!sketch.canJudge(candidate)) return true;
  Sketch extended = sketch;
  extended.constraints.push_back(candidate);
  const Partition partition(extended);
  // The candidate has the highest id, so it is the last constraint of its part: after 4 existing
  // constraints its id is 4. The search cannot fail, because a constraint that can be judged
  // always belongs to a part.
  const auto part = std::ranges::find_if(partition.parts(), [&](const Partition::Members& members) {
    return !members.constraints.empty() && members.constraints.back() == std::ssize(sketch.constraints);
  });
  ExcerptBuilder builder(extended);
  Excerpt excerpt = partition.excerptOf(*part, builder);
  Workspace workspace;
  return isSatisfied(excerpt.sketch) || solvePart(excerpt.sketch, {}, workspace);
}

double violationOf(const Sketch& sketch, const Constraint& constraint) {
  return sketch.canJudge(constraint) ? largestViolation(isolated(sketch, constraint)) : 0;
}

}  // namespace solver2d
