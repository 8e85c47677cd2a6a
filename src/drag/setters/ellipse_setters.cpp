/*
 * Tells the solver how an ellipse or an elliptical arc moves and which radii it keeps or takes. A
 * recorded motion carries the ellipse along with both radii; without one, only the recorded radii
 * are asked for. During a drag the radius entries are changed in place, and one of them may even
 * switch between major and minor. The arc adds its ends to these steps and has its own way through
 * a static evaluation.
 */
#include "drag/setters/ellipse_setters.h"

#include "constraints/model/geometric_constraints.h"
#include "solver/entity_nodes.h"
#include "solver/solver_model.h"
#include "subent/subent_index.h"

void EvaSetEllipse::addRadiusEntry(DcmDragKind kind, OrderKey key) {
  addValueEntry(kind, kind == kDcmDragMajorRadius ? m_ellipse.majorRadius() : m_ellipse.minorRadius(), key);
}

bool EvaSetEllipse::hasAxisLine(int axisIndex) const {
  return SdConsFunction_findAxisLineOfEntity(&m_ellipse, axisIndex) != nullptr;
}

void EvaSetEllipse::addStaticSolveNodes() {
  if (isAdding<KvSymmetricConstraint, KvTangentConstraint>()) model().setSolveOption(kDcmKeepListedInOrder);
  addSolveNode(&m_ellipse);
}

void EvaSetEllipse::beginRelatedDrag() {
  if (hasAxisLine(kMinorAxisIndex)) addRadiusEntry(kDcmDragMinorRadius, kRelatedAxisKeepsLength);
  if (hasAxisLine(kMajorAxisIndex)) addRadiusEntry(kDcmDragMajorRadius, kRelatedAxisKeepsLength);
}

void EvaSetEllipse::beginTransformDrag() {
  // The base call clears the transform flag, so the flag has to be set again after it for the
  // ellipse to move as a whole.
  EvaSetCurve::beginTransformDrag();
  addRadiusEntry(kDcmDragMinorRadius, kMovedEllipseKeepsRadius);
  addRadiusEntry(kDcmDragMajorRadius, kMovedEllipseKeepsRadius);
  setNodeTransformFlag(true);
}

void EvaSetEllipse::beginDynamicDrag() {
  if (!m_centerPoint) return;
  if (const auto motion = recordedMotion()) {
    addTransformEntry(&m_ellipse, *motion);
    for (const DcmDragKind kind : {kDcmDragMajorRadius, kDcmDragMinorRadius}) {
      // Each radius is settled by itself: a recorded value prevails, and the other radius is asked
      // to stay as it is.
      if (!addRecordedValueEntry(kind)) addRadiusEntry(kind, kMovedEllipseKeepsRadius);
    }
    return;
  }
  // Both calls are made ahead of the condition, because each adds an entry that is needed whatever
  // the axis lines are.
  const bool isMajorEdited = addRecordedValueEntry(kDcmDragMajorRadius);
  const bool isMinorEdited = addRecordedValueEntry(kDcmDragMinorRadius);
  // With a major axis line, an edited minor radius makes the ellipse ask to stay. Without one, an
  // edited major radius does, provided that there is a minor axis line.
  if (hasAxisLine(kMajorAxisIndex) ? isMinorEdited : isMajorEdited && hasAxisLine(kMinorAxisIndex)) {
    addIdentityEntry(&m_ellipse, kResizedEllipseStays);
  }
}

void EvaSetEllipse::updateDynamicDrag() {
  if (!m_centerPoint) return;
  if (const auto motion = recordedMotion()) {
    setEntryTransform(&m_ellipse, *motion);
    setEntryTransform(m_centerPoint, *motion);
  }
  const auto major = getNormalizeValue(kDcmDragMajorRadius);
  const auto minor = getNormalizeValue(kDcmDragMinorRadius);
  // With both values known each goes to its own entry. A single one may have changed its role
  // during the drag, so updateOnlyRadius looks for the entry that is there.
  if (major && minor) {
    setEntryValue(kDcmDragMajorRadius, *major);
    setEntryValue(kDcmDragMinorRadius, *minor);
  } else if (major || minor) {
    updateOnlyRadius(major ? *major : *minor);
  }
}

void EvaSetEllipse::updateOnlyRadius(double radius) {
  if (DragEntry* const major = findEntry(&m_ellipse, kDcmDragMajorRadius)) {
    major->value = radius;
    // With radii 10 and 4, a major radius dragged to 3 falls below the minor one, so the entry
    // becomes a minor radius of 3. If that was the only major entry, the next step finds it
    // through the branch below.
    if (radius < m_ellipse.minorRadius()) major->kind = kDcmDragMinorRadius;
  } else if (DragEntry* const minor = findEntry(&m_ellipse, kDcmDragMinorRadius)) {
    minor->value = radius;
    if (radius > m_ellipse.majorRadius()) minor->kind = kDcmDragMajorRadius;
  }
}

// Elliptical arcs

void EvaSetBoundedEllipse::beginRelatedDrag() {
  // Held by symmetry, the arc does not ask to keep the radii that its axis lines measure.
  if (!isHeldBy<KvSymmetricConstraint>(&m_ellipse)) EvaSetEllipse::beginRelatedDrag();
}

void EvaSetBoundedEllipse::beginDynamicDrag() {
  if (isStaticEvaluation()) return addStaticReevaluationEntries();
  if (!m_startPoint || !m_endPoint) return;
  // Adds nothing when there is no center, but the ends below still follow their records.
  EvaSetEllipse::beginDynamicDrag();
  addRecordedTransformEntry(m_startPoint);
  addRecordedTransformEntry(m_endPoint);
}

void EvaSetBoundedEllipse::addStaticReevaluationEntries() {
  // A fixed ellipse or center also holds the ends in place. If only an end is fixed, the ellipse
  // and its radii stay while the ends follow their records.
  const bool isPinned = isFixed(&m_ellipse) || isFixed(m_centerPoint);
  if (isPinned || isFixed(m_startPoint) || isFixed(m_endPoint)) {
    addIdentityEntry(&m_ellipse, kEdited);
    addRadiusEntry(kDcmDragMajorRadius, kEdited);
    addRadiusEntry(kDcmDragMinorRadius, kEdited);
  } else {
    addRecordedTransformEntry(&m_ellipse);
    addRecordedValueEntry(kDcmDragMajorRadius);
    addRecordedValueEntry(kDcmDragMinorRadius);
  }
  for (const Geometry* const point : {m_startPoint, m_endPoint}) {
    if (isPinned) {
      addIdentityEntry(point, kEdited);
    } else {
      addRecordedTransformEntry(point);
    }
  }
}

void EvaSetBoundedEllipse::updateDynamicDrag() {
  if (!m_startPoint || !m_endPoint) return;
  EvaSetEllipse::updateDynamicDrag();
  updateRecordedTransformEntry(m_startPoint);
  updateRecordedTransformEntry(m_endPoint);
}
