// The record of an array body, its completion after loading, and its audit.

#include "arrays/array_body_impl.h"
#include "arrays/parameters/array_filing.h"
#include "arrays/parameters/common_parameters_impl.h"
#include "arrays/structure.h"
#include "assoc/record_filing.h"
#include "database/audit_info.h"
#include "database/host_services.h"

namespace {

constexpr int kRecordVersion = 1;
// The host's messages have no text for these, so the audit says them in its own words.
constexpr const wchar_t* kItemCountText = L"item count of an associative array";
constexpr const wchar_t* kArrayEntityText = L"array entity of an associative array";
constexpr const wchar_t* kLeftAsItIsText = L"left as it is; its evaluation fails";
constexpr const wchar_t* kErasedWithItsActionText = L"erased with its action";

// The class name goes before the data, because the reader must create an object of that class
// before it can read into it.
template <class Filer>
void fileParameters(RecordWriter<Filer>& out, const KvSmartPtr<KvDbAssocArrayParameters>& parameters) {
  if (parameters) {
    out.string(1, parameters->isA()->name());
    out.embedded(parameters->imp());
  } else if (RecordWriter<Filer>::kIsDxf) {
    kvThrow(Kvsys::eNotApplicable);
  }
}

// Creates the parameters from the class name in the record, then lets them read their own data.
template <class Filer>
void fileParameters(RecordReader<Filer>& in, KvSmartPtr<KvDbAssocArrayParameters>& parameters) {
  KvString className;
  in.string(1, className);
  if (!in.ok()) return;
  const KvRxClass* const rxClass = kvrxFindKvRxClass(className);
  // The name comes from the file, so it must denote a registered class that can be instantiated
  // and is a kind of array parameters; otherwise nothing is created.
  const bool isUsable = rxClass && rxClass->isCreatable() && rxClass->isDerivedFrom(KvDbAssocArrayParameters::desc());
  parameters = isUsable ? createCounted<KvDbAssocArrayParameters>(rxClass) : nullptr;
  // The data is read only into parameters that exist and have an implementation.
  if (in.require(parameters && parameters->hasImp())) in.embedded(parameters->imp());
}

// The action is opened before the body is erased, while its owner can still be looked up. A body
// whose action cannot be opened is erased alone.
void eraseWithAction(KvDbObject& body) {
  const auto action = open<KvDbAssocAction>(body.ownerId(), kForWrite);
  reopenForWrite(body)->erase();
  if (!action) return;
  // The action lets go of the erased body and its dependencies before it is erased itself, so
  // nothing is left that refers to them.
  action->setActionBody(kNullId);
  action->removeAllDependencies(/*alsoEraseThem=*/true);
  action->erase();
}

}  // namespace

// One template serves both reading and writing, so the order of these calls is the layout of the
// record; the base classes' parts come first. The type of `io` selects the fileParameters
// overload.
template <class Self, class Io>
void KvDbImpAssocArrayActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocActionBody>(self, io);
  filePartOf<KvDbImpAssocParamBasedActionBody>(self, io);
  io.marker(L"ZeRiAssocArrayActionBody");
  fileFixedInt32(io, kRecordVersion);
  fileParameters(io, self.m_parameters);
  fileMatrix(io, self.m_transform);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocArrayActionBody);

void KvDbImpAssocArrayActionBody::composeForLoad(KvDbObject& body, KvDb::FileType, KvDb::KvDbDwgVersion,
                                                 KvDbAuditInfo*) {
  // Without usable parameters, the body stays as it was read.
  if (!parametersImp()) return;
  const Kvsys::ErrorStatus status = m_parameters->setOwner(*typedCast<KvDbAssocArrayActionBody>(&body));
  // Parameters that already have an owner are accepted; after any other failure, neither the
  // counts nor the transform are refreshed.
  if (status != Kvsys::eOk && status != Kvsys::eAlreadyOwned) return;
  parametersImp()->updateCachedCounts();
  // Evaluation takes a difference between this matrix and the entity's as a move by the user.
  // Starting from the entity's own avoids a false one after loading; if the entity cannot be
  // opened, the filed matrix stays.
  if (const auto entity = open<KvDbBlockReference>(getArrayEntity(body.ownerId()))) {
    m_transform = entity->blockTransform();
  }
}

// The checks run from worst to mildest and each fault returns, so a body reports at most one error
// per audit.
void KvDbImpAssocArrayActionBody::audit(KvDbObject& body, KvDbAuditInfo& auditInfo) {
  if (!body.database()) return;
  const auto text = [&](KvDbMessage message) { return kvdbDatabaseService().messageText(*body.database(), message); };
  // An array without its source block, or whose entity is something else, cannot be evaluated again.
  const auto eraseAsBroken = [&](const KvString& value, KvDbMessage fault) {
    auditInfo.errorsFound(1);
    auditInfo.printError(body, value, text(fault), kErasedWithItsActionText);
    // The fault is counted and printed in either case; only a fixing audit erases.
    if (!auditInfo.fixErrors()) return;
    eraseWithAction(body);
    auditInfo.errorsFixed(1);
  };
  if (!getSourceBTR(body.ownerId())) {
    eraseAsBroken(text(KvDbMessage::kArraySourceBlock), KvDbMessage::kMissing);
    return;
  }
  const KvDbObjectId entityId = getArrayEntity(body.ownerId());
  // Only an entity of the wrong kind is a fault here. One that cannot be opened at all passes, and
  // the layer step then does nothing.
  if (open(entityId) && !open<KvDbBlockReference>(entityId)) {
    eraseAsBroken(kArrayEntityText, KvDbMessage::kInvalid);
    return;
  }
  // Such an array is only reported: its evaluation fails, and the rest of the drawing stays as it is.
  if (asksForTooManyItems()) {
    auditInfo.errorsFound(1);
    auditInfo.printError(body, kItemCountText, text(KvDbMessage::kInvalid), kLeftAsItIsText);
    return;
  }
  if (auditInfo.fixErrors()) moveItemsToArrayLayer(entityId);
}

// Only the common parameters carry such counts; for another class the answer is false.
bool KvDbImpAssocArrayActionBody::asksForTooManyItems() const {
  const auto* const common = KvDbAssocArrayCommonParameters::cast(m_parameters.get());
  return common && common->hasImp() && common->imp().asksForTooManyItems();
}

// Expects the parameters to be present and does not test for them.
void KvDbImpAssocArrayActionBody::moveItemsToArrayLayer(KvDbObjectId arrayEntityId) const {
  const auto entity = open<KvDbBlockReference>(arrayEntityId);
  KvArray<KvDbAssocArrayItem*> items;
  if (!entity || m_parameters->getItems(items) != Kvsys::eOk) return;
  for (const KvDbAssocArrayItem* const item : items) {
    // An erased item is given the null id, so nothing opens and it is skipped.
    const auto reference = open<KvDbEntity>(item->isErased() ? kNullId : item->entityProvider(), kForWrite);
    if (reference && reference->layerId() != entity->layerId()) reference->setLayer(entity->layerId());
  }
}
