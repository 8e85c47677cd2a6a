/*
 * Carries geometry between a database entity and the work plane of its constraint group, and finds
 * the constraints and geometries tied to a node. Reading runs from readFromDatabaseEntity through
 * readThroughDependency to the virtual readEntity, and writing from updateDatabaseEntity to the
 * virtual writeEntity, so a kind can supply just the last step. In both directions an owning rigid
 * set gets its turn before the member. Attaching records the dependency and group first, because
 * the read that follows needs the group's plane.
 */
#include "constraints/model/geometry/geometry_impl.h"

#include "constraints/model/constraint.h"
#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/rigid_set.h"
#include "constraints/model/node_filing.h"
#include "database/compound_object_id.h"
#include "dependencies/geom_dependency.h"
#include "entities/entity.h"
#include "geometry/ex_interface.h"
#include "subent/subent_index.h"

// The order of these calls is the order of the values in the record, so a reordered or inserted
// field would misread existing data.
template <class Self, class Io>
void KvConstrainedGeometryImpl::fileFields(Self& self, Io& io) {
  io.softPointer(330, self.m_dependencyId);
  io.int32(90, self.m_rigidSetId);
}

KV_DEFINE_NODE_RECORD(KvConstrainedGeometryImpl, KvImpConstraintGroupNode);

// The entity

Kvsys::ErrorStatus KvConstrainedGeometryImpl::attachToGeomDependency(KvDbObjectId dependencyId) {
  const auto dependency = openGeomDependency(dependencyId);
  // Nothing is stored before this check, so a refused dependency leaves an earlier attachment in
  // place.
  if (!dependency || !dependency->isDelegatingToOwningAction()) return Kvsys::eOperationFailed;
  m_dependencyId = dependencyId;
  // The dependency's owner becomes the group whose work plane readAttachedEntity looks up, so
  // attaching has to come before that read.
  return setOwningConstraintGroupId(dependency->ownerId());
}

bool KvConstrainedGeometryImpl::readAttachedEntity() {
  const KvConstraintNodeOwner* const group = KvConstraintNodeOwner::typedOf(owningConstraintGroupId());
  if (!group) return false;
  // The status is dropped on purpose of the contract: the geometry stays attached even if its
  // entity can't be read. The flag is cleared afterwards because a kind's readEntity may call
  // beginChange, and `original` should then answer what was just read.
  readFromDatabaseEntity(m_dependencyId, GeExInterface::worldToPlane(group->workPlane()));
  clearChanged();
  return true;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::readFromDatabaseEntity(KvDbObjectId dependencyId,
                                                                     const KvGeMatrix3d& worldToPlane) {
  KV_RETURN_IF_FAILED(readThroughDependency(dependencyId, worldToPlane));
  // Recorded only after a successful read, so a failed one keeps the previous id.
  m_dependencyId = dependencyId;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::readThroughDependency(KvDbObjectId dependencyId,
                                                                    const KvGeMatrix3d& worldToPlane) {
  // The set reads through the same dependency before its member does. Its status is not passed on;
  // the member's own read decides the result.
  if (auto* const rigidSet = impOf<KvConstrainedGeometry>(getOwningRigidSet())) {
    rigidSet->readFromDatabaseEntity(dependencyId, worldToPlane);
  }
  KvGeMatrix3d blockToWorld;
  KV_RETURN_IF_FAILED(getDependencyBlockTransform(dependencyId, blockToWorld));
  const auto entity = openDependencyEntity(dependencyId);
  if (!entity) return Kvsys::eNullObject;
  // The right-hand matrix acts first: block to world, then world to plane. With a block inserted
  // at (10,0,0) and a plane whose origin is there too, the entity's point (1,0,0) goes to (11,0,0)
  // and back to (1,0,0).
  return readEntity(*entity, dependencyId, worldToPlane * blockToWorld);
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::readFromEntity(const KvDbEntity* entity,
                                                             const KvGeMatrix3d& worldToPlane) {
  // No block transform is applied here, so the caller's matrix must already lead from the entity's
  // own coordinates. The recorded dependency still tells readEntity which part is meant.
  return entity ? readEntity(*entity, m_dependencyId, worldToPlane) : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::updateDatabaseEntity(KvDbEntity* entity,
                                                                   const KvDbAssocGeomDependency* dependency,
                                                                   const KvGeMatrix3d& planeToWorld) {
  // Without an entity this counts as success, and the changed flag stays as it was.
  if (!entity) return Kvsys::eOk;
  // For a member the flag is cleared only once the set has written, so a failure there keeps the
  // backup in force.
  if (auto* const rigidSet = impOf<KvConstrainedGeometry>(getOwningRigidSet())) {
    KV_RETURN_IF_FAILED(rigidSet->updateDatabaseEntity(entity, dependency, planeToWorld));
    clearChanged();
    return Kvsys::eOk;
  }
  // Cleared before the write, so from here on `original` answers the current geometry, whatever
  // writeEntity returns.
  clearChanged();
  return writeEntity(*entity, dependency, planeToWorld);
}

// Succeeds without reading, so readFromDatabaseEntity still records the dependency for a kind that
// has nothing to read.
Kvsys::ErrorStatus KvConstrainedGeometryImpl::readEntity(const KvDbEntity&, KvDbObjectId, const KvGeMatrix3d&) {
  return Kvsys::eOk;
}

// Fails, so a kind that does not override it can't pass for having updated its entity.
Kvsys::ErrorStatus KvConstrainedGeometryImpl::writeEntity(KvDbEntity&, const KvDbAssocGeomDependency*,
                                                          const KvGeMatrix3d&) {
  return Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  paths.clear();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::getDependencyFullSubentPath(KvDbFullSubentPath& path) const {
  const auto dependency = openGeomDependency(m_dependencyId);
  if (!dependency) return Kvsys::eOperationFailed;
  if (dependency->status() == kErasedAssocStatus) return Kvsys::eWasErased;
  KvDbCompoundObjectId object;
  dependency->getDependentOnCompoundObject(object);
  // Assigned only after both checks, so on failure the caller's path is untouched.
  path = {object.fullPath(), {dependency->subentType(), kOnlyEdgeIndex}};
  return Kvsys::eOk;
}

// The neighbours

KvConstrainedRigidSet* KvConstrainedGeometryImpl::getOwningRigidSet() const {
  return groupNode<KvConstrainedRigidSet>(m_rigidSetId);
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::setOwningRigidSet(KvNodeId rigidSetId) {
  // The test is whether the stored id still leads to a set, not whether an id is stored. While it
  // does, every new id is refused, even the same one or kNoNodeId; an id that finds no set can be
  // replaced.
  if (getOwningRigidSet()) return Kvsys::eAmbiguousInput;
  m_rigidSetId = rigidSetId;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::getConnectedConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  return appendConnected(constraints) ? Kvsys::eOk : Kvsys::eMissingObject;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::getCommonConstraints(const KvConstrainedGeometry* other,
                                                                   KvArray<KvGeomConstraint*>& constraints) const {
  if (!other) return Kvsys::eInvalidInput;
  KvArray<KvGeomConstraint*> own;
  KvArray<KvGeomConstraint*> others;
  KV_RETURN_IF_FAILED(getConnectedConstraints(own));
  KV_RETURN_IF_FAILED(other->getConnectedConstraints(others));
  // Matches are appended in the order of this geometry's own constraints, and the caller's array
  // is not emptied first. Own constraints A, B, C against C, A add A, then C.
  for (KvGeomConstraint* const constraint : own) {
    if (others.contains(constraint)) constraints.append(constraint);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedGeometryImpl::getConnectedGeometries(
    KvArray<KvConstrainedGeometry*>& geometries) const {
  KvArray<KvGeomConstraint*> constraints;
  KV_RETURN_IF_FAILED(getConnectedConstraints(constraints));
  KvArray<KvConstrainedGeometry*> tied;
  for (const KvGeomConstraint* const constraint : constraints) {
    tied.clear();
    KV_RETURN_IF_FAILED(constraint->getConnectedGeometries(tied));
    for (KvConstrainedGeometry* const geometry : tied) {
      // Each constraint also leads back to this node, which is left out by id. A neighbour tied by
      // two constraints is added once, and so is one the caller's array held already. If a later
      // constraint fails, those found so far remain in the array.
      if (geometry->nodeId() != nodeId() && !geometries.contains(geometry)) geometries.append(geometry);
    }
  }
  return Kvsys::eOk;
}
