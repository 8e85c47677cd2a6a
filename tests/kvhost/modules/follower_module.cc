// A client's module, which gives the host classes for the records of the tests' FollowerBody and LineWatcher.

#include "assoc/action.h"
#include "assoc/param_based_action_body.h"
#include "base/module.h"
#include "database/object_ptr.h"
#include "entities/line.h"

namespace {

// Copies the end of one line to another.
class CopyingBody : public KvDbAssocParamBasedActionBody {
 public:
  KV_RX_CLASS(CopyingBody, KvDbAssocParamBasedActionBody);

  void evaluateOverride() override {
    const auto action = openOrThrow<KvDbAssocAction>(parentAction());
    KvDbObjectIdArray inputs;
    KvDbObjectIdArray outputs;
    action->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/false, inputs);
    action->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, outputs);
    openOrThrow<KvDbLine>(outputs.first(), kForWrite)->setEndPoint(openOrThrow<KvDbLine>(inputs.first())->endPoint());
    setStatus(kIsUpToDateAssocStatus);
  }
};

KV_DEFINE_RX_CLASS(CopyingBody, rx::filed(L"FollowerBody", L"FOLLOWERBODY", {.dwg = 27}));

// Refuses every change of what it watches.
class RefusingWatcher : public KvDbObject {
 public:
  KV_RX_CLASS(RefusingWatcher, KvDbObject);

  void modified(const KvDbObject&) override { kvThrow(Kvsys::eOperationFailed); }
};

KV_DEFINE_RX_CLASS(RefusingWatcher, rx::filed(L"LineWatcher", L"LINEWATCHER", {.dwg = 27}));

class FollowerModule : public KvRxModule {
 public:
  void initialize() override {
    CopyingBody::rxInit();
    RefusingWatcher::rxInit();
  }
  void uninitialize() override {
    RefusingWatcher::rxRow.unregisterClass();
    CopyingBody::rxRow.unregisterClass();
  }
};

}  // namespace

KV_DEFINE_MODULE(FollowerModule);
