/*
 * Wraps one solver handle and forwards each operation through the process-wide table. The handle
 * is fixed at construction, and the operations test it before they call an entry, because in an
 * empty table the entries are null function pointers. The wrapper nodes go to the solver by
 * address and come back through the callbacks and getGeometryNode, so a node has to stay in place
 * for as long as its handle is in use. Geometry comes first, then the constraints that name its
 * handles, then the parameters that name both. The solving operations also record which of them
 * was started last.
 */
#include "solver/dcm_system.h"

#include <algorithm>

#include "constraints/model/geometry/spline_impl.h"
#include "solver/application_callbacks.h"
#include "solver/solver_model.h"

namespace {

constexpr int kSolverOptions[] = {9, 44, 19, 23, 42, 10, 27, 20};
constexpr double kViolationTolerance = 1e-8;
constexpr double kModelSize = 1000;

const DcmFun& table() { return *getDcmDimSysFunctions(); }

int countOf(DcmSystem::Geometries geometries) { return static_cast<int>(geometries.size()); }

}  // namespace

// The table is looked at once, here. A solver that fills it later does not give this system a
// handle.
DcmSystem::DcmSystem() : m_handle(table().isFilled ? table().createSystem() : nullptr) {
  if (!m_handle) return;
  DcmCallbackTable callbacks;
  // The solver's own callbacks are read before the module's are put in, so an entry that
  // installApplicationCallbacks leaves alone goes back unchanged.
  table().getCallbacks(m_handle, &callbacks);
  installApplicationCallbacks(callbacks);
  table().setCallbacks(m_handle, &callbacks);
  for (const int option : kSolverOptions) table().setOption(m_handle, option);
}

DcmSystem::~DcmSystem() {
  if (m_handle) table().destroySystem(m_handle);
}

// Nodes

DcmGeometryHandle DcmSystem::addGeometry(CSdGeometry& node) {
  if (!m_handle) return nullptr;
  return node.kind() == kDcmSpline ? addSpline(node) : table().addGeometry(m_handle, &node);
}

// The solver knows a spline's control points as geometries of their own, so the definition carries
// the handles of point nodes that were added earlier, and not coordinates.
DcmGeometryHandle DcmSystem::addSpline(CSdGeometry& node) {
  const KvConstrainedSplineImpl* const spline = impOf(KvConstrainedSpline::cast(&node.geometry()));
  // The solver reads as many handles as the curve has control points. With 6 control points but 5
  // define points it would read past the end of the array, so such a spline gets no handle.
  if (!spline || spline->definePointIds().length() != spline->nurbSpline().numControlPoints()) return nullptr;

  std::vector<DcmGeometryHandle> controlPoints;
  for (const KvNodeId id : spline->definePointIds()) {
    // The handles must stand in the order of the control points, so one point without a node or a
    // handle gives up the whole spline instead of being left out.
    const auto* const point = node.model().registry().find<CSdGeometry>(id);
    if (!point || !point->handle()) return nullptr;
    controlPoints.push_back(point->handle());
  }
  const KvGeNurbCurve3d& curve = spline->nurbSpline();
  // The definition holds bare pointers into this vector and into controlPoints. Both must live
  // until addSplineGeometry returns, which is as long as the solver reads them. A cubic with 6
  // control points has 6 + 3 + 1 = 10 knots.
  std::vector<double> knots(curve.numKnots());
  for (int i = 0; i < curve.numKnots(); ++i) knots[i] = curve.knotAt(i);

  DcmSpline definition{.rational = curve.isRational(),
                       .degree = curve.degree(),
                       .knots = knots.data(),
                       .controlPointCount = curve.numControlPoints(),
                       .controlPoints = controlPoints.data()};
  if (curve.isRational()) {
    // The flag bit is not part of the standard flags, so a rational curve gets 967 + 2048 = 3015.
    // Otherwise the flags stay at 967 and the weights null.
    definition.flags |= DcmSpline::kRationalFlag;
    definition.weights = curve.weights().data();
  }
  std::int64_t ignoredStatus = 0;
  return table().addSplineGeometry(m_handle, &node, &definition, &ignoredStatus);
}

DcmConstraintHandle DcmSystem::addConstraint(CSdConstraint& node, Geometries operands) {
  // A null operand is normal here: it is what addGeometry answers for a spline whose points are
  // not ready.
  if (!m_handle || std::ranges::count(operands, nullptr) > 0) return nullptr;
  switch (operands.size()) {
    case 2: return table().addConstraint2(m_handle, &node, operands[0], operands[1]);
    case 3: return table().addConstraint3(m_handle, &node, operands[0], operands[1], operands[2]);
    case 4: return table().addConstraint4(m_handle, &node, operands[0], operands[1], operands[2], operands[3]);
    default: return nullptr;
  }
}

DcmParameterHandle DcmSystem::addParameter(CSdParameter& node, DcmGeometryHandle geometry,
                                           DcmConstraintHandle constraint) {
  return m_handle && geometry && constraint ? table().addParameter(m_handle, &node, geometry, constraint) : nullptr;
}

void DcmSystem::removeGeometry(DcmGeometryHandle geometry) {
  if (m_handle && geometry) table().removeGeometry(m_handle, geometry);
}

void DcmSystem::removeConstraint(DcmConstraintHandle constraint) {
  if (m_handle && constraint) table().removeConstraint(m_handle, constraint);
}

void DcmSystem::removeParameter(DcmParameterHandle parameter) {
  if (m_handle && parameter) table().removeParameter(m_handle, parameter);
}

CSdGeometry* DcmSystem::getGeometryNode(DcmGeometryHandle geometry) const {
  // The cast from void* holds because addGeometry and addSpline both pass a CSdGeometry*. Passing
  // a pointer to another type there, even to a base class, would break it.
  return m_handle && geometry ? static_cast<CSdGeometry*>(table().getGeometryNode(m_handle, geometry)) : nullptr;
}

void DcmSystem::markGeometry(DcmGeometryHandle geometry) {
  if (m_handle && geometry) table().markGeometry(m_handle, geometry, 0);
}

// Fixing

bool DcmSystem::fixGeometry(DcmGeometryHandle geometry) { return setGeometryFixed(geometry, true); }
bool DcmSystem::unfixGeometry(DcmGeometryHandle geometry) { return setGeometryFixed(geometry, false); }
bool DcmSystem::fixConstraint(DcmConstraintHandle handle) { return setConstraintFixed(handle, true); }
bool DcmSystem::unfixConstraint(DcmConstraintHandle handle) { return setConstraintFixed(handle, false); }

bool DcmSystem::setGeometryFixed(DcmGeometryHandle geometry, bool isFixed) {
  // The table can only toggle the mark, so the present state is read first; fixing what is already
  // fixed would free it. For a fixed geometry and isFixed true the test is true == true, and
  // nothing is switched.
  if (!m_handle || !geometry || (getGeometryStatus(geometry) == kDcmGeometryFixed) == isFixed) return false;
  table().switchGeometryFixed(m_handle, geometry);
  return true;
}

bool DcmSystem::setConstraintFixed(DcmConstraintHandle handle, bool isFixed) {
  if (!m_handle || !handle) return false;
  // The same guard against a toggle in the wrong direction. Parameters share the handle type of
  // constraints, so this serves both.
  if ((table().getConstraintStatus(m_handle, handle) == kDcmConstraintFixed) == isFixed) return false;
  table().switchConstraintFixed(m_handle, handle);
  return true;
}

// Solving

DcmSolveResult DcmSystem::solve(Geometries geometries, int solveOption) {
  // The mode is set before the handle is tested, so it tells what was asked for even when there is
  // no solver, and it is already current while the solver calls back.
  m_mode = kSolve;
  if (!m_handle) return kDcmNoSolver;
  table().solve(m_handle, countOf(geometries), geometries.data(), solveOption);
  return table().solve(m_handle, countOf(geometries), geometries.data(), solveOption);
}

bool DcmSystem::evaluate(Geometries geometries, const DcmTransform* const* transforms, const double* values,
                         const int* kinds, int dragOption, int solveOption) {
  m_mode = kEvaluate;
  // Stays 0 without a solver, so the caller is then not told to complete anything.
  int needsCompletion = 0;
  if (m_handle) {
    table().evaluate(m_handle, countOf(geometries), geometries.data(), transforms, values, kinds, &needsCompletion,
                     dragOption, solveOption);
  }
  return needsCompletion != 0;
}

void DcmSystem::completeEvaluation(int option) {
  m_mode = kCompleteEvaluation;
  if (m_handle) table().completeEvaluation(m_handle, option);
}

void DcmSystem::reevaluate(Geometries geometries, const DcmTransform* const* transforms, const double* values,
                           const double* secondValues, int solveOption) {
  m_mode = kReevaluate;
  if (!m_handle) return;
  table().reevaluate(m_handle, countOf(geometries), geometries.data(), transforms, values, secondValues, solveOption);
}

void DcmSystem::resetSystem() {
  if (m_handle) table().resetSystem(m_handle, 0);
}

// Questions

DcmGeometryStatus DcmSystem::getGeometryStatus(DcmGeometryHandle geometry) const {
  return m_handle && geometry ? table().getGeometryStatus(m_handle, geometry) : kDcmGeometryUnknown;
}

DcmConstraintSolveStatus DcmSystem::getConstraintSolveStatus(DcmConstraintHandle constraint) const {
  return m_handle && constraint ? table().getConstraintSolveStatus(m_handle, constraint) : kDcmConstraintSatisfied;
}

bool DcmSystem::isViolated(DcmConstraintHandle constraint) const {
  return m_handle && constraint &&
         table().testConstraint(m_handle, constraint, kViolationTolerance, kModelSize) == kDcmTestViolated;
}

void DcmSystem::prepareEvaluation() {
  if (m_handle) table().prepareEvaluation(m_handle, 0, 0, 0, 1);
}

DcmCheckResult DcmSystem::checkConstraint(DcmConstraintTypeCode typeCode, std::span<CSdGeometry* const> nodes) {
  if (!m_handle) return kDcmCheckAccepted;
  // An index past the end and a null node both become a null handle, which is how the table marks
  // a missing operand. Two nodes give two handles and two nulls.
  const auto handleAt = [&](std::size_t i) { return i < nodes.size() && nodes[i] ? nodes[i]->handle() : nullptr; };
  return table().checkConstraint(m_handle, typeCode, handleAt(0), handleAt(1), handleAt(2), handleAt(3));
}
