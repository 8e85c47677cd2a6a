#include "solver/node_scope.h"

#include <unordered_set>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometry/spline_impl.h"
#include "solver/constraint_lookup.h"

namespace {

template <class Node>
KvArray<Node*> nodesWithIds(const KvDbImpAssoc2dConstraintGroup& group, const std::set<KvNodeId>& ids) {
  KvArray<Node*> nodes;
  group.appendNodes(KvArray<KvNodeId>::from(ids), nodes);
  return nodes;
}

// A spline and its define points belong together without being connected.
void appendNeighbourIds(const KvConstraintGroupNode& node, KvArray<KvNodeId>& ids) {
  if (const auto* const spline = impOf(KvConstrainedSpline::cast(&node))) ids.appendAll(spline->definePointIds());
  const auto* const point = KvConstrainedImplicitPoint::cast(&node);
  if (point && point->pointType() == KvDb::kDefineImplicit) ids.append(point->constrainedCurveId());
  if (const auto* const imp = impOf(node)) ids.appendAll(imp->connectedNodeIds());
}

}  // namespace

KvArray<KvConstrainedGeometry*> CSdNodeScope::collectEditedGeometries(const KvDbObjectIdArray& entityIds) const {
  KvArray<KvConstrainedGeometry*> geometries = m_group.nodeMap().all<KvConstrainedGeometry>();
  if (entityIds.isEmpty()) return geometries;
  std::unordered_set<KvDbObjectId> edited(entityIds.begin(), entityIds.end());
  edited.erase(kNullId);
  geometries.removeIf(
      [&](const KvConstrainedGeometry* geometry) { return !edited.contains(boundEntityOf(*geometry)); });
  return geometries;
}

void CSdNodeScope::addWithConnected(const KvConstraintGroupNode* start) {
  if (!start || m_nodeIds.contains(start->nodeId())) return;
  KvArray<KvNodeId> pending{start->nodeId()};
  while (!pending.isEmpty()) {
    const KvConstraintGroupNode* const node = m_group.getGroupNodePtr(pending.last());
    pending.removeLast();
    if (!node || !m_nodeIds.insert(node->nodeId()).second) continue;
    const auto* const directed = dynamic_cast<const KvParallelConstraintImpl*>(impOf(node));
    if (directed && m_group.nodeMap().contains(directed->datumLineId())) m_nodeIds.insert(directed->datumLineId());
    appendNeighbourIds(*node, pending);
  }
}

KvArray<KvConstraintGroupNode*> CSdNodeScope::collectNodes() const {
  return nodesWithIds<KvConstraintGroupNode>(m_group, m_nodeIds);
}

KvArray<KvConstrainedGeometry*> CSdNodeScope::collectGeometries() const {
  return nodesWithIds<KvConstrainedGeometry>(m_group, m_nodeIds);
}
