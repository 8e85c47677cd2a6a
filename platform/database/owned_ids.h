#pragma once

#include "database/enums.h"
#include "database/object_id.h"

// The ids that are neither null nor erased.
inline KvDbObjectIdArray validIdsOf(KvDbObjectIdArray ids) {
  ids.removeIf([](KvDbObjectId id) { return !id.isValid(); });
  return ids;
}

// Files the hard-owned members of a container. A plain copy gets none of them, since they cannot have two owners. The
// erased ones are filed only where the data returns to the same object, so that un-erasing finds them in their place.
template <class Ids, class Io>
void fileOwnedIds(Ids& ids, Io& io) {
  const KvDb::FilerType type = io.filer().filerType();
  if (type == KvDb::kCopyFiler) return;
  const auto fileId = [&](auto& id) { io.hardOwner(360, id); };
  if constexpr (Io::kIsReading) {
    io.list(90, ids, fileId);
  } else {
    io.list(90, type == KvDb::kUndoFiler || type == KvDb::kIdXlateFiler ? ids : validIdsOf(ids), fileId);
  }
}
