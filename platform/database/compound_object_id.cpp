#include "database/compound_object_id.h"

#include "database/object_ptr.h"
#include "entities/entity.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

template <class Ids, class Io>
Kvsys::ErrorStatus fileIds(Ids& ids, Io io) {
  bool hasIds = !ids.isEmpty();
  io.boolean(290, hasIds);
  if (hasIds) {
    io.list(90, ids, [&](auto& id) { io.softPointer(330, id); });
  } else if constexpr (Io::kIsReading) {
    ids.clear();
  }
  return io.status();
}

}  // namespace

void KvDbCompoundObjectId::set(KvDbObjectId leafId, KvDbObjectIdArray path) {
  if (leafId.isNull()) return setEmpty();
  m_ids = std::move(path);
  m_ids.append(leafId);
}

Kvsys::ErrorStatus KvDbCompoundObjectId::getFullPath(KvDbObjectIdArray& fullPath) const {
  fullPath = m_ids;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbCompoundObjectId::getTransform(KvGeMatrix3d& transform) const {
  KvGeMatrix3d product;
  for (int i = 0; i < m_ids.length() - 1; ++i) {
    const auto object = open(m_ids[i]);
    if (!object) return Kvsys::eWasErased;
    const KvDbEntity* const entity = KvDbEntity::cast(object.get());
    const auto step = entity ? entity->compoundObjectTransform() : std::nullopt;
    if (!step) return Kvsys::eWrongObjectType;
    product.postMultBy(*step);
  }
  transform = product;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbCompoundObjectId::dwgInFields(KvDbDwgFiler& filer) {
  return fileIds(m_ids, DwgRecordReader(filer, Kvsys::eDamagedFile));
}

Kvsys::ErrorStatus KvDbCompoundObjectId::dwgOutFields(KvDbDwgFiler& filer) const {
  return fileIds(m_ids, DwgRecordWriter(filer));
}

Kvsys::ErrorStatus KvDbCompoundObjectId::dxfInFields(KvDbDxfFiler& filer) {
  return fileIds(m_ids, DxfRecordReader(filer, Kvsys::eWrongDxfGroup));
}

Kvsys::ErrorStatus KvDbCompoundObjectId::dxfOutFields(KvDbDxfFiler& filer) const {
  return fileIds(m_ids, DxfRecordWriter(filer));
}
