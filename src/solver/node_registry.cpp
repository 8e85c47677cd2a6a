#include "solver/node_registry.h"

#include <algorithm>
#include <unordered_set>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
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
  return KvEqualCurvatureConstraint::cast(served ? served : node) != nullptr;
}

bool touchesRigidSet(const KvGeomConstraint& constraint) {
  return std::ranges::any_of(geometriesOf(constraint), [](const auto* geometry) { return isRigid(*geometry); });
}

// The operands of the kinds that the solver sees otherwise than the group

void appendEndIds(const KvConstrainedGeometry* curve, NodeIds& ids) {
  for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(curve)) {
    if (isStartOrEnd(*point)) ids.append(point->nodeId());
  }
}

NodeIds midPointOperands(const Operands& both) {
  NodeIds ids;
  for (const KvConstrainedGeometry* const curve : both) {
    if (KvConstrainedBoundedLine::cast(curve) || KvConstrainedArc::cast(curve)) appendEndIds(curve, ids);
  }
  const auto point = std::ranges::find_if(both, [](const auto* one) { return KvConstrainedImplicitPoint::cast(one); });
  if (point != both.end()) ids.append((*point)->nodeId());
  return ids;
}

NodeIds equalLengthOperands(const Operands& lines) {
  NodeIds ids;
  if (lines.length() == 2 && KvConstrainedBoundedLine::cast(lines[0]) && KvConstrainedBoundedLine::cast(lines[1])) {
    for (const KvConstrainedGeometry* const line : lines) appendEndIds(line, ids);
  }
  return ids;
}

NodeIds directedOperands(const Operands& geometries, KvNodeId datumLineId) {
  const KvConstrainedLine* line = nullptr;
  if (geometries.length() == 1) line = KvConstrainedLine::cast(geometries[0]);
  if (geometries.length() == 2 && KvConstrainedPoint::cast(geometries[0]) && KvConstrainedPoint::cast(geometries[1])) {
    line = findLineThrough(*geometries[0], *geometries[1]);
  }
  return line ? NodeIds{line->nodeId(), datumLineId} : NodeIds{};
}

}  // namespace

CSdNodeRegistry::~CSdNodeRegistry() { destroyNodes(); }

bool CSdNodeRegistry::prepareForEvaluation(const NodeIds& skippedIds) {
  const AssocConstraintHeader& header = m_model.header();
  if (!isSingleEvaluation(header.m_evaMode) && !header.m_firstStep) return false;
  const bool wasEmpty = isEmpty();
  if (!wasEmpty) deleteAllNodes();
  synchronize(skippedIds);
  return wasEmpty;
}

bool CSdNodeRegistry::releaseAfterEvaluation() {
  const AssocConstraintHeader& header = m_model.header();
  const bool dragGoesOn =
      header.m_rebuildModel && !isSingleEvaluation(header.m_evaMode) && header.m_evaMode != kEvaCancelDrag;
  if (dragGoesOn || isEmpty()) return false;
  deleteAllNodes();
  return true;
}

void CSdNodeRegistry::deleteAllNodes() {
  m_model.clear();
  destroyNodes();
}

void CSdNodeRegistry::destroyNodes() {
  m_firstNodeOnEntity.clear();
  auto nodes = std::exchange(m_nodes, {});
  for (const CSdNode::NodeType type : kOrderOfDeletion) {
    for (auto& [id, node] : nodes) {
      if (node && node->nodeType() == type) node.reset();
    }
  }
}

// Choosing the nodes

void CSdNodeRegistry::synchronize(const NodeIds& skippedIds) {
  const AssocConstraintHeader& header = m_model.header();
  CSdNodeScope& scope = m_model.nodeScope();
  scope.clear();
  for (const auto* const geometry : scope.collectEditedGeometries(header.m_entityIds)) scope.addWithConnected(geometry);
  GroupNodes nodes = scope.collectNodes();
  if (nodes.isEmpty()) nodes = m_model.group().nodeMap().all();

  const std::unordered_set<KvNodeId> skipped(skippedIds.begin(), skippedIds.end());
  const bool defersCurvature = header.m_evaMode == kEvaAddConstraint || header.m_evaMode == kEvaPreCheck;
  nodes.removeIf([&](const KvConstraintGroupNode* node) {
    if (KvConstrainedGeometry::cast(node)) return false;
    return skipped.contains(node->nodeId()) || (defersCurvature && servesEqualCurvature(node));
  });
  createNodes(nodes);
}

void CSdNodeRegistry::addDeferredG2Nodes() {
  GroupNodes nodes = m_model.nodeScope().collectNodes();
  nodes.removeIf([&](const auto* node) { return !servesEqualCurvature(node) || m_nodes.contains(node->nodeId()); });
  createNodes(nodes);
}

void CSdNodeRegistry::createNodesForIds(const NodeIds& ids) {
  for (const KvNodeId id : ids) {
    KvConstraintGroupNode* const node = m_model.group().getGroupNodePtr(id);
    if (auto* const constraint = KvGeomConstraint::cast(node)) {
      createConstraintNode(*constraint);
    } else if (auto* const parameter = KvHelpParameter::cast(node)) {
      createParameterNode(*parameter, nullptr, nullptr);
    }
  }
}

NodeIds CSdNodeRegistry::addMissingNodes() {
  GroupNodes nodes = m_model.group().nodeMap().all();
  nodes.removeIf([&](const KvConstraintGroupNode* node) { return m_nodes.contains(node->nodeId()); });
  createNodes(nodes);
  NodeIds added;
  for (const KvConstraintGroupNode* const node : nodes) {
    if (m_nodes.contains(node->nodeId())) added.append(node->nodeId());
  }
  return added;
}

void CSdNodeRegistry::deleteAddedNodes(const NodeIds& ids) {
  for (const KvNodeId id : ids) {
    auto* const geometry = find<CSdGeometry>(id);
    if (!geometry) continue;
    geometry->unlinkFromCurve();
    if (firstNodeOn(geometry->entityId()) == geometry) m_firstNodeOnEntity.erase(geometry->entityId());
  }
  for (const CSdNode::NodeType type : kOrderOfDeletion) {
    for (const KvNodeId id : ids) {
      const auto found = m_nodes.find(id);
      if (found != m_nodes.end() && found->second->nodeType() == type) m_nodes.erase(found);
    }
  }
}

// Making them

void CSdNodeRegistry::createNodes(const GroupNodes& nodes) {
  createGeometryNodes(nodes);
  for (KvConstraintGroupNode* const node : nodes) {
    auto* const constraint = KvGeomConstraint::cast(node);
    if (!constraint || touchesRigidSet(*constraint)) continue;
    createConstraintNode(*constraint);
    if (const auto* const fixed = KvFixedConstraint::cast(constraint)) fixGeometryOf(*fixed);
  }
  for (KvConstraintGroupNode* const node : nodes) {
    if (auto* const parameter = KvHelpParameter::cast(node)) createFixedParameterNode(*parameter);
  }
}

// Splines come last, since the solver makes them of their define points.
void CSdNodeRegistry::createGeometryNodes(const GroupNodes& nodes) {
  std::vector<KvConstrainedGeometry*> implicitPoints;
  std::vector<KvConstrainedGeometry*> splines;
  for (KvConstraintGroupNode* const node : nodes) {
    auto* const geometry = KvConstrainedGeometry::cast(node);
    if (!geometry || isRigid(*geometry)) continue;
    if (KvConstrainedImplicitPoint::cast(geometry)) {
      implicitPoints.push_back(geometry);
    } else if (KvConstrainedSpline::cast(geometry)) {
      splines.push_back(geometry);
    } else {
      const CSdGeometry& made = createGeometryNode(*geometry);
      if (KvConstrainedDatumLine::cast(geometry)) m_model.system().fixGeometry(made.handle());
    }
  }
  for (KvConstrainedGeometry* const point : implicitPoints) createGeometryNode(*point);
  for (KvConstrainedGeometry* const spline : splines) createGeometryNode(*spline);
}

CSdGeometry& CSdNodeRegistry::createGeometryNode(KvConstrainedGeometry& geometry) {
  auto node = std::make_unique<CSdGeometry>(m_model, geometry);
  CSdGeometry& made = *node;
  m_nodes[geometry.nodeId()] = std::move(node);
  if (made.entityId()) m_firstNodeOnEntity.try_emplace(made.entityId(), &made);
  return made;
}

void CSdNodeRegistry::createConstraintNode(KvGeomConstraint& constraint) {
  m_nodes[constraint.nodeId()] = std::make_unique<CSdConstraint>(m_model, constraint, constraintNodeIds(constraint));
}

void CSdNodeRegistry::fixGeometryOf(const KvFixedConstraint& constraint) {
  const Operands geometries = geometriesOf(constraint);
  if (const CSdGeometry* const node = geometries.length() == 1 ? nodeOf(geometries[0]) : nullptr) {
    m_model.system().fixGeometry(node->handle());
  }
}

void CSdNodeRegistry::createFixedParameterNode(KvHelpParameter& parameter) {
  KvConstrainedGeometry* geometry = nullptr;
  KvGeomConstraint* constraint = nullptr;
  parameter.getConnectedGeometry(geometry);
  parameter.getConnectedConstraint(constraint);
  if (!geometry || !constraint || isRigid(*geometry)) return;
  m_model.system().fixConstraint(createParameterNode(parameter, nodeOf(geometry), nodeOf(constraint)).handle());
}

CSdParameter& CSdNodeRegistry::createParameterNode(KvHelpParameter& parameter, const CSdGeometry* geometry,
                                                   const CSdConstraint* constraint) {
  auto node = std::make_unique<CSdParameter>(m_model, parameter, geometry, constraint);
  CSdParameter& made = *node;
  m_nodes[parameter.nodeId()] = std::move(node);
  return made;
}

DcmConstraintHandle CSdNodeRegistry::createSolverConstraint(CSdConstraint& node, const NodeIds& operandIds) {
  std::vector<DcmGeometryHandle> operands;
  for (const KvNodeId id : operandIds) {
    const CSdGeometry* const geometry = find<CSdGeometry>(id);
    if (!geometry || !geometry->handle()) return nullptr;
    operands.push_back(geometry->handle());
  }
  return m_model.system().addConstraint(node, operands);
}

CSdGeometry* CSdNodeRegistry::firstNodeOn(KvDbObjectId entityId) const {
  const auto found = m_firstNodeOnEntity.find(entityId);
  return found == m_firstNodeOnEntity.end() ? nullptr : found->second;
}

NodeIds CSdNodeRegistry::constraintNodeIds(const KvGeomConstraint& constraint) const {
  const Operands geometries = geometriesOf(constraint);
  if (KvMidPointConstraint::cast(&constraint) && geometries.length() == 2) return midPointOperands(geometries);
  if (KvEqualLengthConstraint::cast(&constraint)) return equalLengthOperands(geometries);
  if (const auto* const directed = dynamic_cast<const KvParallelConstraintImpl*>(impOf(constraint))) {
    return directedOperands(geometries, directed->datumLineId());
  }
  NodeIds ids;
  if (KvFixedConstraint::cast(&constraint) || KvG2SmoothConstraint::cast(&constraint)) return ids;
  for (const KvConstrainedGeometry* const geometry : geometries) ids.append(geometry->nodeId());
  return ids;
}
