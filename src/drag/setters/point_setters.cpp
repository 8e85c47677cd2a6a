#include "drag/setters/point_setters.h"

#include <algorithm>

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/spline.h"
#include "solver/solver_model.h"

namespace {

bool isConstrainedToLieOn(const KvConstrainedPoint& point, const KvConstrainedCurve& curve) {
  KvArray<KvGeomConstraint*> common;
  point.getCommonConstraints(&curve, common);
  return std::ranges::any_of(common, [](const KvGeomConstraint* tie) { return KvPointCurveConstraint::cast(tie); });
}

}  // namespace

void EvaSetPoint::beginRelatedDrag() {
  if (isHeldBy<KvSymmetricConstraint>(geometry()) || isFixed(geometry())) return;
  addIdentityEntry(geometry(), kOtherwiseStays);
}

EvaSetImplicitPoint::EvaSetImplicitPoint(ConstraintGroupSolverModel& model, KvConstrainedImplicitPoint& point)
    : EvaSetPoint(model, point), m_implicitPoint(point), m_owningCurve(SdConsFunction_getOwningCurve(&point)) {}

void EvaSetImplicitPoint::addStaticSolveNodes() {
  if (m_implicitPoint.pointType() == KvDb::kDefineImplicit) {
    if (const auto* const spline = KvConstrainedSpline::cast(m_owningCurve)) addDefinePointSolveNodes(*spline);
    return;
  }
  const auto* const arc = KvConstrainedArc::cast(m_owningCurve);
  const bool followsFirstPick = arc && constraintBeingAdded() && !isPickedFirst();
  if (!followsFirstPick || !addArcPointSolveNodes(*arc)) addSolveNode(geometry());
}

// The spline goes to the end of the list, and its start last of all if that is the point that has to move.
void EvaSetImplicitPoint::addDefinePointSolveNodes(const KvConstrainedSpline& spline) {
  if (addEditedSplineSolveNodes(spline)) return;
  auto& nodes = model().solverNodes();
  const auto unlist = [&](const Geometry* part) {
    if (const auto found = std::ranges::find(nodes, model().handleOf(part)); found != nodes.end()) nodes.erase(found);
  };
  unlist(&spline);
  std::ranges::for_each(implicitPointsOf(&spline), unlist);
  addSplineSolveNodes(spline, /*isReversed=*/m_implicitPoint.pointIndex() == 0);
}

bool EvaSetImplicitPoint::addArcPointSolveNodes(const KvConstrainedArc& arc) {
  if (m_implicitPoint.pointType() != KvDb::kCenterImplicit && canSlideAlong(arc)) {
    model().setSolveOption(kDcmMoveListed);
    model().solverNodes().clear();
    addSolveNode(geometry());
    return true;
  }
  if (m_implicitPoint.pointType() != KvDb::kMidImplicit) return false;
  const bool isCoincidence = isAdding<KvPointCoincidenceConstraint>();
  model().setSolveOption(isCoincidence ? kDcmKeepListed : kDcmKeepListedInOrder);
  addSolveNode(geometry());
  if (!isCoincidence) addSolveNode(&arc);
  return true;
}

bool EvaSetImplicitPoint::canSlideAlong(const KvConstrainedArc& arc) const {
  const auto* const other =
      KvConstrainedPoint::cast(SdConsFunction_getOtherGeometry(geometry(), constraintBeingAdded()));
  if (!other) return false;
  const KvGeVector3d offset = other->point() - arc.centerPoint();
  if (isAdding<KvHorizontalConstraint>()) return std::abs(offset.y) <= arc.radius();
  if (isAdding<KvVerticalConstraint>()) return std::abs(offset.x) <= arc.radius();
  return isAdding<KvPointCoincidenceConstraint>() && isConstrainedToLieOn(*other, arc);
}
