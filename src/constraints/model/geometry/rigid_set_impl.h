#pragma once

#include "constraints/model/geometry/geometry_impl.h"
#include "constraints/model/geometry/rigid_set.h"

// The set has no dependency of its own: it reaches its block reference through that of any member. Reading and writing
// answer eNotImplemented for an entity that is no block reference.
class KvConstrainedRigidSetImpl : public KvConstrainedGeometryImpl {
 public:
  KvConstrainedRigidSetImpl() : KvConstrainedGeometryImpl(kOther) {}

  KV_FILED_FIELDS;

  // eOperationFailed unless the dependency delegates to its action and leads into a block reference;
  // eGroupDoesNotOpen when its owner is no constraint group.
  Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId memberDependencyId) override;
  // Both count as a change, whether or not anything moved.
  Kvsys::ErrorStatus readFromDatabaseEntity(KvDbObjectId memberDependencyId, const KvGeMatrix3d& worldToPlane) override;
  Kvsys::ErrorStatus readFromEntity(const KvDbEntity* entity, const KvGeMatrix3d& worldToPlane) override;
  Kvsys::ErrorStatus updateDatabaseEntity(KvDbEntity* entity, const KvDbAssocGeomDependency*,
                                          const KvGeMatrix3d& planeToWorld) override;

  // The caller then tells the member, with setOwningRigidSet. eNoOwningAction when the group does not open,
  // eOperationFailed when it has no such geometry, eAmbiguousInput when that is in a set already.
  Kvsys::ErrorStatus addMember(KvNodeId id);
  // eInvalidInput when it is no member.
  Kvsys::ErrorStatus removeMember(KvNodeId id);
  const KvArray<KvNodeId>& memberIds() const { return m_memberIds; }
  int numMembers() const { return m_memberIds.length(); }
  // Null when there is no such member.
  KvConstrainedGeometry* memberAt(int index) const;

  KvGeMatrix3d transform() const { return m_transform.current; }
  KvGeMatrix3d originalTransform() const { return original(m_transform); }
  Kvsys::ErrorStatus setTransform(const KvGeMatrix3d& transform);

 private:
  void backUpGeometry() override { m_transform.backUp(); }

  // Filed, but without a meaning here.
  bool m_reservedFlag = false;
  KvTracked<KvGeMatrix3d> m_transform;
  KvArray<KvNodeId> m_memberIds;
};
