#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "export.h"

class KvDbAssocAction;
class KvDbAssocEvaluationCallback;

// Where the host and its clients ask for a drawing to be brought up to date. The class is never registered.
class KV_EXPORT KvDbAssocManager : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocManager, KvDbObject);

  // Evaluates whatever has changed in the drawing, and answers whether anything had. An action that fails does not stop
  // the others. `callback` is a global callback under `order` for the time of the call.
  static bool evaluateTopLevelNetwork(KvDbDatabase* database, KvDbAssocEvaluationCallback* callback = nullptr,
                                      int order = 0);
  static bool isActionEvaluationInProgress(const KvDbDatabase* database);

  // Marks an action, a dependency, or every dependency on another object as changed or as erased; any other status is
  // eInvalidInput. While actions are being evaluated the request waits for the end of the pass, and the first request
  // for an id is the one that counts. With `ownedActionsAlso`, a network stands for all the actions in it as well.
  static Kvsys::ErrorStatus requestToEvaluate(KvDbObjectId objectId,
                                              KvDbAssocStatus newStatus = kChangedDirectlyAssocStatus,
                                              bool ownedActionsAlso = true);

  // Global callbacks hear of every evaluation, lowest order first. They stay the caller's. A callback under an order
  // that is taken is ignored, and the answer is eOk all the same.
  static Kvsys::ErrorStatus addGlobalEvaluationCallback(KvDbAssocEvaluationCallback* callback, int order);
  // Removes the callback's registration with the lowest order; eKeyNotFound when it has none.
  static Kvsys::ErrorStatus removeGlobalEvaluationCallback(KvDbAssocEvaluationCallback* callback);
  static void getGlobalEvaluationCallbacks(KvArray<KvDbAssocEvaluationCallback*>& callbacks, KvArray<int>& orders);
  // The callback that forwards to all the global ones.
  static KvDbAssocEvaluationCallback* globalEvaluationMultiCallback();

  // Not supported: these answer the same whatever they are asked.
  static KvDbAssocEvaluationCallback* getCurrentEvaluationCallback(const KvDbDatabase*) { return nullptr; }
  static bool hasAssocNetwork(const KvDbDatabase*) { return false; }
  static KvDbObjectId currentlyEvaluatedAction(const KvDbDatabase*) { return kNullId; }
  static Kvsys::ErrorStatus auditAssociativeData(KvDbDatabase*, bool) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus markSyncUpWithXrefsNeeded(KvDbDatabase*) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus syncUpWithXrefs(KvDbDatabase*) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus initialize() { return Kvsys::eNotImplemented; }
  static void uninitialize() {}
  static void enableProgressMeter(bool, const KvString&) {}
};

// For the host or a client module that switches the module reactor without the module object. While the reactor is
// installed, every drawing is evaluated after it is read, before it is written and around every command. They share
// the one reactor with the module object's setModuleReactorOn: installing while it exists, or removing while there is
// none, does nothing.
KV_EXPORT void installModuleReactor();
KV_EXPORT void removeModuleReactor();

// Not supported: always null.
KV_EXPORT KvDbAssocAction* kvdbAssocGetCurrentlyEvaluatedActionPointer(const KvDbDatabase* database);

// Not supported: evaluation runs whether or not one exists.
class KV_EXPORT KvDbAssocNetworkEvaluationDisabler {
 public:
  KvDbAssocNetworkEvaluationDisabler(KvDbDatabase*, bool /*disable*/) {}

  static bool isDisabled(const KvDbDatabase*) { return false; }
};
