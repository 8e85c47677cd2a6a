/*
 * Lets the solver read the module's geometry and constraints and hand its results back. The solver
 * knows the application nodes as untyped pointers, so a callback first turns its pointer back into
 * the wrapper, and the coordinate and radius readers go on to the typed implementation. When a
 * node is missing, readers give a neutral answer or leave the output alone, and writers do
 * nothing. The radius writers also mark the change in the node's flags.
 */
#include "solver/application_callbacks.h"

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse_impl.h"
#include "constraints/model/geometry/line_impl.h"
#include "solver/solver_model.h"

namespace {

constexpr std::int32_t kFirstDraggedNode = 2;

// A cast from void* checks nothing: a constraint wrapper passed here would be misread, so the
// callback must know from its slot which of the two conversions applies.
CSdGeometry* geometryNode(void* node) { return static_cast<CSdGeometry*>(node); }
CSdConstraint* constraintNode(void* node) { return static_cast<CSdConstraint*>(node); }

// Null for no node, and for geometry of another kind.
template <class Geometry>
typename Geometry::Imp* impAs(void* node) {
  return node ? impOf(Geometry::cast(&geometryNode(node)->geometry())) : nullptr;
}

// Reading geometry

template <class Geometry, auto getter>
void getCoordinates(double* xy, void* node) {
  // Without a match xy keeps what the caller put there, unlike getRadius, which answers 0.
  if (const auto* const imp = impAs<Geometry>(node)) {
    const auto value = (imp->*getter)();
    xy[0] = value.x;
    xy[1] = value.y;
  }
}

template <class Geometry, auto getter>
double getRadius(void* node) {
  const auto* const imp = impAs<Geometry>(node);
  return imp ? (imp->*getter)() : 0;
}

DcmGeometryKind SdCallback_getNodeKind(void* node) { return node ? geometryNode(node)->kind() : kDcmOtherGeometry; }

std::int32_t SdCallback_isFirstDraggedNode(void* node) {
  if (!node) return 0;
  ConstraintGroupSolverModel& model = geometryNode(node)->model();
  // The answer differs from 0 just when a constraint is being added, the solve option keeps the
  // listed nodes, and this node's handle is at the front of solverNodes. With handles 8 and 5
  // listed, the node of 8 gets 2 and that of 5 gets 0.
  const bool keepsListed = model.solveOption() == kDcmKeepListed || model.solveOption() == kDcmKeepListedInOrder;
  const bool isFirst = !model.solverNodes().empty() && model.solverNodes().front() == geometryNode(node)->handle();
  return model.header().m_evaMode == kEvaAddConstraint && keepsListed && isFirst ? kFirstDraggedNode : 0;
}

// Reading constraints

DcmConstraintTypeCode SdCallback_getConstraintType(void* node) {
  return node ? constraintNode(node)->solverTypeCode() : kDcmOtherConstraint;
}

DcmEndMatch SdCallback_getSplineEndMatch(void* node, void*, void*, void*) {
  return node ? constraintNode(node)->splineEndMatch() : kDcmUnknownEnds;
}

// A missing parameter and one whose value is 0 look the same here;
// SdCallback_findHelpParameterValue tells them apart by its return code.
double SdCallback_getHelpParameterValue(void* constraint, void* geometry, void*, void*) {
  if (!constraint || !geometry) return 0;
  const KvHelpParameter* const parameter =
      constraintNode(constraint)->constraint().getConnectedHelpParameterFor(&geometryNode(geometry)->geometry());
  return parameter ? parameter->getValue() : 0;
}

DcmParameterAnswer SdCallback_findHelpParameterValue(void* constraint, void* geometry, double* value) {
  if (!constraint || !geometry || !value) return kDcmNoParameter;
  // Tangent constraints are reported as having no parameter, although
  // SdCallback_getHelpParameterValue still looks one up for them.
  if (KvTangentConstraint::cast(&constraintNode(constraint)->constraint())) return kDcmNoParameter;
  const KvHelpParameter* const parameter = constraintNode(constraint)->helpParameterFor(*geometryNode(geometry));
  // The caller may rely on *value just after kDcmParameterWritten, as it is not touched otherwise.
  if (!parameter) return kDcmNoParameter;
  *value = parameter->getValue();
  return kDcmParameterWritten;
}

// Taking results

void SdCallback_applyTransform(const DcmTransform* transform, void* node) {
  if (!node || !transform) return;
  // The solver's 3 by 3 planar matrix, stored row by row, is spread over a 4 by 4 one whose z row
  // and column stay as in the identity. Element 5 is row 1, column 2 and lands at (1, 3), the y
  // translation; element 8 lands at (3, 3).
  constexpr int kPlaceInMatrix[] = {0, 1, 3};
  KvGeMatrix3d matrix;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      matrix(kPlaceInMatrix[row], kPlaceInMatrix[column]) = (*transform)[3 * row + column];
    }
  }
  geometryNode(node)->applyTransform(matrix);
}

void SdCallback_setCircleRadius(double radius, void* node) {
  if (!node) return;
  geometryNode(node)->setCircleRadius(radius);
  // Set on every call with a node, without comparing the new radius with the old.
  geometryNode(node)->changes().radiusChanged = true;
}

template <auto setter, bool CSdGeometry::Changes::*flag>
void setEllipseRadius(double radius, void* node) {
  KvConstrainedEllipseImpl* const ellipse = impAs<KvConstrainedEllipse>(node);
  // In solve mode a radius of 0 or less is dropped and the flag stays as it was; in another mode
  // the same radius is stored and marked like any other.
  if (!ellipse || (geometryNode(node)->system().mode() == DcmSystem::kSolve && radius <= 0)) return;
  (ellipse->*setter)(radius);
  geometryNode(node)->changes().*flag = true;
}

using Changes = CSdGeometry::Changes;
using Circle = KvConstrainedCircle;
using Ellipse = KvConstrainedEllipse;
using Line = KvConstrainedLine;
using Point = KvConstrainedPoint;

// Each of these constants points to one template instance, so the table gets a plain function
// whose geometry class and accessor are fixed at compile time.
constexpr auto SdCallback_getPointPosition = getCoordinates<Point, &Point::Imp::point>;
constexpr auto SdCallback_getLinePoint = getCoordinates<Line, &Line::Imp::pointOnLine>;
constexpr auto SdCallback_getLineDirection = getCoordinates<Line, &Line::Imp::direction>;
constexpr auto SdCallback_getCircleCenter = getCoordinates<Circle, &Circle::Imp::centerPoint>;
constexpr auto SdCallback_getCircleRadius = getRadius<Circle, &Circle::Imp::radius>;
constexpr auto SdCallback_getEllipseCenter = getCoordinates<Ellipse, &Ellipse::Imp::centerPoint>;
constexpr auto SdCallback_getEllipseMajorAxis = getCoordinates<Ellipse, &Ellipse::Imp::direction>;
constexpr auto SdCallback_getEllipseMajorRadius = getRadius<Ellipse, &Ellipse::Imp::majorRadius>;
constexpr auto SdCallback_getEllipseMinorRadius = getRadius<Ellipse, &Ellipse::Imp::minorRadius>;
constexpr auto SdCallback_setEllipseMajorRadius =
    setEllipseRadius<&Ellipse::Imp::setMajorRadius, &Changes::majorRadiusChanged>;
constexpr auto SdCallback_setEllipseMinorRadius =
    setEllipseRadius<&Ellipse::Imp::setMinorRadius, &Changes::minorRadiusChanged>;

std::int32_t SdCallback_returnZero() { return 0; }
std::int32_t SdCallback_returnOne() { return 1; }
std::int32_t SdCallback_returnTwo() { return 2; }
void SdCallback_doNothing() {}
// The spline's own data are all that the solver needs.
void SdCallback_inspectSpline(void*) {}

}  // namespace

void installApplicationCallbacks(DcmCallbackTable& table) {
  table.set(kDcmGetNodeKind, SdCallback_getNodeKind);
  table.set(kDcmGetPointPosition, SdCallback_getPointPosition);
  table.set(kDcmGetLinePoint, SdCallback_getLinePoint);
  table.set(kDcmGetLineDirection, SdCallback_getLineDirection);
  table.set(kDcmGetCircleCenter, SdCallback_getCircleCenter);
  table.set(kDcmGetCircleRadius, SdCallback_getCircleRadius);
  table.set(kDcmGetEllipseCenter, SdCallback_getEllipseCenter);
  table.set(kDcmGetEllipseMajorAxis, SdCallback_getEllipseMajorAxis);
  table.set(kDcmGetEllipseMajorRadius, SdCallback_getEllipseMajorRadius);
  table.set(kDcmGetEllipseMinorRadius, SdCallback_getEllipseMinorRadius);
  table.set(kDcmIsFirstDraggedNode, SdCallback_isFirstDraggedNode);

  table.set(kDcmGetConstraintType, SdCallback_getConstraintType);
  table.set(kDcmGetSplineEndMatch, SdCallback_getSplineEndMatch);
  table.set(kDcmGetHelpParameterValue, SdCallback_getHelpParameterValue);
  table.set(kDcmFindHelpParameterValue, SdCallback_findHelpParameterValue);

  table.set(kDcmApplyTransform, SdCallback_applyTransform);
  table.set(kDcmSetCircleRadius, SdCallback_setCircleRadius);
  table.set(kDcmSetEllipseMajorRadius, SdCallback_setEllipseMajorRadius);
  table.set(kDcmSetEllipseMinorRadius, SdCallback_setEllipseMinorRadius);

  table.set(kDcmInspectSpline, SdCallback_inspectSpline);
  // One function serves all these slots, so it must not come to depend on which of them called it.
  for (const auto callback : kDcmCallbacksAnsweringZero) table.set(callback, SdCallback_returnZero);
  table.set(kDcmCallbackAnsweringOne, SdCallback_returnOne);
  table.set(kDcmCallbackAnsweringTwo, SdCallback_returnTwo);
  for (const auto callback : kDcmCallbacksDoingNothing) table.set(callback, SdCallback_doNothing);
}
