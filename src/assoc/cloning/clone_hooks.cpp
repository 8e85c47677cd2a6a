// What actions and networks do when the host clones them.

#include "assoc/cloning/clone_context.h"
#include "assoc/network_impl.h"
#include "database/block_table.h"
#include "database/dictionary.h"

namespace {

// Whatever pointed at the source's owner is to point at the clone's, unless that owner has a clone of its own.
void markPlaced(KvDbIdPair& pair, KvDbObjectId newOwnerId, KvDbIdMapping& idMap) {
  pair.isOwnerXlated = true;
  idMap.assign(pair);
  const auto source = open(pair.key);
  auto ownerPair = source ? idMap.compute(source->ownerId()) : std::nullopt;
  if (ownerPair && !ownerPair->isCloned) {
    ownerPair->value = newOwnerId;
    idMap.assign(*ownerPair);
  }
}

// Empty when something else stands in its place.
KvDbObjectPtr<KvDbDictionary> networkDictionaryOf(const KvDbObject& holder) {
  const auto outer = open<KvDbDictionary>(reopenForWrite(holder)->createExtensionDictionary(), kForWrite);
  if (!outer) return nullptr;
  const KvString key = KvDbAssocNetwork::kDefaultDictionaryKey;
  if (outer->getAt(key).isNull()) outer->setAt(key, *makeObject<KvDbDictionary>());
  return open<KvDbDictionary>(outer->getAt(key), kForWrite);
}

}  // namespace

KvDbObjectPtr<KvDbAssocNetwork> networkToHoldClones(const KvDbObject& owner) {
  if (const auto* const network = KvDbAssocNetwork::cast(&owner)) return reopenForWrite(*network);
  if (!KvDbBlockTableRecord::cast(&owner)) return nullptr;
  return openTyped<KvDbAssocNetwork>(
      KvDbAssocNetwork::getInstanceFromObject(owner.objectId(), /*createIfDoesNotExist=*/true), kForWrite);
}

KvDbObjectPtr<KvDbObject> KvDbImpAssocAction::subDeepClone(const KvDbObject& action, KvDbIdMapping& idMap,
                                                           KvDbObject* owner, bool isPrimary) const {
  auto clone = KvDbImpObject::subDeepClone(action, idMap, owner, isPrimary);
  if (clone) noteClone(action, *typedCast<KvDbAssocAction>(clone.get()), idMap, isPrimary);
  return clone;
}

KvDbObjectPtr<KvDbObject> KvDbImpAssocAction::subWblockClone(const KvDbObject& action, KvDbIdMapping& idMap,
                                                             KvDbObject* owner, bool isPrimary) const {
  auto clone = KvDbImpObject::subWblockClone(action, idMap, owner, isPrimary);
  if (clone) noteClone(action, *typedCast<KvDbAssocAction>(clone.get()), idMap, isPrimary);
  return clone;
}

void KvDbImpAssocAction::noteClone(const KvDbObject& action, KvDbAssocAction& clone, KvDbIdMapping& idMap, bool) const {
  clone.setOwningNetwork(kNullId, /*alsoSetAsDatabaseOwner=*/false);
  if (const auto context = findNetCloneCtx(&idMap.destDb())) context->recordClonedAction(action);
}

void KvDbImpAssocAction::appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) {
  try {
    const auto network = networkToHoldClones(owner);
    if (!network) return KvDbImpObject::appendToOwner(clone, pair, owner, idMap);
    network->addAction(clone.objectId(), /*isOwned=*/true);
    markPlaced(pair, network.id(), idMap);
  } catch (const KvError&) {
    // One action that finds no network must not keep the other clones from being finished.
  }
}

void KvDbImpAssocAction::dependentObjectCloned(const KvDbAssocDependency&, const KvDbObject& source,
                                               const KvDbObject& clone) {
  const auto context = source.objectId() ? findNetCloneCtx(clone.database()) : nullptr;
  if (context) context->recordClonedDependentOnObject(source.objectId());
}

void KvDbImpAssocNetwork::noteClone(const KvDbObject& network, KvDbAssocAction& clone, KvDbIdMapping& idMap,
                                    bool isPrimary) const {
  KvDbImpAssocAction::noteClone(network, clone, idMap, isPrimary);
  if (isPrimary) return;
  const KvDbObjectId topId = KvDbAssocNetwork::getInstanceFromDatabase(&idMap.destDb(), /*createIfDoesNotExist=*/true);
  if (const auto top = openTyped<KvDbAssocNetwork>(topId, kForWrite))
    top->addAction(clone.objectId(), /*isOwned=*/false);
}

void KvDbImpAssocNetwork::appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) {
  if (!KvDbBlockTableRecord::cast(&owner)) return KvDbImpObject::appendToOwner(clone, pair, owner, idMap);
  const auto dictionary = networkDictionaryOf(owner);
  if (!dictionary || dictionary->getAt(KvDbAssocNetwork::kDefaultDictionaryKey)) return;
  dictionary->setAt(KvDbAssocNetwork::kDefaultDictionaryKey, clone);
  markPlaced(pair, dictionary.id(), idMap);
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::postProcessAfterDeepClone(KvDbAssocAction& network, KvDbIdMapping& idMap) {
  const auto clone = openTyped<KvDbAssocAction>(idMap.valueOf(network.objectId()), kForWrite);
  if (!clone || open<KvDbBlockTableRecord>(clone->objectThatOwnsNetworkInstance())) return Kvsys::eOk;
  clone->setStatus(kErasedAssocStatus);
  if (const auto owning = open<KvDbAssocNetwork>(clone->owningNetwork(), kForWrite)) {
    owning->removeAction(clone.id(), /*alsoEraseIt=*/true);
  }
  return Kvsys::eOk;
}
