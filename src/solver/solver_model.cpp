/*
 * Keeps a group's solver system in step with the group and carries out the edit that the header
 * describes. An evaluation has the registry prepare its nodes, lists and fixes the scope's
 * geometry if the lists are not built, and then lets the evaluation mode choose the path. The
 * paths share the node lists, the fixed handles, the positions of the converter's records and a
 * map from each entity to its curves, through which results return to the database. clear empties
 * all of these and marks the model as not built, so the next evaluation starts from the group
 * again.
 */
#include "solver/solver_model.h"

#include <algorithm>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/spline.h"
#include "dependencies/geom_dependency.h"
#include "drag/converters/data_converter.h"
#include "drag/setters/geometry_setter.h"
#include "entities/circle.h"
#include "entities/ellipse.h"
#include "geometry/ex_interface.h"

namespace {

using Model = ConstraintGroupSolverModel;

bool isOnSpline(const KvHelpParameter& parameter) {
  KvConstrainedGeometry* geometry = nullptr;
  parameter.getConnectedGeometry(geometry);
  return KvConstrainedSpline::cast(geometry) != nullptr;
}

// The other implicit points stay free, so the ends of a locked curve may slide along it.
bool isFixedWhenLocked(const KvConstrainedGeometry& geometry, KvDbObjectId entityId) {
  // On a locked arc, the curve and its center are fixed while both end points stay free. Geometry
  // that is no implicit point is always fixed.
  const auto* const point = KvConstrainedImplicitPoint::cast(&geometry);
  return !point || (point->pointType() == KvDb::kCenterImplicit &&
                    (open<KvDbCircularCurve>(entityId) || open<KvDbEllipse>(entityId)));
}

// A quick look before the search for the constraint that holds the geometry, which is costly and mostly finds none.
bool mayBeFixed(const KvDbImpAssoc2dConstraintGroup& group, const KvConstrainedGeometry& geometry) {
  // A yes is only a hint, and fixWhatMustStay still makes the full search; a no spares it.
  const auto isFixed = [&](KvNodeId id) { return KvFixedConstraint::cast(group.getGroupNodePtr(id)) != nullptr; };
  return std::ranges::any_of(impOf(geometry)->connectedNodeIds(), isFixed);
}

bool hasExchangedAxes(const CSdGeometry* node) {
  // The test of the node's kind comes first and spares most nodes the cast. Radii of equal length
  // do not count as exchanged.
  if (!node->mayBe(kDcmEllipse)) return false;
  const auto* const ellipse = KvConstrainedEllipse::cast(&node->geometry());
  return ellipse && ellipse->minorRadius() > ellipse->majorRadius();
}

void reload(const CSdGeometry& node, const KvGeMatrix3d& worldToPlane) {
  // A node without a dependency has no entity to read from and keeps its geometry.
  if (node.dependencyId()) impOf(node.geometry())->readFromDatabaseEntity(node.dependencyId(), worldToPlane);
}

}  // namespace

Model::ConstraintGroupSolverModel(KvDbImpAssoc2dConstraintGroup& group) : m_group(group) {}

// The body runs while the members still exist, so what is fixed can still be released in the
// solver.
Model::~ConstraintGroupSolverModel() { clear(); }

void Model::evaluate() {
  // Read before the edit is followed, because endEdit resets the header.
  const bool wasRebuilding = m_header.m_rebuildModel;
  const bool hasNewNodes = m_registry.prepareForEvaluation();
  // The lists are reused as long as nothing has called clear and the registry has brought no new
  // nodes; otherwise they are built anew from an empty system.
  if (!m_isBuilt || hasNewNodes) {
    m_system.resetSystem();
    clear();
    syncFromGroup();
    m_isBuilt = true;
  }
  // Both matrices are taken afresh in each evaluation, so a moved work plane is followed even if
  // the lists are reused. The paths in followEdit read and write entities with them.
  m_planeMatrix = GeExInterface::worldToPlane(m_group.workPlane());
  m_backMatrix = GeExInterface::planeToWorld(m_group.workPlane());

  followEdit();

  // Only the host may clear this flag, also when the edit has emptied the header.
  if (wasRebuilding && m_header.m_evaMode == kEvaStatic) m_header.m_rebuildModel = true;
  // Ends what prepareForEvaluation began, so it has to wait until the edit is done with the nodes.
  m_registry.releaseAfterEvaluation();
}

// The header only points to the constraint, and the pointer would dangle once the node has gone.
void Model::nodeLeaving(const KvConstraintGroupNode& node) {
  if (m_header.m_constraint == &node) m_header.m_constraint = nullptr;
}

void Model::followEdit() {
  switch (m_header.m_evaMode) {
    case kEvaStatic:
      // A static evaluation can be skipped once through the header, or for all groups through the
      // static flag.
      if (m_header.m_skipStaticOnce || AssocConstraintHeader::m_isForbidEvaStatic) return skipStaticEvaluation();
      return evaluateStatic();
    case kEvaAddConstraint:
    case kEvaSolveRenumbered:
    case kEvaSolveAgain: return evaluateSolveEdit();
    case kEvaAlign:
    case kEvaLengthen:
    case kEvaProperties: return evaluateReevaluateEdit();
    case kEvaMove:
    case kEvaRotate:
    case kEvaTransform: return evaluateDragEdit();
    case kEvaScale:
    case kEvaGripEdit:
    case kEvaStretch: return evaluateDragEdit2();
    case kEvaCancelDrag: return evaluateEditCode7();
    // Takes over the state of the entities without solving.
    case kEvaReload: reloadGeometry(); return clear();
    default: return clear();
  }
}

void Model::endEdit() {
  m_header.uninit();
  // Set after uninit, so this step is what remains in the header, whichever edit has ended.
  m_header.m_editStep = kSolvedRotation;
  clear();
}

void Model::clear() {
  // Comes first, as releasing needs the lists of fixed handles that syncFromGroup has filled.
  releaseFixed();
  m_editedSetters.clear();
  m_relatedSetters.clear();
  m_solverNodes.clear();
  m_dragEntries.clear();
  m_dragExclusions.clear();
  m_recordPositions.clear();
  m_geometries.clear();
  m_nodes.clear();
  m_kinds.clear();
  m_writeBackMap.clear();
  // It points to a list inside the map that has just been emptied.
  m_lastMarkedNodes = nullptr;
  m_recorder.clear();
  // The working copies go with the nodes.
  m_header.m_dragEntities.clear();
  m_isBuilt = false;
}

// What takes part, and what of it must stay

void Model::syncFromGroup() {
  m_header.m_transformReceived = false;
  for (const CSdParameter* const node : m_registry.all<CSdParameter>()) {
    const KvHelpParameter& parameter = node->helpParameter();
    // Parameters on splines and those of an ellipse's end points are held; the others remain free
    // for the solver.
    if (isOnSpline(parameter) || SdConsFunction_isEllipseEndPointParameter(&m_group, &parameter)) fixParameter(*node);
  }
  // The scope's geometry that has nodes, which rigid sets and their members have not. Found through the nodes, it is
  // mostly the nodes' own, and needs no test of its class.
  m_registry.forEachGeometryNode([&](KvNodeId id, CSdGeometry& node) {
    // Nodes outside the scope stay in the registry but take no part in this evaluation.
    if (!m_nodeScope.contains(id)) return;
    KvConstraintGroupNode* const inGroup = m_group.getGroupNodePtr(id);
    KvConstrainedGeometry* const geometry =
        inGroup == &node.geometry() ? &node.geometry() : KvConstrainedGeometry::cast(inGroup);
    if (!geometry) return;
    // The three lists grow together, so one index finds the geometry, its node and its kind.
    m_geometries.push_back(geometry);
    m_nodes.push_back(&node);
    // If the group holds another object under this id than the node does, the node's kind says
    // nothing about it.
    m_kinds.push_back(geometry == &node.geometry() ? node.kind() : kDcmOtherGeometry);
    node.setMovable(node.kind() != kDcmSpline);
    node.clearChanges();
    // Every listed node is marked, so the map covers the scope's entities even before anything has
    // moved.
    markChanged(node);
    fixWhatMustStay(node);
  });
}

void Model::fixWhatMustStay(CSdGeometry& node) {
  const KvConstrainedGeometry& geometry = node.geometry();
  const KvDbObjectId entityId = entityOfNode(node);
  const bool isLocked = entityId && SdConsFunction_isOnLockedLayer(entityId);
  node.setMarksHeader(isLocked);
  // The conditions run from cheap to costly: the layer, the datum line, and last the search for a
  // fixing constraint, which two quick tests guard.
  if ((isLocked && isFixedWhenLocked(geometry, entityId)) ||
      (node.mayBe(kDcmLine) && KvConstrainedDatumLine::cast(&geometry)) ||
      (m_registry.mayHaveFixedConstraint() && mayBeFixed(m_group, geometry) &&
       SdConsFunction_findConstraintIdOfClass(&geometry, KvFixedConstraint::desc()) != kNoNodeId)) {
    fixGeometry(node);
  }
}

void Model::fixGeometry(const CSdGeometry& node) {
  // Without a handle the solver does not know the geometry. What is fixed gets noted, so that
  // releaseFixed can free just that.
  if (!node.handle()) return;
  m_system.fixGeometry(node.handle());
  m_fixedGeometries.push_back(node.handle());
}

void Model::fixParameter(const CSdParameter& node) {
  m_system.fixConstraint(node.handle());
  m_fixedParameters.push_back(node.handle());
}

void Model::releaseFixed() {
  // The exchange empties each list while its old content is walked, so a second call releases
  // nothing twice.
  for (const DcmGeometryHandle geometry : std::exchange(m_fixedGeometries, {})) m_system.unfixGeometry(geometry);
  for (const DcmParameterHandle parameter : std::exchange(m_fixedParameters, {})) m_system.unfixConstraint(parameter);
}

// A drag entry asks the solver to move its node, which would contradict the nodes that must stay.
void Model::dropFixedDragEntries() { m_dragEntries.removeAllOf(m_fixedGeometries); }

void Model::clearChangeFlags() {
  // The list's nodes came in with their flags clear.
  if (!std::exchange(m_mayHaveChangeFlags, false)) return;
  for (CSdGeometry* const node : m_nodes) node->clearChanges();
}

// Rays and unbounded lines keep their setting; only segments are held to the points that bound
// them.
void Model::clearSegmentMovable() {
  m_registry.forEachGeometryNodeOfKind(kDcmLine, [](KvNodeId, CSdGeometry& node) {
    if (isSegment(node.geometry())) node.setMovable(false);
  });
}

// Nodes

bool Model::isSegment(const KvConstrainedGeometry& geometry) {
  const auto* const line = KvConstrainedBoundedLine::cast(&geometry);
  return line && !line->isRay();
}

// An implicit point has its place on the entity of its owner curve; other geometry answers for
// itself.
KvDbObjectId Model::entityOfNode(const CSdGeometry& node) {
  return (node.ownerCurve() ? *node.ownerCurve() : node).entityId();
}

// The answer may be null, which dedupeSolverNodes drops from the solver's list.
DcmGeometryHandle Model::handleOf(const KvConstrainedGeometry* geometry) const {
  const CSdGeometry* const node = solverNodeOfGeometry(geometry);
  return node ? node->handle() : nullptr;
}

// The span looks into the map's own list, so it must not be used after clear or after another node
// of that entity is marked.
std::span<CSdGeometry* const> Model::nodesOn(KvDbObjectId entityId) const {
  const auto found = m_writeBackMap.find(entityId);
  return found == m_writeBackMap.end() ? std::span<CSdGeometry* const>() : found->second;
}

// Lists the curve, not its points, once under its entity and in the order of the node ids. With 4
// and 9 listed, 6 goes in between them; the next time the search finds it there and adds nothing.
void Model::markChanged(CSdGeometry& node) {
  CSdGeometry* const bound = node.ownerCurve() ? node.ownerCurve() : &node;
  if (!bound->entityId()) return;
  // Nodes of one entity tend to follow each other, so its list is remembered to spare a lookup in
  // the map.
  if (!m_lastMarkedNodes || m_lastMarkedEntity != bound->entityId()) {
    m_lastMarkedEntity = bound->entityId();
    m_lastMarkedNodes = &m_writeBackMap[m_lastMarkedEntity];
  }
  std::vector<CSdGeometry*>& nodes = *m_lastMarkedNodes;
  if (nodes.empty()) return nodes.push_back(bound);
  // Catches the points that come straight after their curve, without a search.
  if (nodes.back() == bound) return;
  const auto idOf = [](const CSdGeometry* listed) { return listed->geometry().nodeId(); };
  const auto place = std::ranges::lower_bound(nodes, idOf(bound), {}, idOf);
  if (place == nodes.end() || *place != bound) nodes.insert(place, bound);
}

// Setters and the converter's records

std::unique_ptr<EvaSetGeometry> Model::createEvaSet(KvConstrainedGeometry* geometry) {
  return makeEvaSet(*this, geometry);
}

void Model::createSetters(const Geometries& geometries, void (EvaSetGeometry::*begin)(), Setters& setters) {
  for (KvConstrainedGeometry* const geometry : geometries) {
    // The setter is stored before its first step runs, so the setters already contain it at that
    // time. Geometry for which no setter can be made is passed over.
    if (auto setter = createEvaSet(geometry)) (*setters.emplace_back(std::move(setter)).*begin)();
  }
}

// Positions are kept, not pointers, because the records may change later. If records 0 and 2
// belong to one line, the line is in the result twice and its positions are 0 and 2.
Model::Geometries Model::takeUpRecords() {
  Geometries geometries;
  m_recordPositions.clear();
  const KvArray<SdEvaNormalizeData*>& records = m_header.m_converter->getEvaNormalizeDatas();
  for (int position = 0; position < records.length(); ++position) {
    if (!records[position] || !records[position]->geometry) continue;
    geometries.push_back(records[position]->geometry);
    m_recordPositions[geometries.back()].push_back(position);
  }
  return geometries;
}

const SdEvaNormalizeData* Model::findRecord(const KvConstrainedGeometry* geometry, DcmDragKind kind) const {
  const auto positions = m_recordPositions.find(geometry);
  if (!m_header.m_converter || positions == m_recordPositions.end()) return nullptr;
  const KvArray<SdEvaNormalizeData*>& records = m_header.m_converter->getEvaNormalizeDatas();
  for (const int position : positions->second) {
    // The host can reach the records between the steps of a drag.
    const SdEvaNormalizeData* const record = records.isValidIndex(position) ? records[position] : nullptr;
    // The position may hold a record of other geometry by now, so the geometry is compared again.
    if (!record || record->geometry != geometry) continue;
    // A translation also answers a request for a transform. The first record of the wanted kind
    // wins.
    const int recordKind = record->dragType == kDragByTranslation ? kDragByTransform : record->dragType;
    if (recordKind == kind) return record;
  }
  return nullptr;
}

std::optional<KvGeMatrix3d> Model::recordedTransform(const KvConstrainedGeometry* geometry) const {
  const SdEvaNormalizeData* const record = findRecord(geometry, kDcmDragTransform);
  if (!record) return std::nullopt;
  // The static evaluation makes its records in the plane.
  return m_header.m_evaMode == kEvaStatic ? record->transform : inPlane(record->transform);
}

// An empty result means that there is no record, which a recorded value of 0 must not be mistaken
// for.
std::optional<double> Model::recordedValue(const KvConstrainedGeometry* geometry, DcmDragKind kind) const {
  const SdEvaNormalizeData* const record = findRecord(geometry, kind);
  return record ? std::optional(record->value) : std::nullopt;
}

// Reading and writing entities

void Model::reloadGeometry() {
  for (const CSdGeometry* const node : m_nodes) reload(*node, m_planeMatrix);
}

// Goes back either to the entities or to the working copies of the drag. A node without a copy
// keeps its geometry in the second case.
void Model::reset(bool fromEntities) {
  if (fromEntities) return reloadGeometry();
  for (CSdGeometry* const node : m_nodes) {
    const KvDbEntity* const copy = node->getDragClone();
    if (copy) impOf(node->geometry())->readFromEntity(copy, m_planeMatrix);
  }
}

void Model::writeInto(KvDbEntity& entity, const CSdGeometry& node) const {
  // The dependency tells which part of the entity the geometry stands for; if it cannot be opened,
  // nothing is written. The back matrix leads from the work plane to the world.
  if (const auto dependency = openTyped<KvDbAssocGeomDependency>(node.dependencyId())) {
    impOf(node.geometry())->updateDatabaseEntity(&entity, dependency.get(), m_backMatrix);
  }
}

// Only the working copies change here; the entities in the database wait for writeBack.
void Model::writeWorkingEntities() {
  for (CSdGeometry* const node : m_nodes) {
    if (KvDbEntity* const copy = node->getDragClone()) writeInto(*copy, *node);
  }
}

void Model::writeBack() {
  for (const auto& [entityId, nodes] : m_writeBackMap) {
    const auto entity = open<KvDbEntity>(entityId, kForWrite);
    // An entity that cannot be opened for writing is left out, and the others still get their
    // results.
    if (!entity) continue;
    for (CSdGeometry* const node : nodes) {
      // The arc is written first, and the direction of its bulge is then matched to the working
      // copy.
      writeInto(*entity, *node);
      // A grip may have pulled an arc of a polyline to the other side of its chord, which only the working copy knows.
      const auto* const arc = KvConstrainedArc::cast(&node->geometry());
      const KvDbEntity* const copy = arc && m_header.m_evaMode == kEvaGripEdit ? node->getDragClone() : nullptr;
      if (copy) impOf(arc)->matchBulgeDirection(*entity, *copy);
    }
    // Or else the next evaluation would take the exchange for an edit of both radii, and turn the ellipse.
    if (std::ranges::any_of(nodes, hasExchangedAxes)) {
      // With a major radius of 3 and a minor one of 5, the ellipse is read back from what was just
      // written. This waits until all curves of the entity are written, since it reloads every one
      // of them.
      for (const CSdGeometry* const node : nodes) reload(*node, m_planeMatrix);
    }
  }
}
