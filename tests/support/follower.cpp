/*
 * Provides a small action for tests that makes output lines follow an input line at a fixed
 * offset. addFollower creates the action and its body in the network of the model space, then adds
 * a read dependency on the input and a write dependency on the output. Evaluation reaches the body
 * through evaluateOverride, which runs follow unless the test has set its own function.
 */
#include "support/follower.h"

#include "assoc/action.h"
#include "database/cloning/id_mapping.h"
#include "database/compound_object_id.h"
#include "dependencies/dependency.h"
#include "entities/line.h"

KV_DEFINE_RX_CLASS(FollowerBody, rx::filed(L"FollowerBody", L"FOLLOWERBODY", {.dwg = 27, .appName = L"Tests"}));

void FollowerBody::evaluateOverride() { onEvaluate ? onEvaluate(*this) : follow(); }

// The hook can add to the callback, but the answer stays eNotImplemented either way.
Kvsys::ErrorStatus FollowerBody::getDependentActionsToEvaluateOverride(KvDbActionsToEvaluateCallback& callback) {
  if (onCollect) onCollect(callback);
  return Kvsys::eNotImplemented;
}

// Brings the action into the clone when its first input is being cloned. Other inputs and the
// outputs don't count.
Kvsys::ErrorStatus FollowerBody::addMoreObjectsToDeepCloneOverride(KvDbIdMapping& idMap, KvDbObjectIdArray& objectIds) {
  KvDbObjectIdArray inputs;
  read<KvDbAssocAction>(parentAction())->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/false, inputs);
  if (!inputs.isEmpty() && idMap.cloneOf(inputs.first())) objectIds.append(parentAction());
  return Kvsys::eOk;
}

void FollowerBody::follow() {
  const auto action = read<KvDbAssocAction>(parentAction());
  KvDbObjectIdArray inputs;
  KvDbObjectIdArray outputs;
  action->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/false, inputs);
  action->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, outputs);
  // Reports the erased input and leaves the outputs where they are.
  if (!inputs.isEmpty() && inputs.first().isErased()) {
    setStatus(kErasedAssocStatus);
    return;
  }

  // Null when there is no input or it can't be opened as a line. The outputs are then skipped, but
  // the status still becomes up to date.
  const auto input = inputs.isEmpty() ? nullptr : open<KvDbLine>(inputs.first());
  for (const KvDbObjectId id : outputs) {
    if (const auto output = input ? open<KvDbLine>(id, kForWrite) : nullptr) {
      output->setStartPoint(input->startPoint() + kOffset);
      output->setEndPoint(input->endPoint() + kOffset);
    }
  }
  setStatus(kIsUpToDateAssocStatus);
}

KvDbObjectId addFollowerAction(KvDbObjectId networkId) {
  // Has to come before desc() is used below.
  FollowerBody::rxInit();
  KvDbObjectId actionId;
  KvDbObjectId bodyId;
  KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(FollowerBody::desc(), networkId, actionId, bodyId);
  const auto action = edit<KvDbAssocAction>(actionId);
  action->setActionBody(bodyId);
  // Marks the new action as changed, so that it is due for evaluation.
  action->setStatus(kChangedDirectlyAssocStatus);
  return actionId;
}

KvDbObjectId addDependency(KvDbObjectId actionId, KvDbObjectId objectId, Access access) {
  const auto dependency = makeObject<KvDbAssocDependency>();
  // Any access other than kRead and kWrite sets both flags.
  dependency->setIsReadDependency(access != Access::kWrite);
  dependency->setIsWriteDependency(access != Access::kRead);
  // The dependency joins the database and the action before it is attached, so it is already there
  // if attaching throws.
  edit<KvDbAssocAction>(actionId)->addDependency(actionId.database()->addKvDbObject(*dependency));
  if (const auto status = dependency->attachToObject(objectId); status != Kvsys::eOk) kvThrow(status);
  return dependency.id();
}

KvDbObjectId addFollower(Drawing& drawing, KvDbObjectId inputLineId, KvDbObjectId outputLineId) {
  const KvDbObjectId actionId = addFollowerAction(drawing.spaceNetwork());
  addDependency(actionId, inputLineId, Access::kRead);
  addDependency(actionId, outputLineId, Access::kWrite);
  return actionId;
}

KvDbObjectPtr<FollowerBody> followerBodyOf(KvDbObjectId actionId) {
  return edit<FollowerBody>(read<KvDbAssocAction>(actionId)->actionBody());
}

KvDbAssocStatus statusOf(KvDbObjectId id) {
  // Tries the id as a dependency first; anything else must be an action, or read throws.
  const auto dependency = open<KvDbAssocDependency>(id);
  return dependency ? dependency->status() : read<KvDbAssocAction>(id)->status();
}

// Evaluates once, so a test starts with that run behind it.
FollowerChain::FollowerChain() { evaluate(); }

// Moves only the end of the line; its start stays.
void FollowerChain::stretchTo(double x) { edit<KvDbLine>(l1)->setEndPoint({x, 0, 0}); }
