/*
 * Turns what happens to an observed object into a dependency's status and reports it to the owning
 * action. Most events end in setStatus, which drops a request that may not replace the present
 * status. Attaching, detaching, erasing and un-erasing all go through joinObject and leaveObject,
 * which keep the reactor lists of the observed objects and the chain of the dependent-on object in
 * step. Both read the ids of those objects from the fields, so the fields are set before joining
 * and cleared only after leaving.
 */
#include "dependencies/dependency_impl.h"

#include "assoc/action_impl.h"
#include "database/cloning/id_mapping.h"
#include "database/host_services.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_pe.h"

namespace {

void tellOwningAction(KvDbAssocDependency& dependency, KvDbAssocStatus previousStatus) {
  if (const auto action = open<KvDbAssocAction>(dependency.owningAction(), kForWrite)) {
    action->ownedDependencyStatusChanged(dependency, previousStatus);
  }
}

bool hasFailedOwner(const KvDbAssocDependency& dependency) {
  const auto action = open<KvDbAssocAction>(dependency.owningAction());
  return action && action->status() == kFailedToEvaluateAssocStatus;
}

bool acceptsDependency(const KvDbObject& object, bool attachFlag) {
  auto* const extension = typedCast<KvDbAssocDependencyPE>(object.isA()->getX(KvDbAssocDependencyPE::desc()));
  return !extension || extension->acceptsDependency(object, attachFlag);
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocDependency::setOwningAction(KvDbObjectId actionId, KvDbAssocDependency& dependency) {
  dependency.setOwnerId(actionId);
  // The action's highest index plus one becomes both this dependency's index and the new highest,
  // so 7 gives 8. The sum is unsigned because signed overflow is undefined: 2147483647 wraps to
  // -2147483648.
  if (const auto action = openTyped<KvDbAssocAction>(actionId)) {
    // The counter comes from a file, and may be at its limit.
    m_index = static_cast<std::int32_t>(static_cast<std::uint32_t>(impOf(*action).getMaximumAssocDepIndex()) + 1);
    impOf(*action).setMaximumAssocDepIndex(m_index);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocDependency::setStatus(KvDbAssocDependency& dependency, KvDbAssocStatus newStatus,
                                                     bool notifyOwningAction) {
  if (!statusReplaces(newStatus, m_status)) return Kvsys::eOk;
  if (newStatus == kIsUpToDateAssocStatus && dependency.database()) {
    kvdbDatabaseService().noticeEvaluation(*dependency.database());
  }
  dependency.assertWriteEnabled();
  // The old status is kept for the action, which is told only after the new one is in place.
  const KvDbAssocStatus previousStatus = std::exchange(m_status, newStatus);
  if (notifyOwningAction) tellOwningAction(dependency, previousStatus);
  return Kvsys::eOk;
}

void KvDbImpAssocDependency::evaluate(KvDbAssocDependency& dependency) {
  // Evaluation computes nothing here; it only asks for the up-to-date status, so an erased
  // dependency stays erased.
  setStatus(dependency, kIsUpToDateAssocStatus, /*notifyOwningAction=*/true);
}

void KvDbImpAssocDependency::erased(const KvDbObject&, KvDbAssocDependency& dependency, bool erasing) {
  if (!erasing && m_status == kErasedAssocStatus) {
    // The status rule lets no change replace "erased"; the object's return is the one that does.
    dependency.assertWriteEnabled();
    m_status = kChangedDirectlyAssocStatus;
    return tellOwningAction(dependency, kErasedAssocStatus);
  }
  setStatus(dependency, erasing ? kErasedAssocStatus : kChangedDirectlyAssocStatus, /*notifyOwningAction=*/true);
}

void KvDbImpAssocDependency::modified(const KvDbObject& object, KvDbAssocDependency& dependency) {
  if (!isDependentOnObject(object.objectId())) return;
  // A failed evaluation leaves the dependency changed, and the next edit is the action's chance to run again.
  if (m_status == kChangedDirectlyAssocStatus && hasFailedOwner(dependency)) {
    return tellOwningAction(dependency, m_status);
  }
  setStatus(dependency, kChangedDirectlyAssocStatus, /*notifyOwningAction=*/true);
}

void KvDbImpAssocDependency::copied(const KvDbObject& source, const KvDbObject& copy, KvDbAssocDependency& dependency) {
  if (const auto action = open<KvDbAssocAction>(dependency.owningAction(), kForWrite)) {
    action->dependentObjectCloned(dependency, source, copy);
  }
}

Kvsys::ErrorStatus KvDbImpAssocDependency::attachToObject(const KvDbCompoundObjectId& object,
                                                          KvDbAssocDependency& dependency) {
  // Every refusal comes before the first change, so a failed attachment leaves the dependency as
  // it was.
  if (isAttachedToObject() || !canAttachTo(object, dependency)) return Kvsys::eOperationFailed;
  const auto top = open(object.topId());
  if (!top) return Kvsys::eNotInDatabase;
  if (!acceptsDependency(*top, attachFlag())) return Kvsys::eAttachmentRefused;

  dependency.assertWriteEnabled();
  // A single object is kept in m_dependentOnObjectId alone, with an empty compound id. A longer
  // path is kept whole, with its top object in that field.
  m_compoundObjectId = object.isSimpleObjectId() ? KvDbCompoundObjectId() : object;
  m_dependentOnObjectId = top.id();
  joinObject(dependency);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocDependency::detachFromObject(KvDbAssocDependency& dependency) {
  if (!isAttachedToObject()) return Kvsys::eOperationFailed;
  for (const KvDbObjectId neighbourId : {m_previousId, m_nextId}) {
    // The result is dropped because the cast is made for its check: a neighbour of another kind
    // stops the detachment before anything has changed. Erasing goes without this check.
    typedCast<KvDbAssocDependency>(open(neighbourId).get());
  }
  return detachForErase(dependency);
}

Kvsys::ErrorStatus KvDbImpAssocDependency::detachForErase(KvDbAssocDependency& dependency) {
  if (!isAttachedToObject()) return Kvsys::eOperationFailed;
  dependency.assertWriteEnabled();
  leaveObject(dependency);
  m_dependentOnObjectId = kNullId;
  // Un-erasing must not undo an explicit detachment, so the wish to rejoin is cleared too.
  m_rejoinsWhenUnerased = false;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocDependency::subErase(KvDbObject& object, bool erasing) {
  KV_RETURN_IF_FAILED(KvDbImpObject::subErase(object, erasing));
  auto& dependency = static_cast<KvDbAssocDependency&>(object);
  if (!erasing) {
    // The flag is used up here, so joining happens once for each erasure that asked for it. The
    // dependency comes back at the end of the chain: B, erased from A, B, C and restored, gives A,
    // C, B.
    if (std::exchange(m_rejoinsWhenUnerased, false)) joinObject(dependency);
    return Kvsys::eOk;
  }
  if (const auto action = open<KvDbAssocAction>(dependency.owningAction(), kForWrite)) {
    action->removeDependency(dependency.objectId(), /*alsoEraseIt=*/false);
  }
  const auto observed = open(m_dependentOnObjectId, kForRead, kOpenErased);
  // Asked before leaveObject, which removes that very reactor. A dependency that only names its
  // object is no reactor of it, so it does not become attached by being un-erased. The object's id
  // stays in place, unlike in detachForErase, because joinObject needs it.
  m_rejoinsWhenUnerased = observed && observed->hasPersistentReactor(dependency.objectId());
  leaveObject(dependency);
  return Kvsys::eOk;
}

KvDbObjectIdArray KvDbImpAssocDependency::observedObjects() const {
  KvDbObjectIdArray ids = m_compoundObjectId.fullPath();
  // Without a path, this is what adds the one observed object. With a path that holds the object
  // already, the test keeps it from being listed twice.
  if (!ids.contains(m_dependentOnObjectId)) ids.append(m_dependentOnObjectId);
  return ids;
}

// These two reach erased objects as well, whose reactors matter again when they are un-erased.
void KvDbImpAssocDependency::joinObject(KvDbAssocDependency& dependency) {
  // The chain comes before the reactors. Were the dependency a reactor already, the search for the
  // last member could find the dependency itself, and it would be left unlinked.
  if (const auto top = open(m_dependentOnObjectId, kForRead, kOpenErased)) appendToDependencyChain(*top, dependency);
  for (const KvDbObjectId id : observedObjects()) {
    if (const auto object = open(id, kForWrite, kOpenErased)) object->addPersistentReactor(dependency.objectId());
  }
}

void KvDbImpAssocDependency::leaveObject(KvDbAssocDependency& dependency) {
  // The neighbours beyond a link that leads to another kind of object do not know of it; the object's reactors still
  // reach them all.
  const auto top = open(m_dependentOnObjectId, kForRead, kOpenErased);
  // Decided before anything is removed, since isOnChainOf looks at both the reactors and the
  // links.
  const bool relinks =
      top && (leadsToAnotherKind(m_previousId) || leadsToAnotherKind(m_nextId)) && isOnChainOf(*top, dependency);
  for (const KvDbObjectId id : observedObjects()) {
    if (const auto object = open(id, kForWrite, kOpenErased)) object->removePersistentReactor(dependency.objectId());
  }
  removeFromDependencyChain(dependency);
  // The new chain is laid from the object's reactors, so it must wait until this dependency has
  // left them; otherwise it would be linked in again.
  if (relinks) relinkDamagedChain(*top);
}

void KvDbImpAssocDependency::setDependentOnObject(const KvDbCompoundObjectId& object) {
  m_compoundObjectId = object;
  m_dependentOnObjectId = m_compoundObjectId.leafId();
}

bool KvDbImpAssocDependency::isDependentOnObject(KvDbObjectId objectId) const {
  // The null id never matches, not even for a dependency that has no object.
  if (!isDependentOnCompoundObject()) return objectId && objectId == m_dependentOnObjectId;
  return m_compoundObjectId.fullPath().contains(objectId);
}

KvDbCompoundObjectId KvDbImpAssocDependency::dependentOnCompoundObject() const {
  return isDependentOnCompoundObject() ? m_compoundObjectId : KvDbCompoundObjectId(m_dependentOnObjectId);
}

Kvsys::ErrorStatus KvDbImpAssocDependency::getDependentOnCompoundObject(KvDbCompoundObjectId& object) const {
  object = dependentOnCompoundObject();
  return Kvsys::eOk;
}

KvDbObjectPtr<KvDbObject> KvDbImpAssocDependency::subDeepClone(const KvDbObject& object, KvDbIdMapping& idMap,
                                                               KvDbObject* owner, bool isPrimary) const {
  auto clone = KvDbImpObject::subDeepClone(object, idMap, owner, isPrimary);
  // When the map has no entry for the source's dependent-on object, one with only the key is
  // added. An entry made earlier, also by the cloning above, stays as it is.
  if (!idMap.compute(m_dependentOnObjectId)) idMap.assign({.key = m_dependentOnObjectId});
  return clone;
}
