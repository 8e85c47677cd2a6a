// Membership and status.

#include <limits>
#include <unordered_set>

#include "assoc/evaluation/requests.h"
#include "assoc/network_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocNetwork,
                   rx::filed(L"ZeRiAssocNetwork", L"ACDBASSOCNETWORK", {.dwg = 27, .maintenance = 6}));

KvDbAssocNetwork::KvDbAssocNetwork(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocAction(kAssocDoNotCreateImpObject) {
  // The base class is told to make no implementation object, because a network needs one of its
  // own kind.
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocNetwork>());
}

const KvDbObjectIdArray& KvDbAssocNetwork::getActions() const {
  assertReadEnabled();
  // All networks share this array, and each call overwrites it. A caller that needs the ids for
  // longer must copy them before anyone calls this again, even on another network.
  static KvDbObjectIdArray shared;
  return shared = impOf(*this).actionIds().ids();
}

const KvDbObjectIdArray& KvDbAssocNetwork::getActionsToEvaluate() const {
  assertReadEnabled();
  // Separate from the array in getActions, so a result of each can be held at the same time.
  static KvDbObjectIdArray shared;
  return shared = impOf(*this).actionsToEvaluate().ids();
}

Kvsys::ErrorStatus KvDbAssocNetwork::addAction(KvDbObjectId actionId, bool isOwned) {
  assertWriteEnabled();
  return impOf(*this).addAction(*this, actionId, isOwned);
}

Kvsys::ErrorStatus KvDbAssocNetwork::removeAction(KvDbObjectId actionId, bool alsoEraseIt) {
  assertWriteEnabled();
  // The answer is eOk even if the network did not have the action.
  impOf(*this).removeAction(*this, actionId, alsoEraseIt);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocNetwork::ownedActionStatusChanged(const KvDbAssocAction* action,
                                                              KvDbAssocStatus previousStatus) {
  // Read access is enough here, because the implementation reopens the network for writing itself.
  assertReadEnabled();
  if (!action) return Kvsys::eInvalidInput;
  impOf(*this).ownedActionStatusChanged(*this, *action, previousStatus);
  return Kvsys::eOk;
}

KvDbObjectId KvDbAssocNetworkIterator::current() const {
  if (!m_network) return kNullId;
  m_network->assertReadEnabled();
  return impOf(*m_network).actionIds().idAt(m_index);
}

bool KvDbAssocNetworkIterator::moveNext() {
  if (!m_network) return false;
  m_network->assertReadEnabled();
  // The size is read anew at each step, so the end follows changes made to the network during the
  // walk.
  return ++m_index < impOf(*m_network).actionIds().size();
}

Kvsys::ErrorStatus checkTopLevelNetworkIntegrity(const KvDbDatabase*) { return Kvsys::eNotImplemented; }

// Goes through the owning network where there is one, so that its lists and its index let go of
// the action before it is erased.
void eraseActionThroughNetwork(KvDbAssocAction& action) {
  if (const auto network = open<KvDbAssocNetwork>(action.owningNetwork(), kForWrite)) {
    network->removeAction(action.objectId(), /*alsoEraseIt=*/true);
  } else {
    action.erase();
  }
}

// The index is attached to the network as a transient reactor and is recognised by its type alone;
// null when none is attached.
KvDbAssocActionIndex* KvDbImpAssocNetwork::indexOn(const KvDbObject& network) {
  for (KvDbObjectReactor* const reactor : network.transientReactors()) {
    if (auto* const index = dynamic_cast<KvDbAssocActionIndex*>(reactor)) return index;
  }
  return nullptr;
}

// Walks depth first with a stack of its own, and puts each network ahead of its actions. If the
// network holds A, N and C, and N holds B, the stack starts as C, N, A and the result is A, N, B,
// C.
std::vector<KvDbObjectId> KvDbImpAssocNetwork::actionsBelow(const KvDbObject& network, Members members) const {
  std::vector<KvDbObjectId> stack;
  const auto pushActions = [&](const KvDbImpAssocNetwork& holder, KvDbObjectId holderId) {
    // Pushed from last to first, so that they are popped in the order of the list. Ids that cannot
    // be opened are left out.
    for (int i = holder.m_actionIds.size() - 1; i >= 0; --i) {
      const auto action = open(holder.m_actionIds.idAt(i));
      if (action && (members == Members::kAll || action->ownerId() == holderId)) stack.push_back(action.id());
    }
  };

  std::vector<KvDbObjectId> found;
  // The starting network counts as met from the outset, so a cycle that leads back to it ends
  // there and it is not in the result.
  std::unordered_set<KvDbObjectId> met = {network.objectId()};
  pushActions(*this, network.objectId());
  while (!stack.empty()) {
    const KvDbObjectId id = stack.back();
    stack.pop_back();
    // An action that several networks list is taken once, at the place where the walk first meets
    // it.
    if (!met.insert(id).second) continue;
    found.push_back(id);
    if (const auto nested = open<KvDbAssocNetwork>(id)) pushActions(impOf(*nested), id);
  }
  return found;
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::addAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool isOwned) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return Kvsys::eInvalidInput;
  const KvDbObjectId networkId = network.objectId();
  // An action that is listed without being owned may be added again with `isOwned`, which then
  // makes this network its owner. Only a call that would change nothing about its place is
  // refused.
  const bool knowsItsPlace = action->owningNetwork() == networkId && (!isOwned || action->ownerId() == networkId);
  if (knowsItsPlace && m_actionIds.contains(actionId)) return Kvsys::eInvalidInput;

  action->setOwningNetwork(networkId, /*alsoSetAsDatabaseOwner=*/isOwned);
  m_actionIds.put({actionId, isOwned});
  // The action may have been changed before it came here, and no change of status would follow to
  // put it on the list.
  if (isRequestStatus(action->status())) listForEvaluation(network, actionId);
  if (KvDbAssocActionIndex* const index = indexOn(network)) index->actionAdded(*action);
  // Numbers only rise and removal gives none back. Once the maximum is reached, further actions
  // keep the index they have, and the counter does not overflow.
  if (m_maxActionIndex < std::numeric_limits<std::int32_t>::max()) impOf(*action).setActionIndex(++m_maxActionIndex);
  return Kvsys::eOk;
}

void KvDbImpAssocNetwork::removeAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool alsoEraseIt) {
  // The action may fail to open. Its id is still taken off the lists below, but the index is not
  // told and nothing is erased.
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (action) action->setOwningNetwork(kNullId, /*alsoSetAsDatabaseOwner=*/false);

  if (m_actionIds.remove(actionId)) {
    m_actionsToEvaluate.remove(actionId);
    // Losing an action is a change in itself, so the network is marked even if no listed action
    // remains.
    setStatus(network, kChangedDirectlyAssocStatus);
    if (KvDbAssocActionIndex* const index = action ? indexOn(network) : nullptr) index->actionRemoved(*action);
  }
  // Comes last, when the lists and the index no longer refer to the action.
  if (action && alsoEraseIt) action->erase();
}

void KvDbImpAssocNetwork::ownedActionStatusChanged(KvDbAssocNetwork& network, const KvDbAssocAction& action,
                                                   KvDbAssocStatus previousStatus) {
  const KvDbObjectId actionId = action.objectId();
  const KvDbAssocStatus current = action.status();
  const auto writable = reopenForWrite(network);

  if (current == previousStatus) {
    // A network whose own evaluation failed still lists its actions, and would otherwise never be raised again.
    const bool isNews = !m_actionsToEvaluate.contains(actionId) || status() == kFailedToEvaluateAssocStatus;
    if (isRequestStatus(current) && isNews) listForEvaluation(network, actionId);
    return;
  }
  // Listing or unlisting would set the network's status anew, and the request to erase it would be
  // lost.
  if (status() == kErasedAssocStatus) return;

  // An action to be erased stays listed until the network's evaluation erases it: were it left off the list, the
  // evaluation of another listed action would take the network back to up to date, and nothing would ever erase it.
  const auto isListed = [](KvDbAssocStatus status) { return isRequestStatus(status) || status == kErasedAssocStatus; };
  // Only a move across the border of being listed counts. From up to date to changed the action is
  // listed, from changed to up to date it is unlisted, and between two request statuses nothing
  // happens.
  if (current == kErasedAssocStatus || (isRequestStatus(current) && !isListed(previousStatus))) {
    listForEvaluation(network, actionId);
  } else if (!isRequestStatus(current) && isListed(previousStatus)) {
    unlistFromEvaluation(network, actionId);
  }
}

void KvDbImpAssocNetwork::listForEvaluation(KvDbAssocNetwork& network, KvDbObjectId actionId) {
  network.assertWriteEnabled();
  m_actionsToEvaluate.put({actionId});
  setStatus(network, kChangedDirectlyAssocStatus);
}

void KvDbImpAssocNetwork::unlistFromEvaluation(KvDbAssocNetwork& network, KvDbObjectId actionId) {
  network.assertWriteEnabled();
  m_actionsToEvaluate.remove(actionId);
  // With two actions listed, the first to leave changes nothing about the network; the second
  // takes it back to up to date.
  if (m_actionsToEvaluate.isEmpty()) setStatus(network, kIsUpToDateAssocStatus);
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::setStatus(KvDbAssocAction& network, KvDbAssocStatus newStatus,
                                                  bool notifyOwningNetwork, bool setInOwnedActions) {
  // A network lists actions to evaluate only while it is changed. When its evaluation fails with actions still waiting,
  // it stays changed, so that the next evaluation tries them again; the actions below still take the status given.
  const bool staysChanged = newStatus == kFailedToEvaluateAssocStatus && !m_actionsToEvaluate.isEmpty();
  // If the evaluation fails while one action is still listed, the network gets the changed status
  // here, while the loop below would still give its actions the failed one.
  KvDbImpAssocAction::setStatus(network, staysChanged ? kChangedDirectlyAssocStatus : newStatus, notifyOwningNetwork,
                                setInOwnedActions);
  // While a pass is evaluating, the status is not handed down, even if `setInOwnedActions` asks
  // for it.
  if (!setInOwnedActions || isEvaluationRunning(network.database())) return Kvsys::eOk;

  for (const KvDbObjectId id : actionsBelow(network)) {
    if (const auto action = open<KvDbAssocAction>(id, kForWrite)) {
      // The walk already covers nested networks. Were the owning networks notified, each action
      // could alter their lists and the status that was just set.
      action->setStatus(newStatus, /*notifyOwningNetwork=*/false);
    }
  }
  return Kvsys::eOk;
}
