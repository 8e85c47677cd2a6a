#include "database/block_use.h"

#include <algorithm>

#include "database/database.h"
#include "database/object.h"

void KvDbBlockUse::setBlockId(KvDbObjectId blockId) {
  leaveRing();
  m_blockId = blockId;
  if (blockId.isNull()) return;
  m_next = &blockId.database()->m_blockUses[blockId];
  m_previous = m_next->m_previous;
  m_previous->m_next = m_next->m_previous = this;
}

KvDbObjectIdArray KvDbBlockUse::usersOf(KvDbObjectId blockId) {
  KvDbObjectIdArray users;
  if (blockId.isNull()) return users;
  const KvDbBlockUse& anchor = blockId.database()->m_blockUses[blockId];
  for (const KvDbBlockUse* use = anchor.m_next; use != &anchor; use = use->m_next) {
    const KvDbObjectId id = use->m_user->objectId();
    if (id.isValid() && id.database() == blockId.database()) users.append(id);
  }
  std::ranges::sort(users);
  return users;
}
