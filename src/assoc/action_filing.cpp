// An action's record, and the exchange of its parameters with the body that keeps them in old files.

#include <cinttypes>
#include <string>

#include "assoc/action_body_impl.h"
#include "assoc/action_impl.h"
#include "assoc/record_filing.h"
#include "base/error.h"
#include "database/host_services.h"
#include "database/ownership.h"
#include "dependencies/params/action_param.h"

namespace {

constexpr const wchar_t* kMarker = L"ZeRiAssocAction";
// Stands before each of the two parameter lists.
constexpr int kParamListVersion = 0;

bool keepsParamsInBody(KvDb::KvDbDwgVersion fileVersion) {
  return fileVersion <= KvDbImpAssocActionBody::kLastLegacyFileVersion;
}

// One release wrote every dependency as a hard-owner id, whatever its flag said.
bool hardOwnsEveryDependency(const KvDbFiler& filer) {
  return filer.version() == KvDb::kVersion27 && filer.maintenanceVersion() == 25;
}

// DWG has a flag for "owned"; DXF tells it by the group code.
template <class Io>
void fileDependency(Io& io, KvDbObjectId& id, bool& isOwned, bool isAlwaysHard = false) {
  if constexpr (!Io::kIsDxf) {
    io.boolean(isOwned);
  } else if constexpr (Io::kIsReading) {
    isOwned = io.isAt(360);
  }
  if (isOwned || (isAlwaysHard && !Io::kIsDxf)) {
    io.hardOwner(360, id);
  } else {
    io.softPointer(330, id);
  }
}

KvDbImpAssocActionBody* impOf(const KvDbObjectPtr<KvDbAssocActionBody>& body) {
  return KvDbImpAssocActionBody::getImpObject(body.get());
}

}  // namespace

template <class Self, class Io>
void KvDbImpAssocAction::fileState(Self& self, Io& io) {
  io.int32(90, self.m_status);
  io.softPointer(330, self.m_owningNetworkId);
  io.hardOwner(360, self.m_bodyId);
  io.int32(90, self.m_actionIndex);
  io.int32(90, self.m_maximumDependencyIndex);
}

template <class Self, class Io>
void KvDbImpAssocAction::fileParams(Self& self, Io& io) {
  io.version(kParamListVersion);
  io.list(90, self.m_paramIds, [&](auto& id) { io.hardOwner(360, id); });
  io.version(kParamListVersion);
  fileValueParams(io, self.m_valueParams);
}

template <class Reader>
Kvsys::ErrorStatus KvDbImpAssocAction::readRecord(Reader in) {
  in.marker(kMarker);
  const auto version = static_cast<std::int16_t>(in.readVersion());
  // DXF files with version 0 exist; they have the layout of version 1.
  if (!in.require(version <= kRecordWithParams && (Reader::kIsDxf || version >= kRecordWithoutParams))) {
    return in.status();
  }
  m_filedVersion = version;
  m_dependencies.clear();
  m_paramIds.clear();
  m_valueParams.clear();

  fileState(*this, in);
  const bool isAlwaysHard = version == kRecordWithoutParams && hardOwnsEveryDependency(in.filer());
  int count = 0;
  in.int32(90, count);
  in.repeat(count, [&] {
    KvDbObjectId id;
    bool isOwned = false;
    fileDependency(in, id, isOwned, isAlwaysHard);
    if (in.ok()) m_dependencies.append(id, isOwned);
  });
  if (version == kRecordWithParams) fileParams(*this, in);
  return in.status();
}

// Such a record has no place for the parameters; only a body of some kinds keeps them in its own record.
void KvDbImpAssocAction::refuseToLoseParams(KvDb::KvDbDwgVersion fileVersion) const {
  if (m_paramIds.isEmpty() && m_valueParams.isEmpty()) return;
  const KvDbImpAssocActionBody* const bodyImp = impOf(open<KvDbAssocActionBody>(m_bodyId));
  if (bodyImp && bodyImp->keepsParamsInOldFiles()) return;
  const std::string holder = bodyImp ? "its body cannot keep" : "it has no body to keep";
  throw KvError(Kvsys::eNotApplicable,
                holder + " its parameters in a file of version " + std::to_string(static_cast<int>(fileVersion)) +
                    ", so it can be saved only in version " +
                    std::to_string(static_cast<int>(KvDbImpAssocActionBody::kLastLegacyFileVersion) + 1) + " or later");
}

template <class Writer>
Kvsys::ErrorStatus KvDbImpAssocAction::writeRecord(Writer out) const {
  const std::int16_t version = keepsParamsInBody(out.fileVersion()) ? kRecordWithoutParams : kRecordWithParams;
  if (version == kRecordWithoutParams) refuseToLoseParams(out.fileVersion());
  out.marker(kMarker);
  out.version(version);

  fileState(*this, out);
  const bool isAlwaysHard = version == kRecordWithoutParams && hardOwnsEveryDependency(out.filer());
  const int count = m_writesDependencyList ? m_dependencies.length() : 0;
  out.int32(90, count);
  for (int i = 0; i < count; ++i) {
    KvDbObjectId id = dependencyIds()[i];
    bool isOwned = m_dependencies.isOwnedAt(i);
    fileDependency(out, id, isOwned, isAlwaysHard);
  }
  if (version == kRecordWithParams) fileParams(*this, out);
  return out.status();
}

Kvsys::ErrorStatus KvDbImpAssocAction::dwgInFields(KvDbObject& action, KvDbDwgFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpObject::dwgInFields(action, filer));
  return readRecord(DwgRecordReader(filer));
}

Kvsys::ErrorStatus KvDbImpAssocAction::dwgOutFields(const KvDbObject& action, KvDbDwgFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpObject::dwgOutFields(action, filer));
  return writeRecord(DwgRecordWriter(filer));
}

Kvsys::ErrorStatus KvDbImpAssocAction::dxfInFields(KvDbObject& action, KvDbDxfFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpObject::dxfInFields(action, filer));
  return readRecord(DxfRecordReader(filer));
}

Kvsys::ErrorStatus KvDbImpAssocAction::dxfOutFields(const KvDbObject& action, KvDbDxfFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpObject::dxfOutFields(action, filer));
  return writeRecord(DxfRecordWriter(filer));
}

void KvDbImpAssocAction::decomposeForSave(KvDbObject&, KvDb::FileType, KvDb::KvDbDwgVersion version) {
  if (!keepsParamsInBody(version)) return;
  const auto body = open<KvDbAssocActionBody>(m_bodyId);
  if (KvDbImpAssocActionBody* const bodyImp = impOf(body)) bodyImp->legacyParams() = {m_paramIds, m_valueParams};
}

void KvDbImpAssocAction::composeForLoad(KvDbObject& action, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                                        KvDbAuditInfo* auditInfo) {
  const std::int16_t filedVersion = std::exchange(m_filedVersion, kRecordWithParams);
  const auto body = open<KvDbAssocActionBody>(m_bodyId);
  if (!body) return;

  if (composesOnLoad(action, fileType)) {
    body->composeForLoad(fileType, version, auditInfo);
    // Any other object that the list names composes as every record does. An action among them would compose the
    // actions that it owns in turn, as deep as a file nests them.
    for (const KvDbObjectId id : KvDbObjectIdArray(m_paramIds)) {
      const auto param = open<KvDbAssocActionParam>(id, kForWrite);
      if (param && param->ownerId() == action.objectId()) param->composeForLoad(fileType, version, auditInfo);
    }
  }
  if (filedVersion < kRecordWithParams && impOf(body)) {
    takeParamsFromLegacyBody(action, *impOf(body));
    body->composeForLoad(fileType, version, auditInfo);
  }
}

bool KvDbImpAssocAction::composesOnLoad(const KvDbObject& action, KvDb::FileType fileType) {
  return fileType != KvDb::kDwgFile || !action.database() || kvdbDatabaseService().composesOnLoad(*action.database());
}

void KvDbImpAssocAction::takeParamsFromLegacyBody(const KvDbObject& action, const KvDbImpAssocActionBody& body) {
  const KvDbObjectId actionId = action.objectId();
  const bool hadParams = !m_paramIds.isEmpty();
  m_paramIds = body.legacyParams().paramIds;
  m_valueParams = body.legacyParams().valueParams;
  if (hadParams) return;
  for (const KvDbObjectId id : m_paramIds) {
    const auto param = open(id, kForWrite);
    if (!param) continue;
    // Taken over, such a parameter would leave the action owning itself, and composing it would never end.
    if (kvdbIsOwnedBy(actionId, id)) {
      const KvString name = KvString::format(L"action %" PRIX64, actionId.handle());
      throw KvError(Kvsys::eDamagedFile,
                    name.toUtf8() + ": its parameters include the action itself or an object above it");
    }
    // The body owned what it kept, and a parameter that nothing owns is the action's. What another object owns stays
    // with it, as it does when a newer file lists it, and so does a table of the drawing, which nothing owns either.
    const bool isUnownedParam = param->ownerId().isNull() && param->isKindOf(KvDbAssocActionParam::desc());
    if (param->ownerId() == m_bodyId || isUnownedParam) param->setOwnerId(actionId);
  }
}
