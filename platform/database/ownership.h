#pragma once

#include "database/object_id.h"

// Whether the object is erased, or any of its owners up the line is: an entity of an erased block still opens.
bool kvdbIsEffectivelyErased(KvDbObjectId id);
