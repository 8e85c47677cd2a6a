/*
 * Keeps an ordered list of child parameter ids, and finds, adds, removes, erases, files and
 * compares the children through it. The public classes assert access and work on the list in the
 * implementation object; addParam and removeParam leave the owner of a child as it was. Erasing a
 * compound takes along the children that share its owner and remembers them for the reversal. The
 * osnap and path kinds put fields of their own after the compound's record, which has a further
 * part for point references.
 */
#include "assoc/record_filing.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "dependencies/own_fields.h"
#include "dependencies/params/compound_param_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocCompoundActionParam,
                   rx::filed(L"ZeRiAssocCompoundActionParam", L"ACDBASSOCCOMPOUNDACTIONPARAM",
                             {.dwg = 27, .maintenance = 8}));
KV_DEFINE_RX_CLASS(KvDbAssocPointRefActionParam,
                   rx::filed(L"ZeRiAssocPointRefActionParam", L"ACDBASSOCPointRefActionParam",
                             {.dwg = 27, .maintenance = 8}));
KV_DEFINE_RX_CLASS(KvDbAssocOsnapPointRefActionParam,
                   rx::filed(L"ZeRiAssocOsnapPointRefActionParam", L"ACDBASSOCOSNAPPOINTREFACTIONPARAM",
                             {.dwg = 31, .maintenance = 125}));
KV_DEFINE_RX_CLASS(KvDbAssocPathActionParam, rx::filed(L"ZeRiAssocPathActionParam", L"ACDBASSOCPATHACTIONPARAM",
                                                       {.dwg = 27, .maintenance = 125}));

// The base is told to make no implementation object, so that the one set here has the class to
// which imp() casts without a check. A derived class passes kAssocDoNotCreateImpObject in the same
// way and sets its own.
KvDbAssocCompoundActionParam::KvDbAssocCompoundActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocCompoundActionParam>());
}

KvDbImpAssocCompoundActionParam& KvDbAssocCompoundActionParam::imp() const {
  return static_cast<KvDbImpAssocCompoundActionParam&>(*impObject());
}

const KvDbObjectIdArray& KvDbAssocCompoundActionParam::ownedParams() const {
  assertReadEnabled();
  return imp().children();
}

KvDbObjectId KvDbAssocCompoundActionParam::paramAtIndex(int index) const {
  return ownedParams().isValidIndex(index) ? ownedParams()[index] : kNullId;
}

const KvDbObjectIdArray& KvDbAssocCompoundActionParam::paramsAtName(const KvString& name) const {
  // The result lives in one buffer of the implementation object, which the next call clears and
  // refills, so a caller that needs it longer must copy it. A child that does not open makes this
  // lookup throw.
  KvDbObjectIdArray& matches = imp().m_nameMatches;
  matches.clear();
  for (const KvDbObjectId id : ownedParams()) {
    if (openOrThrow<KvDbAssocActionParam>(id)->name() == name) matches.append(id);
  }
  return matches;
}

KvDbObjectId KvDbAssocCompoundActionParam::paramAtName(const KvString& name, int index) const {
  const KvDbObjectIdArray& matches = paramsAtName(name);
  return matches.isValidIndex(index) ? matches[index] : kNullId;
}

Kvsys::ErrorStatus KvDbAssocCompoundActionParam::addParam(KvDbObjectId paramId, int& index) {
  assertWriteEnabled();
  // An id already in the list keeps its place: adding the second of three children again gives
  // index 1.
  index = imp().m_children.find(paramId);
  if (index < 0) index = imp().m_children.append(paramId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocCompoundActionParam::removeParam(KvDbObjectId paramId, bool alsoEraseIt) {
  assertWriteEnabled();
  if (!imp().m_children.remove(paramId)) return Kvsys::eInvalidInput;
  if (const auto child = open(paramId, kForWrite); child && alsoEraseIt) child->erase();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocCompoundActionParam::removeAllParams(bool alsoEraseThem) {
  assertWriteEnabled();
  // The exchange empties the member before the first child is erased, so whatever the erasing sets
  // off finds no children here, and the loop runs over its own list.
  for (const KvDbObjectId id : std::exchange(imp().m_children, {})) {
    if (const auto child = open(id, kForWrite); child && alsoEraseThem) child->erase();
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocCompoundActionParam::subErase(KvDbObject& param, bool erasing) {
  KV_RETURN_IF_FAILED(KvDbImpAssocActionParam::subErase(param, erasing));
  if (!erasing) {
    // Only children that were erased along with this parameter come back; one erased earlier stays
    // erased. The exchange also clears the record for the next erase.
    for (const KvDbObjectId id : std::exchange(m_childrenErasedWithIt, {})) {
      if (const auto child = open(id, kForWrite, kOpenErased)) child->erase(false);
    }
    return Kvsys::eOk;
  }
  // The host erases the children that this parameter owns itself.
  const KvDbObjectId ownerId = param.ownerId();
  if (ownerId.isNull()) return Kvsys::eOk;
  for (const KvDbObjectId id : m_children) {
    const auto child = open(id, kForWrite);
    // Suppose the action owns this parameter and child X, while this parameter owns child Y: X is
    // erased and remembered here, Y is not. Remembering only what was really erased keeps the
    // reversal exact.
    if (child && child->ownerId() == ownerId && child->erase() == Kvsys::eOk) m_childrenErasedWithIt.append(id);
  }
  return Kvsys::eOk;
}

KvDbObjectIdArray KvDbImpAssocCompoundActionParam::paramsAtName(const KvString& name) const {
  KvDbObjectIdArray matches;
  for (const KvDbObjectId id : m_children) {
    // Unlike the public lookup, this one skips a child that does not open.
    if (const auto child = open<KvDbAssocActionParam>(id); child && child->name() == name) matches.append(id);
  }
  return matches;
}

KvDbObjectId KvDbImpAssocCompoundActionParam::paramAtName(const KvString& name, int index) const {
  const KvDbObjectIdArray matches = paramsAtName(name);
  return matches.isValidIndex(index) ? matches[index] : kNullId;
}

Kvsys::ErrorStatus KvDbImpAssocCompoundActionParam::addChildParam(KvDbObjectId databaseObject, KvDbObjectId owner,
                                                                  const KvString& name, const KvRxClass* paramClass,
                                                                  KvDbObjectId referenceObject, KvDbObjectId& newParam,
                                                                  int index) {
  // The index counts among children of the same name. With one such child, index 0 returns it with
  // eAlreadyExists, while index 1 makes a second; index 5 would also just append a second.
  if (const KvDbObjectId existingId = paramAtName(name, index)) {
    newParam = existingId;
    return Kvsys::eAlreadyExists;
  }
  const auto child = createObject<KvDbAssocActionParam>(paramClass);
  if (!child || !databaseObject.database()) return Kvsys::eOperationFailed;

  newParam = databaseObject.database()->addKvDbObject(*child, owner);
  child->setName(name);
  m_children.append(newParam);
  // The compound has one reference object, so each new child replaces it. It is filed only when
  // m_filesPointReference is set.
  m_referenceObjectId = referenceObject;
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbImpAssocCompoundActionParam::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAssocCompoundActionParam");
  io.version(0);
  fileShort(io, self.m_compoundValue);
  // Filing keeps the list order, on which paramAtIndex depends. Children are filed as hard owners,
  // the ids further down only as soft pointers.
  io.list(90, self.m_children, [&](auto& id) { io.hardOwner(360, id); });
  // This flag is not in the record, so the object must have the right value before it is read.
  if (!self.m_filesPointReference) return;

  fileShort(io, self.m_pointValue);
  io.int32(90, self.m_linkFlag);
  io.softPointer(330, self.m_referenceObjectId);
  // When reading, the link flag has just come from the file, so it decides whether the three link
  // fields are expected.
  if (self.m_linkFlag == 0) return;

  io.softPointer(330, self.m_firstLinkId);
  io.int32(90, self.m_linkValue);
  io.softPointer(330, self.m_secondLinkId);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocCompoundActionParam, KvDbImpAssocActionParam);

KvDifferences KvDbImpAssocCompoundActionParam::compareWith(const KvDbImpAssocActionParam* other,
                                                           KvDb::KvDbDwgVersion version) const {
  return compareAs<KvDbImpAssocCompoundActionParam>(other, [&](const auto& same) {
    KvDifferences differences = KvDbImpAssocActionParam::compareWith(other, version);
    const auto compare = [&](auto field, const wchar_t* text) {
      return compareValues(differences, this->*field, same.*field, text);
    };
    using Self = KvDbImpAssocCompoundActionParam;
    compare(&Self::m_compoundValue, difference::kNotError);
    // Children are matched by position and class, not by id. Lists of 2 and 3 children give one
    // message and the comparison goes on; a vertex and an edge against an edge and a vertex also
    // give one, but end it.
    if (compareValues(differences, m_children.length(), same.m_children.length(), difference::kObjects) &&
        !std::ranges::equal(m_children, same.m_children, std::not_fn(classesDiffer))) {
      differences.append(difference::kObjects);
      return differences;
    }
    if (!compare(&Self::m_filesPointReference, difference::kObjects)) return differences;
    compare(&Self::m_pointValue, difference::kObjectError);
    compare(&Self::m_linkFlag, difference::kObjectError);
    compare(&Self::m_referenceObjectId, difference::kObjectError);
    // With unequal flags one side may have no link fields on file, so they are compared only when
    // the flags agree.
    if (!compare(&Self::m_linkFlag, difference::kObjects)) return differences;
    compare(&Self::m_firstLinkId, difference::kObjectError);
    compare(&Self::m_linkValue, difference::kObjectError);
    compare(&Self::m_secondLinkId, difference::kObjectError);
    return differences;
  });
}

KvDbAssocPointRefActionParam::KvDbAssocPointRefActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocCompoundActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocPointRefActionParam>());
}

KvDbAssocOsnapPointRefActionParam::KvDbAssocOsnapPointRefActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocPointRefActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocOsnapPointRefActionParam>());
}

KvDbImpAssocOsnapPointRefActionParam& KvDbAssocOsnapPointRefActionParam::imp() const {
  return static_cast<KvDbImpAssocOsnapPointRefActionParam&>(*impObject());
}

void KvDbAssocOsnapPointRefActionParam::setOsnapMode(KvDb::OsnapMode mode) {
  assertWriteEnabled();
  imp().setOsnapMode(mode);
}

void KvDbAssocOsnapPointRefActionParam::setParam(double param) {
  assertWriteEnabled();
  imp().setParam(param);
}

template <class Self, class Io>
void KvDbImpAssocOsnapPointRefActionParam::fileFields(Self& self, Io& io) {
  io.marker(L"ACDBASSOCOSNAPPOINTREFACTIONPARAM");
  fileShort(io, self.m_osnapValue);
  if constexpr (Io::kIsDxf) {
    io.int32(90, self.m_osnapMode);
  } else {
    // DWG keeps the mode in one byte, so it must lie between -128 and 127. The signed type brings
    // a negative value back: -1 is stored as 255 and read as -1. The assignment is for reading
    // only, because `self` is const when writing.
    auto signedMode = static_cast<std::int8_t>(self.m_osnapMode);
    io.uint8(signedMode);
    if constexpr (Io::kIsReading) self.m_osnapMode = static_cast<KvDb::OsnapMode>(signedMode);
  }
  fileReal(io, 40, self.m_param);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocOsnapPointRefActionParam, KvDbImpAssocPointRefActionParam);

KvDifferences KvDbImpAssocOsnapPointRefActionParam::compareWith(const KvDbImpAssocActionParam* other,
                                                                KvDb::KvDbDwgVersion version) const {
  // This goes straight to the root comparison, so only the names are compared, not the children,
  // the mode or the parameter.
  return KvDbImpAssocActionParam::compareWith(other, version);
}

KvDbAssocPathActionParam::KvDbAssocPathActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocCompoundActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocPathActionParam>());
}

template <class Self, class Io>
void KvDbImpAssocPathActionParam::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAssocPathActionParam");
  io.int32(90, self.m_pathValue);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocPathActionParam, KvDbImpAssocCompoundActionParam);

KvDifferences KvDbImpAssocPathActionParam::compareWith(const KvDbImpAssocActionParam* other,
                                                       KvDb::KvDbDwgVersion version) const {
  // The cast gives null both for a null pointer and for another kind, so either yields no
  // differences, where the compound comparison answers another kind with kObjectError.
  const auto* const path = dynamic_cast<const KvDbImpAssocPathActionParam*>(other);
  if (!path) return {};
  KvDifferences differences = KvDbImpAssocCompoundActionParam::compareWith(path, version);
  compareValues(differences, name(), path->name(), difference::kOrder);
  compareValues(differences, m_pathValue, path->m_pathValue);
  return differences;
}
