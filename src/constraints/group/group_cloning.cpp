// How a constraint group follows its entities through a deep clone or a wblock.

#include <unordered_set>

#include "assoc/cloning/clone_context.h"
#include "assoc/network.h"
#include "constraints/group/group_impl.h"
#include "constraints/group/group_rebuild.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/point.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "dynblock/dynamic_block.h"

namespace {

using Group = KvDbAssoc2dConstraintGroup;

// Any constraint on the geometry or on one of its implicit points, even an implied one; null when there is none.
const KvGeomConstraint* anyConstraintOn(const KvDbImpAssoc2dConstraintGroup& group,
                                        const KvConstrainedGeometry& geometry) {
  KvArray<KvGeomConstraint*> constraints;
  geometry.getConnectedConstraints(constraints);
  for (const auto* const point : group.implicitPointsOf(geometry)) point->getConnectedConstraints(constraints);
  return constraints.isEmpty() ? nullptr : constraints.first();
}

const KvGeomConstraint* anyConstraintOnClonedEntity(const KvDbImpAssoc2dConstraintGroup& group,
                                                    const KvDbIdMapping& idMap) {
  // Starts from the dependencies because the id map speaks of entities: an entity counts when the
  // group reads it and a clone of it exists. One constraint is enough, as the caller only asks it
  // for its owning group.
  for (const KvDbObjectId id : group.dependencyIds()) {
    const auto dependency = openGeomDependency(id);
    if (!dependency || !dependency->isReadDependency() || !idMap.cloneOf(dependency->dependentOnObject())) continue;
    const KvConstrainedGeometry* const geometry = group.nodeMap().boundTo(id);
    if (const KvGeomConstraint* const constraint = geometry ? anyConstraintOn(group, *geometry) : nullptr)
      return constraint;
  }
  return nullptr;
}

// Climbs from owner to owner until an evaluation graph owns the object at hand or an owner cannot
// be opened. The graph itself does not count unless another one is above it. The set of visited
// ids ends the climb if the chain of owners closes on itself.
bool isUnderEvalGraph(KvDbObjectId objectId) {
  std::unordered_set<KvDbObjectId> seen;
  for (auto object = open(objectId); object && seen.insert(object.id()).second; object = open(object->ownerId())) {
    if (open<KvDbEvalGraph>(object->ownerId())) return true;
  }
  return false;
}

// What is left of the dependencies of a clone: the ids whose object is gone, and whether at least
// one geometry dependency still leads to an object.
struct ClonedDependencies {
  KvDbObjectIdArray unresolvedIds;
  bool reachGeometry = false;
};

ClonedDependencies updateClonedDependencyStatuses(const Group& clone) {
  KvDbObjectIdArray ids;
  clone.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  ClonedDependencies found;
  for (const KvDbObjectId id : ids) {
    const auto dependency = open<KvDbAssocDependency>(id, kForWrite);
    if (!dependency) continue;
    if (open(dependency->dependentOnObject())) {
      dependency->setStatus(kChangedNoDifferenceAssocStatus);
      // Dependencies of other classes may resolve too, but they do not keep the clone alive by
      // themselves.
      if (KvDbAssocGeomDependency::cast(dependency.get())) found.reachGeometry = true;
    } else {
      dependency->setStatus(kErasedAssocStatus);
      found.unresolvedIds.append(id);
    }
  }
  return found;
}

void deleteFixedConstraints(Group& clone) {
  const auto fixed = impOf(clone).nodeMap().all<KvFixedConstraint>();
  // The status is worked out again only if a constraint was in fact deleted.
  if (impOf(clone).deleteEachConstraint({fixed.begin(), fixed.end()})) impOf(clone).setStatusAfterDeletion(clone);
}

// Cuts a clone down to what was copied. False when nothing of it is left.
bool prune(Group& clone, KvDb::DeepCloneContext context) {
  const ClonedDependencies dependencies = updateClonedDependencyStatuses(clone);
  // Checked before anything is deleted, since the caller erases a clone with no geometry left as a
  // whole.
  if (!dependencies.reachGeometry) return false;
  if (!dependencies.unresolvedIds.isEmpty()) {
    impOf(clone).deleteConstrainedGeometriesOfDependencies(dependencies.unresolvedIds);
    impOf(clone).setStatusAfterDeletion(clone);
  }
  // Such a copy is made to stand somewhere else.
  if (context == KvDb::kCopyContext || context == KvDb::kExplodeContext) deleteFixedConstraints(clone);
  // setStatusAfterDeletion may have marked the clone as erased, so this is asked after both kinds
  // of deletion.
  return clone.status() != kErasedAssocStatus;
}

// The first other group of the network that lies in the same plane, open for write.
KvDbObjectPtr<Group> openCoplanarGroup(const Group& group) {
  const auto network = openTyped<KvDbAssocNetwork>(group.owningNetwork());
  if (!network) return nullptr;
  for (KvDbAssocNetworkIterator actions(network.get()); actions.moveNext();) {
    const auto other = open<Group>(actions.current());
    // The group is listed in its own network and lies in its own plane, so it has to be ruled out
    // by identity.
    if (other && other.get() != &group && other->getWorkPlane().isCoplanarTo(group.getWorkPlane())) {
      return reopenForWrite(*other);
    }
  }
  return nullptr;
}

}  // namespace

// Asks for the whole group to be cloned when a constraint sits on an entity that is being cloned.
// With a copy mode of 0 this happens only in an explode.
Kvsys::ErrorStatus KvDbImpAssoc2dConstraintGroup::addMoreObjectsToDeepClone(KvDbAssocAction& group,
                                                                            KvDbIdMapping& idMap,
                                                                            KvDbObjectIdArray& objectIds) {
  if (!group.database()) return Kvsys::eOk;
  const bool copiesConstraints = kvdbDatabaseService().copyMode(*group.database()) != 0;
  if (!copiesConstraints && idMap.deepCloneContext() != KvDb::kExplodeContext) return Kvsys::eOk;

  KvDbObjectIdArray wantedIds;
  if (const auto* const constraint = impOf(anyConstraintOnClonedEntity(*this, idMap))) {
    constraint->collectOwningGroupId(wantedIds);
  }
  for (const KvDbObjectId id : wantedIds) {
    // A group below an evaluation graph is not added to the list. It is noted with the clone
    // context of the target database, if there is one.
    if (!isUnderEvalGraph(id)) {
      if (!objectIds.contains(id)) objectIds.append(id);
    } else if (const auto context = findNetCloneCtx(&idMap.destDb())) {
      context->addEvalGraphDependency(group.objectId(), id);
    }
  }
  return Kvsys::eOk;
}

// Runs on the original and looks up its clone; a group that was not copied is left at that. The
// clone is pruned first, so only what survives is rebuilt into another group of the same plane.
// Without such a group the clone stays as it is.
Kvsys::ErrorStatus KvDbImpAssoc2dConstraintGroup::postProcessAfterDeepClone(KvDbAssocAction& group,
                                                                            KvDbIdMapping& idMap) {
  const auto clone = open<Group>(idMap.cloneOf(group.objectId()), kForWrite);
  if (!clone) return Kvsys::eOk;
  if (!prune(*clone, idMap.deepCloneContext())) {
    clone->erase();
  } else if (const auto target = openCoplanarGroup(*clone)) {
    rebuildClonedConstraintGroup(*clone, *target);
  }
  return Kvsys::eOk;
}
