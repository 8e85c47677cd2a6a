#pragma once

#include "assoc/status.h"
#include "database/object_id.h"
#include "export.h"

class KvDbAssocAction;
class KvDbAssocNetwork;

// Follows an evaluation, and may cancel it. Register one with KvDbAssocManager.
class KV_EXPORT KvDbAssocEvaluationCallback {
 public:
  virtual ~KvDbAssocEvaluationCallback();

  virtual int queryIntA() { return 0; }
  // Every start has its end, also after a failure. Networks are actions too.
  virtual void actionEvaluationStarting(KvDbAssocAction& action) = 0;
  virtual void actionEvaluationEnded(KvDbAssocAction& action) = 0;
  // The evaluation threw. `objectId` is the id that the error carried, if any; the module passes null for the rest.
  virtual void actionEvaluationFailed(KvDbAssocAction& action, Kvsys::ErrorStatus error, KvDbObjectId objectId,
                                      KvDbObject* object, void* details) = 0;
  // These two, like the queries, are for callers outside the module.
  virtual void notifyA() = 0;
  virtual void notifyB() = 0;
  // A pass has found the actions that it is going to evaluate.
  virtual void actionsCollected(KvDbAssocNetwork&) {}
  virtual int queryIntB() { return 0; }
  // Asked before each action. The actions that are left stay changed.
  virtual bool cancelRequested() { return false; }
  virtual void* queryPointer() { return nullptr; }
  virtual int queryIntC() { return 0; }
};

// Takes the report of an action, or of its body, on what else needs evaluation because the action does.
class KV_EXPORT KvDbActionsToEvaluateCallback {
 public:
  virtual ~KvDbActionsToEvaluateCallback();

  // The object is an action, a dependency or anything that actions depend on. With `ownedActionsAlso`, a network stands
  // for all the actions in it as well.
  virtual void needsToEvaluate(KvDbObjectId objectId, KvDbAssocStatus newStatus, bool ownedActionsAlso) = 0;
};
