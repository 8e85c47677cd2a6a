/*
 * Supplies what a plain body does: it makes an action and body pair in a network, files this
 * class's part of the record and gives the default answers to the cloning overrides. Each
 * object-level filing method runs the base class first and then its own part. Helpers at the end
 * go from an action to the entity it writes, or to its body's implementation.
 */
#include "assoc/action_body_impl.h"

#include "assoc/network.h"
#include "assoc/record_filing.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"
#include "entities/entity.h"

KvDbImpAssocActionBody::~KvDbImpAssocActionBody() = default;

Kvsys::ErrorStatus KvDbImpAssocActionBody::createActionAndActionBodyAndPostToDatabase(const KvRxClass* bodyClass,
                                                                                      KvDbObjectId networkId,
                                                                                      KvDbObjectId& actionId,
                                                                                      KvDbObjectId& bodyId) {
  const auto network = open<KvDbAssocNetwork>(networkId, kForWrite);
  if (!network) return Kvsys::eInvalidInput;
  // The body is made before anything is added, so a wrong class leaves the database untouched. It
  // is added last because it needs the action's id as its owner.
  const auto body = createObject<KvDbAssocActionBody>(bodyClass);
  if (!body) return Kvsys::eInvalidInput;

  KvDbDatabase& database = *network->database();
  actionId = kvdbDatabaseService().addObject(database, *makeObject<KvDbAssocAction>(), networkId);
  KV_RETURN_IF_FAILED(network->addAction(actionId, /*isOwned=*/true));
  bodyId = kvdbDatabaseService().addObject(database, *body, actionId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocActionBody::dependentObjectClonedOverride(KvDbAssocActionBody&,
                                                                         const KvDbAssocDependency&, const KvDbObject&,
                                                                         const KvDbObject&) {
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbImpAssocActionBody::addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody&, KvDbIdMapping&,
                                                                             KvDbObjectIdArray&) {
  return Kvsys::eNotImplemented;
}

// One template serves reading and writing, so the order of its calls is the layout of the record
// in both directions. Reading stores the number and requires it to match the file's version: where
// bodyVersionFor gives 1, a record holding 2 is refused. Writing files the computed number, not
// m_bodyVersion, so the record suits the version being saved.
template <class Self, class Io>
void KvDbImpAssocActionBody::fileFields(Self& self, Io& io) {
  const int version = bodyVersionFor(io.fileVersion());
  io.marker(L"ZeRiAssocActionBody");
  if constexpr (Io::kIsReading) {
    io.int32(90, self.m_bodyVersion);
    io.require(self.m_bodyVersion == version);
  } else {
    io.int32(90, version);
  }
}

KV_DEFINE_RECORD_PART(KvDbImpAssocActionBody);

// The base part comes first in the record; stopping when it fails keeps this class from reading at
// a wrong position.
Kvsys::ErrorStatus KvDbImpAssocActionBody::dwgInFields(KvDbObject& body, KvDbDwgFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpObject::dwgInFields(body, filer));
  return dwgInFields(filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionBody::dwgOutFields(const KvDbObject& body, KvDbDwgFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpObject::dwgOutFields(body, filer));
  return dwgOutFields(filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionBody::dxfInFields(KvDbObject& body, KvDbDxfFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpObject::dxfInFields(body, filer));
  return dxfInFields(filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionBody::dxfOutFields(const KvDbObject& body, KvDbDxfFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpObject::dxfOutFields(body, filer));
  return dxfOutFields(filer);
}

// A null other gives an empty result, the same as two equal bodies.
KvDifferences KvDbImpAssocActionBody::compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion) const {
  KvDifferences differences;
  if (other) compareValues(differences, m_bodyVersion, other->m_bodyVersion);
  return differences;
}

// Asks for the written dependencies only and takes the first; any later ones are ignored. An empty
// list becomes a null id, and so a null result.
KvDbObjectId KvDbImpAssocActionBody::getArrayEntity(KvDbObjectId actionId) const {
  KvDbObjectIdArray outputIds;
  openOrThrow<KvDbAssocAction>(actionId)->getDependencies(/*readWanted=*/false, /*writeWanted=*/true, outputIds);
  const auto output = openTyped<KvDbAssocDependency>(outputIds.isEmpty() ? kNullId : outputIds.first());
  return output ? output->dependentOnObject() : kNullId;
}

// Both parameters must mean the same action: the id finds the entity and the reference receives
// the status. On null the status is already set.
KvDbObjectPtr<KvDbEntity> KvDbImpAssocActionBody::checkAccompanying(KvDbObjectId actionId,
                                                                    KvDbAssocAction& action) const {
  const KvDbObjectId entityId = getArrayEntity(actionId);
  auto entity = open<KvDbEntity>(entityId, kForWrite);
  if (!entity) {
    action.setStatus(entityId.isValid() ? kFailedToEvaluateAssocStatus : kErasedAssocStatus,
                     /*notifyOwningNetwork=*/false);
  }
  return entity;
}

// Any missing link counts as holding up. If the action does not open, the body id is null, no
// implementation is found and the answer is true; only an implementation that denies it gives
// false.
bool actionHoldsUpReaders(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  const auto body = open<KvDbAssocActionBody>(action ? action->actionBody() : kNullId);
  const KvDbImpAssocActionBody* const imp = KvDbImpAssocActionBody::getImpObject(body.get());
  return !imp || imp->holdsUpReaders();
}
