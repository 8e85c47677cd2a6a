#include "solver/node_scope.h"

#include <algorithm>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometry/spline_impl.h"
#include "solver/constraint_lookup.h"

namespace {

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
  if (!start || contains(start->nodeId())) return;
  m_pending.clear();
  m_pending.append(start->nodeId());
  while (!m_pending.isEmpty()) {
    const KvNodeId id = m_pending.last();
    m_pending.removeLast();
    const KvConstraintGroupNode* const node = m_group.getGroupNodePtr(id);
    if (!node || !insert(id)) continue;
    const auto* const directed = directedImpOf(*node);
    if (directed && m_group.nodeMap().contains(directed->datumLineId())) insert(directed->datumLineId());
    appendNeighbourIds(*node, m_pending);
  }
}

void CSdNodeScope::addEditedWithConnected(const KvDbObjectIdArray& entityIds) {
  if (!entityIds.isEmpty()) {
    for (const KvConstrainedGeometry* const geometry : collectEditedGeometries(entityIds)) addWithConnected(geometry);
    return;
  }
  // All the geometry, each walked from while it is still at hand.
  m_group.nodeMap().forEach([&](const KvConstraintGroupNode* node) {
    if (const auto* const geometry = KvConstrainedGeometry::cast(node)) addWithConnected(geometry);
  });
}

void CSdNodeScope::clear() {
  std::fill(m_hasDenseId.begin(), m_hasDenseId.end(), false);
  m_sparseIds.clear();
}

bool CSdNodeScope::contains(KvNodeId id) const {
  if (id < m_hasDenseId.size() && m_hasDenseId[id]) return true;
  return !m_sparseIds.empty() && m_sparseIds.contains(id);
}

bool CSdNodeScope::insert(KvNodeId id) {
  if (contains(id)) return false;
  // Room for twice as many ids as the group has nodes, and for the first few in any case.
  constexpr std::size_t kLeastDenseIds = 1024;
  const std::size_t denseLimit = std::max<std::size_t>(kLeastDenseIds, 2 * m_group.nodeMap().size());
  if (id >= denseLimit) return m_sparseIds.insert(id).second;
  if (id >= m_hasDenseId.size()) m_hasDenseId.resize(std::max<std::size_t>(id + 1, 2 * m_hasDenseId.size()));
  m_hasDenseId[id] = true;
  return true;
}

KvArray<KvNodeId> CSdNodeScope::sortedIds() const {
  KvArray<KvNodeId> ids;
  for (KvNodeId id = 0; id < m_hasDenseId.size(); ++id) {
    if (m_hasDenseId[id]) ids.append(id);
  }
  if (m_sparseIds.empty()) return ids;
  // An id may have been sparse while the group was smaller.
  for (const KvNodeId id : m_sparseIds) ids.append(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

template <class Visit>
void CSdNodeScope::forEachNode(Visit visit) const {
  for (const KvNodeId id : sortedIds()) {
    if (KvConstraintGroupNode* const node = m_group.getGroupNodePtr(id)) visit(node);
  }
}

// The group holds nothing but its own nodes, so these need no test of their class.
KvArray<KvConstraintGroupNode*> CSdNodeScope::collectNodes() const {
  KvArray<KvConstraintGroupNode*> nodes;
  forEachNode([&](KvConstraintGroupNode* node) { nodes.append(node); });
  return nodes;
}

KvArray<KvConstrainedGeometry*> CSdNodeScope::collectGeometries() const {
  KvArray<KvConstrainedGeometry*> geometries;
  forEachNode([&](KvConstraintGroupNode* node) {
    if (auto* const geometry = KvConstrainedGeometry::cast(node)) geometries.append(geometry);
  });
  return geometries;
}
