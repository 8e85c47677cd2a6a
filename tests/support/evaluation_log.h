#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assoc/evaluation_callback.h"

// Writes down what an evaluation reports: "start A", "end A", "collected T", "failed A eOperationFailed L1".
class EvaluationLog : public KvDbAssocEvaluationCallback {
 public:
  // An object without a name is logged by its handle.
  explicit EvaluationLog(std::map<KvDbObjectId, std::string> names = {}) : m_names(std::move(names)) {}

  void actionEvaluationStarting(KvDbAssocAction& action) override;
  void actionEvaluationEnded(KvDbAssocAction& action) override;
  void actionEvaluationFailed(KvDbAssocAction& action, Kvsys::ErrorStatus error, KvDbObjectId objectId, KvDbObject*,
                              void*) override;
  void actionsCollected(KvDbAssocNetwork& network) override;
  bool cancelRequested() override { return isCancelled && isCancelled(); }
  void notifyA() override {}
  void notifyB() override {}

  std::vector<std::string> entries;
  // The actions other than networks, in the order of their starts.
  std::vector<KvDbObjectId> evaluated;
  std::function<bool()> isCancelled;

 private:
  std::string nameOf(KvDbObjectId id) const;

  std::map<KvDbObjectId, std::string> m_names;
};
