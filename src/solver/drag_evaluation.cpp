// Drags. The first step makes the setters and their entries; every step solves and writes the working copies; the
// evaluation after the last step writes the entities.

#include <algorithm>
#include <unordered_set>

#include "assoc/comparison.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "drag/converters/data_converter.h"
#include "drag/copy_appliers.h"
#include "drag/setters/geometry_setter.h"
#include "entities/polyline.h"
#include "entities/vertex_polyline.h"
#include "solver/entity_nodes.h"
#include "solver/solver_model.h"

namespace {

using Model = ConstraintGroupSolverModel;

// The second pass is for a step in which the first one dropped unsolved nodes.
constexpr int kMaxPassesPerStep = 2;
// The cosine of a small angle falls short of 1 by about half its square, so this lets through
// turns of up to about 1.4e-5 radians.
constexpr double kUnturnedCosineTolerance = 1e-10;

template <class Constraint>
bool isHeldBy(const KvConstrainedGeometry& geometry) {
  return SdConsFunction_findConstraintIdOfClass(&geometry, Constraint::desc()) != kNoNodeId;
}

// A segment of a polyline that the solver left alone does not count: other segments may have turned.
bool isLineThatDidNotTurn(const CSdGeometry* node) {
  if (!KvConstrainedBoundedLine::cast(&node->geometry())) return false;
  // For a turn in the work plane the first element of the transform is the cosine of the angle,
  // which is 1 for a pure move.
  if (node->changes().transformed) return fuzzyEqual(node->transform()(0, 0), 1, kUnturnedCosineTolerance);
  return !open<KvDbPolyline>(node->entityId()) && !open<KvDb2dPolyline>(node->entityId());
}

// With its middle fixed, a line whose one end moves 4 along it would have to move the other end 4
// the opposite way. releaseDraggedMidpoints looks for such points.
bool isFixedMidPointOfLineAlong(const KvConstrainedGeometry& geometry, const KvGeVector3d& direction) {
  const auto* const point = KvConstrainedImplicitPoint::cast(&geometry);
  if (!point || point->pointType() != KvDb::kMidImplicit) return false;
  const auto* const line = KvConstrainedBoundedLine::cast(SdConsFunction_getOwningCurve(point));
  return line && line->direction().isParallelTo(direction) && isHeldBy<KvFixedConstraint>(*point);
}

}  // namespace

// A drag that follows the header's edit transform

void Model::evaluateDragEdit() {
  const bool isRotation = m_header.m_evaMode == kEvaRotate;
  if (isRotation && m_header.m_editStep == kFreeRotation) return evaluateFreeDrag();
  if (m_header.m_entityIds.isEmpty()) return clear();
  // A cleared m_rebuildModel marks the evaluation after the last step: it writes the result and
  // solves nothing more.
  if (!m_header.m_rebuildModel) {
    writeDragResult();
    return endEdit();
  }

  // The setters must exist before the loops below, and are made only once for a drag. The flag is
  // cleared in the same expression that reads it.
  if (std::exchange(m_header.m_firstStep, false)) beginTransformDrag();
  for (const auto& setter : m_editedSetters) setter->updateTransformDrag();
  for (const auto& setter : m_relatedSetters) setter->updateRelatedTransformDrag();
  solveDragStep(kCompleteTransformDrag);
  // A probe only asks whether the lines still turn, so it leaves before any copies are applied.
  if (isRotation && m_header.m_editStep == kProbeRotation) return checkSegmentDragEnd();
  applyCopies();
  writeWorkingEntities();
}

void Model::beginTransformDrag() {
  // Set anew for each drag, because disableSegmentTransforms may have changed it during an earlier
  // one.
  m_solveOption = kDcmMoveListed;
  reloadGeometry();
  Geometries edited;
  for (const KvDbObjectId entityId : m_header.m_entityIds) {
    for (const CSdGeometry* const node : nodesOn(entityId)) edited.push_back(&node->geometry());
  }
  createDragSetters(edited, &EvaSetGeometry::beginTransformDrag, &EvaSetGeometry::beginRelatedTransformDrag);
  // Exclusions can only take out entries that the setters have already made, so this comes after
  // createDragSetters.
  removeExcludedEntries();
  finishFirstStep();
}

void Model::removeExcludedEntries() {
  // The pointers are gathered first and removed in one go, since a removal in the loop would
  // invalidate those already found.
  std::unordered_set<const DragEntry*> excluded;
  for (const DragExclusion& exclusion : m_dragExclusions) {
    for (const DragEntry* const entry : m_dragEntries.findAll(handleOf(exclusion.geometry))) {
      const bool isMeant = exclusion.allKinds || entry->kind == exclusion.kind;
      // An exclusion of one kind takes a single entry, the first that no earlier exclusion took.
      // Two equal exclusions thus take out two entries of that kind, while allKinds goes on
      // through all entries of the geometry.
      if (isMeant && excluded.insert(entry).second && !exclusion.allKinds) break;
    }
  }
  m_dragEntries.remove(std::vector(excluded.begin(), excluded.end()));
}

void Model::checkSegmentDragEnd() {
  for (const KvDbObjectId entityId : m_header.m_entityIds) {
    // One line that did not turn is enough to end the step. The flag is only ever raised here, so
    // whoever starts a probe has to clear it.
    if (std::ranges::any_of(nodesOn(entityId), isLineThatDidNotTurn)) m_header.m_stepEnded = true;
  }
  evaluateEditCode7();
}

void Model::evaluateFreeDrag() {
  // Only two calls of a free drag do anything. The first captures the geometry, the last removes
  // the fixed constraints and ends the edit, and those between leave everything as it is.
  if (!m_header.m_rebuildModel) {
    reloadGeometry();
    m_recorder.removeFixedConstraints(m_header.m_entityIds);
    m_system.resetSystem();
    endEdit();
  } else if (std::exchange(m_header.m_firstStep, false)) {
    reloadGeometry();
    m_recorder.captureGeometry(m_geometries);
    m_header.m_dragEntities.clear();
  }
}

// A drag that follows the converter

void Model::evaluateDragEdit2() {
  // Without a converter nothing happens at all, and the edit is not ended either.
  if (!m_header.m_converter) return;
  if (!m_header.m_rebuildModel) {
    writeDragResult();
    SdConsFunction_updateTextAxisLines(*this);
    return endEdit();
  }

  if (std::exchange(m_header.m_firstStep, false)) beginDynamicDrag();
  // The converter is brought up to date before the setters, which follow it.
  m_header.m_converter->updateDynamicEva();
  for (const auto& setter : m_editedSetters) setter->updateDynamicDrag();
  for (const auto& setter : m_relatedSetters) setter->updateRelatedDynamicDrag();
  // The points are free only while the step is solved. Exactly those released are fixed again,
  // before anything is written, so that the next step finds them fixed.
  const Handles midPoints = releaseDraggedMidpoints();
  solveDragStep(kCompleteFully);
  for (const DcmGeometryHandle midPoint : midPoints) m_system.fixGeometry(midPoint);
  applyCopies();
  writeWorkingEntities();
  writeTextCopies();
}

void Model::beginDynamicDrag() {
  m_solveOption = kDcmMoveListed;
  reloadGeometry();
  // finishFirstStep hands these clones out as the drag entities, so they are refreshed before
  // that.
  for (CSdGeometry* const node : m_nodes) node->refreshDragClone();
  m_header.m_converter->normalizeDynamicEva(&m_group);
  createDynamicSetters(takeUpRecords());
  finishFirstStep();
}

void Model::createDynamicSetters(const Geometries& moved) {
  createDragSetters(collectMovedEntities(moved), &EvaSetGeometry::beginDynamicDrag,
                    &EvaSetGeometry::beginRelatedDynamicDrag);
}

Model::Geometries Model::collectMovedEntities(const Geometries& moved) const {
  Geometries owners;
  std::unordered_set<const KvConstrainedGeometry*> listed;
  for (KvConstrainedGeometry* const geometry : moved) {
    const auto* const point = KvConstrainedImplicitPoint::cast(geometry);
    // A moved implicit point stands for the curve it belongs to. If both ends of a line moved, the
    // line is listed once, at the place of the first. Geometry without a dependency id is left
    // out.
    KvConstrainedGeometry* const owner = point ? SdConsFunction_getOwningCurve(point) : geometry;
    if (owner && owner->geomDependencyId() && listed.insert(owner).second) owners.push_back(owner);
  }
  return owners;
}

Model::Handles Model::releaseDraggedMidpoints() {
  if (m_header.m_evaMode != kEvaGripEdit || !m_header.m_dragOption) return {};
  // The marks and line directions tested below are to be those of the geometry as it is now, so
  // the model is reloaded at each step and not just at the first.
  reloadGeometry();
  m_system.resetSystem();
  Handles released;
  for (const DcmGeometryHandle handle : m_fixedGeometries) {
    const CSdGeometry* const node = m_system.getGeometryNode(handle);
    if (node && isFixedMidPointOfLineAlong(node->geometry(), m_planeMatrix * m_header.m_offset) &&
        m_header.m_editedEntityIds.contains(entityOfNode(*node))) {
      m_system.unfixGeometry(handle);
      released.push_back(handle);
    }
  }
  return released;
}

void Model::writeTextCopies() {
  const KvDbObjectIdArray& ids = m_header.m_editedEntityIds;
  // The ids and the copies are paired by index, so arrays of different lengths cannot be matched
  // and nothing is written.
  if (m_header.m_evaMode != kEvaGripEdit || ids.length() != m_header.m_editedEntities.length()) return;
  std::unordered_set<KvDbObjectId> written;
  for (int index = 0; index < ids.length(); ++index) {
    KvDbEntity* const copy = m_header.m_editedEntities[index];
    // An entity that is listed more than once is written at its first index only.
    if (!written.insert(ids[index]).second || !copy) continue;
    for (const CSdGeometry* const node : nodesOn(ids[index])) writeInto(*copy, *node);
  }
}

// Both kinds

void Model::createDragSetters(const Geometries& edited, void (EvaSetGeometry::*beginEdited)(),
                              void (EvaSetGeometry::*beginRelated)()) {
  // The edited geometry goes first, because the related geometry is found from it, and the last
  // step needs both lists to know which segments are left.
  createSetters(edited, beginEdited, m_editedSetters);
  const Geometries related = collectRelatedGeometry(edited);
  createSetters(related, beginRelated, m_relatedSetters);
  freeEndsOfOtherSegments(edited, related);
}

// A segment that the drag neither edits nor relates to the edit is free to change its length, which a transform of
// the whole segment would lose: it takes its ends from the solver instead.
void Model::freeEndsOfOtherSegments(const Geometries& edited, const Geometries& related) {
  std::unordered_set<const KvConstrainedGeometry*> spokenFor(edited.begin(), edited.end());
  spokenFor.insert(related.begin(), related.end());
  for (CSdGeometry* const node : m_nodes) {
    if (isSegment(node->geometry()) && !spokenFor.contains(&node->geometry())) node->setMovable(false);
  }
}

// Geometry that only a define point of a spline ties to the edited geometry is not asked to stay: the spline may
// change its shape, and what lies on it may follow.
Model::Geometries Model::collectRelatedGeometry(const Geometries& edited) const {
  CSdNodeScope connected(m_group, CSdNodeScope::SplineWalk::kToDefinePoints);
  for (const KvConstrainedGeometry* const geometry : edited) connected.addWithConnected(geometry);
  const std::unordered_set<const KvConstrainedGeometry*> skipped(edited.begin(), edited.end());
  Geometries related;
  for (KvConstrainedGeometry* const geometry : connected.collectGeometries()) {
    // Edited geometry is skipped so that it does not get a second setter with wishes of its own.
    // Implicit points and rigid geometry get no related setter either.
    if (KvConstrainedImplicitPoint::cast(geometry) || skipped.contains(geometry) || isRigid(*geometry)) continue;
    related.push_back(geometry);
  }
  return related;
}

void Model::finishFirstStep() {
  dropFixedDragEntries();
  // Entries for what the user asked for have key 0 and so come before the rest: keys 2, 0, 2
  // become 0, 2, 2. The solver treats earlier entries as the stronger wishes.
  m_dragEntries.sort();
  disableSegmentTransforms();
  // Emptied before it is filled, so that clones of an earlier drag do not stay in the list.
  m_header.m_dragEntities.clear();
  for (CSdGeometry* const node : m_nodes) {
    if (node->dependencyId()) m_header.m_dragEntities.append(node->getDragClone());
  }
}

void Model::disableSegmentTransforms() {
  const SdEvaMode mode = m_header.m_evaMode;
  if (mode != kEvaRotate && mode != kEvaGripEdit && mode != kEvaStretch) return;
  for (CSdGeometry* const node : m_nodes) {
    const KvConstrainedGeometry& geometry = node->geometry();
    if (!isSegment(geometry)) continue;
    if (isHeldBy<KvParallelConstraint>(geometry) || isHeldBy<KvPerpendicularConstraint>(geometry)) {
      node->setMovable(false);
      // One segment held parallel or perpendicular is enough to change the option for the whole
      // drag. It stays so for every step, until the next drag sets it back.
      m_solveOption = kDcmKeepListedInOrder;
    }
  }
}

void Model::solveDragStep(DcmCompletionOption completion) {
  for (int pass = 0; pass < kMaxPassesPerStep; ++pass) {
    // Each pass starts with clean flags, so a change reported by a pass that was given up is not
    // taken for one of the next.
    clearChangeFlags();
    if (m_dragEntries.evaluate(m_system, kPlainDragOption, m_solveOption)) m_system.completeEvaluation(completion);
    // Usually nothing is dropped and the step ends after one pass. If nodes were dropped, the
    // system is completed in full and evaluated again without them; after the second pass the step
    // ends in any case.
    if (!m_dynSetting.dropUnsolvedNodes()) return;
    m_system.completeEvaluation(kCompleteFully);
  }
}

void Model::applyCopies() {
  // Each mode has its own way to carry copied polylines along. Text follows only in the last two
  // branches, so a stretch leaves it alone.
  if (m_header.m_evaMode == kEvaStretch) {
    applyCopiedPolylineVertices(*this);
  } else if (m_header.m_evaMode == kEvaGripEdit) {
    applyCopiedPolylinesInPlace(*this);
    applyCopiedMTextSizes(*this);
  } else {
    applyCopiedPolylines(*this);
    applyCopiedTexts(*this);
  }
}

void Model::writeDragResult() {
  // Resetting ends the solver's drag but keeps its nodes and fixed marks. The ellipse axes are put
  // right before the working copies are written, so that writeBack passes on the corrected ones.
  m_system.resetSystem();
  SdConsFunction_fixSwappedEllipseAxes(*this);
  writeWorkingEntities();
  writeBack();
}

// Unlike writeDragResult, this does not call writeBack: it writes the working copies from the
// reloaded geometry and ends the edit.
void Model::evaluateEditCode7() {
  m_system.resetSystem();
  reloadGeometry();
  writeWorkingEntities();
  endEdit();
}
