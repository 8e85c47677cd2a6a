#pragma once

#include "database/assoc_action_module.h"
#include "module/extension_table.h"

// The module object. Start-up registers the classes, attaches the protocol extensions and installs the services; unload
// takes it all back. Neither evaluates anything.
class DbConstraints_Module : public KvRxModule {
 public:
  void initialize() override;
  void uninitialize() override;

 private:
  KvModulePtr<KvRxModule> m_databaseLibrary;
  ExtensionTable m_extensions;
};
