/*
 * Keeps the transform that carries a block's coordinates into the group's work plane, and the node
 * ids of the geometry taken from that block. The public class only forwards to the implementation.
 * Attaching and reading compute the transform from the block reference, and updating applies the
 * inverse mapping to place the reference again. Members are held as ids and looked up in the
 * owning group when needed, so the set must know its group before members can be added.
 */
#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "constraints/model/node_filing.h"
#include "dependencies/geom_dependency.h"
#include "entities/block_reference.h"
#include "geometry/ex_interface.h"
#include "geometry/plane.h"

KV_DEFINE_RX_CLASS(KvConstrainedRigidSet, rx::creatable(L"AcConstrainedRigidSet"));

KvConstrainedRigidSet::KvConstrainedRigidSet(bool) { makeImp<Imp>(); }

KvConstrainedRigidSet::KvConstrainedRigidSet(bool, const KvGeMatrix3d&) : KvConstrainedRigidSet() {}

int KvConstrainedRigidSet::numOfConstrainedGeoms() const { return callImp(*this, &Imp::numMembers); }

KvConstrainedGeometry* KvConstrainedRigidSet::getConstrainedGeomAt(int index) const {
  return callImp(*this, &Imp::memberAt, index);
}

KvGeMatrix3d KvConstrainedRigidSet::transform() const { return callImp(*this, &Imp::transform); }

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::attachToGeomDependency(KvDbObjectId memberDependencyId) {
  const auto dependency = openGeomDependency(memberDependencyId);
  if (!dependency || !dependency->isDelegatingToOwningAction()) return Kvsys::eOperationFailed;
  const auto reference = open<KvDbBlockReference>(dependency->dependentOnObject());
  if (!reference) return Kvsys::eOperationFailed;

  // Has to come before owningGroup(), which finds the group by this id.
  setOwningConstraintGroupId(dependency->ownerId());
  const KvConstraintNodeOwner* const group = owningGroup();
  if (!group) return Kvsys::eGroupDoesNotOpen;
  // Applied from right to left: block to world, then world to plane. If the block transform is a
  // shift by (5, 2, 0) and the plane has its origin at (1, 1, 0) with the world's axes, the result
  // is a shift by (4, 1, 0). It is assigned directly, without setTransform, because attaching sets
  // the starting state and is no change.
  m_transform.current = GeExInterface::worldToPlane(group->workPlane()) * reference->blockTransform();
  clearChanged();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::readFromDatabaseEntity(KvDbObjectId memberDependencyId,
                                                                     const KvGeMatrix3d& worldToPlane) {
  const auto dependency = openGeomDependency(memberDependencyId);
  if (!dependency) return Kvsys::eNullObject;
  const auto object = open(dependency->dependentOnObject());
  if (!object) return Kvsys::eNullObject;
  return readFromEntity(KvDbEntity::cast(object.get()), worldToPlane);
}

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::readFromEntity(const KvDbEntity* entity,
                                                             const KvGeMatrix3d& worldToPlane) {
  const KvDbBlockReference* const reference = KvDbBlockReference::cast(entity);
  return reference ? setTransform(worldToPlane * reference->blockTransform()) : Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::updateDatabaseEntity(KvDbEntity* entity, const KvDbAssocGeomDependency*,
                                                                   const KvGeMatrix3d& planeToWorld) {
  KvDbBlockReference* const reference = KvDbBlockReference::cast(entity);
  if (!reference) return Kvsys::eNotImplemented;
  // Reached only for a block reference, so the eNotImplemented answer above leaves the changed
  // state as it was.
  clearChanged();
  return reference->setBlockTransform(planeToWorld * m_transform.current);
}

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::setTransform(const KvGeMatrix3d& transform) {
  // Must precede the assignment, as the transform held until now is the one originalTransform()
  // has to give afterwards.
  beginChange();
  m_transform.current = transform;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedRigidSetImpl::addMember(KvNodeId id) {
  const KvConstraintNodeOwner* const group = owningGroup();
  if (!group) return Kvsys::eNoOwningAction;
  const auto* const geometry = group->node<KvConstrainedGeometry>(id);
  if (!geometry) return Kvsys::eOperationFailed;
  // This relies on the member knowing its set. Until the caller has told it, the same id would
  // pass again and be listed twice.
  if (geometry->getOwningRigidSet()) return Kvsys::eAmbiguousInput;
  m_memberIds.append(id);
  return Kvsys::eOk;
}

// Takes the id off the list only; the geometry itself is not told.
Kvsys::ErrorStatus KvConstrainedRigidSetImpl::removeMember(KvNodeId id) {
  return m_memberIds.remove(id) ? Kvsys::eOk : Kvsys::eInvalidInput;
}

KvConstrainedGeometry* KvConstrainedRigidSetImpl::memberAt(int index) const {
  return m_memberIds.isValidIndex(index) ? groupNode<KvConstrainedGeometry>(m_memberIds[index]) : nullptr;
}

template <class Self, class Io>
void KvConstrainedRigidSetImpl::fileFields(Self& self, Io& io) {
  io.boolean(290, self.m_reservedFlag);
  // Row by row, and only the current transform: the backup is not filed. Reader and writer share
  // this order, so changing it changes the record.
  for (auto& row : self.m_transform.current.entry) {
    for (auto& entry : row) fileReal(io, 40, entry);
  }
  fileNodeIds(io, self.m_memberIds);
}

KV_DEFINE_NODE_RECORD(KvConstrainedRigidSetImpl, KvConstrainedGeometryImpl);
