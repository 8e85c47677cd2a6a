/*
 * Lets an object write its DXF fields into a copy filer and returns the groups; a failure midway
 * gives an empty list, not a partial record.
 */
#include "filing/entity_data.h"

#include "database/object_ptr.h"

std::vector<KvDxfGroup> kvdbEntGet(KvDbObjectId id) {
  const auto object = open(id);
  if (!object) return {};
  KvDbDxfFiler filer(KvDb::kCopyFiler, object->database());
  if (object->dxfOutFields(filer) != Kvsys::eOk) return {};
  return filer.groups();
}
