/*
 * Gathers what a file records about a runtime class and decides whether the class can have
 * records. The DXF name falls back to the runtime name.
 */
#include "filing/filed_class.h"

#include "entities/entity.h"
#include "filing/proxy.h"

bool KvDbFiledClass::hasRecords(const KvRxClass* rxClass) {
  return rxClass && rxClass->isCreatable() && rxClass->isDerivedFrom(KvDbObject::desc()) && !kvdbIsProxyClass(rxClass);
}

const KvString& KvDbFiledClass::dxfNameOf(const KvRxClass& rxClass) {
  return rxClass.dxfName().isEmpty() ? rxClass.name() : rxClass.dxfName();
}

KvDbFiledClass KvDbFiledClass::of(const KvRxClass& rxClass, int fileVersion) {
  KvDbFiledClass filed{dxfNameOf(rxClass), rxClass.name(), rxClass.appName(), rxClass.proxyFlags(),
                       rxClass.isDerivedFrom(KvDbEntity::desc())};
  // The callback gets the default application name already filled in and may replace it to suit
  // the file version.
  if (const auto chooseAppName = rxClass.appNameCallback()) chooseAppName(&rxClass, filed.appName, fileVersion);
  return filed;
}
