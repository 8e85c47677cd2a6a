/*
 * Carries the constraints of a cloned group over to another group by way of sub-entity paths,
 * since node ids mean something within one group alone. The constraints are first read off the
 * clone into records, while its geometry and dependencies are still in place. Then the
 * dependencies change hands, and the target makes geometry for them or keeps what it has for the
 * same path. The recorded constraints are made on that geometry last, the geometric ones before
 * the dimensional ones, and the clone is erased.
 */
#include "constraints/group/group_rebuild.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "constraints/group/dim_constraint_data.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "dependencies/geom_dependency_impl.h"
#include "entities/entity.h"
#include "geometry/ex_interface.h"
#include "subent/pers_subent_id_pe.h"

namespace {

using Group = KvDbAssoc2dConstraintGroup;
using Type = KvGeomConstraint::GeomConstraintType;

// A geometric constraint in terms that mean the same in every group.
struct GeometricRecord {
  Type type;
  // Kept in the order the constraint gave them, since that order can be part of its meaning.
  KvArray<KvDbFullSubentPath> paths;
  // Empty for all but horizontal and vertical constraints, and for those too when their datum line
  // is not found.
  std::optional<KvGeMatrix3d> directions;
};

struct RecordedConstraints {
  std::vector<GeometricRecord> geometric;
  std::vector<KvSmartPtr<DimConstraintData>> dimensional;
};

// The first row that fits wins, and isKindOf accepts subclasses, so a row for a derived class must
// stand above that of its base. Point-to-point and point-to-curve constraints share one type. No
// match means that the constraint may still be a dimensional one.
std::optional<Type> typeOf(const KvGeomConstraint& constraint) {
  // Horizontal and vertical constraints are parallel ones too, so they come first.
  const std::pair<const KvRxClass*, Type> types[] = {
      {KvHorizontalConstraint::desc(), Type::kHorizontal},
      {KvVerticalConstraint::desc(), Type::kVertical},
      {KvG2SmoothConstraint::desc(), Type::kG2Smooth},
      {KvColinearConstraint::desc(), Type::kColinear},
      {KvConcentricConstraint::desc(), Type::kConcentric},
      {KvEqualLengthConstraint::desc(), Type::kEqualLength},
      {KvEqualRadiusConstraint::desc(), Type::kEqualRadius},
      {KvFixedConstraint::desc(), Type::kFixed},
      {KvNormalConstraint::desc(), Type::kNormal},
      {KvParallelConstraint::desc(), Type::kParallel},
      {KvPerpendicularConstraint::desc(), Type::kPerpendicular},
      {KvPointCoincidenceConstraint::desc(), Type::kCoincident},
      {KvSymmetricConstraint::desc(), Type::kSymmetric},
      {KvTangentConstraint::desc(), Type::kTangent},
      {KvPointCurveConstraint::desc(), Type::kCoincident},
  };
  for (const auto& [rxClass, type] : types) {
    if (constraint.isKindOf(rxClass)) return type;
  }
  return std::nullopt;
}

// The casts accept subclasses, so a class has to be tested before any base of it. Null means that
// the constraint is not recorded.
KvSmartPtr<DimConstraintData> emptySnapshotFor(const KvGeomConstraint& constraint) {
  if (Kv3PointAngleConstraint::cast(&constraint)) return makeCounted<ThreePointAngleConstraintData>();
  if (KvAngleConstraint::cast(&constraint)) return makeCounted<AngleConstraintData>();
  if (KvDistanceConstraint::cast(&constraint)) return makeCounted<DistanceConstraintData>();
  if (KvRadiusDiameterConstraint::cast(&constraint)) return makeCounted<RadiusDiameterConstraintData>();
  return nullptr;
}

// All the paths of these geometries, in their order.
KvArray<KvDbFullSubentPath> pathsOf(const KvArray<KvConstrainedGeometry*>& geometries) {
  KvArray<KvDbFullSubentPath> paths;
  for (const KvConstrainedGeometry* const geometry : geometries) {
    KvArray<KvDbFullSubentPath> ownPaths;
    geometry->getFullSubentPaths(ownPaths);
    paths.appendAll(ownPaths);
  }
  return paths;
}

// What the constraint was asked for with. For a composite those are the points at which its curves meet: the points of
// the first of its parts that ties nothing but points, and whose points still lead to geometry.
KvArray<KvDbFullSubentPath> pathsOf(const KvGeomConstraint& constraint) {
  KvArray<KvConstrainedGeometry*> geometries;
  constraint.getConnectedGeometries(geometries);
  const auto* const composite = KvCompositeConstraint::cast(&constraint);
  if (!composite || !geometries.isEmpty()) return pathsOf(geometries);

  KvArray<KvGeomConstraint*> members;
  composite->getOwnedConstraints(members);
  for (const KvGeomConstraint* const member : members) {
    geometries.clear();
    member->getConnectedGeometries(geometries);
    const auto isImplicitPoint = [](const auto* geometry) { return KvConstrainedImplicitPoint::cast(geometry); };
    // all_of is true for an empty list, so a part without geometry gets past this test; the check
    // for empty paths below is what passes it over.
    if (!std::ranges::all_of(geometries, isImplicitPoint)) continue;
    if (KvArray<KvDbFullSubentPath> paths = pathsOf(geometries); !paths.isEmpty()) return paths;
  }
  return {};
}

// The world's axes as a horizontal or a vertical constraint sees them. Even the identity must be passed on: the
// target's plane may have other axes than the clone's.
std::optional<KvGeMatrix3d> directionFrameOf(const KvGeomConstraint& constraint, const Group& group) {
  const auto* const horizontal = impOf(KvHorizontalConstraint::cast(&constraint));
  const auto* const directed = horizontal ? horizontal : impOf(KvVerticalConstraint::cast(&constraint));
  const auto* const datumLine = directed ? impOf(group).node<KvConstrainedLine>(directed->datumLineId()) : nullptr;
  if (!datumLine) return std::nullopt;

  const KvGePlane plane = group.getWorkPlane();
  const KvGeVector3d along = (GeExInterface::planeToWorld(plane) * datumLine->direction()).normal();
  const KvGeVector3d across = plane.normal().crossProduct(along).normal();
  // The datum line is the frame's x axis if horizontal and its y axis if vertical. With normal
  // (0,0,1), a vertical line along (0,1,0) gives across = (-1,0,0), so negating it yields x =
  // (1,0,0) and keeps the frame right-handed.
  return horizontal ? KvGeMatrix3d::coordSystem(plane.pointOnPlane(), along, across, plane.normal())
                    : KvGeMatrix3d::coordSystem(plane.pointOnPlane(), -across, along, plane.normal());
}

// Internal constraints come back with the geometry or the constraint that brought them.
RecordedConstraints recordConstraints(const Group& group) {
  RecordedConstraints records;
  for (const KvGeomConstraint* const constraint : impOf(group).nodeMap().all<KvGeomConstraint>()) {
    if (constraint->isInternal()) continue;
    // A constraint that has no type here and whose snapshot cannot be captured is left out of the
    // records, and so is not made in the target.
    if (const auto type = typeOf(*constraint)) {
      records.geometric.push_back({*type, pathsOf(*constraint), directionFrameOf(*constraint, group)});
    } else if (auto snapshot = emptySnapshotFor(*constraint); snapshot && snapshot->captureFrom(*constraint)) {
      records.dimensional.push_back(std::move(snapshot));
    }
  }
  return records;
}

// When the persistent id names nothing on the clone, the entity's first sub-entity of that type stands in.
std::optional<KvDbFullSubentPath> pathOf(const KvDbAssocGeomDependency& dependency) {
  const KvDbCompoundObjectId object = dependency.imp().dependentOnCompoundObject();
  const auto entity = open<KvDbEntity>(object.leafId());
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(entity.get());
  if (!extension) return std::nullopt;

  const KvDbAssocPersSubentId* const id = dependency.persistentSubentId();
  KvArray<KvDbSubentId> subentIds;
  if (id) extension->getTransientSubentIds(entity.get(), entity->database(), id, subentIds);
  if (subentIds.isEmpty()) {
    const auto type = id && !id->isNull() ? id->subentType(entity.get(), entity->database()) : KvDb::kEdgeSubentType;
    extension->getAllSubentities(entity.get(), type, subentIds);
  }
  if (subentIds.isEmpty()) return std::nullopt;
  return KvDbFullSubentPath(object.fullPath(), subentIds.first());
}

void moveDependency(KvDbObjectId id, Group& from, Group& to) {
  // The dependency object lives on and changes owner, so it is taken out of the old group without
  // being erased before the new one adopts it.
  impOf(from).removeDependency(id, /*alsoEraseIt=*/false);
  impOf(to).addDependency(id, /*setThisActionAsOwningAction=*/true, to);
}

void moveGeometry(const KvDbAssocGeomDependency& dependency, Group& from, Group& to) {
  const auto path = pathOf(dependency);
  // Without a path the dependency stays with the clone, and the target gets no geometry for it.
  if (!path) return;
  KvDbImpAssoc2dConstraintGroup& target = impOf(to);
  KvConstrainedGeometry* geometry = nullptr;
  // The target may have geometry for this place already, or a curve whose mid point it is. That
  // one then serves, and the clone's dependency is erased, so the same place is not bound twice.
  if (target.getConstrainedGeometryByPath(*path, geometry, /*createMidPoint=*/true) == Kvsys::eOk) {
    impOf(from).removeDependency(dependency.objectId(), /*alsoEraseIt=*/true);
    return;
  }
  KvConstrainedGeometry* axisOwner = nullptr;
  target.addAxisOwnerGeometry(*path, axisOwner, to);
  // The dependency joins the target before geometry is made from it; the links to the axis owner
  // and between polyline segments need that geometry and so come after.
  moveDependency(dependency.objectId(), from, to);
  geometry = target.createConstrainedGeometryForDependency(dependency);
  target.linkAxisToOwnerGeometry(*path, axisOwner, geometry, to.objectId());
  target.addPolylineSegmentCoincidences(*path, geometry);
}

void handOverDependencies(Group& from, Group& to) {
  KvDbObjectIdArray ids;
  from.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  // The ids were copied out first, because the loop takes dependencies away from the group that it
  // lists.
  for (const KvDbObjectId id : ids) {
    if (const auto dependency = openGeomDependency(id)) {
      moveGeometry(*dependency, from, to);
    } else {
      moveDependency(id, from, to);
    }
  }
}

void recreate(const GeometricRecord& record, Group& group) {
  for (const KvDbFullSubentPath& path : record.paths) {
    KvConstrainedGeometry* geometry = nullptr;
    group.addConstrainedGeometry(path, geometry);
  }
  group.addGeometricalConstraint(record.type, record.paths, nullptr, record.directions ? &*record.directions : nullptr);
}

}  // namespace

void rebuildClonedConstraintGroup(Group& clone, Group& target) {
  // The geometric records hold paths and no pointers to nodes, so they stay valid while the clone
  // is taken apart.
  const RecordedConstraints records = recordConstraints(clone);
  handOverDependencies(clone, target);
  for (const GeometricRecord& record : records.geometric) recreate(record, target);
  for (const auto& snapshot : records.dimensional) snapshot->recreateIn(target);
  clone.erase();
}
