#include "database/object.h"

#include "base/scope_guard.h"
#include "database/attached_reactors.h"
#include "database/database.h"
#include "database/dictionary.h"
#include "database/eval_variant.h"
#include "database/object_ptr.h"
#include "database/object_reactor.h"
#include "filing/containers/messages.h"
#include "filing/dwg_filer.h"

KV_DEFINE_HOST_CLASS(KvDbObject, rx::abstract(L"ZeRiObject"));
KV_DEFINE_HOST_CLASS(KvDbObjectReactor, rx::abstract(L"ZeRiObjectReactor"));

KvDbImpObject::~KvDbImpObject() = default;

KvDbObject::KvDbObject() = default;
KvDbObject::~KvDbObject() = default;

KvDbImpObject& KvDbObject::behaviour() const {
  static KvDbImpObject hostDefaults;
  return m_imp ? *m_imp : hostDefaults;
}

void KvDbObject::setOwnerId(KvDbObjectId ownerId) {
  assertWriteEnabled();
  m_ownerId = ownerId;
}

const KvArray<KvDbEvalVariant>& KvDbObject::xData() const {
  static const KvArray<KvDbEvalVariant> kNone;
  assertReadEnabled();
  return m_xData ? *m_xData : kNone;
}

void KvDbObject::setXData(KvArray<KvDbEvalVariant> values) {
  assertWriteEnabled();
  m_xData = values.isEmpty() ? nullptr : std::make_unique<KvArray<KvDbEvalVariant>>(std::move(values));
}

bool KvDbObject::isUndoing() const { return database() && database()->state().isUndoing; }

void KvDbObject::composeForLoad(KvDb::FileType fileType, KvDb::KvDbDwgVersion version, KvDbAuditInfo* auditInfo) {
  behaviour().composeForLoad(*this, fileType, version, auditInfo);
}

void KvDbObject::decomposeForSave(KvDb::FileType fileType, KvDb::KvDbDwgVersion version) {
  behaviour().decomposeForSave(*this, fileType, version);
}

void KvDbObject::audit(KvDbAuditInfo& auditInfo) { behaviour().audit(*this, auditInfo); }

Kvsys::ErrorStatus KvDbObject::subErase(bool erasing) { return behaviour().subErase(*this, erasing); }

Kvsys::ErrorStatus KvDbObject::handOverTo(KvDbObject& successor) {
  if (m_id.isNull()) return Kvsys::eNotInDatabase;
  if (successor.m_id) return Kvsys::eAlreadyExists;
  assertWriteEnabled();

  successor.m_id = std::exchange(m_id, kNullId);
  successor.m_id.stub()->object = &successor;
  successor.m_isModified = std::exchange(m_isModified, false);
  successor.m_ownerId = std::exchange(m_ownerId, kNullId);
  successor.m_extensionDictionary = std::exchange(m_extensionDictionary, kNullId);
  successor.m_xData = std::move(m_xData);
  successor.m_reactors.swap(m_reactors);
  return Kvsys::eOk;
}

KvDbObjectPtr<KvDbObject> KvDbObject::clone() const {
  auto copy = createObject(isA());
  if (!copy) kvThrow(Kvsys::eNotApplicable);
  if (const auto status = copy->copyFrom(this); status != Kvsys::eOk) kvThrow(status);
  return copy;
}

Kvsys::ErrorStatus KvDbObject::copyFrom(const KvRxObject* other) {
  if (!other || other->isA() != isA()) return Kvsys::eWrongObjectType;
  KvDbDwgFiler filer(KvDb::kCopyFiler, database());
  KV_RETURN_IF_FAILED(cast(other)->dwgOutFields(filer));
  return dwgInFields(filer);
}

KvDbObjectId KvDbObject::createExtensionDictionary() {
  if (extensionDictionary().isNull()) {
    if (!database()) kvThrow(Kvsys::eNoDatabase);
    assertWriteEnabled();
    m_extensionDictionary = database()->addKvDbObject(*makeObject<KvDbDictionary>(), m_id);
  }
  return m_extensionDictionary;
}

bool KvDbObject::releaseExtensionDictionary() {
  if (const auto dictionary = open<KvDbDictionary>(m_extensionDictionary, kForWrite)) {
    if (!dictionary->isEmpty()) return false;
    assertWriteEnabled();
    dictionary->erase();
  }
  m_extensionDictionary = kNullId;
  return true;
}

void kvdbThrowNotThatKindOfClass(const KvDbObject& object, const KvRxClass* wanted) {
  throw KvError_NotThatKindOfClass(object.isA(), wanted, filing::recordName(object));
}
