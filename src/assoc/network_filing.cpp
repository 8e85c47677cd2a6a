// The network's record, its part in loading and saving, and its audit.

#include <unordered_set>

#include "assoc/network_impl.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

constexpr const wchar_t* kSubclassMarker = L"ZeRiAssocNetwork";
constexpr int kRecordVersion = 0;
constexpr int kReferenceCode = 330;
constexpr int kOwnerCode = 360;
// The host's messages have no text for this value.
constexpr const wchar_t* kStrangerText = L"object listed as an action";

using Entries = std::vector<ActionList::Entry>;

// DWG has a flag for an owned action; DXF tells by the group code.
template <class Io, class Entry>
void fileAction(Io& io, Entry& action) {
  // Ownership must be known before the id is read, since it decides how the id is filed. When DXF
  // is written neither branch runs: an owned action goes out under 360, another under 330.
  if constexpr (!Io::kIsDxf) {
    io.boolean(action.isOwned);
  } else if constexpr (Io::kIsReading) {
    action.isOwned = io.isAt(kOwnerCode);
    // A group that is neither 360 nor 330 cannot hold an action's id. At the end of the data
    // nothing is thrown here, and the read that follows meets the end itself.
    if (!action.isOwned && !io.isAt(kReferenceCode) && !io.filer().atEnd()) kvThrow(Kvsys::eWrongDxfGroup);
  }
  if (action.isOwned) {
    io.hardOwner(kOwnerCode, action.id);
  } else {
    io.softPointer(kReferenceCode, action.id);
  }
}

void dropNullIds(Entries& entries) {
  std::erase_if(entries, [](const ActionList::Entry& entry) { return entry.id.isNull(); });
}

Entries withoutNullsAndDuplicates(Entries entries) {
  // Null is in the set from the start, so a null id counts as met already. The first of equal ids
  // stays in its place: A, null, B, A becomes A, B.
  std::unordered_set<KvDbObjectId> met = {kNullId};
  std::erase_if(entries, [&](const ActionList::Entry& entry) { return !met.insert(entry.id).second; });
  return entries;
}

}  // namespace

template <class Reader>
Kvsys::ErrorStatus KvDbImpAssocNetwork::readLists(KvDbObject& network, Reader in) {
  // Both lists are read into locals and assigned together, so an exception on the way leaves the
  // old ones in place.
  Entries actions;
  Entries actionsToEvaluate;
  in.marker(kSubclassMarker);
  in.readVersion();
  in.int32(90, m_maxActionIndex);
  in.list(90, actions, [&](auto& action) { fileAction(in, action); });
  in.list(90, actionsToEvaluate, [&](auto& action) { in.softPointer(kReferenceCode, action.id); });

  // Null ids are dropped, and the later status check is asked for, only when the data come from a
  // file. The flag stays off for a network without actions, and fixStatusConsistency clears it on
  // its first run.
  if (in.filer().isFileFiler()) {
    dropNullIds(actions);
    dropNullIds(actionsToEvaluate);
    m_checkStatusConsistency = !actions.empty();
  }
  m_actionIds.assign(actions);
  m_actionsToEvaluate.assign(actionsToEvaluate);
  // Told last, so that the index finds the new lists in place.
  if (KvDbAssocActionIndex* const index = indexOn(network)) index->actionsReplaced();
  return in.status();
}

template <class Writer>
Kvsys::ErrorStatus KvDbImpAssocNetwork::writeLists(Writer out) const {
  out.marker(kSubclassMarker);
  out.version(kRecordVersion);
  out.int32(90, m_maxActionIndex);
  out.list(90, m_actionIds.entries(), [&](const auto& action) { fileAction(out, action); });
  // Pending actions go out as plain references in their order; whether one is owned stands in the
  // first list alone.
  out.list(90, m_actionsToEvaluate.ids(), [&](KvDbObjectId id) { out.softPointer(kReferenceCode, id); });
  return out.status();
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::dwgInFields(KvDbObject& network, KvDbDwgFiler& filer) {
  // The action part precedes the network's lists in the record, so it is read first, and a failure
  // there leaves the lists unread.
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dwgInFields(network, filer));
  return readLists(network, DwgRecordReader(filer, Kvsys::eWrongDxfGroup));
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::dwgOutFields(const KvDbObject& network, KvDbDwgFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dwgOutFields(network, filer));
  return writeLists(DwgRecordWriter(filer));
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::dxfInFields(KvDbObject& network, KvDbDxfFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dxfInFields(network, filer));
  return readLists(network, DxfRecordReader(filer, Kvsys::eWrongDxfGroup));
}

Kvsys::ErrorStatus KvDbImpAssocNetwork::dxfOutFields(const KvDbObject& network, KvDbDxfFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dxfOutFields(network, filer));
  return writeLists(DxfRecordWriter(filer));
}

// In this and the next, the walk goes through the nested networks itself, so that they have only their action part to
// see to.
void KvDbImpAssocNetwork::decomposeForSave(KvDbObject& network, KvDb::FileType fileType, KvDb::KvDbDwgVersion version) {
  KvDbImpAssocAction::decomposeForSave(network, fileType, version);
  for (const KvDbObjectId id : actionsBelow(network)) {
    if (const auto nested = open<KvDbAssocNetwork>(id, kForWrite)) {
      // The qualified call passes over the override, which would start a walk of its own: an
      // action in a nested network would then be decomposed once from here and once from there.
      impOf(*nested).KvDbImpAssocAction::decomposeForSave(*nested, fileType, version);
    } else if (const auto action = open(id, kForWrite)) {
      action->decomposeForSave(fileType, version);
    }
  }
}

void KvDbImpAssocNetwork::composeForLoad(KvDbObject& network, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                                         KvDbAuditInfo* auditInfo) {
  KvDbImpAssocAction::composeForLoad(network, fileType, version, auditInfo);
  if (!composesOnLoad(network, fileType)) return;

  // Loading reaches only the actions that are owned, whereas decomposeForSave goes through the
  // referenced ones as well.
  for (const KvDbObjectId id : actionsBelow(network, Members::kOwned)) {
    if (const auto nested = open<KvDbAssocNetwork>(id, kForWrite)) {
      impOf(*nested).KvDbImpAssocAction::composeForLoad(*nested, fileType, version, auditInfo);
    } else if (const auto action = open(id, kForWrite)) {
      action->composeForLoad(fileType, version, auditInfo);
    }
  }
}

void KvDbImpAssocNetwork::audit(KvDbObject& network, KvDbAuditInfo& auditInfo) {
  KvDbImpAssocAction::audit(network, auditInfo);
  const auto writable = reopenForWrite(*typedCast<KvDbAssocNetwork>(&network));
  // Strangers go first, so that a repair of the pending list works on what is left. Dead ids are
  // dropped last, without a report and whether or not the audit is to fix errors.
  auditActionKinds(*writable, auditInfo);
  auditActionsToEvaluate(*writable, auditInfo);
  dropDeadIds(*writable);
}

void KvDbImpAssocNetwork::auditActionsToEvaluate(KvDbAssocNetwork& network, KvDbAuditInfo& auditInfo) {
  const bool fix = auditInfo.fixErrors();
  // For a pending list A, null, A the sound one is A: one entry against three shows the damage.
  const Entries sound = withoutNullsAndDuplicates(m_actionsToEvaluate.entries());
  const bool isListDamaged = std::ssize(sound) != m_actionsToEvaluate.size();
  // A network with pending actions needs a request status, since getDependentActionsToEvaluate
  // otherwise returns before naming them to the graph.
  const bool isStatusWrong = !sound.empty() && !isRequestStatus(status());
  if (!isListDamaged && !isStatusWrong) return;

  if (fix) {
    network.assertWriteEnabled();
    m_actionsToEvaluate.assign(sound);
    if (isStatusWrong) setStatus(network, kChangedDirectlyAssocStatus);
  }
  reportAssocAuditError(auditInfo, network, KvDbMessage::kActionsToEvaluate, KvDbMessage::kInvalid,
                        KvDbMessage::kRepaired, /*fixedCount=*/fix ? 1 : 0);
}

// A damaged file may list another kind of object among the actions, which no evaluation of the network gets past.
void KvDbImpAssocNetwork::auditActionKinds(KvDbAssocNetwork& network, KvDbAuditInfo& auditInfo) {
  KvDbObjectIdArray strangers = m_actionIds.ids();
  strangers.appendAll(m_actionsToEvaluate.ids());
  // What remains are objects that open and are no actions; ids that do not open are left to
  // dropDeadIds.
  strangers.removeIf([](KvDbObjectId id) { return !open(id) || id.isKindOf(KvDbAssocAction::desc()); });
  if (strangers.isEmpty()) return;

  const bool fix = auditInfo.fixErrors();
  if (fix) {
    network.assertWriteEnabled();
    for (const KvDbObjectId id : strangers) {
      m_actionIds.remove(id);
      m_actionsToEvaluate.remove(id);
    }
  }
  reportAssocAuditError(auditInfo, network, kStrangerText, KvDbMessage::kInvalid, KvDbMessage::kRemoved, fix ? 1 : 0);
}

void KvDbImpAssocNetwork::dropDeadIds(KvDbAssocNetwork& network) {
  for (const KvDbObjectId id : m_actionIds.ids()) {
    if (open(id)) continue;
    network.assertWriteEnabled();
    m_actionIds.remove(id);
    m_actionsToEvaluate.remove(id);
  }
}
