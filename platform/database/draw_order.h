#pragma once

#include "database/object_ptr.h"
#include "filing/filed_fields.h"

class KvDbBlockTableRecord;

// The order in which the entities of one block are drawn. It lies in the block's extension dictionary. An entity that
// was appended after the last move is drawn above all others.
class KvDbSortentsTable : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbSortentsTable, KvDbObject);

  // The block's table, open for write; it is made when the block has none.
  static KvDbObjectPtr<KvDbSortentsTable> of(const KvDbBlockTableRecord& block);

  // The entities that are not erased, from the bottom up.
  KvDbObjectIdArray drawOrder() const;
  // Puts the entities, which keep their order among themselves, directly above `targetId`, which may be erased.
  // eInvalidInput when one of them is the target or is not in the block.
  Kvsys::ErrorStatus moveAbove(const KvDbObjectIdArray& entityIds, KvDbObjectId targetId);

  KV_FILED_FIELDS;

 private:
  KvDbObjectIdArray orderWithErased() const;

  KvDbObjectId m_blockId;
  KvDbObjectIdArray m_order;
};
