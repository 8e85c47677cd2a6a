#include "support/started_module.h"

#include "base/module.h"

namespace {

struct StartedModule {
  StartedModule() { module->initialize(); }
  ~StartedModule() {
    module->uninitialize();
    module->deleteModule();
  }

  void* instanceHandle = nullptr;
  KvRxModule* module = kvrxCreateModuleObject(&instanceHandle);
};

}  // namespace

KvRxModule& startedModule() {
  static const StartedModule started;
  return *started.module;
}
