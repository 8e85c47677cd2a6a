/*
 * Looks up an object's class through its stub, without an open; a null id or a stub without object
 * gives null or false.
 */
#include "database/object_id.h"

#include "database/object.h"

KvRxClass* KvDbObjectId::objectClass() const { return m_stub && m_stub->object ? m_stub->object->isA() : nullptr; }

bool KvDbObjectId::isKindOf(const KvRxClass* rxClass) const {
  return m_stub && m_stub->object && m_stub->object->isKindOf(rxClass);
}

KvError_WithId::KvError_WithId(Kvsys::ErrorStatus status, KvDbObjectId id) : KvError(status), m_id(id) {}
KvError_WithId::~KvError_WithId() = default;
