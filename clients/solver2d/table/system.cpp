/*
 * Keeps the application's nodes in two lists, mirrors them in a sketch, has that solved and sends
 * the new shapes back. A node's place in its list is also its id in the sketch, so no place may
 * shift while nodes live. Adding, removing or switching a geometry's fixed mark clears
 * m_isMirrored; the next mirrorNodes then rebuilds the sketch and drops the solver. Shapes and
 * parameters are read afresh before each solve, since the application may change them in between.
 * The entry points that solve run readAll, then build a request, then call solve.
 */
#include "solver2d/table/system.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace solver2d {
namespace {

using enum GeometryKind;

// A handle is the number of its node, counted from 1.
template <class Handle, class Node>
Handle append(std::vector<Node>& nodes, Node node) {
  nodes.push_back(std::move(node));
  // The size after the push is the new number, so the first node gets 1 and null never names a
  // node.
  return reinterpret_cast<Handle>(nodes.size());
}

template <class Handle, class Node>
std::optional<int> indexOf(const std::vector<Node>& nodes, Handle handle) {
  const auto number = reinterpret_cast<std::uintptr_t>(handle);
  // With three nodes, handle 3 gives index 2, while 0 and 4 give nothing. A removed node keeps its
  // place, so its handle stays dead instead of naming a newer node while others live.
  if (number == 0 || number > nodes.size() || nodes[number - 1].isRemoved) return std::nullopt;
  return static_cast<int>(number - 1);
}

std::shared_ptr<const SplineBasis> basisOf(const DcmSpline& spline) {
  const int count = spline.controlPointCount;
  if (spline.degree < 1 || count <= spline.degree || !spline.knots || !spline.controlPoints) return nullptr;
  std::vector<double> weights(count, 1);
  if ((spline.flags & DcmSpline::kRationalFlag) && spline.weights)
    weights.assign(spline.weights, spline.weights + count);
  // A spline has one knot for each control point and degree + 1 more: 4 points of degree 3 read 8
  // knots, so the array must hold that many.
  return SplineBasis::create(spline.degree, {spline.knots, spline.knots + count + spline.degree + 1},
                             std::move(weights));
}

bool actsAtParameter(const Sketch& sketch, const Constraint& constraint, int operand) {
  // A constraint that lacks one of its two operands drops out here, before the missing one could
  // be used as an index.
  if (constraint.presentOperands().size() != 2) return false;
  const GeometryKind kind = sketch.geometries[constraint.operands[operand]].kind;
  return kind == kSpline || (kind == kEllipse && constraint.kind == ConstraintKind::kCoincident);
}

}  // namespace

void System::setCallbacks(const DcmCallbackTable& callbacks) {
  m_application.setCallbacks(callbacks);
  m_isMirrored = false;
}

DcmGeometryHandle System::addGeometry(void* node) {
  noteAdded();
  return append<DcmGeometryHandle>(m_geometries, {.node = node});
}

DcmGeometryHandle System::addSpline(void* node, const DcmSpline& spline) {
  const DcmGeometryHandle handle = addGeometry(node);
  GeometryNode& added = m_geometries.back();
  added.basis = basisOf(spline);
  // The handles are copied, so the array need not outlive the call. Without a basis the node still
  // gets its handle, but the sketch will not know its kind.
  if (added.basis) added.controlPoints.assign(spline.controlPoints, spline.controlPoints + spline.controlPointCount);
  return handle;
}

DcmConstraintHandle System::addConstraint(void* node, const Operands& operands) {
  noteAdded();
  return append<DcmConstraintHandle>(m_constraints, {.node = node, .operands = operands});
}

DcmParameterHandle System::addParameter(DcmGeometryHandle geometry, DcmConstraintHandle constraint) {
  if (!idOf(geometry) || !idOf(constraint)) return nullptr;
  noteAdded();
  // A parameter shares the list and numbers of the constraints. Its owner tells it apart, and its
  // one operand is the geometry on which it lies.
  return append<DcmParameterHandle>(m_constraints, {.operands = {geometry}, .owner = constraint});
}

void System::removeGeometry(DcmGeometryHandle geometry) {
  if (const auto id = idOf(geometry)) {
    m_geometries[*id] = {.isRemoved = true};
    noteRemoved();
  }
}

void System::remove(DcmConstraintHandle constraintOrParameter) {
  // A second removal finds no id, so a node is not counted down twice.
  if (const auto id = idOf(constraintOrParameter)) {
    m_constraints[*id] = {.isRemoved = true};
    noteRemoved();
  }
}

void System::noteAdded() {
  ++m_liveCount;
  m_isMirrored = false;
}

// Numbers are used again only when no node is left that could refer to one. The lists keep their room for the nodes
// that an application adds next, which are mostly as many again.
void System::noteRemoved() {
  m_isMirrored = false;
  if (--m_liveCount > 0) return;
  // The lists are taken out before the assignment below, which would free their room, and put back
  // cleared, which keeps their capacity. The callbacks are saved too, while the solver and the
  // drag base start anew.
  const Application application = m_application;
  auto geometries = std::exchange(m_geometries, {});
  auto constraints = std::exchange(m_constraints, {});
  auto mirroredGeometries = std::exchange(m_sketch.geometries, {});
  auto mirroredConstraints = std::exchange(m_sketch.constraints, {});
  *this = System();
  m_application = application;
  m_geometries = std::move(geometries);
  m_geometries.clear();
  m_constraints = std::move(constraints);
  m_constraints.clear();
  m_sketch.geometries = std::move(mirroredGeometries);
  m_sketch.geometries.clear();
  m_sketch.constraints = std::move(mirroredConstraints);
  m_sketch.constraints.clear();
}

std::optional<GeometryId> System::idOf(DcmGeometryHandle geometry) const { return indexOf(m_geometries, geometry); }

std::optional<ConstraintId> System::idOf(DcmConstraintHandle constraint) const {
  return indexOf(m_constraints, constraint);
}

void* System::nodeOf(DcmGeometryHandle geometry) const {
  const auto id = idOf(geometry);
  return id ? m_geometries[*id].node : nullptr;
}

void System::switchGeometryFixed(DcmGeometryHandle geometry) {
  if (const auto id = idOf(geometry)) {
    m_geometries[*id].isFixed = !m_geometries[*id].isFixed;
    m_isMirrored = false;
  }
}

// The mark has no effect: parameters are constants anyway, and constraints have no values.
void System::switchConstraintFixed(DcmConstraintHandle constraintOrParameter) {
  if (const auto id = idOf(constraintOrParameter)) m_constraints[*id].isFixed = !m_constraints[*id].isFixed;
}

DcmGeometryStatus System::geometryStatus(DcmGeometryHandle geometry) const {
  const auto id = idOf(geometry);
  if (!id) return kDcmGeometryUnknown;
  // Fixed goes first: a fixed geometry on an unsatisfied constraint still reports fixed.
  if (m_geometries[*id].isFixed) return kDcmGeometryFixed;
  return m_geometries[*id].isUnsolved ? kDcmGeometryUnsolved : kDcmGeometrySolved;
}

DcmConstraintStatus System::constraintStatus(DcmConstraintHandle constraintOrParameter) const {
  const auto id = idOf(constraintOrParameter);
  return id && m_constraints[*id].isFixed ? kDcmConstraintFixed : kDcmConstraintFree;
}

DcmConstraintSolveStatus System::constraintSolveStatus(DcmConstraintHandle constraint) const {
  const auto id = idOf(constraint);
  return id && m_constraints[*id].isUnsatisfied ? kDcmConstraintUnsatisfied : kDcmConstraintSatisfied;
}

void System::edit(std::span<const Entry> entries) {
  readAll();
  solve(requestFor(entries, {}));
}

void System::dragStep(std::span<const Entry> entries) {
  readAll();
  // Only ids without a base are added: the first step records every shape, a later one only
  // geometries added since. Each transform thus counts from the start of the drag: shifts of 1, 2
  // and 3 end at 3, not 6. This must come after readAll, which fills the shapes, and before solve,
  // which changes them.
  for (std::size_t id = m_dragBase.size(); id < m_geometries.size(); ++id) {
    m_dragBase.push_back(m_sketch.geometries[id].shape);
  }
  solve(requestFor(entries, m_dragBase));
}

// A circle that cannot stay altogether moves sooner than it changes its size.
bool System::solveKeeping(std::span<const DcmGeometryHandle> geometries) {
  readAll();
  std::vector<Entry> entries;
  for (const DcmGeometryHandle geometry : geometries) {
    if (const auto id = idOf(geometry)) {
      const Shape& shape = m_sketch.geometries[*id].shape;
      // The identity is a wish to stay in place, and the present radii are a wish to keep the
      // size; for a shape without radii, 0 makes no such wish.
      entries.push_back({geometry, &kDcmIdentityTransform, shape.radius, shape.minorRadius});
    }
  }
  return solve(requestFor(entries, {}));
}

bool System::solveMoving(std::span<const DcmGeometryHandle> geometries) {
  readAll();
  Request request;
  for (const DcmGeometryHandle geometry : geometries) {
    if (const auto id = idOf(geometry)) request.volunteers.push_back(*id);
  }
  return solve(request);
}

DcmCheckResult System::checkConstraint(int typeCode, const Operands& operands) {
  readAll();
  return admits(m_sketch, constraintOn(constraintKindOf(typeCode), operands)) ? kDcmCheckAccepted : kDcmCheckRejected;
}

DcmTestResult System::testConstraint(DcmConstraintHandle constraint, double tolerance) {
  const auto id = idOf(constraint);
  if (!id) return kDcmTestHolds;
  mirrorNodes();
  // Reads only what this constraint touches; other shapes keep what was last read. A spline takes
  // its form from its control points, so they are read too.
  for (const GeometryId operand : m_sketch.constraints[*id].presentOperands()) {
    readShape(operand);
    for (const GeometryId controlPoint : m_sketch.geometries[operand].controlPoints) readShape(controlPoint);
  }
  readParameters(*id);
  return violationOf(m_sketch, m_sketch.constraints[*id]) > tolerance ? kDcmTestViolated : kDcmTestHolds;
}

// Removed nodes and parameters keep their places in the sketch, as kinds that it does not know.
void System::mirrorNodes() {
  if (m_isMirrored) return;
  m_solver.reset();
  m_sketch.geometries.clear();
  m_sketch.geometries.reserve(m_geometries.size());
  // Goes in the order of ids, as mirrorGeometry looks up control points among the geometries
  // already pushed.
  for (const GeometryNode& geometry : m_geometries) m_sketch.geometries.push_back(mirrorGeometry(geometry));

  m_sketch.constraints.assign(m_constraints.size(), {});
  m_hasParameterNode.assign(m_constraints.size(), {});
  m_constraintsAtParameters.clear();
  for (ConstraintId id = 0; id < std::ssize(m_constraints); ++id) {
    const ConstraintNode& node = m_constraints[id];
    if (const auto owner = idOf(node.owner)) {
      // Finds by handle which operand the parameter lies on. With operands 4 and 7 and a parameter
      // on 7, the owner gets false and true. A parameter whose owner was removed marks nothing.
      for (const int i : {0, 1}) m_hasParameterNode[*owner][i] |= m_constraints[*owner].operands[i] == node.operands[0];
    }
    if (node.isRemoved || node.owner) continue;
    const Constraint& constraint = m_sketch.constraints[id] =
        constraintOn(m_application.constraintKind(node.node), node.operands);
    // Looks at the kinds of the operands, so the geometries must be mirrored before the
    // constraints.
    if (actsAtParameter(m_sketch, constraint, 0) || actsAtParameter(m_sketch, constraint, 1)) {
      m_constraintsAtParameters.push_back(id);
    }
  }
  m_isMirrored = true;
}

// The control points of a spline were added before it, and so are in the sketch already.
Geometry System::mirrorGeometry(const GeometryNode& geometry) const {
  if (geometry.isRemoved) return {};
  Geometry mirror{.kind = m_application.geometryKind(geometry.node), .isFixed = geometry.isFixed};
  if (mirror.kind != kSpline) return mirror;
  if (!geometry.basis) return {};
  mirror.basis = geometry.basis;
  for (const DcmGeometryHandle controlPoint : geometry.controlPoints) {
    const auto id = idOf(controlPoint);
    // One control point that is gone, comes later or is no point makes the whole spline unknown.
    if (!id || *id >= std::ssize(m_sketch.geometries) || m_sketch.geometries[*id].kind != kPoint) return {};
    mirror.controlPoints.push_back(*id);
  }
  return mirror;
}

Constraint System::constraintOn(ConstraintKind kind, const Operands& operands) const {
  Constraint constraint{.kind = kind};
  for (std::size_t i = 0; i < operands.size(); ++i) constraint.operands[i] = idOf(operands[i]).value_or(kNoGeometry);
  return constraint;
}

void System::readAll() {
  mirrorNodes();
  for (GeometryId id = 0; id < std::ssize(m_geometries); ++id) readShape(id);
  for (const ConstraintId id : m_constraintsAtParameters) readParameters(id);
}

void System::readShape(GeometryId id) {
  Geometry& geometry = m_sketch.geometries[id];
  geometry.shape = m_application.shape(m_geometries[id].node, geometry.kind);
}

// Tangency and curvature always have a parameter on a spline, though a pre-check adds no node for it.
void System::readParameters(ConstraintId id) {
  Constraint& constraint = m_sketch.constraints[id];
  void* const node = m_constraints[id].node;
  for (const int i : {0, 1}) {
    if (!actsAtParameter(m_sketch, constraint, i)) continue;
    // Without this, a parameter that the first callback does not give would count as absent.
    const bool isKnownToExist = m_hasParameterNode[id][i] || constraint.kind == ConstraintKind::kTangent ||
                                constraint.kind == ConstraintKind::kEqualCurvature;
    constraint.parameters[i] = m_application.parameter(node, m_geometries[constraint.operands[i]].node, isKnownToExist);
  }
  if (constraint.kind == ConstraintKind::kEqualCurvature) constraint.sense = m_application.joinSense(node);
}

// A spline speaks for those of its control points that have no entry of their own.
Request System::requestFor(std::span<const Entry> entries, std::span<const Shape> homes) const {
  // Filled before any wish is made, as a spline may be listed ahead of its control points.
  std::vector<bool> hasEntry(m_geometries.size());
  for (const Entry& entry : entries) {
    if (const auto id = idOf(entry.geometry)) hasEntry[*id] = true;
  }

  Request request{.homes = homes};
  request.wishes.reserve(entries.size());
  const auto wishPlace = [&](GeometryId id, const DcmTransform& transform) {
    // homes is either empty or has a shape for every id. With it, transforms count from the start
    // of the drag; without it, from the shapes just read.
    const Shape& home = homes.empty() ? m_sketch.geometries[id].shape : homes[id];
    request.wishes.push_back({id, Wish::Aspect::kPlace, transformed(home, transform)});
  };
  for (const auto& [geometry, transform, radius, minorRadius] : entries) {
    const auto id = idOf(geometry);
    if (!id) continue;
    if (radius != 0) request.wishes.push_back({*id, Wish::Aspect::kRadius, {.radius = radius}});
    if (minorRadius != 0) request.wishes.push_back({*id, Wish::Aspect::kMinorRadius, {.minorRadius = minorRadius}});
    if (!transform) continue;
    wishPlace(*id, *transform);
    for (const GeometryId controlPoint : m_sketch.geometries[*id].controlPoints) {
      // With control points 1 to 4 and an entry for 2, the spline's transform goes to 1, 3 and 4,
      // and 2 follows its own entry.
      if (!hasEntry[controlPoint]) wishPlace(controlPoint, *transform);
    }
  }
  return request;
}

// Curves go first. Some take their points along and others leave them, so each point is sent what is left of its way.
bool System::solve(const Request& request) {
  // A solver made here has just copied the sketch.
  const bool isNew = !m_solver;
  // The solver lives on from one solve to the next until mirrorNodes drops it, so the steps of a
  // drag share one as long as the mirror stands.
  if (isNew) m_solver.emplace(m_sketch);
  const Outcome outcome = isNew ? m_solver->solveAsMade(m_sketch, request) : m_solver->solve(m_sketch, request);

  // The marks tell of the last solve alone, so old ones go first.
  for (GeometryNode& geometry : m_geometries) geometry.isUnsolved = false;
  for (ConstraintNode& constraint : m_constraints) constraint.isUnsatisfied = false;
  for (const ConstraintId id : outcome.unsatisfied) {
    m_constraints[id].isUnsatisfied = true;
    for (const GeometryId operand : m_sketch.constraints[id].presentOperands()) m_geometries[operand].isUnsolved = true;
  }

  for (const bool isPointsTurn : {false, true}) {
    for (const GeometryId id : outcome.touched) {
      const Geometry& geometry = m_sketch.geometries[id];
      if ((geometry.kind == kPoint) == isPointsTurn)
        m_application.move(m_geometries[id].node, geometry.kind, geometry.shape);
    }
  }
  return outcome.isSolved;
}

}  // namespace solver2d
