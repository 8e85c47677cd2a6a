#pragma once

#include "constraints/model/constraint.h"
#include "database/subent_id.h"

class AssocConstraintHeader;
class KvDbAssoc2dConstraintGroup;
class KvDbAssocPersSubentIdPE;
class KvDbEntity;
class KvGePoint3d;

// What the host's constraint and edit commands ask of the module, and the switch that decides whether constraint groups
// use the solver. Nothing that it hands out is the caller's to delete. A null group or id is eInvalidInput, and an
// operation that fills an array empties it first.
class KV_EXPORT KvDbConstraintDataProviderSd {
 public:
  KvDbConstraintDataProviderSd& operator=(const KvDbConstraintDataProviderSd&) = default;

  // Never null.
  static KvDbConstraintDataProviderSd* getConstraintDataProviderSdInstance();

  // Off at first. Fill DcmFun before switching it on: a group that gets its solver model earlier never solves.
  // Switching it off deletes no model.
  static bool isSrvInit();
  static void setSrvInit();
  static void setSrvUninit();

  // Entities, dependencies and groups

  // Points at the group's own array.
  Kvsys::ErrorStatus getDependenciesIn2DGroup(KvDbAssoc2dConstraintGroup* group,
                                              const KvDbObjectIdArray*& dependencyIds) const;
  // eNullObject unless the id opens as a geometry dependency; eOperationFailed when nothing is bound to it.
  Kvsys::ErrorStatus getConstrainedGeometryFromDepId(KvDbAssoc2dConstraintGroup* group, KvDbObjectId dependencyId,
                                                     KvConstrainedGeometry*& geometry) const;
  // eNullObject unless the id opens as an entity.
  Kvsys::ErrorStatus getDependenciesFromEntityId(KvDbObjectId entityId, KvDbObjectIdArray& dependencyIds) const;
  Kvsys::ErrorStatus getAssocCons2DGroupsInNet(KvDbObjectId networkId, KvDbObjectIdArray& groupIds) const;
  // What the group depends on, each once and in ascending order.
  Kvsys::ErrorStatus getAssocConsEntsIn2DGroup(KvDbObjectId groupId, KvDbObjectIdArray& entityIds) const;
  // The same for one group after the other.
  Kvsys::ErrorStatus getConstraintEntitiesIdFromNetworkId(KvDbObjectId networkId, KvDbObjectIdArray& entityIds) const;
  // The first group that depends on the entity, or the null id.
  KvDbObjectId getAssocCons2DGroup(KvDbObjectId entityId) const;
  // The KvGe::EntityId of the first of the nearest edges; -1 when there is none, or one cannot be had.
  int getCustomClosestSubEntType(const KvDbEntity* entity, const KvGePoint3d& point,
                                 const KvDbAssocPersSubentIdPE* extension) const;

  // The working database. Each of these walks the networks of all its spaces.

  // The groups that constrain entities of a model or paper space; or only the first in the current space whose work
  // plane is that of the current coordinate system.
  KvDbObjectIdArray getAssocCons2dGroupArray(bool currentSpaceOnly) const;
  // Without internal constraints.
  int getConstraintCount() const;
  // Has every solver model read its geometry again: from the entities, or else from the working copies of its drag.
  static void reset2dGroupsData(bool fromEntities);

  // The state of the running edit. A group without a solver model has none, which gives null or false.

  AssocConstraintHeader* getAssocConstraintHeader(KvDbObjectId groupId) const;
  AssocConstraintHeader* getAssocConstraintHeader(const KvDbAssoc2dConstraintGroup* group) const;
  // That of the group in the current space and plane.
  AssocConstraintHeader* getAssocConstraintHeaderModelSpace() const;
  // Forgets the edit's code, entities, points and transforms. It deletes nothing, and the converter stays.
  bool adaptInnerHeader(KvDbObjectId groupId) const;

  // Checks. Without a solver everything is accepted.

  // Whether a constraint could be added: eOk, eConstraintRejected, or eInvalidInput for operands that do not fit it.
  // Nothing moves. The paths name operands that are not bound yet: the mid point of a bound line or arc, or an axis of
  // a bound ellipse. `symmetryLine` likewise names the edge of an entity, or is the null path.
  Kvsys::ErrorStatus preCheckConstraint(const KvDbAssoc2dConstraintGroup* group,
                                        KvGeomConstraint::GeomConstraintType type,
                                        const KvArray<KvConstrainedGeometry*>& geometries,
                                        const KvArray<KvDbFullSubentPath>& paths = {},
                                        const KvDbFullSubentPath& symmetryLine = {}) const;
  // Whether constraints that the group has agree with its others: eOk or eConstraintRejected. It solves the group's
  // geometry, though not its entities, and leaves the edit code of the pre-check in the header: the caller resets it.
  Kvsys::ErrorStatus preCheckConstraint2(const KvDbAssoc2dConstraintGroup* group,
                                         const KvArray<KvGeomConstraint*>& constraints) const;
  // False when reversing one of these splines would break its smooth join with an arc that is not listed.
  bool checkConstraintForReverseCmd(KvDbObjectIdArray entityIds) const;

 private:
  KvDbConstraintDataProviderSd() = default;
  ~KvDbConstraintDataProviderSd() = default;

  bool m_isSrvInit = false;
};
