/*
 * Start-up does not itself switch the module reactor on. Unload undoes start-up in the opposite
 * order, once the reactor is gone, so that no event can begin an evaluation meanwhile.
 */
#include "module/module.h"

#include "assoc/cloning/clone_support.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "base/registry.h"
#include "module/class_table.h"

KV_DEFINE_MODULE(DbConstraints_Module);

void DbConstraints_Module::initialize() {
  m_databaseLibrary = kvrxDynamicLinkerLoadAppEx(L"kvdb.dll", false, KvsysApp::kOnLoadRequest, false);
  registerModuleClasses();
  m_extensions.attach();
  kvrxSetService(kConstraintsService, &m_service);
  installNetworkCloneSupport();
}

void DbConstraints_Module::uninitialize() {
  setModuleReactorOn(false);
  uninstallNetworkCloneSupport();
  // m_service is a member, so its address must be withdrawn before this object dies.
  kvrxSetService(kConstraintsService, nullptr);
  m_extensions.detach();
  unregisterModuleClasses();
}

void DbConstraints_Module::setModuleReactorOn(bool on) { on ? installModuleReactor() : removeModuleReactor(); }

KvRxClass* DbConstraints_Module::networkClass() const { return KvDbAssocNetwork::desc(); }
