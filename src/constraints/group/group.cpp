/*
 * Forms the public face of the group and leaves the work to its implementation object. Calls reach
 * that object through readImp or writeImp, which assert the access first. Edits that should mark
 * the group pass their result through afterAddition or afterDeletion, which touch the status only
 * after eOk and return the result unchanged. An edit that is not wrapped this way either leaves
 * the status alone or, like transformActionBy, sets it itself.
 */
#include "constraints/group/group_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssoc2dConstraintGroup, rx::filed(L"ZeRiAssoc2dConstraintGroup", L"ACDBASSOC2DCONSTRAINTGROUP",
                                                         {.dwg = 27, .maintenance = 6}));

namespace {

using Group = KvDbAssoc2dConstraintGroup;

// Both pass on the result of an edit.
Kvsys::ErrorStatus afterAddition(Group& group, Kvsys::ErrorStatus result) {
  // A refused addition, such as a duplicate, leaves the status as it was.
  if (result == Kvsys::eOk) group.setStatus(kChangedDirectlyAssocStatus);
  return result;
}

// The deletion is an argument of this call, so it has finished before the body runs.
// setStatusAfterDeletion therefore sees what is left in the group, which decides between changed
// and erased.
Kvsys::ErrorStatus afterDeletion(Group& group, Kvsys::ErrorStatus result) {
  if (result == Kvsys::eOk) impOf(group).setStatusAfterDeletion(group);
  return result;
}

}  // namespace

// The base class is told not to make an implementation object of its own, and the one for
// constraint groups is put in its place. impOf depends on this, as it hands that object out as a
// KvDbImpAssoc2dConstraintGroup.
Group::KvDbAssoc2dConstraintGroup(const KvGePlane& workPlane) : KvDbAssocAction(kAssocDoNotCreateImpObject) {
  setImpObject(std::make_unique<KvDbImpAssoc2dConstraintGroup>(workPlane));
}

// The reference is not const although the method is, so a const getter can still lead to a change,
// as when a lookup makes a missing mid point.
KvDbImpAssoc2dConstraintGroup& Group::readImp() const {
  assertReadEnabled();
  return impOf(*this);
}

KvDbImpAssoc2dConstraintGroup& Group::writeImp() {
  assertWriteEnabled();
  return impOf(*this);
}

KvGePlane Group::getWorkPlane() const { return readImp().workPlane(); }
void Group::setWorkPlane(const KvGePlane& workPlane) { writeImp().setWorkPlane(workPlane); }

Kvsys::ErrorStatus Group::transformActionBy(const KvGeMatrix3d& transform) {
  // Set before the transform, so a status that the implementation gives the group during the work
  // is not overwritten here. It also does not wait for the result, unlike in the wrapped edits.
  setStatus(kChangedDirectlyAssocStatus);
  return writeImp().transformActionBy(*this, transform);
}

Kvsys::ErrorStatus Group::addConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry) {
  // Not wrapped in afterAddition, which is what keeps the status. Someone who binds two edges and
  // then constrains them by their paths gets the mark from the constraint.
  return writeImp().addConstrainedGeometry(path, geometry, *this);
}

Kvsys::ErrorStatus Group::deleteConstrainedGeometry(KvDbObjectId geomDependencyId) {
  return afterDeletion(*this, writeImp().deleteConstrainedGeometry(geomDependencyId));
}

Kvsys::ErrorStatus Group::getConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry,
                                                 bool createMidPoint) const {
  return readImp().getConstrainedGeometryByPath(path, geometry, createMidPoint);
}

Kvsys::ErrorStatus Group::getConstrainedGeometry(const KvDbAssocGeomDependency* dependency,
                                                 KvConstrainedGeometry*& geometry,
                                                 const KvDb::ImplicitPointType* pointType, int definePointIndex,
                                                 bool createMidPoint) const {
  // pointType is a pointer so that null can say that no implicit point is wanted, but the bound
  // geometry itself.
  return readImp().getConstrainedGeometryByDependency(dependency, geometry, pointType, definePointIndex,
                                                      createMidPoint);
}

Kvsys::ErrorStatus Group::getConstrainedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const {
  return readImp().getConstrainedGeometries(geometries);
}

Kvsys::ErrorStatus Group::addGeometricalConstraint(KvGeomConstraint::GeomConstraintType type,
                                                   const KvArray<KvDbFullSubentPath>& paths,
                                                   KvGeomConstraint** constraint, const KvGeMatrix3d* directions) {
  return afterAddition(*this,
                       writeImp().addGeometricalConstraintByPaths(objectId(), type, paths, constraint, directions));
}

Kvsys::ErrorStatus Group::addGeometricalConstraint(KvGeomConstraint::GeomConstraintType type,
                                                   const KvArray<KvConstrainedGeometry*>& geometries,
                                                   KvGeomConstraint** constraint, const KvGeMatrix3d* directions) {
  // Unlike the overload by paths, this returns the bare result, so a caller who wants the group
  // marked as changed has to set the status.
  return writeImp().addGeometricalConstraintImp(objectId(), type, geometries, constraint, directions);
}

Kvsys::ErrorStatus Group::addDistanceConstraint(KvConstrainedGeometry* first, KvConstrainedGeometry* second,
                                                KvDistanceConstraint::DirectionType directionType,
                                                KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                const KvGeVector3d* fixedDirection,
                                                const KvConstrainedLine* directionLine,
                                                KvDistanceConstraint** constraint) {
  // Both directions go on as given, with no check against directionType here; null for each is
  // allowed.
  return afterAddition(
      *this, writeImp().addDistanceConstraint(*this, first, second, directionType, valueDependencyId, dimDependencyId,
                                              fixedDirection, directionLine, constraint));
}

Kvsys::ErrorStatus Group::addAngleConstraint(KvConstrainedLine* first, KvConstrainedLine* second,
                                             KvAngleConstraint::SectorType sectorType, KvDbObjectId valueDependencyId,
                                             KvDbObjectId dimDependencyId, KvAngleConstraint** constraint) {
  // The parameters are lines already, so a caller with general geometry must cast first, as
  // AngleConstraintData does through find.
  return afterAddition(*this, writeImp().addAngleConstraint(*this, first, second, sectorType, valueDependencyId,
                                                            dimDependencyId, constraint));
}

Kvsys::ErrorStatus Group::add3PointAngleConstraint(KvConstrainedPoint* first, KvConstrainedPoint* second,
                                                   KvConstrainedPoint* third, KvAngleConstraint::SectorType sectorType,
                                                   KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                   Kv3PointAngleConstraint** constraint) {
  return afterAddition(*this, writeImp().add3PointAngleConstraint(*this, first, second, third, sectorType,
                                                                  valueDependencyId, dimDependencyId, constraint));
}

Kvsys::ErrorStatus Group::addRadiusDiameterConstraint(KvConstrainedGeometry* geometry,
                                                      KvRadiusDiameterConstraint::RadiusDiameterConstrType type,
                                                      KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                      KvRadiusDiameterConstraint** constraint) {
  return afterAddition(*this, writeImp().addRadiusDiameterConstraint(*this, geometry, type, valueDependencyId,
                                                                     dimDependencyId, constraint));
}

Kvsys::ErrorStatus Group::deleteConstraint(KvGeomConstraint* constraint) {
  // After eOk the node behind this pointer is gone, and other nodes may have gone with it.
  // afterDeletion works from the group alone, and callers should look up again by id whatever they
  // still hold.
  return afterDeletion(*this, writeImp().deleteConstraint(constraint));
}

Kvsys::ErrorStatus Group::getConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  return readImp().getConstraints(constraints);
}

// An id may outlive its node, so asking here is how to learn after a deletion whether the node
// still exists.
KvConstraintGroupNode* Group::getGroupNodePtr(KvNodeId id) const { return readImp().getGroupNodePtr(id); }

Kvsys::ErrorStatus Group::getAllConnectedGeomDependencies(const KvDbObjectIdArray&, KvDbObjectIdArray&) const {
  assertReadEnabled();
  // The output array is not even cleared: one that came in with two ids still holds those two, so
  // eOk does not mean that anything was found.
  return Kvsys::eOk;
}
