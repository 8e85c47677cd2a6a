#include "module/module.h"

#include "base/dynamic_linker.h"
#include "module/class_table.h"

KV_DEFINE_MODULE(DbConstraints_Module);

void DbConstraints_Module::initialize() {
  m_databaseLibrary = kvrxDynamicLinkerLoadAppEx(L"kvdb.dll", false, KvsysApp::kOnLoadRequest, false);
  registerModuleClasses();
  m_extensions.attach();
}

void DbConstraints_Module::uninitialize() {
  m_extensions.detach();
  unregisterModuleClasses();
}
