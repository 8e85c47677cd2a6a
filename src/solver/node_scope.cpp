/*
 * Gathers the ids of the nodes that a solve has to take in, by walking from the geometry of the
 * edited entities over the connections between nodes. Each walk notes an id with the kind of its
 * node, and the same record tells it and later walks where to stop, so several starts add up to
 * one scope until `clear`. The collecting methods go over the noted ids in order, fetch the nodes
 * from the group again and cast them by the noted kind.
 */
#include "solver/node_scope.h"

#include <algorithm>
#include <unordered_set>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/dense_ids.h"
#include "constraints/model/geometry/spline_impl.h"
#include "constraints/model/help_parameter.h"
#include "solver/constraint_lookup.h"

namespace {

using Kind = CSdNodeScope::Kind;

// A spline and its define points belong together without being connected.
void appendNeighbourIds(const KvConstraintGroupNode& node, Kind kind, CSdNodeScope::SplineWalk splineWalk,
                        KvArray<KvNodeId>& ids) {
  if (kind == Kind::kSpline) {
    if (const auto* const spline = impOf(static_cast<const KvConstrainedSpline&>(node)))
      ids.appendAll(spline->definePointIds());
  } else if (kind == Kind::kImplicitPoint && splineWalk == CSdNodeScope::SplineWalk::kBothWays) {
    const auto& point = static_cast<const KvConstrainedImplicitPoint&>(node);
    // With spline 5 and its define points 6 and 7, a walk that starts at 6 gets to 5 here and from
    // there to 7. With kToDefinePoints it would go on only to what 6 is connected to.
    if (point.pointType() == KvDb::kDefineImplicit) ids.append(point.constrainedCurveId());
  }
  if (const auto* const imp = impOf(node)) ids.appendAll(imp->connectedNodeIds());
}

}  // namespace

bool CSdNodeScope::Sorted::isEmpty() const {
  return geometries.empty() && implicitPoints.empty() && splines.empty() && constraints.empty() && parameters.empty();
}

// The casts are unchecked, so the kind must be the one that `kindOf` gave for this very node. A
// node of kind kOther lands in no list: a scope of such nodes alone gives an empty Sorted,
// although `collectNodes` lists them.
void CSdNodeScope::Sorted::add(KvConstraintGroupNode* node, Kind kind) {
  switch (kind) {
    case Kind::kGeometry: return geometries.push_back(static_cast<KvConstrainedGeometry*>(node));
    case Kind::kImplicitPoint: return implicitPoints.push_back(static_cast<KvConstrainedGeometry*>(node));
    case Kind::kSpline: return splines.push_back(static_cast<KvConstrainedGeometry*>(node));
    case Kind::kConstraint: return constraints.push_back(static_cast<KvGeomConstraint*>(node));
    case Kind::kParameter: return parameters.push_back(static_cast<KvHelpParameter*>(node));
    case Kind::kAbsent:
    case Kind::kOther: return;
  }
}

CSdNodeScope::Kind CSdNodeScope::kindOf(const KvConstraintGroupNode& node) {
  if (KvConstrainedGeometry::cast(&node)) {
    // Implicit points and splines pass the geometry test too, so they are told apart before the
    // general kind is answered.
    if (KvConstrainedImplicitPoint::cast(&node)) return Kind::kImplicitPoint;
    return KvConstrainedSpline::cast(&node) ? Kind::kSpline : Kind::kGeometry;
  }
  if (KvGeomConstraint::cast(&node)) return Kind::kConstraint;
  return KvHelpParameter::cast(&node) ? Kind::kParameter : Kind::kOther;
}

KvArray<KvConstrainedGeometry*> CSdNodeScope::collectEditedGeometries(const KvDbObjectIdArray& entityIds) const {
  KvArray<KvConstrainedGeometry*> geometries = m_group.nodeMap().all<KvConstrainedGeometry>();
  if (entityIds.isEmpty()) return geometries;
  std::unordered_set<KvDbObjectId> edited(entityIds.begin(), entityIds.end());
  // A geometry whose bound entity is the null id never counts as edited, even if the list has a
  // null in it. A list of nothing but nulls therefore gives no geometry, unlike an empty one,
  // which gives all.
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
    // An id can be pushed by several neighbours before its turn comes, so it is tested again when
    // it is popped.
    if (contains(id)) continue;
    const KvConstraintGroupNode* const node = m_group.getGroupNodePtr(id);
    if (!node) continue;
    const Kind kind = kindOf(*node);
    // Noted before its neighbours are pushed, which ends the walk on cycles. From geometry 1
    // joined to geometry 3 by constraint 2, the walk takes 1, 2 and 3, and the ids that 2 and 3
    // push back are dropped as known.
    insert(id, kind);
    const auto* const directed = kind == Kind::kConstraint ? directedImpOf(*node) : nullptr;
    // The line is noted but not pushed, so the walk does not spread through it to the other
    // constraints that use it. This comes before the neighbours are pushed: if the line is among
    // them, it is then popped as known.
    if (const KvConstraintGroupNode* const datumLine =
            directed ? m_group.getGroupNodePtr(directed->datumLineId()) : nullptr)
      insert(directed->datumLineId(), kindOf(*datumLine));
    appendNeighbourIds(*node, kind, m_splineWalk, m_pending);
  }
}

void CSdNodeScope::addEditedWithConnected(const KvDbObjectIdArray& entityIds) {
  if (!entityIds.isEmpty()) {
    for (const KvConstrainedGeometry* const geometry : collectEditedGeometries(entityIds)) addWithConnected(geometry);
    return;
  }
  // All the geometry, each walked from while it is still at hand. A node that an earlier walk has reached is passed
  // over without being opened.
  m_group.nodeMap().forEachWithId([&](KvNodeId id, const KvConstraintGroupNode* node) {
    if (contains(id)) return;
    if (const auto* const geometry = KvConstrainedGeometry::cast(node)) addWithConnected(geometry);
  });
}

void CSdNodeScope::clear() {
  // The vector keeps its length, and an absent entry reads the same as an id beyond its end.
  std::fill(m_denseKinds.begin(), m_denseKinds.end(), Kind::kAbsent);
  m_sparseKinds.clear();
}

bool CSdNodeScope::insert(KvNodeId id, Kind kind) {
  // This looks in both stores. An id that went into the table earlier must not get a dense place
  // as well, or `forEachNode` would visit it twice.
  if (contains(id)) return false;
  if (hasDensePlace(id, m_group.nodeMap().size())) {
    densePlace(m_denseKinds, id) = kind;
    return true;
  }
  return m_sparseKinds.emplace(id, kind).second;
}

template <class Visit>
void CSdNodeScope::forEachNode(Visit visit) const {
  const auto visitId = [&](KvNodeId id, Kind kind) {
    if (KvConstraintGroupNode* const node = m_group.getGroupNodePtr(id)) visit(node, kind);
  };
  // Without sparse ids the index order is already the ascending order, and nothing needs sorting.
  if (m_sparseKinds.empty()) {
    for (KvNodeId id = 0; id < m_denseKinds.size(); ++id) {
      if (m_denseKinds[id] != Kind::kAbsent) visitId(id, m_denseKinds[id]);
    }
    return;
  }
  // An id may have been sparse while the group was smaller.
  std::vector<std::pair<KvNodeId, Kind>> ids;
  for (KvNodeId id = 0; id < m_denseKinds.size(); ++id) {
    if (m_denseKinds[id] != Kind::kAbsent) ids.emplace_back(id, m_denseKinds[id]);
  }
  // Sparse ids need not lie above all the dense ones: dense 2 and 40 with sparse 30 must come out
  // as 2, 30, 40.
  ids.insert(ids.end(), m_sparseKinds.begin(), m_sparseKinds.end());
  std::ranges::sort(ids, {}, &std::pair<KvNodeId, Kind>::first);
  for (const auto& [id, kind] : ids) visitId(id, kind);
}

// The group holds nothing but its own nodes, so these need no test of their class.
KvArray<KvConstraintGroupNode*> CSdNodeScope::collectNodes() const {
  KvArray<KvConstraintGroupNode*> nodes;
  forEachNode([&](KvConstraintGroupNode* node, Kind) { nodes.append(node); });
  return nodes;
}

KvArray<KvConstrainedGeometry*> CSdNodeScope::collectGeometries() const {
  KvArray<KvConstrainedGeometry*> geometries;
  forEachNode([&](KvConstraintGroupNode* node, Kind kind) {
    if (kind == Kind::kGeometry || kind == Kind::kImplicitPoint || kind == Kind::kSpline)
      geometries.append(static_cast<KvConstrainedGeometry*>(node));
  });
  return geometries;
}

CSdNodeScope::Sorted CSdNodeScope::collectSorted() const {
  Sorted sorted;
  forEachNode([&](KvConstraintGroupNode* node, Kind kind) { sorted.add(node, kind); });
  return sorted;
}
