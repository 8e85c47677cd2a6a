// Adding geometric and dimensional constraints to a group.

#include <algorithm>

#include "constraints/group/constraint_builder.h"
#include "constraints/group/links.h"
#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;

// A node of another group would be linked by an id that means something else here.
bool areAllIn(const GroupImp& group, const KvArray<KvConstrainedGeometry*>& geometries) {
  // True for an empty list, which leaves it to the builder to accept or refuse having no geometry.
  return std::ranges::all_of(geometries, [&](const KvConstrainedGeometry* geometry) { return group.holds(geometry); });
}

// Does the work that the dimensional constraints share. It checks nothing and changes the group at
// once, so callers make all their tests before they call it.
template <class Constraint>
Constraint& addDimensional(KvDbAssoc2dConstraintGroup& group, const KvArray<KvConstrainedGeometry*>& geometries,
                           KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId, Constraint** result) {
  GroupImp& imp = impOf(group);
  for (const KvDbObjectId id : {valueDependencyId, dimDependencyId}) {
    // Either id may be null, as for a constraint without a dimension. It is then not added to the
    // group, but is still stored on the constraint below.
    if (id) imp.addDependency(id, /*setThisActionAsOwningAction=*/true, group);
  }
  auto& constraint = imp.addNew<Constraint>(group.objectId());
  impOf(constraint)->setValueDependencyId(valueDependencyId);
  impOf(constraint)->setDimDependencyId(dimDependencyId);
  // The geometries are connected in the order given, so a three-point angle gets its points as
  // first, second, third.
  for (KvConstrainedGeometry* const geometry : geometries) connectNodes(*geometry, constraint);
  if (result) *result = &constraint;
  return constraint;
}

}  // namespace

// Works on geometry that is bound already and binds none itself. A path without geometry is left
// out, so two paths of which one is bound hand on a single geometry.
Kvsys::ErrorStatus GroupImp::addGeometricalConstraintByPaths(KvDbObjectId groupId,
                                                             KvGeomConstraint::GeomConstraintType type,
                                                             const KvArray<KvDbFullSubentPath>& paths,
                                                             KvGeomConstraint** constraint,
                                                             const KvGeMatrix3d* directions) {
  KvArray<KvConstrainedGeometry*> geometries;
  for (const KvDbFullSubentPath& path : paths) {
    if (KvConstrainedGeometry* const geometry = findGeometryWithFirstPath(path)) geometries.append(geometry);
  }
  return addGeometricalConstraintImp(groupId, type, geometries, constraint, directions);
}

Kvsys::ErrorStatus GroupImp::addGeometricalConstraintImp(KvDbObjectId groupId,
                                                         KvGeomConstraint::GeomConstraintType type,
                                                         const KvArray<KvConstrainedGeometry*>& geometries,
                                                         KvGeomConstraint** constraint,
                                                         const KvGeMatrix3d* directions) {
  GeometricConstraintBuilder builder(*this, groupId);
  // The builder is not called at all if one geometry is foreign, so nothing has been added to the
  // group by then.
  KvGeomConstraint* const made = areAllIn(*this, geometries) ? builder.build(type, geometries, directions) : nullptr;
  // Written on failure as well, so the caller gets null and not a stale pointer.
  if (constraint) *constraint = made;
  if (!made) return Kvsys::eOperationFailed;
  // What is added through here counts as asked for, which keeps separatePolylineSegmentsThatParted
  // from deleting it. A caller that wants an implied constraint sets the flag afterwards.
  made->setIsImplied(false);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus GroupImp::addDistanceConstraint(
    KvDbAssoc2dConstraintGroup& group, KvConstrainedGeometry* first, KvConstrainedGeometry* second,
    KvDistanceConstraint::DirectionType directionType, KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
    const KvGeVector3d* fixedDirection, const KvConstrainedLine* directionLine, KvDistanceConstraint** constraint) {
  // A fixed direction wins over a line. Dropping the line before the tests below also means that a
  // line of another group does no harm when it is not used.
  if (fixedDirection) directionLine = nullptr;
  // The order matters: first and second are dereferenced only once they are known to be in the
  // group. The search goes by class alone, so a pair that has a distance in one direction is
  // refused a second one in another.
  if (!areAllIn(*this, {first, second}) || (directionLine && !holds(directionLine)) ||
      findCommonConstraint(*first, *second, KvDistanceConstraint::desc())) {
    return Kvsys::eOperationFailed;
  }
  auto& distance = *impOf(addDimensional(group, {first, second}, valueDependencyId, dimDependencyId, constraint));
  if (fixedDirection) distance.setFixedDirection(*fixedDirection);
  // The constraint keeps the node id of the line and not a pointer. Without a line directionType
  // has no effect, and without a fixed direction either, no direction is set.
  if (directionLine) distance.setDirectionLine(directionLine->nodeId(), directionType);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus GroupImp::addAngleConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedLine* first,
                                                KvConstrainedLine* second, KvAngleConstraint::SectorType sectorType,
                                                KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                KvAngleConstraint** constraint) {
  // Two lines take one angle constraint between them, whatever its sector: the search compares
  // neither sector nor value.
  if (!areAllIn(*this, {first, second}) || findCommonConstraint(*first, *second, KvAngleConstraint::desc())) {
    return Kvsys::eOperationFailed;
  }
  auto& angle = addDimensional(group, {first, second}, valueDependencyId, dimDependencyId, constraint);
  return impOf(angle)->setSectorType(sectorType);
}

Kvsys::ErrorStatus GroupImp::add3PointAngleConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedPoint* first,
                                                      KvConstrainedPoint* second, KvConstrainedPoint* third,
                                                      KvAngleConstraint::SectorType sectorType,
                                                      KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                      Kv3PointAngleConstraint** constraint) {
  // Unlike the angle between two lines, this makes no search for an earlier constraint, so the
  // same three points can carry more than one.
  if (!areAllIn(*this, {first, second, third})) return Kvsys::eOperationFailed;
  auto& angle = addDimensional(group, {first, second, third}, valueDependencyId, dimDependencyId, constraint);
  return impOf(angle)->setSectorType(sectorType);
}

Kvsys::ErrorStatus GroupImp::addRadiusDiameterConstraint(KvDbAssoc2dConstraintGroup& group,
                                                         KvConstrainedGeometry* geometry,
                                                         KvRadiusDiameterConstraint::RadiusDiameterConstrType type,
                                                         KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                         KvRadiusDiameterConstraint** constraint) {
  // Radius and diameter are two types of one class, so a circle that has a radius constraint is
  // refused a diameter as well.
  if (!holds(geometry) || findConnectedConstraint(*geometry, KvRadiusDiameterConstraint::desc())) {
    return Kvsys::eOperationFailed;
  }
  auto& size = addDimensional(group, {geometry}, valueDependencyId, dimDependencyId, constraint);
  return impOf(size)->setConstrType(type);
}
