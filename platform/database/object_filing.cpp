/*
 * Files the data that KvDbObject itself holds: owner, persistent reactors, extension dictionary
 * and xdata. The KvDbObject methods at the end check access and hand over to behaviour(); the
 * KvDbImpObject methods do the filing through a record reader or writer, whose status they return.
 * DWG data is a plain sequence, so reading and writing must keep the same order. In DXF the
 * optional parts stand in brackets and are left out when empty, so a reader looks for each bracket
 * in turn, in the order of writing.
 */
#include "database/eval_variant.h"
#include "database/object.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

constexpr int kBracketCode = 102;
constexpr const wchar_t* kReactorsBracket = L"{ACAD_REACTORS";
constexpr const wchar_t* kDictionaryBracket = L"{ACAD_XDICTIONARY";
// Files of earlier versions name the brackets so; DXF readers do not know these names.
constexpr const wchar_t* kEarlierReactorsBracket = L"{REACTORS";
constexpr const wchar_t* kEarlierDictionaryBracket = L"{XDICTIONARY";
constexpr const wchar_t* kXDataBracket = L"{XDATA";
constexpr const wchar_t* kClosingBracket = L"}";

// Works on a copy of the list: erased reactors stay attached to the object and are only missing
// from the filed data.
KvDbObjectIdArray reactorsToFile(const KvDbObject& object) {
  KvDbObjectIdArray ids = object.persistentReactors();
  ids.removeIf([](KvDbObjectId id) { return id.isErased(); });
  return ids;
}

// Takes the next group only if it is this bracket. Otherwise the group stays in place, so a caller
// can try another name or go on to the next part.
bool takeBracket(KvDbDxfFiler& filer, const wchar_t* bracket) {
  const KvDxfGroup* const next = filer.peekGroup();
  if (!next || next->code != kBracketCode || next->asString() != bracket) return false;
  filer.nextGroup();
  return true;
}

template <class Reader>
void readXData(Reader& in, KvDbObject& object) {
  KvArray<KvDbEvalVariant> values;
  in.list(90, values, [&](auto& value) { in.embedded(value); });
  object.setXData(std::move(values));
}

template <class Writer>
void writeXData(Writer& out, const KvDbObject& object) {
  out.list(90, object.xData(), [&](auto& value) { out.embedded(value); });
}

}  // namespace

Kvsys::ErrorStatus KvDbImpObject::dwgInFields(KvDbObject& object, KvDbDwgFiler& filer) {
  // Reading and writing must both skip a plain copy: if only one did, the fields that follow would
  // be read out of step. The target keeps its own owner, reactors, dictionary and xdata.
  if (filer.filerType() == KvDb::kCopyFiler) return Kvsys::eOk;
  KvDbObjectIdArray reactorIds;
  DwgRecordReader in(filer, Kvsys::eDamagedFile);
  in.softPointer(object.m_ownerId);
  in.list(reactorIds, [&](auto& id) { in.softPointer(id); });
  in.hardOwner(object.m_extensionDictionary);
  readXData(in, object);
  // Swaps only the persistent reactors; transient ones stay attached. An equal list changes
  // nothing.
  object.replacePersistentReactors(reactorIds);
  return in.status();
}

Kvsys::ErrorStatus KvDbImpObject::dwgOutFields(const KvDbObject& object, KvDbDwgFiler& filer) const {
  if (filer.filerType() == KvDb::kCopyFiler) return Kvsys::eOk;
  DwgRecordWriter out(filer);
  out.softPointer(object.ownerId());
  out.list(reactorsToFile(object), [&](auto& id) { out.softPointer(id); });
  // Filed as a hard owner, which is also how erasing finds the dictionary: it collects the
  // hard-owned ids that dwgOutFields writes.
  out.hardOwner(object.extensionDictionary());
  writeXData(out, object);
  return out.status();
}

Kvsys::ErrorStatus KvDbImpObject::dxfInFields(KvDbObject& object, KvDbDxfFiler& filer) {
  KvDbObjectIdArray reactorIds;
  DxfRecordReader in(filer, Kvsys::eWrongDxfGroup);
  // Either name opens the list, but dxfOutFields writes only the first. The loop also stops at a
  // failed read, since the closing bracket might then never be met.
  if (takeBracket(filer, kReactorsBracket) || takeBracket(filer, kEarlierReactorsBracket)) {
    while (in.ok() && !takeBracket(filer, kClosingBracket)) in.softPointer(330, reactorIds[reactorIds.append({})]);
  }
  // A missing bracket means no dictionary, so an earlier id must not survive the read. The xdata
  // is cleared below for the same reason.
  object.m_extensionDictionary = kNullId;
  if (takeBracket(filer, kDictionaryBracket) || takeBracket(filer, kEarlierDictionaryBracket)) {
    in.hardOwner(360, object.m_extensionDictionary);
    in.require(takeBracket(filer, kClosingBracket), Kvsys::eWrongDxfGroup);
  }
  object.setXData({});
  if (takeBracket(filer, kXDataBracket)) {
    readXData(in, object);
    in.require(takeBracket(filer, kClosingBracket), Kvsys::eWrongDxfGroup);
  }
  // The owner shares code 330 with the reactors; only the brackets tell them apart, so it has to
  // come after them.
  in.softPointer(330, object.m_ownerId);
  object.replacePersistentReactors(reactorIds);
  return in.status();
}

Kvsys::ErrorStatus KvDbImpObject::dxfOutFields(const KvDbObject& object, KvDbDxfFiler& filer) const {
  DxfRecordWriter out(filer);
  if (const KvDbObjectIdArray reactorIds = reactorsToFile(object); !reactorIds.isEmpty()) {
    out.string(kBracketCode, kReactorsBracket);
    for (const KvDbObjectId id : reactorIds) out.softPointer(330, id);
    out.string(kBracketCode, kClosingBracket);
  }
  if (object.extensionDictionary()) {
    out.string(kBracketCode, kDictionaryBracket);
    out.hardOwner(360, object.extensionDictionary());
    out.string(kBracketCode, kClosingBracket);
  }
  if (!object.xData().isEmpty()) {
    out.string(kBracketCode, kXDataBracket);
    writeXData(out, object);
    out.string(kBracketCode, kClosingBracket);
  }
  out.softPointer(330, object.ownerId());
  return out.status();
}

Kvsys::ErrorStatus KvDbObject::dwgInFields(KvDbDwgFiler& filer) {
  // Comes before any field changes, because openedForModify reactors expect the object as it was.
  assertWriteEnabled();
  return behaviour().dwgInFields(*this, filer);
}

Kvsys::ErrorStatus KvDbObject::dwgOutFields(KvDbDwgFiler& filer) const {
  assertReadEnabled();
  return behaviour().dwgOutFields(*this, filer);
}

Kvsys::ErrorStatus KvDbObject::dxfInFields(KvDbDxfFiler& filer) {
  assertWriteEnabled();
  return behaviour().dxfInFields(*this, filer);
}

Kvsys::ErrorStatus KvDbObject::dxfOutFields(KvDbDxfFiler& filer) const {
  assertReadEnabled();
  return behaviour().dxfOutFields(*this, filer);
}
