// Auditing an action, and comparing two.

#include "assoc/action_body.h"
#include "assoc/action_impl.h"
#include "assoc/network_impl.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"

namespace {

// The host's messages have no text for these values.
constexpr const wchar_t* kOwningNetworkText = L"owning network";
constexpr const wchar_t* kOwningActionText = L"owning action";

// Answers whether the lists are equally long; only then are their objects compared.
bool compareIdLists(KvDifferences& differences, const KvDbObjectIdArray& a, const KvDbObjectIdArray& b) {
  if (!compareValues(differences, a.length(), b.length())) return false;
  for (int i = 0; i < a.length(); ++i) compareClasses(differences, a[i], b[i]);
  return true;
}

// The network that lists an action: the one that owns it, or, for the network of a space or a block, which a dictionary
// owns, the top-level network.
KvDbObjectId listingNetworkOf(const KvDbAssocAction& action) {
  if (open<KvDbAssocNetwork>(action.ownerId())) return action.ownerId();
  const KvDbObjectId topLevelId = KvDbAssocNetwork::getInstanceFromDatabase(action.database(), false);
  const auto topLevel = open<KvDbAssocNetwork>(topLevelId);
  return topLevel && impOf(*topLevel).actionIds().contains(action.objectId()) ? topLevelId : kNullId;
}

}  // namespace

KvDifferences KvDbImpAssocAction::compareWith(const KvDbImpAssocAction& other, KvDb::KvDbDwgVersion version) const {
  KvDifferences differences;
  compareValues(differences, m_status, other.m_status, difference::kNotError);
  compareClasses(differences, m_owningNetworkId, other.m_owningNetworkId);
  compareClasses(differences, m_bodyId, other.m_bodyId);
  compareValues(differences, m_actionIndex, other.m_actionIndex);
  compareValues(differences, m_maximumDependencyIndex, other.m_maximumDependencyIndex, difference::kNotError);
  if (compareIdLists(differences, dependencyIds(), other.dependencyIds()) &&
      compareIdLists(differences, m_paramIds, other.m_paramIds) &&
      compareValues(differences, m_valueParams.length(), other.m_valueParams.length())) {
    for (int i = 0; i < m_valueParams.length(); ++i) {
      differences.appendAll(m_valueParams[i]->compareWith(*other.m_valueParams[i], version));
    }
  }
  return differences;
}

void KvDbImpAssocAction::audit(KvDbObject& object, KvDbAuditInfo& auditInfo) {
  KvDbAssocAction& action = *typedCast<KvDbAssocAction>(&object);
  auditOwningNetwork(action, auditInfo);
  auditStatus(action, auditInfo);
  auditParams(action, auditInfo);
  auditDependencyOwners(action, auditInfo);
  // Actions of derived classes need no body.
  if (action.isA() == KvDbAssocAction::desc()) auditBody(action, auditInfo);
}

// A damaged file may name another kind of object as the network.
void KvDbImpAssocAction::auditOwningNetwork(KvDbAssocAction& action, KvDbAuditInfo& auditInfo) {
  if (!open(m_owningNetworkId) || m_owningNetworkId.isKindOf(KvDbAssocNetwork::desc())) return;

  if (auditInfo.fixErrors()) {
    action.assertWriteEnabled();
    m_owningNetworkId = listingNetworkOf(action);
  }
  reportAssocAuditError(auditInfo, action, kOwningNetworkText, KvDbMessage::kInvalid, KvDbMessage::kRepaired,
                        auditInfo.fixErrors() ? 1 : 0);
}

void KvDbImpAssocAction::auditStatus(KvDbAssocAction& action, KvDbAuditInfo& auditInfo) {
  const auto network = open<KvDbAssocNetwork>(m_owningNetworkId);
  if (!network || isRequestStatus(m_status)) return;
  if (!impOf(*network).actionsToEvaluate().contains(action.objectId())) return;

  if (auditInfo.fixErrors()) setStatus(action, kChangedDirectlyAssocStatus, /*notifyOwningNetwork=*/false);
  reportAssocAuditError(auditInfo, action, KvDbMessage::kActionStatus, KvDbMessage::kInvalid,
                        KvDbMessage::kSetToChanged, auditInfo.fixErrors() ? 1 : 0);
}

void KvDbImpAssocAction::auditParams(KvDbAssocAction& action, KvDbAuditInfo& auditInfo) {
  if (!m_paramIds.contains(kNullId)) return;

  if (auditInfo.fixErrors()) m_paramIds.removeIf([](KvDbObjectId id) { return id.isNull(); });
  reportAssocAuditError(auditInfo, action, KvDbMessage::kActionParameter, KvDbMessage::kNullId, KvDbMessage::kRemoved,
                        auditInfo.fixErrors() ? 1 : 0);
}

// A damaged file may give a dependency that the action lists as its own another kind of object for its owner, which
// stops every evaluation of the action; the action takes it back. One that it lists as not its own may be kept
// anywhere.
void KvDbImpAssocAction::auditDependencyOwners(KvDbAssocAction& action, KvDbAuditInfo& auditInfo) {
  for (int i = 0; i < m_dependencies.length(); ++i) {
    if (!m_dependencies.isOwnedAt(i)) continue;
    const auto dependency = open<KvDbAssocDependency>(m_dependencies.ids()[i]);
    if (!dependency || !open(dependency->ownerId()) || dependency->ownerId().isKindOf(KvDbAssocAction::desc()))
      continue;

    if (auditInfo.fixErrors()) reopenForWrite(*dependency)->setOwnerId(action.objectId());
    reportAssocAuditError(auditInfo, *dependency, kOwningActionText, KvDbMessage::kInvalid, KvDbMessage::kRepaired,
                          auditInfo.fixErrors() ? 1 : 0);
  }
}

void KvDbImpAssocAction::auditBody(KvDbAssocAction& action, KvDbAuditInfo& auditInfo) {
  if (open<KvDbAssocActionBody>(m_bodyId) || action.isActionBodyAProxy()) return;

  reportAssocAuditError(auditInfo, action, KvDbMessage::kActionBody, KvDbMessage::kInvalid, KvDbMessage::kRemoved, 0);
  if (!auditInfo.fixErrors()) return;
  action.setOwningNetwork(kNullId, /*alsoSetAsDatabaseOwner=*/false);
  action.erase();
  auditInfo.errorsFixed(1);
}

void reportAssocAuditError(KvDbAuditInfo& auditInfo, const KvDbObject& object, KvDbMessage value, KvDbMessage fault,
                           KvDbMessage remedy, int fixedCount) {
  if (!object.database()) return;
  reportAssocAuditError(auditInfo, object, kvdbDatabaseService().messageText(*object.database(), value), fault, remedy,
                        fixedCount);
}

void reportAssocAuditError(KvDbAuditInfo& auditInfo, const KvDbObject& object, const KvString& value, KvDbMessage fault,
                           KvDbMessage remedy, int fixedCount) {
  if (!object.database()) return;
  const auto text = [&](KvDbMessage message) { return kvdbDatabaseService().messageText(*object.database(), message); };
  auditInfo.printError(object, value, text(fault), text(remedy));
  auditInfo.errorsFound(1);
  auditInfo.errorsFixed(fixedCount);
}
