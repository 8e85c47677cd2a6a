// Edits that one evaluation finishes.

#include <unordered_set>

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/geometry_impl.h"
#include "constraints/model/geometry/line.h"
#include "drag/converters/scale_converter.h"
#include "drag/setters/geometry_setter.h"
#include "entities/ellipse.h"
#include "solver/entity_edit.h"
#include "solver/entity_nodes.h"
#include "solver/solver_model.h"

namespace {

using Model = ConstraintGroupSolverModel;

// Looks at the constraints of the geometry itself; one that fixes an implicit point of a curve
// does not make the curve count as fixed.
bool hasFixedConstraint(const KvConstrainedGeometry& geometry) {
  return std::ranges::any_of(constraintsOf(geometry),
                             [](const KvGeomConstraint* constraint) { return KvFixedConstraint::cast(constraint); });
}

}  // namespace

// The entities are edited already

void Model::evaluateSolveEdit() {
  m_solveOption = kDcmKeepListedInOrder;
  reloadGeometry();
  clearSegmentMovable();
  // Without a converter there are no records to solve for, so the geometry just follows the
  // entities.
  if (!m_header.m_converter) return clear();

  // The normalizing comes before takeUpRecords, which reads the converter's records.
  m_header.m_converter->normalizeStaticEva(&m_group);
  createSetters(takeUpRecords(), &EvaSetGeometry::addStaticSolveNodes, m_editedSetters);
  completeSolverNodes();
  m_system.solve(m_solverNodes, m_solveOption);
  if (m_header.m_evaMode == kEvaAddConstraint) {
    // An added constraint takes two solves: the deferred nodes join when the rest has been solved,
    // and the second solve starts from that result.
    m_registry.addDeferredG2Nodes();
    m_system.solve(m_solverNodes, m_solveOption);
  }
  // The axes are put right before writeBack, so the entities receive the corrected ellipse.
  // endEdit comes last because it empties the map that writeBack walks.
  SdConsFunction_fixSwappedEllipseAxes(*this);
  writeBack();
  endEdit();
}

// Duplicates are removed last, since an axis end point may be listed already or have no handle.
void Model::completeSolverNodes() {
  const std::unordered_set<DcmGeometryHandle> fixed(m_fixedGeometries.begin(), m_fixedGeometries.end());
  std::erase_if(m_solverNodes, [&](DcmGeometryHandle handle) { return fixed.contains(handle); });
  addEllipseAxisEndPoints();
  dedupeSolverNodes();
}

// The first mention of a handle stays and the order is kept, which matters to
// kDcmKeepListedInOrder: a, null, b, a becomes a, b.
void Model::dedupeSolverNodes() {
  std::unordered_set<DcmGeometryHandle> listed;
  std::erase_if(m_solverNodes, [&](DcmGeometryHandle handle) { return !handle || !listed.insert(handle).second; });
}

void Model::addEllipseAxisEndPoints() {
  for (const KvConstrainedGeometry* const axis : m_geometries) {
    if (!KvConstrainedBoundedLine::cast(axis)) continue;
    if (!KvConstrainedBoundedEllipse::cast(SdConsFunction_findEllipseOfSameEntity(axis))) continue;
    for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(axis)) {
      const KvDb::ImplicitPointType type = point->pointType();
      // Only the two ends of the axis are listed; its other implicit points are passed over.
      if (type == KvDb::kStartImplicit || type == KvDb::kEndImplicit) m_solverNodes.push_back(handleOf(point));
    }
  }
}

// The header has the entities as they were, and the converter the edit

void Model::evaluateReevaluateEdit() {
  reloadGeometry();
  clearSegmentMovable();
  if (!m_header.m_converter) return clear();

  m_header.m_converter->normalizeDynamicEva(&m_group);
  // The records are taken up once, and both branches make their setters from this same list.
  const Geometries edited = takeUpRecords();
  if (canReevaluateSeparately(edited)) {
    readEditedEntities();
    reevaluateSeparately();
    // The separate steps have left their results in the header's entities. The geometry first goes
    // back to the state in the database, and then takes those results over where the header has an
    // entity.
    reloadGeometry();
    readEditedEntities();
    createSetters(edited, &EvaSetGeometry::addOwnerSolveNode, m_editedSetters);
  } else {
    // The edit has to be in the header's entities before they are read, or the setters would start
    // from the old shape.
    applyEditToEditedEntities();
    readEditedEntities();
    createSetters(edited, &EvaSetGeometry::addStaticSolveNodes, m_editedSetters);
  }
  completeSolverNodes();
  m_solveOption = kDcmKeepListedInOrder;
  m_system.solve(m_solverNodes, m_solveOption);
  writeBack();
  endEdit();
}

// Only in an alignment, and only if no constraint ties one of the aligned curves and points to another. An ellipse's
// records do not tell how it turns, so only the whole edit can turn it.
bool Model::canReevaluateSeparately(const Geometries& edited) const {
  if (m_header.m_evaMode != kEvaAlign) return false;
  std::unordered_map<const KvGeomConstraint*, const KvConstrainedGeometry*> owners;
  for (const KvConstrainedGeometry* const owner : collectMovedEntities(edited)) {
    if (KvConstrainedEllipse::cast(owner)) return false;
    KvArray<KvGeomConstraint*> constraints = constraintsOf(*owner);
    for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(owner)) {
      constraints.appendAll(constraintsOf(*point));
    }
    for (const KvGeomConstraint* const constraint : constraints) {
      // A coincidence between curves A and B is noted for A first; when B brings it up again, the
      // stored owner A differs from B and the answer is no. Meeting it twice through one curve and
      // its own points does no harm.
      if (owners.try_emplace(constraint, owner).first->second != owner) return false;
    }
  }
  return true;
}

// Takes the records one after another, each with a setter of its own, and writes the result into
// the header's entities before the next one starts.
void Model::reevaluateSeparately() {
  for (const SdEvaNormalizeData* const record : m_header.m_converter->getEvaNormalizeDatas()) {
    const auto setter = createEvaSet(record ? record->geometry : nullptr);
    if (!setter) continue;
    m_solveOption = kDcmMoveListed;
    setter->applyNormalizeData(*record);
    // Entries for geometry that must stay are taken out before the solver is asked to move the
    // listed ones.
    dropFixedDragEntries();
    m_dragEntries.reevaluate(m_system, m_solveOption);
    writeEditedEntities();
    // What is in its place stays there for the rest of the evaluation.
    for (const DragEntry& entry : m_dragEntries.all()) m_system.fixGeometry(entry.node);
    // The next record starts with an empty list, so it moves nothing on behalf of this one.
    m_dragEntries.clear();
  }
}

void Model::applyEditToEditedEntities() {
  std::unordered_map<KvDbObjectId, std::vector<const KvConstrainedGeometry*>> fixedByEntity;
  for (const CSdGeometry* const node : m_nodes) {
    // An implicit point is filed under the entity of its curve, so a fixed end point is found with
    // the line that it belongs to.
    if (hasFixedConstraint(node->geometry())) fixedByEntity[entityOfNode(*node)].push_back(&node->geometry());
  }
  std::unordered_map<KvDbObjectId, const SdEvaOriginalData*> firstRecords;
  for (const SdEvaOriginalData* const record : m_header.m_converter->getEvaOriginalDatas()) {
    // If an entity has several records, the first one counts.
    if (record) firstRecords.try_emplace(record->entityId, record);
  }

  const auto* const alignment = dynamic_cast<const SdEvaDataConverterAlign*>(m_header.m_converter);
  for (const auto& [entityId, entity] : m_header.m_objectMap) {
    // For an entity without an entry, the index operator adds a null record or an empty list, so
    // neither lookup can fail.
    const SdEvaOriginalData* const record = firstRecords[entityId];
    const auto& fixed = fixedByEntity[entityId];
    if (!entity || !record) continue;
    // An ellipse in an alignment is turned as a whole, and only if nothing on it is fixed;
    // otherwise it stays as it was.
    if (m_header.m_evaMode != kEvaAlign || !KvDbEllipse::cast(entity.get())) {
      applyRecordedEdit(*entity, *record, fixed);
    } else if (alignment && fixed.empty()) {
      // No node tells how an ellipse turns.
      entity->transformBy(alignment->getMatrix3d());
    }
  }
}

// Reads from the header's entities, where reloadGeometry reads from the database. Geometry on
// entities that the header lacks is not touched.
void Model::readEditedEntities() {
  for (const auto& [entityId, entity] : m_header.m_objectMap) {
    if (!entity) continue;
    for (const CSdGeometry* const node : nodesOn(entityId)) {
      impOf(node->geometry())->readFromEntity(entity.get(), m_planeMatrix);
    }
  }
}

// The counterpart of readEditedEntities: the results go into the header's entities, while
// writeBack opens those in the database.
void Model::writeEditedEntities() {
  for (const auto& [entityId, entity] : m_header.m_objectMap) {
    if (!entity) continue;
    for (const CSdGeometry* const node : nodesOn(entityId)) writeInto(*entity, *node);
  }
}
