/*
 * Owns a group's nodes by id and keeps indexes beside them, for lookup by id, by dependency and by
 * curve, and for the datum lines. Insertion fills the indexes and erasure empties them with the
 * keys saved in the entry, so the two must be changed together. While a hold is in force, nodes
 * that leave are kept alive until the last hold ends, so pointers to them stay valid.
 */
#include "constraints/group/node_map.h"

#include <algorithm>
#include <limits>

#include "constraints/model/dense_ids.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"

template <class Node>
Node* ConstraintNodeMap::at(KvNodeId id) const {
  return static_cast<Node*>(find(id));
}

KvConstraintGroupNode* ConstraintNodeMap::find(KvNodeId id) const {
  // An empty slot does not settle it: an id may have gone to the sparse map before the dense array
  // grew past it.
  if (id < m_byDenseId.size() && m_byDenseId[id]) return m_byDenseId[id];
  if (m_bySparseId.empty()) return nullptr;
  const auto found = m_bySparseId.find(id);
  return found == m_bySparseId.end() ? nullptr : found->second;
}

void ConstraintNodeMap::index(KvNodeId id, KvConstraintGroupNode* node) {
  if (hasDensePlace(id, m_entries.size())) {
    densePlace(m_byDenseId, id) = node;
  } else {
    m_bySparseId[id] = node;
  }
}

KvConstrainedGeometry* ConstraintNodeMap::boundTo(KvDbObjectId dependencyId) const {
  // The pairs are sorted by dependency, then by node id. With nodes 4 and 9 bound to one
  // dependency, this finds 4 and lastBoundTo finds 9.
  const auto first = m_geometriesByDependency.lower_bound({dependencyId, kNoNodeId});
  if (first == m_geometriesByDependency.end() || first->first != dependencyId) return nullptr;
  return at<KvConstrainedGeometry>(first->second);
}

KvConstrainedGeometry* ConstraintNodeMap::lastBoundTo(KvDbObjectId dependencyId) const {
  if (!boundTo(dependencyId)) return nullptr;
  const auto beyond = m_geometriesByDependency.upper_bound({dependencyId, std::numeric_limits<KvNodeId>::max()});
  return at<KvConstrainedGeometry>(std::prev(beyond)->second);
}

void ConstraintNodeMap::appendImplicitPointsOf(KvNodeId curveId, KvArray<KvConstrainedImplicitPoint*>& points) const {
  for (auto point = m_pointsByCurve.lower_bound({curveId, kNoNodeId});
       point != m_pointsByCurve.end() && point->first == curveId; ++point) {
    points.append(at<KvConstrainedImplicitPoint>(point->second));
  }
}

KvArray<KvConstrainedDatumLine*> ConstraintNodeMap::datumLines() const {
  KvArray<KvConstrainedDatumLine*> lines;
  for (const KvNodeId id : m_datumLines) lines.append(at<KvConstrainedDatumLine>(id));
  return lines;
}

bool ConstraintNodeMap::insert(KvSmartPtr<KvConstraintGroupNode> node) {
  const KvNodeId id = node->nodeId();
  const auto [position, isNew] = m_entries.try_emplace(id);
  if (!isNew) return false;

  Entry& entry = position->second;
  if (const auto* const geometry = KvConstrainedGeometry::cast(node.get())) {
    // Saved in the entry so that erase can find the same pair even if the node's own answer has
    // changed since.
    entry.dependencyId = geometry->geomDependencyId();
    if (entry.dependencyId) m_geometriesByDependency.emplace(entry.dependencyId, id);
    if (entry.dependencyId && KvConstrainedPoint::cast(geometry)) ++m_boundPointCount;
  }
  if (const auto* const point = KvConstrainedImplicitPoint::cast(node.get())) {
    entry.curveId = point->constrainedCurveId();
    m_pointsByCurve.emplace(entry.curveId, id);
  }
  if (KvConstrainedDatumLine::cast(node.get())) m_datumLines.insert(id);
  // Must come before the move below, which leaves the local pointer empty.
  index(id, node.get());
  entry.node = std::move(node);
  return true;
}

void ConstraintNodeMap::erase(KvNodeId id) {
  const auto found = m_entries.find(id);
  if (found == m_entries.end()) return;
  // Kept first, so that running out of memory leaves the node where it was.
  if (m_holds > 0) m_leftWhileHeld.push_back(found->second.node);
  m_geometriesByDependency.erase({found->second.dependencyId, id});
  if (found->second.dependencyId && KvConstrainedPoint::cast(found->second.node.get())) --m_boundPointCount;
  m_pointsByCurve.erase({found->second.curveId, id});
  m_datumLines.erase(id);
  if (id < m_byDenseId.size()) m_byDenseId[id] = nullptr;
  m_bySparseId.erase(id);
  m_entries.erase(found);
}

void ConstraintNodeMap::clear() {
  const int holds = m_holds;
  if (holds > 0) {
    // Room first, in the map itself: running out of memory half way would free nodes that the indexes and the wrappers
    // still point at.
    m_leftWhileHeld.reserve(m_leftWhileHeld.size() + m_entries.size());
    for (auto& [id, entry] : m_entries) m_leftWhileHeld.push_back(std::move(entry.node));
  }
  std::vector<KvSmartPtr<KvConstraintGroupNode>> kept = std::move(m_leftWhileHeld);
  *this = {};
  // The reset above cleared the count as well; without this line a hold still in force would be
  // forgotten, and its endHold would take the count below zero.
  m_holds = holds;
  m_leftWhileHeld = std::move(kept);
}

void ConstraintNodeMap::endHold() {
  // Holds nest: with two in force, the first call brings the count to 1 and frees nothing.
  if (--m_holds == 0) m_leftWhileHeld.clear();
}
