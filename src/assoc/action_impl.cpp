// An action's body, status, network and erasing.

#include "assoc/action_impl.h"

#include "assoc/action_body.h"
#include "assoc/evaluation/requests.h"
#include "assoc/network.h"
#include "database/dictionary.h"

KvDbImpAssocAction::KvDbImpAssocAction(DependencyFiling dependencyFiling) : m_writesDependencyList(dependencyFiling) {}

KvDbImpAssocAction::~KvDbImpAssocAction() = default;

Kvsys::ErrorStatus KvDbImpAssocAction::setActionBody(KvDbObjectId actionId, KvDbObjectId bodyId) {
  m_bodyId = bodyId;
  if (const auto body = open(bodyId, kForWrite)) body->setOwnerId(actionId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::checkGetBody(KvDbObjectPtr<KvDbAssocActionBody>& body,
                                                    KvDb::OpenMode mode) const {
  const KvDbObjectId bodyId = actionBody();
  body = open<KvDbAssocActionBody>(bodyId, mode);
  if (body) return Kvsys::eOk;
  return bodyId.isValid() ? Kvsys::eNotThatKindOfClass : Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbImpAssocAction::setStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus,
                                                 bool notifyOwningNetwork, bool setInOwnedActions) {
  const KvDbAssocStatus previous = m_status;
  if (newStatus == previous) {
    // Setting a status again lets the network list an action that it has missed.
    const auto network = open<KvDbAssocNetwork>(notifyOwningNetwork ? m_owningNetworkId : kNullId, kForWrite);
    return network ? network->ownedActionStatusChanged(&action, previous) : Kvsys::eOk;
  }
  if (!statusReplaces(newStatus, previous)) return Kvsys::eOk;

  const bool isFirstChange = isRequestStatus(newStatus) && !isRequestStatus(previous);
  const bool isErasedFromOutside = newStatus == kErasedAssocStatus && !isActionEvaluationInProgress();
  if (isFirstChange || isErasedFromOutside) {
    postpone_or_writeStatus(action, newStatus, setInOwnedActions);
  } else {
    writeStatus(action, newStatus);
  }

  if (!notifyOwningNetwork || m_status == previous) return Kvsys::eOk;
  const auto network = openTyped<KvDbAssocNetwork>(m_owningNetworkId, kForWrite);
  return network ? network->ownedActionStatusChanged(&action, previous) : Kvsys::eOk;
}

void KvDbImpAssocAction::writeStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus) {
  action.assertWriteEnabled();
  m_status = newStatus;
}

void KvDbImpAssocAction::postpone_or_writeStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus,
                                                 bool setInOwnedActions) {
  if (!queueRequest({action.objectId(), newStatus, setInOwnedActions})) writeStatus(action, newStatus);
}

Kvsys::ErrorStatus KvDbImpAssocAction::setOwningNetwork(KvDbAssocAction& action, KvDbObjectId networkId,
                                                        bool alsoSetAsDatabaseOwner) {
  m_owningNetworkId = networkId;
  if (alsoSetAsDatabaseOwner) action.setOwnerId(networkId);
  return Kvsys::eOk;
}

KvDbObjectId KvDbImpAssocAction::objectThatOwnsNetworkInstance(const KvDbAssocAction& action) const {
  // In a damaged file the owners may form a ring.
  std::unordered_set<KvDbObjectId> visited;
  auto owner = open(action.ownerId());
  for (const KvRxClass* const container : {KvDbAssocNetwork::desc(), KvDbDictionary::desc()}) {
    while (owner && owner->isKindOf(container)) {
      if (!visited.insert(owner.id()).second) return kNullId;
      owner = open(owner->ownerId());
    }
  }
  return owner.id();
}

Kvsys::ErrorStatus KvDbImpAssocAction::setActionIndex(int index) {
  if (index <= 0) return Kvsys::eInvalidInput;
  m_actionIndex = index;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::subErase(KvDbObject& action, bool erasing) {
  KV_RETURN_IF_FAILED(KvDbImpObject::subErase(action, erasing));
  if (!erasing) return Kvsys::eOk;

  KvArray<KvString> names;
  ownedValueParamNames(names);
  for (const KvString& name : names) removeValueParam(name);
  if (const auto network = open<KvDbAssocNetwork>(m_owningNetworkId, kForWrite)) {
    network->removeAction(action.objectId(), /*alsoEraseIt=*/false);
  }
  return Kvsys::eOk;
}

// An action without a body of its own takes no part in a deep clone beyond being copied.

Kvsys::ErrorStatus KvDbImpAssocAction::addMoreObjectsToDeepClone(KvDbAssocAction&, KvDbIdMapping&, KvDbObjectIdArray&) {
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::postProcessAfterDeepClone(KvDbAssocAction&, KvDbIdMapping&) {
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::postProcessAfterDeepCloneCancel(KvDbAssocAction&, KvDbIdMapping&) {
  return Kvsys::eOk;
}
