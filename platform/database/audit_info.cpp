#include "database/audit_info.h"

#include <cinttypes>

#include "database/object.h"

void KvDbAuditInfo::printError(const KvDbObject& object, const KvString& value, const KvString& fault,
                               const KvString& remedy) {
  m_report.push_back(kvDbGetObjectName(object) + L": " + value + L": " + fault + L" (remedy: " + remedy + L")");
}

KvString kvDbGetObjectName(const KvDbObject& object) {
  const KvString className = object.isA() ? object.isA()->name() : L"object";
  return className + KvString::format(L"(%" PRIX64 L")", object.objectId().handle());
}
