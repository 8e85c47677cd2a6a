#pragma once

#include "database/object_id.h"

// Whether the object is erased, or any of its owners up the line is: an entity of an erased block still opens.
bool kvdbIsEffectivelyErased(KvDbObjectId id);

// Whether `ownerId` is the object itself or stands anywhere up the line of its owners, so that making it owned by the
// object would close a ring. A ring that is there already counts too.
bool kvdbIsOwnedBy(KvDbObjectId id, KvDbObjectId ownerId);
