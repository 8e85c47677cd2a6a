#pragma once

#include <functional>

#include "assoc/action_impl.h"
#include "assoc/action_list.h"
#include "assoc/network.h"
#include "database/object_reactor.h"

// A transient reactor on a network that keeps an index of its actions, such as the index of variables by name.
class KvDbAssocActionIndex : public KvDbObjectReactor {
 public:
  virtual void actionAdded(KvDbAssocAction& action) = 0;
  virtual void actionRemoved(KvDbAssocAction& action) = 0;
  // The network has read its list from a filer.
  virtual void actionsReplaced() = 0;
};

class KvDbImpAssocNetwork : public KvDbImpAssocAction {
 public:
  KvDbImpAssocNetwork();

  static KvDbImpAssocNetwork& getImpObject(const KvDbAssocNetwork& network) {
    return static_cast<KvDbImpAssocNetwork&>(*network.impObject());
  }

  const ActionList& actionIds() const { return m_actionIds; }
  const ActionList& actionsToEvaluate() const { return m_actionsToEvaluate; }

  Kvsys::ErrorStatus addAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool isOwned);
  void removeAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool alsoEraseIt);
  void ownedActionStatusChanged(KvDbAssocNetwork& network, const KvDbAssocAction& action,
                                KvDbAssocStatus previousStatus);

 private:
  ActionList m_actionIds;
  std::int32_t m_maxActionIndex = 0;
  bool m_checkStatusConsistency = false;
  ActionList m_actionsToEvaluate;
};
