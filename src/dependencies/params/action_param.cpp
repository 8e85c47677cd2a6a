/*
 * Gives an action's parameter its name, its status and its place under an action. The public class
 * asserts read or write access and forwards to the implementation object, which stores, files and
 * compares the values. A status change is stored first and then, on request, passed to the action
 * found by climbing the owners. Filing goes from the host's part to the virtual overloads that
 * take an id, so a derived class can add its fields after these.
 */
#include <unordered_set>

#include "assoc/action.h"
#include "database/object_ptr.h"
#include "dependencies/own_fields.h"
#include "dependencies/params/action_param_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocActionParam,
                   rx::filed(L"ZeRiAssocActionParam", L"ACDBASSOCACTIONPARAM", {.dwg = 27, .maintenance = 8}));

KvDbAssocActionParam::KvDbAssocActionParam(KvDbAssocCreateImpObject createImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocActionParam>());
}

KvDbImpAssocActionParam& KvDbAssocActionParam::imp() const {
  return static_cast<KvDbImpAssocActionParam&>(*impObject());
}

const KvString& KvDbAssocActionParam::name() const {
  assertReadEnabled();
  return imp().name();
}

Kvsys::ErrorStatus KvDbAssocActionParam::setName(const KvString& name) {
  assertWriteEnabled();
  imp().setName(name);
  return Kvsys::eOk;
}

KvDbObjectId KvDbAssocActionParam::parentAction() const {
  // In a damaged file, parameters may own each other.
  std::unordered_set<KvDbObjectId> passed;
  // Climbs while the owner is itself a parameter. If A and B own each other, the climb from A
  // passes B and A once, stops at the second meeting with B, and the cast below throws because B
  // is no action.
  auto owner = open(ownerId());
  while (cast(owner.get()) && passed.insert(owner.id()).second) owner = open(owner->ownerId());
  typedCast<KvDbAssocAction>(owner.get());
  return owner.id();
}

KvDbAssocStatus KvDbAssocActionParam::status(bool) const {
  assertReadEnabled();
  return imp().status();
}

Kvsys::ErrorStatus KvDbAssocActionParam::setStatus(KvDbAssocStatus newStatus, bool notifyParentAction,
                                                   bool setInOwnedActions) {
  // A status that does not replace the current one ends here, before write access is needed, and
  // is not passed on.
  if (!statusReplaces(newStatus, status())) return Kvsys::eOk;
  assertWriteEnabled();
  imp().writeStatus(newStatus);
  const auto action = open<KvDbAssocAction>(notifyParentAction ? parentAction() : kNullId, kForWrite);
  return action ? action->setStatus(newStatus, /*notifyOwningNetwork=*/true, setInOwnedActions) : Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocActionParam::detachDependencies() {
  assertWriteEnabled();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocActionParam::getDependencies(bool, bool, KvDbObjectIdArray&) const {
  assertReadEnabled();
  return Kvsys::eNotImplemented;
}

template <class Self, class Io>
void KvDbImpAssocActionParam::fileFields(Self& self, Io& io) {
  constexpr int kVersionWithSpareNumber = 1;
  // This choice counts for writing only: a kVersion29 file gets version 0 and no spare number, a
  // later one version 1 and a zero. Reading replaces it with the stored version.
  int version = io.fileVersion() > KvDb::kVersion29 ? kVersionWithSpareNumber : 0;
  io.marker(L"ZeRiAssocActionParam");
  if constexpr (Io::kIsReading) {
    version = io.readVersion();
    io.require(version == 0 || version == kVersionWithSpareNumber);
  } else {
    io.version(version);
  }
  if (version == kVersionWithSpareNumber) {
    int spare = 0;
    io.int32(90, spare);
    // A spare number other than zero is refused in DWG but accepted in DXF, where it is dropped.
    io.require(spare == 0 || !Io::kIsDxf);
  }
  io.string(1, self.m_name);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::dwgInFields(KvDbDwgFiler& filer, KvDbObjectId) {
  // The static type of *this selects the fields, so this files the base fields only, also for an
  // object of a derived class.
  return readOwnFields(*this, filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::dwgOutFields(KvDbDwgFiler& filer, KvDbObjectId) const {
  return writeOwnFields(*this, filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::dxfInFields(KvDbDxfFiler& filer, KvDbObjectId) {
  return readOwnFields(*this, filer);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::dxfOutFields(KvDbDxfFiler& filer, KvDbObjectId) const {
  return writeOwnFields(*this, filer);
}

KV_DEFINE_OBJECT_FILING(KvDbImpAssocActionParam, dwgInFields(filer, object.objectId()),
                        dwgOutFields(filer, object.objectId()), dxfInFields(filer, object.objectId()),
                        dxfOutFields(filer, object.objectId()));

KvDifferences KvDbImpAssocActionParam::compareWith(KvDbObjectId otherId, KvDb::KvDbDwgVersion version) const {
  const auto other = open<KvDbAssocActionParam>(otherId);
  return other ? compareWith(&other->imp(), version) : KvDifferences{difference::kObjectError};
}

KvDifferences KvDbImpAssocActionParam::compareWith(const KvDbImpAssocActionParam* other, KvDb::KvDbDwgVersion) const {
  KvDifferences differences;
  if (other) compareValues(differences, m_name, other->m_name, difference::kOrder);
  return differences;
}
