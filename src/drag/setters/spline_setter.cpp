#include "drag/setters/spline_setter.h"

#include <algorithm>

#include "constraints/model/geometric_constraints.h"
#include "solver/solver_model.h"

namespace {

int positionAmong(const KvDbObjectIdArray& entityIds, const KvConstrainedSpline& spline) {
  const KvDbObjectId entityId = boundEntityOf(spline);
  return entityId ? entityIds.find(entityId) : -1;
}

}  // namespace

EvaSetSpline::EvaSetSpline(ConstraintGroupSolverModel& model, KvConstrainedSpline& spline)
    : EvaSetCurve(model, spline), m_pickedEntityIndex(positionAmong(header().m_entityIds, spline)) {}

// The end at which it was picked is listed last, and so is the one that yields.
void EvaSetSpline::addStaticSolveNodes() {
  if (addEditedSplineSolveNodes(*geometry()) || header().m_points.length() != 2) return;
  addSplineSolveNodes(*geometry(), /*isReversed=*/isPickedNearStart());
}

bool EvaSetSpline::isPickedNearStart() const {
  if (implicitPoints().isEmpty()) return false;
  const KvGePoint3d pick = *pickedPoint(m_pickedEntityIndex == 0 ? 0 : 1);
  return pick.distanceTo(implicitPoints().first()->point()) < pick.distanceTo(implicitPoints().last()->point());
}

void EvaSetSpline::beginDynamicDrag() {
  for (const Geometry* const point : implicitPoints()) {
    const auto transform = getNormalizeTransform(point);
    if (!transform || isDraggedThroughPartner(*point)) continue;
    setEntryTransform(point, *transform);
    addTransformEntry(point, *transform);
  }
  setNodeTransformFlag(false);
}

bool EvaSetSpline::isDraggedThroughPartner(const Geometry& point) const {
  return std::ranges::any_of(constraintsOf(point), [&](const KvGeomConstraint* constraint) {
    if (!KvPointCoincidenceConstraint::cast(constraint)) return false;
    return model().dragEntries().contains(model().handleOf(SdConsFunction_getOtherGeometry(&point, constraint)));
  });
}

void EvaSetSpline::updateDynamicDrag() {
  for (const Geometry* const point : implicitPoints()) updateRecordedTransformEntry(point);
}
