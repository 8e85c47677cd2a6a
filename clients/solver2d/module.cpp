// KvSolver2d.kvm. Loading it activates the constraint data provider, so the host loads it before any constraint group
// is made, and unloads it only when none is left.

#include "base/module.h"

#include "solver/data_provider.h"
#include "solver2d/table/function_table.h"

namespace {

class Solver2dModule : public KvRxModule {
 public:
  void initialize() override {
    *getDcmDimSysFunctions() = solver2d::functionTable();
    KvDbConstraintDataProviderSd::setSrvInit();
  }
  void uninitialize() override {
    KvDbConstraintDataProviderSd::setSrvUninit();
    *getDcmDimSysFunctions() = {};
  }
};

}  // namespace

KV_DEFINE_MODULE(Solver2dModule);
