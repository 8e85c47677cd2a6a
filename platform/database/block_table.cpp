#include "database/block_table.h"

#include "database/database.h"
#include "database/object_ptr.h"
#include "database/owned_ids.h"
#include "entities/entity.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbBlockTableRecord, rx::filed(L"ZeRiBlockTableRecord", L"BLOCK_RECORD"));
KV_DEFINE_HOST_CLASS(KvDbBlockTable, rx::filed(L"ZeRiBlockTable", L"BLOCK_RECORD_TABLE"));

bool KvDbBlockTableRecord::isAnonymous() const { return name().view().starts_with(anonymousBlockStr); }

bool KvDbBlockTableRecord::isLayout() const {
  return name().view().starts_with(modelSpaceStr) || name().view().starts_with(paperSpaceStr);
}

KvDbObjectId KvDbBlockTableRecord::appendKvDbEntity(KvDbEntity& entity) {
  if (!database()) kvThrow(Kvsys::eNoDatabase);
  if (entity.database() && entity.database() != database()) kvThrow(Kvsys::eWrongDatabase);
  assertWriteEnabled();
  entity.setOwnerId(objectId());
  if (entity.layerId().isNull()) entity.setLayer(database()->clayer());
  if (entity.linetypeId().isNull()) entity.setLinetype(database()->celtype());
  if (entity.objectId().isNull()) database()->addKvDbObject(entity, objectId());
  m_entityIds.append(entity.objectId());
  return entity.objectId();
}

KvDbObjectIdArray KvDbBlockTableRecord::entityIds(KvDb::ErasedObjects erased) const {
  assertReadEnabled();
  return erased == kOpenErased ? m_entityIds : validIdsOf(m_entityIds);
}

KvGeExtents3d KvDbBlockTableRecord::getGeomExtents() const {
  KvGeExtents3d extents;
  for (const KvDbObjectId id : entityIds()) {
    if (const auto entity = open<KvDbEntity>(id)) extents.addExtents(entity->getGeomExtents());
  }
  return extents;
}

KvDbObjectIdArray KvDbBlockTableRecord::getBlockReferenceIds() const {
  assertReadEnabled();
  return KvDbBlockUse::usersOf(objectId());
}

template <class Self, class Io>
void KvDbBlockTableRecord::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiBlockTableRecord");
  fileNameOfKind(self, io);
  // Other programs look here for the layout that shows a space; this host keeps none.
  fileDerivedGroup(io, 340, [] { return kNullId; });
  fileOwnedIds(self.m_entityIds, io);
}

KV_DEFINE_FILED_FIELDS(KvDbBlockTableRecord);

KvString KvDbBlockTable::nameFor(const KvDbSymbolTableRecord& record) const {
  KvString name = record.name();
  if (!KvDbBlockTableRecord::cast(&record)->isAnonymous()) return name;
  // Counting from the block's handle, the first number is free unless a block came from another drawing.
  KvDbHandle number = record.objectId() ? record.objectId().handle() : database()->handleSeed();
  while (name == anonymousBlockStr || has(name)) name = anonymousBlockStr + std::to_wstring(number++);
  return name;
}
