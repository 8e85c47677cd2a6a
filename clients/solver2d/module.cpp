// KvSolver2d.kvm. The host loads it before it activates the constraint data provider, and unloads it only when no
// constraint group is left.

#include "base/module.h"

#include "solver2d/table/function_table.h"

namespace {

class Solver2dModule : public KvRxModule {
 public:
  void initialize() override { *getDcmDimSysFunctions() = solver2d::functionTable(); }
  void uninitialize() override { *getDcmDimSysFunctions() = {}; }
};

}  // namespace

KV_DEFINE_MODULE(Solver2dModule);
