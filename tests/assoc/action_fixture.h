#pragma once

#include <functional>

#include <gmock/gmock.h>

#include "assoc/action_impl.h"
#include "assoc/evaluation_callback.h"
#include "assoc/network.h"
#include "assoc/param_based_action_body.h"
#include "dependencies/dependency.h"
#include "support/drawing.h"
#include "support/printers.h"

// A client's body whose evaluation and whose answers a test can set.
class ProbeBody : public KvDbAssocParamBasedActionBody {
 public:
  KV_RX_CLASS(ProbeBody, KvDbAssocParamBasedActionBody);

  void evaluateOverride() override;
  Kvsys::ErrorStatus getDependenciesOverride(bool, bool, KvDbObjectIdArray&) const override { return answer; }
  Kvsys::ErrorStatus getDependentObjectsOverride(bool, bool, KvDbObjectIdArray&) const override { return answer; }
  Kvsys::ErrorStatus evaluateDependencyOverride(KvDbAssocDependency&) override { return answer; }
  Kvsys::ErrorStatus ownedDependencyStatusChangedOverride(KvDbAssocDependency&, KvDbAssocStatus) override {
    return answer;
  }
  Kvsys::ErrorStatus transformActionByOverride(const KvGeMatrix3d&) override { return answer; }
  Kvsys::ErrorStatus isRelevantDependencyChangeOverride(const KvDbAssocDependency&, bool& isRelevant) const override;
  Kvsys::ErrorStatus evaluationPriorityOverride(KvDbAssocEvaluationPriority& priority) const override;

  // Without one, the evaluation declares the action up to date.
  std::function<void(ProbeBody&)> onEvaluate;
  Kvsys::ErrorStatus answer = Kvsys::eNotImplemented;
  bool ignoresChanges = false;
  int evaluations = 0;
};

// Notes "start", "end" and "failed", and what the last failure carried.
class ActionReports : public KvDbAssocEvaluationCallback {
 public:
  void actionEvaluationStarting(KvDbAssocAction&) override { events.emplace_back("start"); }
  void actionEvaluationEnded(KvDbAssocAction&) override { events.emplace_back("end"); }
  void actionEvaluationFailed(KvDbAssocAction&, Kvsys::ErrorStatus failure, KvDbObjectId objectId, KvDbObject*,
                              void*) override;
  void notifyA() override {}
  void notifyB() override {}

  std::vector<std::string> events;
  Kvsys::ErrorStatus error = Kvsys::eOk;
  KvDbObjectId culprit;
};

// A drawing with one action, which has a ProbeBody, in the network of the model space.
class ActionDrawing : public Drawing {
 public:
  enum Use { kReads = 1, kWrites = 2 };

  ActionDrawing();

  KvDbObjectId addAction(const KvRxClass* bodyClass = ProbeBody::desc());
  KvDbObjectId addLine() { return line({0, 0, 0}, {10, 0, 0}); }
  // Answers the new dependency.
  KvDbObjectId depend(KvDbObjectId ownerId, Use use, KvDbObjectId objectId, bool isOwned = true);
  // Adds one more object parameter of that name.
  KvDbObjectId addParam(KvDbObjectId ownerId, const KvString& name);

  // These open for write.
  KvDbObjectPtr<KvDbAssocAction> action() const { return edit<KvDbAssocAction>(actionId); }
  KvDbObjectPtr<ProbeBody> body() const { return edit<ProbeBody>(action()->actionBody()); }
  KvDbImpAssocAction& imp() const { return impOf(*action()); }

  KvDbObjectId networkId;
  KvDbObjectId actionId;
};

class ActionFixture : public testing::Test, public ActionDrawing {};

template <class T = KvDbAssocAction>
KvDbAssocStatus statusOfObject(KvDbObjectId id) {
  return open<T>(id, kForRead, kOpenErased)->status();
}
// Gives an action any status, and tells nobody.
void forceStatus(KvDbObjectId actionId, KvDbAssocStatus status);
void modifyObject(KvDbObjectId id);

void setParamValue(KvDbObjectId actionId, const KvString& name, const KvDbEvalVariant& value, int index = 0);
// Empty for an unknown name.
KvArray<KvDbEvalVariant> paramValues(KvDbObjectId actionId, const KvString& name);
