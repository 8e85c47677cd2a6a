#include "solver/application_callbacks.h"

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse_impl.h"
#include "constraints/model/geometry/line_impl.h"
#include "solver/solver_model.h"

namespace {

constexpr std::int32_t kFirstDraggedNode = 2;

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

DcmGeometryKind getNodeKind(void* node) { return node ? geometryNode(node)->kind() : kDcmOtherGeometry; }

std::int32_t isFirstDraggedNode(void* node) {
  if (!node) return 0;
  ConstraintGroupSolverModel& model = geometryNode(node)->model();
  const bool keepsListed = model.solveOption() == kDcmKeepListed || model.solveOption() == kDcmKeepListedInOrder;
  const bool isFirst = !model.solverNodes().empty() && model.solverNodes().front() == geometryNode(node)->handle();
  return model.header().m_evaMode == kEvaAddConstraint && keepsListed && isFirst ? kFirstDraggedNode : 0;
}

// Reading constraints

DcmConstraintTypeCode getConstraintType(void* node) {
  return node ? constraintNode(node)->solverTypeCode() : kDcmOtherConstraint;
}

DcmEndMatch getSplineEndMatch(void* node, void*, void*, void*) {
  return node ? constraintNode(node)->splineEndMatch() : kDcmUnknownEnds;
}

double getHelpParameterValue(void* constraint, void* geometry, void*, void*) {
  if (!constraint || !geometry) return 0;
  const KvHelpParameter* const parameter =
      constraintNode(constraint)->constraint().getConnectedHelpParameterFor(&geometryNode(geometry)->geometry());
  return parameter ? parameter->getValue() : 0;
}

DcmParameterAnswer findHelpParameterValue(void* constraint, void* geometry, double* value) {
  if (!constraint || !geometry || !value) return kDcmNoParameter;
  if (KvTangentConstraint::cast(&constraintNode(constraint)->constraint())) return kDcmNoParameter;
  const KvHelpParameter* const parameter = constraintNode(constraint)->helpParameterFor(*geometryNode(geometry));
  if (!parameter) return kDcmNoParameter;
  *value = parameter->getValue();
  return kDcmParameterWritten;
}

// Taking results

void applyTransform(const DcmTransform* transform, void* node) {
  if (!node || !transform) return;
  constexpr int kPlaceInMatrix[] = {0, 1, 3};
  KvGeMatrix3d matrix;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      matrix(kPlaceInMatrix[row], kPlaceInMatrix[column]) = (*transform)[3 * row + column];
    }
  }
  geometryNode(node)->applyTransform(matrix);
}

void setCircleRadius(double radius, void* node) {
  if (!node) return;
  geometryNode(node)->setCircleRadius(radius);
  geometryNode(node)->changes().radiusChanged = true;
}

template <auto setter, bool CSdGeometry::Changes::*flag>
void setEllipseRadius(double radius, void* node) {
  KvConstrainedEllipseImpl* const ellipse = impAs<KvConstrainedEllipse>(node);
  if (!ellipse || (geometryNode(node)->system().mode() == DcmSystem::kSolve && radius <= 0)) return;
  (ellipse->*setter)(radius);
  geometryNode(node)->changes().*flag = true;
}

template <std::int32_t value>
std::int32_t answer() {
  return value;
}

}  // namespace

void installApplicationCallbacks(DcmCallbackTable& table) {
  using Changes = CSdGeometry::Changes;
  using Circle = KvConstrainedCircle;
  using Ellipse = KvConstrainedEllipse;
  using Line = KvConstrainedLine;
  using Point = KvConstrainedPoint;

  table.set(kDcmGetNodeKind, getNodeKind);
  table.set(kDcmGetPointPosition, getCoordinates<Point, &Point::Imp::point>);
  table.set(kDcmGetLinePoint, getCoordinates<Line, &Line::Imp::pointOnLine>);
  table.set(kDcmGetLineDirection, getCoordinates<Line, &Line::Imp::direction>);
  table.set(kDcmGetCircleCenter, getCoordinates<Circle, &Circle::Imp::centerPoint>);
  table.set(kDcmGetCircleRadius, getRadius<Circle, &Circle::Imp::radius>);
  table.set(kDcmGetEllipseCenter, getCoordinates<Ellipse, &Ellipse::Imp::centerPoint>);
  table.set(kDcmGetEllipseMajorAxis, getCoordinates<Ellipse, &Ellipse::Imp::direction>);
  table.set(kDcmGetEllipseMajorRadius, getRadius<Ellipse, &Ellipse::Imp::majorRadius>);
  table.set(kDcmGetEllipseMinorRadius, getRadius<Ellipse, &Ellipse::Imp::minorRadius>);
  table.set(kDcmIsFirstDraggedNode, isFirstDraggedNode);

  table.set(kDcmGetConstraintType, getConstraintType);
  table.set(kDcmGetSplineEndMatch, getSplineEndMatch);
  table.set(kDcmGetHelpParameterValue, getHelpParameterValue);
  table.set(kDcmFindHelpParameterValue, findHelpParameterValue);

  table.set(kDcmApplyTransform, applyTransform);
  table.set(kDcmSetCircleRadius, setCircleRadius);
  table.set(kDcmSetEllipseMajorRadius, setEllipseRadius<&Ellipse::Imp::setMajorRadius, &Changes::majorRadiusChanged>);
  table.set(kDcmSetEllipseMinorRadius, setEllipseRadius<&Ellipse::Imp::setMinorRadius, &Changes::minorRadiusChanged>);

  table.set(kDcmInspectSpline, [](void*) {});
  for (const auto callback : kDcmCallbacksAnsweringZero) table.set(callback, answer<0>);
  table.set(kDcmCallbackAnsweringOne, answer<1>);
  table.set(kDcmCallbackAnsweringTwo, answer<2>);
  for (const auto callback : kDcmCallbacksDoingNothing) table.set(callback, [] {});
}
