#include "database/ownership.h"

#include "database/object_ptr.h"

static KvDbObjectId ownerOf(KvDbObjectId id) {
  const auto object = open(id);
  return object ? object->ownerId() : kNullId;
}

bool kvdbIsEffectivelyErased(KvDbObjectId id) {
  // The owners in a damaged file may form a ring, in which a follower at half the pace is caught up with.
  KvDbObjectId follower = id;
  for (bool followerMoves = false; id.isValid(); followerMoves = !followerMoves) {
    id = ownerOf(id);
    if (id == follower) return false;
    if (followerMoves) follower = ownerOf(follower);
  }
  return id.isErased();
}
