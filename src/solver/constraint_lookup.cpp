/*
 * Finds the way between entities, constrained geometries, constraints and implicit points. The
 * functions keep no state and build on one another: a geometry leads to its entity through its
 * first sub-entity path, and the entity's identity or class then helps to decide the questions
 * about constraints. Missing or unsuitable input gives a negative answer, such as false, null or
 * kNoNodeId, that does not tell the reason.
 */
#include "solver/constraint_lookup.h"

#include <algorithm>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/geometry/rigid_set.h"
#include "constraints/model/help_parameter.h"
#include "database/style_tables.h"
#include "dependencies/dependency.h"
#include "entities/polyline.h"

int SdConsFunction_nearestPointIndex(const KvGePoint3d& point, std::span<const KvGePoint3d> candidates) {
  if (candidates.empty()) return -1;
  const auto distance = [&](const KvGePoint3d& candidate) { return candidate.distanceTo(point); };
  // The first of equals wins: distances 4, 1, 1 give index 1.
  return static_cast<int>(std::ranges::min_element(candidates, {}, distance) - candidates.begin());
}

// Entities

bool SdConsFunction_isOnLockedLayer(KvDbObjectId entityId) {
  const auto entity = openTyped<KvDbEntity>(entityId);
  // An entity that cannot be opened leads to the null id, hence to no layer, and counts as not
  // locked.
  const auto layer = openTyped<KvDbLayerTableRecord>(entity ? entity->layerId() : kNullId);
  return layer && layer->isLocked();
}

bool SdConsFunction_isEntityOfClass(KvDbObjectId entityId, const KvRxClass* rxClass) {
  const auto entity = openTyped<KvDbEntity>(entityId);
  return entity && rxClass && entity->isKindOf(rxClass);
}

Kvsys::ErrorStatus SdConsFunction_getGeometrySubent(const KvConstrainedGeometry* geometry, KvDbObjectId& entityId,
                                                    int& subentType, int& subentIndex) {
  KvArray<KvDbFullSubentPath> paths;
  if (!geometry || geometry->getFullSubentPaths(paths) != Kvsys::eOk || paths.isEmpty()) return Kvsys::eInvalidInput;
  const KvDbFullSubentPath& path = paths.first();
  subentType = static_cast<int>(path.subentId().type());
  subentIndex = static_cast<int>(path.subentId().index());
  // The type and index are written by now, so after this failure they no longer hold the caller's
  // values, while entityId does.
  if (path.objectIds().isEmpty()) return Kvsys::eInvalidInput;
  entityId = path.leafId();
  return Kvsys::eOk;
}

KvDbObjectId entityOfGeometry(const KvConstrainedGeometry* geometry) {
  return geometry ? firstPathOf(*geometry).leafId() : kNullId;
}

// Goes by the geometry's dependency, where entityOfGeometry goes by its sub-entity path; the
// answer is null if the dependency cannot be opened.
KvDbObjectId boundEntityOf(const KvConstrainedGeometry& geometry) {
  const auto dependency = openTyped<KvDbAssocDependency>(geometry.geomDependencyId());
  return dependency ? dependency->dependentOnObject() : kNullId;
}

bool SdConsFunction_isGeometryOfEntityClass(const KvConstrainedGeometry* geometry, const KvRxClass* rxClass) {
  return SdConsFunction_isEntityOfClass(entityOfGeometry(geometry), rxClass);
}

// Constraints

// Only a parallel constraint's kinds can have that implementation; the kind test spares the cast for all other nodes.
const KvParallelConstraintImpl* directedImpOf(const KvConstraintGroupNode& node) {
  return KvParallelConstraint::cast(&node) ? dynamic_cast<const KvParallelConstraintImpl*>(impOf(node)) : nullptr;
}

KvConstrainedGeometry* SdConsFunction_getOtherGeometry(const KvConstrainedGeometry* geometry,
                                                       const KvGeomConstraint* constraint) {
  if (!geometry || !constraint) return nullptr;
  const KvArray<KvConstrainedGeometry*> both = geometriesOf(*constraint);
  if (both.length() != 2) return nullptr;
  // The geometry should be one of the pair, since for a stranger the first of them is returned. A
  // constraint that joins a geometry to itself gives null.
  const auto other = std::ranges::find_if(both, [&](const KvConstrainedGeometry* one) { return one != geometry; });
  return other == both.end() ? nullptr : *other;
}

bool SdConsFunction_isPolylineVertexCoincidence(const KvGeomConstraint* constraint) {
  if (!KvPointCoincidenceConstraint::cast(constraint)) return false;
  const KvArray<KvConstrainedGeometry*> points = geometriesOf(*constraint);
  if (points.length() != 2) return false;
  const auto* const first = KvConstrainedImplicitPoint::cast(points[0]);
  const auto* const second = KvConstrainedImplicitPoint::cast(points[1]);
  if (!first || !second || !isStartOrEnd(*first) || !isStartOrEnd(*second)) return false;
  if (first->pointType() == second->pointType()) return false;

  const KvDbFullSubentPath one = firstPathOf(*first);
  const KvDbFullSubentPath other = firstPathOf(*second);
  // Two points that both have index 2 in the same polyline match; indexes 2 and 3 do not. The
  // class is tested last because that opens the entity.
  return one.leafId() == other.leafId() && one.subentId().index() == other.subentId().index() &&
         SdConsFunction_isEntityOfClass(one.leafId(), KvDbPolyline::desc());
}

bool isHoldingConstraint(const KvGeomConstraint& constraint, KvDbObjectId entityId) {
  // An implied constraint otherwise counts if it reaches a second entity; these kinds count even
  // when all their geometry lies on one.
  if (!constraint.isImplied() || KvHorizontalConstraint::cast(&constraint) || KvVerticalConstraint::cast(&constraint) ||
      KvFixedConstraint::cast(&constraint) || SdConsFunction_isPolylineVertexCoincidence(&constraint)) {
    return true;
  }
  return std::ranges::any_of(geometriesOf(constraint), [&](const KvConstrainedGeometry* geometry) {
    const KvDbObjectId otherId = entityOfGeometry(geometry);
    return otherId && otherId != entityId;
  });
}

// Gives the highest node id among the constraints of the class that also pass isHoldingConstraint.
// With candidates 4, 9 and 12, where 12 is an implied tangency within one entity and 9 is not
// implied, the answer is 9.
KvNodeId SdConsFunction_findConstraintIdOfClass(const KvConstrainedGeometry* geometry, const KvRxClass* rxClass) {
  if (!geometry || !rxClass) return kNoNodeId;
  KvArray<KvGeomConstraint*> candidates = constraintsOf(*geometry);
  candidates.removeIf([&](const KvGeomConstraint* constraint) { return !constraint->isKindOf(rxClass); });
  // Finding the entity is the costly part, and mostly there is no candidate.
  const KvDbObjectId entityId = candidates.isEmpty() ? kNullId : entityOfGeometry(geometry);
  if (!entityId) return kNoNodeId;

  KvNodeId newest = kNoNodeId;
  for (const KvGeomConstraint* const constraint : candidates) {
    // The cheap comparison comes first, so that a constraint which could not win is not examined.
    // It relies on kNoNodeId being below the real ids.
    if (constraint->nodeId() > newest && isHoldingConstraint(*constraint, entityId)) newest = constraint->nodeId();
  }
  return newest;
}

bool SdConsFunction_isEllipseEndPointParameter(const KvDbImpAssoc2dConstraintGroup* group,
                                               const KvHelpParameter* parameter) {
  if (!group || !parameter) return false;
  KvConstrainedGeometry* curve = nullptr;
  KvGeomConstraint* constraint = nullptr;
  parameter->getConnectedGeometry(curve);
  parameter->getConnectedConstraint(constraint);
  // A curve that is no ellipse casts to null and so yields a null id, which lets one test refuse
  // both cases.
  const KvDbObjectId ellipseId = entityOfGeometry(KvConstrainedEllipse::cast(curve));
  if (!ellipseId || !KvPointCurveConstraint::cast(constraint)) return false;
  // The constraint must also hold a start or end point of the very ellipse that the parameter
  // belongs to; a point of another ellipse does not count.
  return std::ranges::any_of(geometriesOf(*constraint), [&](const KvConstrainedGeometry* geometry) {
    const auto* const point = KvConstrainedImplicitPoint::cast(geometry);
    return point && isStartOrEnd(*point) && entityOfGeometry(point) == ellipseId;
  });
}

// Curves and their points

KvConstrainedCurve* SdConsFunction_getOwningCurve(const KvConstrainedImplicitPoint* point) {
  const KvConstrainedImplicitPointImpl* const imp = impOf(point);
  return imp ? imp->groupNode<KvConstrainedCurve>(imp->constrainedCurveId()) : nullptr;
}

KvConstrainedBoundedLine* SdConsFunction_getOwningBoundedLine(const KvDbImpAssoc2dConstraintGroup* group,
                                                              const KvConstrainedImplicitPoint* point) {
  return group && point ? group->node<KvConstrainedBoundedLine>(point->constrainedCurveId()) : nullptr;
}

bool isStartOrEnd(const KvConstrainedImplicitPoint& point) {
  return point.pointType() == KvDb::kStartImplicit || point.pointType() == KvDb::kEndImplicit;
}

KvArray<KvConstrainedImplicitPoint*> implicitPointsOf(const KvConstrainedGeometry* geometry) {
  KvArray<KvConstrainedImplicitPoint*> points;
  // Null and geometry that is no curve leave the list empty, so callers can loop without a test.
  if (const auto* const curve = KvConstrainedCurve::cast(geometry)) curve->getConstrainedImplicitPoints(points);
  return points;
}

KvConstrainedImplicitPoint* SdConsFunction_getImplicitPointOfType(const KvConstrainedGeometry* geometry,
                                                                  KvDb::ImplicitPointType type) {
  for (KvConstrainedImplicitPoint* const point : implicitPointsOf(geometry)) {
    if (point->pointType() == type) return point;
  }
  return nullptr;
}

KvConstrainedLine* findLineThrough(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second) {
  KvConstrainedCurve* const curve = SdConsFunction_getOwningCurve(KvConstrainedImplicitPoint::cast(&first));
  // Two points that are not implicit both give a null curve and so compare equal; the cast then
  // yields null and the search goes on below.
  if (curve == SdConsFunction_getOwningCurve(KvConstrainedImplicitPoint::cast(&second))) {
    if (auto* const segment = KvConstrainedBoundedLine::cast(curve)) return segment;
  }

  KvConstrainedLine* oldest = nullptr;
  KvArray<KvConstrainedGeometry*> neighbours;
  first.getConnectedGeometries(neighbours);
  for (KvConstrainedGeometry* const neighbour : neighbours) {
    auto* const line = KvConstrained2PointsConstructionLine::cast(neighbour);
    if (!line || (oldest && oldest->nodeId() < line->nodeId())) continue;
    KvArray<KvConstrainedGeometry*> points;
    line->getConnectedGeometries(points);
    // The line may list its points in either order, so the one that is not `first` is compared
    // with `second`.
    if (points.length() == 2 && (points[0] == &first ? points[1] : points[0]) == &second) oldest = line;
  }
  return oldest;
}

bool isRigid(const KvConstrainedGeometry& geometry) {
  // A rigid set itself counts as well as its members.
  return geometry.getOwningRigidSet() || KvConstrainedRigidSet::cast(&geometry);
}
