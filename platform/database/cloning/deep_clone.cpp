#include "database/cloning/deep_clone.h"

#include "database/block_table.h"
#include "database/cloning/cloner.h"
#include "entities/entity.h"

KV_DEFINE_HOST_CLASS(KvDbObjectOverrule, rx::abstract(L"ZeRiObjectOverrule"));

namespace {

void addUnderFreeName(KvDbSymbolTable& table, KvDbSymbolTableRecord& record) {
  const auto* const block = KvDbBlockTableRecord::cast(&record);
  if (block && block->isAnonymous()) {
    record.setName(anonymousBlockStr);
  } else {
    const KvString wanted = record.name();
    for (int number = 1; table.has(record.name()); ++number) record.setName(wanted + L"$" + std::to_wstring(number));
  }
  table.add(record);
}

}  // namespace

Kvsys::ErrorStatus kvdbDeepCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId ownerId, KvDbIdMapping& idMap) {
  return KvDbCloner(KvDbCloner::kDeepClone, idMap).run(ids, ownerId);
}

Kvsys::ErrorStatus kvdbWblockCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId ownerId, KvDbIdMapping& idMap) {
  return KvDbCloner(KvDbCloner::kWblock, idMap).run(ids, ownerId);
}

KvDbObjectPtr<KvDbObject> kvdbDeepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                        bool isPrimary) {
  return KvDbCloner(KvDbCloner::kDeepClone, idMap).clone(object, owner, isPrimary);
}

KvDbObjectPtr<KvDbObject> kvdbWblockClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                          bool isPrimary) {
  return KvDbCloner(KvDbCloner::kWblock, idMap).clone(object, owner, isPrimary);
}

Kvsys::ErrorStatus KvDbObjectOverrule::deepClone(const KvDbObject& subject, KvDbObject* owner,
                                                 KvDbObjectPtr<KvDbObject>& clone, KvDbIdMapping& idMap,
                                                 bool isPrimary) {
  clone = KvDbCloner(KvDbCloner::kDeepClone, idMap).clone(subject, owner, isPrimary, this);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbObjectOverrule::wblockClone(const KvDbObject& subject, KvDbObject* owner,
                                                   KvDbObjectPtr<KvDbObject>& clone, KvDbIdMapping& idMap,
                                                   bool isPrimary) {
  clone = KvDbCloner(KvDbCloner::kWblock, idMap).clone(subject, owner, isPrimary, this);
  return Kvsys::eOk;
}

KvDbObjectPtr<KvDbObject> KvDbObject::subDeepClone(KvDbIdMapping& idMap, KvDbObject* owner, bool isPrimary) const {
  return behaviour().subDeepClone(*this, idMap, owner, isPrimary);
}

KvDbObjectPtr<KvDbObject> KvDbObject::subWblockClone(KvDbIdMapping& idMap, KvDbObject* owner, bool isPrimary) const {
  return behaviour().subWblockClone(*this, idMap, owner, isPrimary);
}

void KvDbObject::appendToOwner(KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) {
  behaviour().appendToOwner(*this, pair, owner, idMap);
}

KvDbObjectPtr<KvDbObject> KvDbImpObject::subDeepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                                      bool isPrimary) const {
  return KvDbCloner(KvDbCloner::kDeepClone, idMap).cloneByDefault(object, owner, isPrimary);
}

KvDbObjectPtr<KvDbObject> KvDbImpObject::subWblockClone(const KvDbObject& object, KvDbIdMapping& idMap,
                                                        KvDbObject* owner, bool isPrimary) const {
  return KvDbCloner(KvDbCloner::kWblock, idMap).cloneByDefault(object, owner, isPrimary);
}

void KvDbImpObject::appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) {
  auto* const entity = KvDbEntity::cast(&clone);
  auto* const record = KvDbSymbolTableRecord::cast(&clone);
  if (const auto* const block = KvDbBlockTableRecord::cast(&owner); block && entity) {
    reopenForWrite(*block)->appendKvDbEntity(*entity);
  } else if (const auto* const table = KvDbSymbolTable::cast(&owner); table && record) {
    addUnderFreeName(*reopenForWrite(*table), *record);
  } else {
    return;
  }
  pair.isOwnerXlated = true;
  idMap.assign(pair);
}
