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
  if (!KvConstrainedPoint::cast(&geometry) || KvConstrainedImplicitPoint::cast(&geometry)) return kNullId;
  const KvDbObjectId entityId = firstPathOf(geometry).leafId();
  return entityId.isKindOf(KvDbText::desc()) || entityId.isKindOf(KvDbMText::desc()) ? entityId : kNullId;
}

}  // namespace

GeometryInUse::GeometryInUse(const ConstraintNodeMap& nodes) {
  KvArray<KvConstrainedGeometry*> geometries;
  for (const KvGeomConstraint* const constraint : nodes.all<KvGeomConstraint>()) {
    if (isUserConstraint(*constraint)) constraint->getConnectedGeometries(geometries);
  }
  for (const KvConstrainedGeometry* const geometry : geometries) {
    m_constrained.insert(geometry->nodeId());
    if (const auto* const point = KvConstrainedImplicitPoint::cast(geometry)) {
      m_constrained.insert(point->constrainedCurveId());
    }
  }
  if (!m_constrained.empty()) addOwnersOfAxes(nodes);
}

void GeometryInUse::addOwnersOfAxes(const ConstraintNodeMap& nodes) {
  std::unordered_map<KvDbObjectId, KvNodeId> owners;
  for (const KvConstrainedGeometry* const geometry : nodes.all<KvConstrainedGeometry>()) {
    if (const KvDbObjectId entityId = entityWithAxes(*geometry)) owners.try_emplace(entityId, geometry->nodeId());
  }
  if (owners.empty()) return;
  for (const KvConstrainedBoundedLine* const line : nodes.all<KvConstrainedBoundedLine>()) {
    if (!isConstrained(line->nodeId())) continue;
    if (const auto owner = owners.find(firstPathOf(*line).leafId()); owner != owners.end()) {
      m_constrained.insert(owner->second);
    }
  }
}

bool GeometryInUse::contains(const KvConstrainedGeometry& geometry) const {
  if (isConstrained(geometry.nodeId())) return true;
  const auto* const point = KvConstrainedImplicitPoint::cast(&geometry);
  if (point && isConstrained(point->constrainedCurveId())) return true;
  KvArray<KvConstrainedGeometry*> neighbours;
  geometry.getConnectedGeometries(neighbours);
  return std::ranges::any_of(neighbours, [&](const auto* neighbour) { return isConstrained(neighbour->nodeId()); });
}
