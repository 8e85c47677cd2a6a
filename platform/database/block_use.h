#pragma once

#include "database/object_id.h"

// Ties a block reference to its block, so that the block knows its references however they came by its id: through a
// setter, from a file that has yet to bring the block, or by id translation. The uses of one block form a ring, whose
// anchor the database keeps. A use may outlive that database.
class KvDbBlockUse {
 public:
  // An anchor.
  KvDbBlockUse() = default;
  explicit KvDbBlockUse(const KvDbObject& user) : m_user(&user) {}
  KvDbBlockUse(const KvDbBlockUse&) = delete;
  KvDbBlockUse& operator=(const KvDbBlockUse&) = delete;
  ~KvDbBlockUse() { leaveRing(); }

  KvDbObjectId blockId() const { return m_blockId; }
  void setBlockId(KvDbObjectId blockId);

  // The users that are in the block's database and not erased, oldest first.
  static KvDbObjectIdArray usersOf(KvDbObjectId blockId);

 private:
  void leaveRing() {
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_previous = m_next = this;
  }

  const KvDbObject* m_user = nullptr;
  KvDbObjectId m_blockId;
  KvDbBlockUse* m_previous = this;
  KvDbBlockUse* m_next = this;
};
