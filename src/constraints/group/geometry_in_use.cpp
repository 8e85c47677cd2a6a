/*
 * Counts for each piece of geometry the reasons that user constraints give it to stay. The
 * constructor walks the constraints once, lists in m_given what each one touches and counts it in
 * m_reasons; an ellipse or text then gets one more reason for each constrained axis. contains
 * reads these counts, and forget takes back what one constraint gave.
 */
#include "constraints/group/geometry_in_use.h"

#include <algorithm>
#include <unordered_map>

#include "constraints/group/path_index.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "entities/mtext.h"
#include "entities/text.h"

namespace {

// The members of a composite constraint count for as long as it exists, implied or not.
bool isUserConstraint(const KvGeomConstraint& constraint) {
  return !constraint.isInternal() || constraint.getOwningCompositeConstraint();
}

// The ellipse or the text whose axes would hang on this geometry; null for any other.
KvDbObjectId entityWithAxes(const KvConstrainedGeometry& geometry) {
  if (KvConstrainedEllipse::cast(&geometry)) return firstPathOf(geometry).leafId();
  // Implicit points are left out, as they belong to a curve, which the constructor credits through
  // constrainedCurveId.
  if (!KvConstrainedPoint::cast(&geometry) || KvConstrainedImplicitPoint::cast(&geometry)) return kNullId;
  const KvDbObjectId entityId = firstPathOf(geometry).leafId();
  return entityId.isKindOf(KvDbText::desc()) || entityId.isKindOf(KvDbMText::desc()) ? entityId : kNullId;
}

}  // namespace

GeometryInUse::GeometryInUse(const ConstraintNodeMap& nodes) {
  KvArray<KvConstrainedGeometry*> geometries;
  for (const KvGeomConstraint* const constraint : nodes.all<KvGeomConstraint>()) {
    if (!isUserConstraint(*constraint)) continue;
    geometries.clear();
    constraint->getConnectedGeometries(geometries);
    const std::size_t first = m_given.size();
    for (const KvConstrainedGeometry* const geometry : geometries) {
      m_given.push_back(geometry->nodeId());
      if (const auto* const point = KvConstrainedImplicitPoint::cast(geometry)) {
        // The curve gets a reason too. A constraint between implicit point 7 on curve 5 and point
        // 9 lists 7, 5, 9, so its count is 3.
        m_given.push_back(point->constrainedCurveId());
      }
    }
    // A start index stays right while m_given grows, where a pointer or iterator could be left
    // dangling.
    m_givenBy.emplace(constraint->nodeId(), std::pair(first, m_given.size() - first));
    for (std::size_t i = first; i < m_given.size(); ++i) addReason(m_given[i]);
  }
  if (!m_reasons.empty()) addOwnersOfAxes(nodes);
}

void GeometryInUse::addOwnersOfAxes(const ConstraintNodeMap& nodes) {
  std::unordered_map<KvDbObjectId, KvNodeId> owners;
  for (const KvConstrainedGeometry* const geometry : nodes.all<KvConstrainedGeometry>()) {
    // try_emplace keeps the first geometry found for an entity, so later ones on the same text do
    // not become owners.
    if (const KvDbObjectId entityId = entityWithAxes(*geometry)) owners.try_emplace(entityId, geometry->nodeId());
  }
  if (owners.empty()) return;
  for (const KvConstrainedBoundedLine* const line : nodes.all<KvConstrainedBoundedLine>()) {
    if (!isConstrained(line->nodeId())) continue;
    if (const auto owner = owners.find(firstPathOf(*line).leafId()); owner != owners.end()) {
      m_ownerOfAxis.emplace(line->nodeId(), owner->second);
      // Owners are ellipses or points, so a reason added here cannot make a later line in this
      // loop look constrained.
      addReason(owner->second);
    }
  }
}

bool GeometryInUse::contains(const KvConstrainedGeometry& geometry) const {
  if (isConstrained(geometry.nodeId())) return true;
  const auto* const point = KvConstrainedImplicitPoint::cast(&geometry);
  if (point && isConstrained(point->constrainedCurveId())) return true;
  KvArray<KvConstrainedGeometry*> neighbours;
  geometry.getConnectedGeometries(neighbours);
  // This looks one step away only: a neighbour's neighbour does not count.
  return std::ranges::any_of(neighbours, [&](const auto* neighbour) { return isConstrained(neighbour->nodeId()); });
}

void GeometryInUse::forget(KvNodeId constraintId, std::vector<KvNodeId>& unconstrained) {
  const auto given = m_givenBy.find(constraintId);
  // Constraints that gave no reasons, and those already forgotten, have no entry, so a repeated
  // call changes nothing.
  if (given == m_givenBy.end()) return;
  const auto [first, count] = given->second;
  m_givenBy.erase(given);
  for (std::size_t i = first; i < first + count; ++i) dropReason(m_given[i], unconstrained);
}

void GeometryInUse::dropReason(KvNodeId geometryId, std::vector<KvNodeId>& unconstrained) {
  const auto reasons = m_reasons.find(geometryId);
  // A count going from 2 to 1 stops here. At 0 the entry must go, because isConstrained tests only
  // whether one exists.
  if (reasons == m_reasons.end() || --reasons->second > 0) return;
  m_reasons.erase(reasons);
  unconstrained.push_back(geometryId);
  // An owner of axes is no axis itself, so this goes one step at most.
  if (const auto owner = m_ownerOfAxis.find(geometryId); owner != m_ownerOfAxis.end()) {
    // Copied first, since the erase ends the life of the entry.
    const KvNodeId ownerId = owner->second;
    m_ownerOfAxis.erase(owner);
    dropReason(ownerId, unconstrained);
  }
}
