/*
 * Climbs from an object to its owners, opening each for read, to find an erased one or a given
 * owner.
 */
#include "database/ownership.h"

#include <unordered_set>

#include "database/object_ptr.h"

bool kvdbIsEffectivelyErased(KvDbObjectId id) {
  while (const auto object = open(id)) id = object->ownerId();
  // A null id, reached past the topmost owner, gives false.
  return id.isErased();
}

bool kvdbIsOwnedBy(KvDbObjectId id, KvDbObjectId ownerId) {
  std::unordered_set<KvDbObjectId> passed;
  for (KvDbObjectId owner = id; owner;) {
    // An owner met twice means a ring, which would otherwise be walked forever.
    if (owner == ownerId || !passed.insert(owner).second) return true;
    const auto object = open(owner);
    if (!object) return false;
    owner = object->ownerId();
  }
  return false;
}
