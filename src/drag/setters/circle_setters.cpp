/*
 * Tells the solver where a circle or an arc goes, which radius it takes and, for an arc, what
 * becomes of its ends. The motion comes from the curve's own record or else from its center's. The
 * begin methods add the entries, and the update methods rewrite the transforms and the radius in
 * them at later steps. The arc builds on the circle's steps and handles a static evaluation by
 * itself.
 */
#include "drag/setters/circle_setters.h"

#include <algorithm>

#include "constraints/model/geometric_constraints.h"
#include "solver/solver_model.h"

void EvaSetCircle::addStaticSolveNodes() {
  if (isAdding<KvEqualRadiusConstraint, KvSymmetricConstraint, KvTangentConstraint>()) {
    model().setSolveOption(kDcmKeepListedInOrder);
  }
  addSolveNode(&m_circle);
}

void EvaSetCircle::beginRelatedDrag() {
  // In these cases something else settles the radius, and a wish to keep the present one could
  // work against it.
  const bool isRadiusDecided =
      isFixed(&m_circle) || isHeldBy<KvSymmetricConstraint>(&m_circle) || isHeldBy<KvEqualRadiusConstraint>(&m_circle);
  if (m_centerPoint && !isRadiusDecided) addRadiusEntry(kRelatedCircleKeepsRadius);
}

void EvaSetCircle::beginDynamicDrag() {
  if (!m_centerPoint || addMotionEntries()) return;
  // A new radius without a motion: the circle also asks to keep its place, with the weakest key.
  if (addRecordedValueEntry(kDcmDragRadius)) addIdentityEntry(&m_circle, kOtherwiseStays);
}

bool EvaSetCircle::addMotionEntries() {
  const auto motion = recordedMotion();
  if (!motion) return false;
  addTransformEntry(&m_circle, *motion);
  if (!addRecordedValueEntry(kDcmDragRadius)) addRadiusEntry(kMovedCircleKeepsRadius);
  return true;
}

void EvaSetCircle::updateDynamicDrag() {
  if (!m_centerPoint) return;
  if (const auto motion = recordedMotion()) setEntryTransform(&m_circle, *motion);
  updateRadiusEntries();
}

void EvaSetCircle::updateRadiusEntries() {
  if (const auto radius = getNormalizeValue(kDcmDragRadius)) setEntryValue(kDcmDragRadius, *radius);
}

// Arcs

void EvaSetArc::beginRelatedDrag() {
  if (!m_startPoint || !m_endPoint) return;
  EvaSetCircle::beginRelatedDrag();
  // An equal radius constraint keeps the base call from adding a radius entry, so the ends are
  // asked to stay instead.
  if (!isHeldBy<KvEqualRadiusConstraint>(&m_circle)) return;
  addIdentityEntry(m_startPoint, kOtherwiseStays);
  addIdentityEntry(m_endPoint, kOtherwiseStays);
}

void EvaSetArc::beginDynamicDrag() {
  if (isStaticEvaluation()) return addStaticReevaluationEntries();
  if (!hasCenterAndEnds() || isGrippedAtFixedMidPoint()) return;
  addMotionEntries();
  addRecordedValueEntry(kDcmDragRadius);
  addEndEntry(m_startPoint);
  addEndEntry(m_endPoint);
}

void EvaSetArc::addStaticReevaluationEntries() {
  // A fixed curve, center or mid point holds everything in place. A fixed end holds only the
  // circle and its radius, while the points still follow their records.
  const bool isPinned = isFixed(&m_circle) || isFixed(m_centerPoint) || isFixed(m_midPoint);
  if (isPinned || isFixed(m_startPoint) || isFixed(m_endPoint)) {
    addIdentityEntry(&m_circle, kEdited);
    addRadiusEntry(kEdited);
  } else {
    addRecordedTransformEntry(&m_circle);
    addRecordedValueEntry(kDcmDragRadius);
  }
  for (const Geometry* const point : {m_midPoint, m_startPoint, m_endPoint}) {
    if (isPinned) {
      addIdentityEntry(point, kEdited);
    } else {
      addRecordedTransformEntry(point);
    }
  }
}

// The center and both ends must exist, since they are read without a test; beginDynamicDrag checks
// them first. A grip that is as near to another point as to the mid point does not count.
bool EvaSetArc::isGrippedAtFixedMidPoint() const {
  const auto grip = pickedPoint(0);
  if (header().m_evaMode != kEvaGripEdit || !m_midPoint || !grip || !isFixed(m_midPoint)) return false;
  return std::ranges::all_of(std::array{m_startPoint, m_endPoint, m_centerPoint}, [&](const KvConstrainedPoint* other) {
    return grip->distanceTo(m_midPoint->point()) < grip->distanceTo(other->point());
  });
}

void EvaSetArc::updateDynamicDrag() {
  if (!hasCenterAndEnds()) return;
  if (const auto motion = recordedMotion()) {
    setEntryTransform(&m_circle, *motion);
    updateRadiusEntries();
  }
  updateRecordedTransformEntry(m_startPoint);
  updateRecordedTransformEntry(m_endPoint);
}
