/*
 * Makes, indexes and destroys the solver nodes that stand for the geometries, constraints and help
 * parameters of a group. `prepareForEvaluation` leads to `synchronize`, which chooses the group's
 * nodes and passes them to `createNodes`. That makes geometry first, then constraints, then
 * parameters, since the later ones look up the earlier. The nodes live in one pool per type, are
 * found by id through a dense array or a sparse map, and are also listed per type in an order that
 * is restored on demand. Deletion runs the other way round, and the group's nodes are held while
 * the registry has any.
 */
#include "solver/node_registry.h"

#include <algorithm>
#include <unordered_set>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/dense_ids.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/spline.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"

namespace {

using NodeIds = CSdNodeRegistry::NodeIds;
using Operands = KvArray<KvConstrainedGeometry*>;

// A solver node goes before those that it was made on.
constexpr CSdNode::NodeType kOrderOfDeletion[] = {CSdNode::kParameter, CSdNode::kConstraint, CSdNode::kGeometry};

// Whether the edit takes one evaluation, which has nodes of its own.
bool isSingleEvaluation(SdEvaMode mode) {
  constexpr SdEvaMode kModes[] = {kEvaStatic, kEvaAddConstraint, kEvaSolveRenumbered, kEvaSolveAgain,
                                  kEvaAlign,  kEvaLengthen,      kEvaProperties,      kEvaPreCheck};
  return std::ranges::find(kModes, mode) != std::end(kModes);
}

// An equal-curvature constraint, or a help parameter of one.
bool servesEqualCurvature(const KvConstraintGroupNode* node) {
  KvGeomConstraint* served = nullptr;
  if (const auto* const parameter = KvHelpParameter::cast(node)) parameter->getConnectedConstraint(served);
  // A parameter without a constraint leaves `served` null. The parameter itself is tested then,
  // and being no constraint it gives false.
  return KvEqualCurvatureConstraint::cast(served ? served : node) != nullptr;
}

// The operands of each constraint, as `geometriesOf` answers them, but with its group found once for all of them.
class OperandReader {
 public:
  // While the registry builds all the nodes of its group afresh, a node that it has made for an operand is of the
  // group's node of that id, and is no rigid set or member of one: the operand need not be opened to learn that.
  explicit OperandReader(const CSdNodeRegistry* freshNodes = nullptr, const KvConstraintNodeOwner* freshGroup = nullptr)
      : m_freshNodes(freshNodes), m_freshGroup(freshGroup) {}

  // Each call overwrites what `touchesRigidSet` and `operandIds` answer, so they must be read
  // before the next constraint is.
  Operands operator()(const KvGeomConstraint& constraint) {
    Operands geometries;
    m_touchesRigidSet = false;
    m_ids.clear();
    m_knowsIds = false;
    const KvGeomConstraintImpl* const imp = impOf(constraint);
    if (!imp) return geometries;
    if (!m_hasGroup || imp->owningConstraintGroupId() != m_groupId) {
      m_groupId = imp->owningConstraintGroupId();
      m_group = KvConstraintNodeOwner::of(m_groupId);
      m_hasGroup = true;
    }
    if (!m_group) return geometries;
    // Without fresh nodes, or for a constraint of another group, the operands are fetched from the
    // group and each is asked whether it is rigid.
    if (!m_freshNodes || m_group != m_freshGroup) {
      m_group->appendNodes(imp->connectedNodeIds(), geometries);
      m_touchesRigidSet = std::ranges::any_of(geometries, [](const auto* geometry) { return isRigid(*geometry); });
      return geometries;
    }
    for (const KvNodeId id : imp->connectedNodeIds()) {
      if (const CSdGeometry* const node = m_freshNodes->find<CSdGeometry>(id)) {
        geometries.append(&node->geometry());
        // Geometries and ids grow together, so the two lists agree in length and order. An id that
        // names no geometry is left out of both.
        m_ids.append(id);
      } else if (KvConstrainedGeometry* const geometry = m_group->node<KvConstrainedGeometry>(id)) {
        // An operand without a node may have been passed over because it is rigid, so this one
        // does have to be asked.
        geometries.append(geometry);
        m_ids.append(id);
        m_touchesRigidSet |= isRigid(*geometry);
      }
    }
    m_knowsIds = true;
    return geometries;
  }
  // Whether one of the last constraint's operands belongs to a rigid set or is one.
  bool touchesRigidSet() const { return m_touchesRigidSet; }
  // The ids of the last constraint's operands, when they were learnt without asking the operands; else null.
  const NodeIds* operandIds() const { return m_knowsIds ? &m_ids : nullptr; }

 private:
  const CSdNodeRegistry* m_freshNodes;
  const KvConstraintNodeOwner* m_freshGroup;
  // Tells a group not yet looked up from one that was looked up and not found, so that a failed
  // search is not repeated for the same id.
  bool m_hasGroup = false;
  KvDbObjectId m_groupId;
  const KvConstraintNodeOwner* m_group = nullptr;
  bool m_touchesRigidSet = false;
  NodeIds m_ids;
  bool m_knowsIds = false;
};

// The operands of the kinds that the solver sees otherwise than the group

void appendEndIds(const KvConstrainedGeometry* curve, NodeIds& ids) {
  for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(curve)) {
    if (isStartOrEnd(*point)) ids.append(point->nodeId());
  }
}

// The ends come first and the point last: a segment with the ends 4 and 5 and a midpoint 9 gives
// 4, 5, 9. A curve that is neither a bounded line nor an arc adds no ends.
NodeIds midPointOperands(const Operands& both) {
  NodeIds ids;
  for (const KvConstrainedGeometry* const curve : both) {
    if (KvConstrainedBoundedLine::cast(curve) || KvConstrainedArc::cast(curve)) appendEndIds(curve, ids);
  }
  const auto point = std::ranges::find_if(both, [](const auto* one) { return KvConstrainedImplicitPoint::cast(one); });
  if (point != both.end()) ids.append((*point)->nodeId());
  return ids;
}

// Two bounded lines give the ends of the first and then of the second, four ids at most with two
// ends each. Other operands give an empty list.
NodeIds equalLengthOperands(const Operands& lines) {
  NodeIds ids;
  if (lines.length() == 2 && KvConstrainedBoundedLine::cast(lines[0]) && KvConstrainedBoundedLine::cast(lines[1])) {
    for (const KvConstrainedGeometry* const line : lines) appendEndIds(line, ids);
  }
  return ids;
}

// The direction is that of a single line, or of the line found through two points. The datum line
// always comes second, and without a line the list is empty.
NodeIds directedOperands(const Operands& geometries, KvNodeId datumLineId) {
  const KvConstrainedLine* line = nullptr;
  if (geometries.length() == 1) line = KvConstrainedLine::cast(geometries[0]);
  if (geometries.length() == 2 && KvConstrainedPoint::cast(geometries[0]) && KvConstrainedPoint::cast(geometries[1])) {
    line = findLineThrough(*geometries[0], *geometries[1]);
  }
  return line ? NodeIds{line->nodeId(), datumLineId} : NodeIds{};
}

}  // namespace

// The group must still exist if nodes are left, because the hold on its nodes is ended here.
// Unlike `deleteAllNodes`, this does not clear the model.
CSdNodeRegistry::~CSdNodeRegistry() { destroyNodes(); }

bool CSdNodeRegistry::prepareForEvaluation(const NodeIds& skippedIds) {
  const AssocConstraintHeader& header = m_model.header();
  // Reset before the early return, so that the flag never speaks for an earlier evaluation.
  m_hasBuiltWholeScope = false;
  // An edit of several steps builds its nodes in the first one and works on with them in those
  // that follow.
  if (!isSingleEvaluation(header.m_evaMode) && !header.m_firstStep) return false;
  const bool wasEmpty = isEmpty();
  if (!wasEmpty) deleteAllNodes();
  synchronize(skippedIds);
  // True when the nodes were built in an empty registry. False covers two cases: nothing was
  // built, or older nodes were replaced.
  return wasEmpty;
}

bool CSdNodeRegistry::releaseAfterEvaluation() {
  const AssocConstraintHeader& header = m_model.header();
  // Between the steps of a drag the nodes are kept for the next one. Cancelling the drag lets them
  // go, as does an edit of a single evaluation.
  const bool dragGoesOn =
      header.m_rebuildModel && !isSingleEvaluation(header.m_evaMode) && header.m_evaMode != kEvaCancelDrag;
  if (dragGoesOn || isEmpty()) return false;
  deleteAllNodes();
  return true;
}

void CSdNodeRegistry::deleteAllNodes() {
  // The solver holds the addresses of the nodes, so the model is cleared while they still exist.
  m_model.clear();
  destroyNodes();
}

void CSdNodeRegistry::destroyNodes() {
  m_firstNodeOnEntity.clear();
  // The registry is empty already while the nodes go.
  m_doomed.clear();
  for (const CSdNode::NodeType type : kOrderOfDeletion) {
    // The list is filtered before the loop starts, so taking ids out of the index meanwhile does
    // not disturb it. Nodes that were erased or replaced earlier are no longer in it and are not
    // destroyed twice.
    for (const Listed& entry : listedInOrder(type)) {
      m_doomed.push_back(entry.node);
      unindex(entry.id);
    }
    m_listed[type].clear();
  }
  m_bySparseId.clear();
  // Read before the count is reset: a hold exists exactly when there was at least one node.
  const bool holdsGroupNodes = m_count > 0;
  m_count = 0;
  for (CSdNode* const node : m_doomed) destroy(*node);
  m_doomed.clear();
  if (holdsGroupNodes) m_model.group().endNodeHold();
  // The pools may start over because no node is left alive in them.
  m_geometryPool.reuse();
  m_constraintPool.reuse();
  m_parameterPool.reuse();
}

// Keeping them

void CSdNodeRegistry::place(KvNodeId id, CSdNode& node) {
  CSdNode* const replaced = findNode(id);
  // The group may have grown since the old node was placed, so that an id once kept in the sparse
  // map now has a dense place. The old entry is removed first, or it would stay behind.
  if (replaced) unindex(id);
  if (hasDensePlace(id, m_model.group().nodeMap().size())) {
    densePlace(m_byDenseId, id) = &node;
  } else {
    m_bySparseId[id] = &node;
  }
  std::vector<Listed>& listed = m_listed[node.nodeType()];
  // Ids that arrive in rising order keep the list sorted. After 3 and 7, a 9 leaves the flag alone
  // and a 5 clears it.
  if (!listed.empty() && listed.back().id > id) m_isListedInOrder[node.nodeType()] = false;
  const auto* const geometry = node.nodeType() == CSdNode::kGeometry ? static_cast<const CSdGeometry*>(&node) : nullptr;
  // Nodes that are no geometry are listed with `kDcmOtherGeometry` to fill the field.
  listed.push_back({id, geometry ? geometry->kind() : kDcmOtherGeometry, &node});
  if (!replaced) {
    // The first node starts the hold on the group's nodes. A replacement leaves the count as it is
    // and starts no second one.
    if (m_count++ == 0) m_model.group().holdNodes();
    return;
  }
  // The old entry is still in its list, which may be that of another type. Clearing the flag has
  // it dropped before that list is next handed out.
  m_isListedInOrder[replaced->nodeType()] = false;
  destroy(*replaced);
}

// The entry stays in its list until `listedInOrder` filters it, and the room in the pool stays
// taken until all nodes are deleted. The last node to go ends the hold.
void CSdNodeRegistry::erase(KvNodeId id, CSdNode& node) {
  unindex(id);
  --m_count;
  m_isListedInOrder[node.nodeType()] = false;
  destroy(node);
  if (m_count == 0) m_model.group().endNodeHold();
}

void CSdNodeRegistry::unindex(KvNodeId id) {
  // An empty dense place does not mean that the id is unknown, as it may be kept in the sparse
  // map.
  if (id < m_byDenseId.size() && m_byDenseId[id]) {
    m_byDenseId[id] = nullptr;
  } else {
    m_bySparseId.erase(id);
  }
}

// Runs the destructor of the actual type and nothing else. The index, the count and the lists are
// the caller's business.
void CSdNodeRegistry::destroy(CSdNode& node) {
  switch (node.nodeType()) {
    case CSdNode::kGeometry: return CSdNodePool<CSdGeometry>::destroy(static_cast<CSdGeometry&>(node));
    case CSdNode::kConstraint: return CSdNodePool<CSdConstraint>::destroy(static_cast<CSdConstraint&>(node));
    case CSdNode::kParameter: return CSdNodePool<CSdParameter>::destroy(static_cast<CSdParameter&>(node));
  }
}

// A listed node that is no longer found under its id has been deleted or replaced. Its room is not used again before
// all are deleted, so no other node can have its address meanwhile.
const std::vector<CSdNodeRegistry::Listed>& CSdNodeRegistry::listedInOrder(CSdNode::NodeType type) const {
  std::vector<Listed>& listed = m_listed[type];
  if (m_isListedInOrder[type]) return listed;
  // Compares addresses without following them, since the listed node may be destroyed already.
  std::erase_if(listed, [&](const Listed& entry) { return findNode(entry.id) != entry.node; });
  std::ranges::sort(listed, {}, &Listed::id);
  m_isListedInOrder[type] = true;
  return listed;
}

// Choosing the nodes

void CSdNodeRegistry::synchronize(const NodeIds& skippedIds) {
  const AssocConstraintHeader& header = m_model.header();
  CSdNodeScope& scope = m_model.nodeScope();
  scope.clear();
  scope.addEditedWithConnected(header.m_entityIds);
  Sorted nodes = scope.collectSorted();
  // When the edited entities lead to no node, the whole group is taken.
  if (nodes.isEmpty()) nodes = sortedByKind(m_model.group().nodeMap().all());

  const std::unordered_set<KvNodeId> skipped(skippedIds.begin(), skippedIds.end());
  // In these modes the equal-curvature constraints and their parameters are held back.
  // `addDeferredG2Nodes` makes them later.
  const bool defersCurvature = header.m_evaMode == kEvaAddConstraint || header.m_evaMode == kEvaPreCheck;
  const bool takesWholeScope = skipped.empty() && !defersCurvature;
  if (!takesWholeScope) {
    // Applied to constraints and parameters alone: a geometry whose id is to be skipped still gets
    // its node.
    const auto isLeftOut = [&](const KvConstraintGroupNode* node) {
      return skipped.contains(node->nodeId()) || (defersCurvature && servesEqualCurvature(node));
    };
    std::erase_if(nodes.constraints, isLeftOut);
    std::erase_if(nodes.parameters, isLeftOut);
  }
  // The scope has every node that its geometry is connected to.
  m_hasFixedConstraint = createNodes(nodes, /*isFresh=*/isEmpty());
  // Tells whether a filter was in force, not whether it removed something. A skipped id that
  // occurs nowhere in the scope makes this false too.
  m_hasBuiltWholeScope = takesWholeScope;
}

void CSdNodeRegistry::addDeferredG2Nodes() {
  // Reads the scope that `synchronize` filled, so it has to run after that. Nodes already made are
  // left out, since making them again would replace them.
  GroupNodes nodes = m_model.nodeScope().collectNodes();
  nodes.removeIf([&](const auto* node) { return !servesEqualCurvature(node) || findNode(node->nodeId()); });
  createNodes(nodes);
}

void CSdNodeRegistry::createNodesForIds(const NodeIds& ids) {
  // Ids of geometry are passed over.
  for (const KvNodeId id : ids) {
    KvConstraintGroupNode* const node = m_model.group().getGroupNodePtr(id);
    if (auto* const constraint = KvGeomConstraint::cast(node)) {
      createConstraintNode(*constraint);
    } else if (auto* const parameter = KvHelpParameter::cast(node)) {
      // Made without links to its geometry and constraint and not fixed in the solver, unlike what
      // `createFixedParameterNode` does.
      createParameterNode(*parameter, nullptr, nullptr);
    }
  }
}

NodeIds CSdNodeRegistry::addMissingNodes() {
  GroupNodes nodes = m_model.group().nodeMap().all();
  nodes.removeIf([&](const KvConstraintGroupNode* node) { return findNode(node->nodeId()) != nullptr; });
  createNodes(nodes);
  NodeIds added;
  // Asks again what was made, because `createNodes` passes over rigid geometry and what depends on
  // it. The result suits `deleteAddedNodes`, which undoes the addition.
  for (const KvConstraintGroupNode* const node : nodes) {
    if (findNode(node->nodeId())) added.append(node->nodeId());
  }
  return added;
}

void CSdNodeRegistry::deleteAddedNodes(const NodeIds& ids) {
  for (const KvNodeId id : ids) {
    // The links between geometries are undone in a pass of their own, while the nodes at both ends
    // still exist. The entry for the entity goes only if it names this very node.
    auto* const geometry = find<CSdGeometry>(id);
    if (!geometry) continue;
    geometry->unlinkFromCurve();
    if (firstNodeOn(geometry->entityId()) == geometry) m_firstNodeOnEntity.erase(geometry->entityId());
  }
  // The ids may come in any order, so they are gone through once for each type. With geometry 4,
  // constraint 7 and parameter 9, the order of deletion is 9, 7, 4.
  for (const CSdNode::NodeType type : kOrderOfDeletion) {
    for (const KvNodeId id : ids) {
      CSdNode* const found = findNode(id);
      if (found && found->nodeType() == type) erase(id, *found);
    }
  }
}

// Making them

CSdNodeRegistry::Sorted CSdNodeRegistry::sortedByKind(const GroupNodes& nodes) {
  Sorted sorted;
  for (KvConstraintGroupNode* const node : nodes) sorted.add(node, CSdNodeScope::kindOf(*node));
  return sorted;
}

bool CSdNodeRegistry::createNodes(const GroupNodes& nodes) { return createNodes(sortedByKind(nodes), false); }

// `isFresh` may be true only when the registry was empty before, as the reader then trusts a node
// found under an operand's id to be the current one.
bool CSdNodeRegistry::createNodes(const Sorted& nodes, bool isFresh) {
  createGeometryNodes(nodes);
  OperandReader operandsOf = isFresh ? OperandReader(this, &m_model.group()) : OperandReader();
  bool hasFixedConstraint = false;
  for (KvGeomConstraint* const constraint : nodes.constraints) {
    const bool isFixed = KvFixedConstraint::cast(constraint) != nullptr;
    // Counted before the test for rigid sets, so the answer is true even if the fixed constraint
    // gets no node.
    hasFixedConstraint |= isFixed;
    const Operands operands = operandsOf(*constraint);
    if (operandsOf.touchesRigidSet()) continue;
    createConstraintNode(*constraint, operands, operandsOf.operandIds());
    // A fixed constraint gets no operands from `constraintNodeIds`. Its effect comes from fixing
    // the geometry in the solver here.
    if (isFixed) fixGeometryOf(operands);
  }
  for (KvHelpParameter* const parameter : nodes.parameters) createFixedParameterNode(*parameter);
  return hasFixedConstraint;
}

// Splines come last, since the solver makes them of their define points. Each list is in the order of the ids.
void CSdNodeRegistry::createGeometryNodes(const Sorted& nodes) {
  for (KvConstrainedGeometry* const geometry : nodes.geometries) {
    if (isRigid(*geometry)) continue;
    const CSdGeometry& made = createGeometryNode(*geometry);
    // Datum lines are what directions are measured against, so the solver must not move them.
    if (KvConstrainedDatumLine::cast(geometry)) m_model.system().fixGeometry(made.handle());
  }
  for (KvConstrainedGeometry* const point : nodes.implicitPoints) {
    if (!isRigid(*point)) createGeometryNode(*point);
  }
  for (KvConstrainedGeometry* const spline : nodes.splines) {
    if (!isRigid(*spline)) createGeometryNode(*spline);
  }
}

CSdGeometry& CSdNodeRegistry::createGeometryNode(KvConstrainedGeometry& geometry) {
  CSdGeometry& made = m_geometryPool.make(m_model, geometry, CSdNode::Hold::kByGroup);
  place(geometry.nodeId(), made);
  // `try_emplace` leaves an existing entry alone, so the first node made on an entity keeps its
  // place.
  if (made.entityId()) m_firstNodeOnEntity.try_emplace(made.entityId(), &made);
  return made;
}

void CSdNodeRegistry::createConstraintNode(KvGeomConstraint& constraint) {
  // The operands are fetched from the group here, and constraints on rigid sets are not passed
  // over as they are in `createNodes`.
  createConstraintNode(constraint, geometriesOf(constraint));
}

void CSdNodeRegistry::createConstraintNode(KvGeomConstraint& constraint, const Operands& geometries,
                                           const NodeIds* operandIds) {
  place(constraint.nodeId(),
        m_constraintPool.make(m_model, constraint, constraintNodeIds(constraint, geometries, operandIds)));
}

void CSdNodeRegistry::fixGeometryOf(const Operands& geometries) {
  // Nothing is fixed unless there is exactly one operand and it has a node.
  if (const CSdGeometry* const node = geometries.length() == 1 ? nodeOf(geometries[0]) : nullptr) {
    m_model.system().fixGeometry(node->handle());
  }
}

void CSdNodeRegistry::createFixedParameterNode(KvHelpParameter& parameter) {
  KvConstrainedGeometry* geometry = nullptr;
  KvGeomConstraint* constraint = nullptr;
  parameter.getConnectedGeometry(geometry);
  parameter.getConnectedConstraint(constraint);
  // A parameter that lacks its geometry or its constraint gets no node, nor does one on rigid
  // geometry. `createNodes` comes here after making the constraints, so that both nodes can be
  // found.
  if (!geometry || !constraint || isRigid(*geometry)) return;
  m_model.system().fixConstraint(createParameterNode(parameter, nodeOf(geometry), nodeOf(constraint)).handle());
}

CSdParameter& CSdNodeRegistry::createParameterNode(KvHelpParameter& parameter, const CSdGeometry* geometry,
                                                   const CSdConstraint* constraint) {
  CSdParameter& made = m_parameterPool.make(m_model, parameter, geometry, constraint, CSdNode::Hold::kByGroup);
  place(parameter.nodeId(), made);
  return made;
}

DcmConstraintHandle CSdNodeRegistry::createSolverConstraint(CSdConstraint& node, std::span<const KvNodeId> operandIds) {
  // The solver takes two to four.
  std::array<DcmGeometryHandle, 4> operands{};
  if (operandIds.size() > operands.size()) return nullptr;
  for (std::size_t i = 0; i < operandIds.size(); ++i) {
    const CSdGeometry* const geometry = find<CSdGeometry>(operandIds[i]);
    // A missing operand gives up the constraint, as leaving it out would tie the solver to fewer
    // geometries than meant. The geometry nodes must therefore exist before this is called.
    if (!geometry || !geometry->handle()) return nullptr;
    operands[i] = geometry->handle();
  }
  // Passes the filled places alone: three ids give the first three of the four. The array is
  // local, so the span is valid during the call and no longer.
  return m_model.system().addConstraint(node, std::span(operands).first(operandIds.size()));
}

CSdGeometry* CSdNodeRegistry::firstNodeOn(KvDbObjectId entityId) const {
  const auto found = m_firstNodeOnEntity.find(entityId);
  return found == m_firstNodeOnEntity.end() ? nullptr : found->second;
}

NodeIds CSdNodeRegistry::constraintNodeIds(const KvGeomConstraint& constraint) const {
  return constraintNodeIds(constraint, geometriesOf(constraint));
}

NodeIds CSdNodeRegistry::constraintNodeIds(const KvGeomConstraint& constraint, const Operands& geometries,
                                           const NodeIds* operandIds) const {
  // The kinds with operands of their own are told apart before `operandIds` is used, since that
  // list holds the group's plain operands. A midpoint constraint without exactly two geometries
  // falls through to the plain list.
  if (KvMidPointConstraint::cast(&constraint) && geometries.length() == 2) return midPointOperands(geometries);
  if (KvEqualLengthConstraint::cast(&constraint)) return equalLengthOperands(geometries);
  if (const auto* const directed = directedImpOf(constraint)) {
    return directedOperands(geometries, directed->datumLineId());
  }
  NodeIds ids;
  if (KvFixedConstraint::cast(&constraint) || KvG2SmoothConstraint::cast(&constraint)) return ids;
  // Saves asking each operand for its id when the reader has learnt the ids already.
  if (operandIds) return *operandIds;
  for (const KvConstrainedGeometry* const geometry : geometries) ids.append(geometry->nodeId());
  return ids;
}
