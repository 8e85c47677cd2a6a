/*
 * Keeps owned entities in two lists: ids for those in the database, and open pointers for those
 * that wait until the owner has one. `append` puts an entity among the waiting ones, and
 * `addToDatabase` moves them all over to the ids. Copy filers carry whole entities, so that a
 * clone gets its own, while the other filers carry the ids.
 */
#include "entities/owned_entities.h"

#include "base/registry.h"
#include "database/database.h"
#include "database/owned_ids.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

// Tells other programs that the next records belong to this one.
constexpr int kEntitiesFollowCode = 66;

}  // namespace

Kvsys::ErrorStatus KvDbOwnedEntities::append(KvDbEntity& entity) {
  if (entity.objectId()) return Kvsys::eAlreadyExists;
  m_owner.assertWriteEnabled();
  if (entity.layerId().isNull()) entity.setLayer(m_owner.layerId());
  if (entity.linetypeId().isNull()) entity.setLinetype(m_owner.linetypeId());
  m_unadded.emplace_back(&entity, kForWrite);
  if (m_owner.database()) addToDatabase();
  return Kvsys::eOk;
}

void KvDbOwnedEntities::addToDatabase() {
  // The waiting list is emptied before the first entity is added, so a nested call would find
  // nothing to add twice.
  for (const auto& entity : std::exchange(m_unadded, {})) {
    m_ids.append(m_owner.database()->addKvDbObject(*entity, m_owner.objectId()));
  }
}

KvDbObjectIdArray KvDbOwnedEntities::ids() const {
  // Filters a copy; `m_ids` itself keeps the ids that are left out here. The class is asked only
  // of valid ids.
  KvDbObjectIdArray ids = m_ids;
  // A damaged file may list anything, the owner included.
  ids.removeIf([&](KvDbObjectId id) { return !id.isValid() || !id.isKindOf(m_memberClass); });
  return ids;
}

void KvDbOwnedEntities::forEach(const std::function<void(KvDbEntity&)>& visit) {
  for (const auto& entity : openAll<KvDbEntity>(kForWrite)) visit(*entity);
}

Kvsys::ErrorStatus KvDbOwnedEntities::writeCopies(KvDbDwgFiler& filer) const {
  DwgRecordWriter out(filer);
  out.list(openAll<KvDbEntity>(), [&](const auto& entity) {
    // The name goes first because `readCopies` must create the object before it can read the
    // fields into it.
    out.string(entity->isA()->name());
    out.embedded(*entity);
  });
  return out.status();
}

Kvsys::ErrorStatus KvDbOwnedEntities::readCopies(KvDbDwgFiler& filer) {
  std::vector<KvDbObjectPtr<KvDbEntity>> copies;
  DwgRecordReader in(filer, Kvsys::eDamagedFile);
  in.list(copies, [&](auto& entity) {
    KvString className;
    in.string(className);
    entity = createObject<KvDbEntity>(kvrxFindKvRxClass(className));
    // An unknown class leaves the pointer null, and the failed requirement then keeps it from
    // being dereferenced.
    if (in.require(bool(entity), Kvsys::eUnknownClassName)) in.embedded(*entity);
  });
  // The present entities are erased only after every copy has been read, so a damaged record
  // leaves them in place.
  if (!in.ok()) return in.status();

  for (const KvDbObjectId id : ids()) open(id, kForWrite)->erase();
  m_unadded = std::move(copies);
  if (m_owner.database()) addToDatabase();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbOwnedEntities::dwgInFields(KvDbDwgFiler& filer) {
  if (filer.filerType() == KvDb::kCopyFiler) return readCopies(filer);
  DwgRecordReader in(filer, Kvsys::eDamagedFile);
  fileOwnedIds(m_ids, in);
  return in.status();
}

Kvsys::ErrorStatus KvDbOwnedEntities::dwgOutFields(KvDbDwgFiler& filer) const {
  if (filer.filerType() == KvDb::kCopyFiler) return writeCopies(filer);
  DwgRecordWriter out(filer);
  fileOwnedIds(m_ids, out);
  return out.status();
}

Kvsys::ErrorStatus KvDbOwnedEntities::dxfInFields(KvDbDxfFiler& filer) {
  DxfRecordReader in(filer, Kvsys::eWrongDxfGroup);
  fileDerivedGroup(in, kEntitiesFollowCode, [] {});
  fileOwnedIds(m_ids, in);
  return in.status();
}

Kvsys::ErrorStatus KvDbOwnedEntities::dxfOutFields(KvDbDxfFiler& filer) const {
  DxfRecordWriter out(filer);
  // Asks the filtered list, so an owner whose members are all erased announces none.
  if (!ids().isEmpty()) out.int16(kEntitiesFollowCode, 1);
  fileOwnedIds(m_ids, out);
  return out.status();
}
