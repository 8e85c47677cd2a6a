#pragma once

#include "base/module.h"

// What the host knows of the module that makes drawings associative.
class KvDbAssocActionModule : public KvRxModule {
 public:
  KV_RX_CLASS(KvDbAssocActionModule, KvRxModule);

  // While it is on, drawings are evaluated when they are opened or saved and around every command.
  virtual bool isModuleReactorOn() const = 0;
  virtual void setModuleReactorOn(bool on) = 0;
  virtual KvRxClass* networkClass() const = 0;
};
