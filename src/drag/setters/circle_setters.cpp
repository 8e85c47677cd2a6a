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
  const bool isRadiusDecided =
      isFixed(&m_circle) || isHeldBy<KvSymmetricConstraint>(&m_circle) || isHeldBy<KvEqualRadiusConstraint>(&m_circle);
  if (m_center && !isRadiusDecided) addRadiusEntry(kRelatedCircleKeepsRadius);
}

void EvaSetCircle::beginDynamicDrag() {
  if (!m_center || addMotionEntries()) return;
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
  if (!m_center) return;
  if (const auto motion = recordedMotion()) setEntryTransform(&m_circle, *motion);
  updateRadiusEntries();
}

void EvaSetCircle::updateRadiusEntries() {
  if (const auto radius = getNormalizeValue(kDcmDragRadius)) setEntryValue(kDcmDragRadius, *radius);
}

// Arcs

void EvaSetArc::beginRelatedDrag() {
  if (!m_start || !m_end) return;
  EvaSetCircle::beginRelatedDrag();
  if (!isHeldBy<KvEqualRadiusConstraint>(&m_circle)) return;
  addIdentityEntry(m_start, kOtherwiseStays);
  addIdentityEntry(m_end, kOtherwiseStays);
}

void EvaSetArc::beginDynamicDrag() {
  if (isStaticEvaluation()) return addStaticReevaluationEntries();
  if (!hasCenterAndEnds() || isGrippedAtFixedMidPoint()) return;
  addMotionEntries();
  addRecordedValueEntry(kDcmDragRadius);
  addEndEntry(m_start);
  addEndEntry(m_end);
}

void EvaSetArc::addStaticReevaluationEntries() {
  const bool isPinned = isFixed(&m_circle) || isFixed(m_center) || isFixed(m_mid);
  if (isPinned || isFixed(m_start) || isFixed(m_end)) {
    addIdentityEntry(&m_circle, kEdited);
    addRadiusEntry(kEdited);
  } else {
    addRecordedTransformEntry(&m_circle);
    addRecordedValueEntry(kDcmDragRadius);
  }
  for (const Geometry* const point : {m_mid, m_start, m_end}) {
    if (isPinned) {
      addIdentityEntry(point, kEdited);
    } else {
      addRecordedTransformEntry(point);
    }
  }
}

bool EvaSetArc::isGrippedAtFixedMidPoint() const {
  const auto grip = pickedPoint(0);
  if (header().m_evaMode != kEvaGripEdit || !m_mid || !grip || !isFixed(m_mid)) return false;
  return std::ranges::all_of(std::array{m_start, m_end, m_center}, [&](const KvConstrainedPoint* other) {
    return grip->distanceTo(m_mid->point()) < grip->distanceTo(other->point());
  });
}

void EvaSetArc::updateDynamicDrag() {
  if (!hasCenterAndEnds()) return;
  if (const auto motion = recordedMotion()) {
    setEntryTransform(&m_circle, *motion);
    updateRadiusEntries();
  }
  updateRecordedTransformEntry(m_start);
  updateRecordedTransformEntry(m_end);
}
