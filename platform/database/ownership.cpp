#include "database/ownership.h"

#include "database/object_ptr.h"

bool kvdbIsEffectivelyErased(KvDbObjectId id) {
  while (const auto object = open(id)) id = object->ownerId();
  return id.isErased();
}
