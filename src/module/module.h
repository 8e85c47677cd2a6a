#pragma once

#include "database/assoc_action_module.h"
#include "module/constraints_service.h"
#include "module/extension_table.h"
#include "module/module_reactor.h"

// The module object. Start-up registers the classes, attaches the protocol extensions and installs the services; unload
// takes it all back. Neither evaluates anything.
class DbConstraints_Module : public KvDbAssocActionModule {
 public:
  void initialize() override;
  void uninitialize() override;

  bool isModuleReactorOn() const override { return isModuleReactorInstalled(); }
  void setModuleReactorOn(bool on) override;
  KvRxClass* networkClass() const override;

 private:
  KvModulePtr<KvRxModule> m_databaseLibrary;
  ExtensionTable m_extensions;
  KvRxConstraintsSvrImpl m_service;
};
