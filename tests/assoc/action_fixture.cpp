/*
 * Builds the drawing, the actions and the controllable body on which the action tests rest. The
 * constructor registers ProbeBody before it creates the first action, and addAction posts an
 * action and its body into the model space network. Tests then hang dependencies, object
 * parameters and values on an action by id. Each helper opens the object anew and checks the
 * returned status itself, so a broken setup fails where it happens.
 */
#include "assoc/action_fixture.h"

#include "database/compound_object_id.h"
#include "dependencies/params/object_param.h"

KV_DEFINE_RX_CLASS(ProbeBody, rx::filed(L"ProbeBody", L"PROBEBODY", {.dwg = 27}));

void ProbeBody::evaluateOverride() {
  ++evaluations;
  // Without a callback the body must declare itself up to date here. A callback takes that duty
  // over and may leave any other status.
  if (onEvaluate) {
    onEvaluate(*this);
  } else {
    setStatus(kIsUpToDateAssocStatus);
  }
}

Kvsys::ErrorStatus ProbeBody::isRelevantDependencyChangeOverride(const KvDbAssocDependency&, bool& isRelevant) const {
  // With eNotImplemented isRelevant stays unwritten, so a caller has to look at the status before
  // it reads the flag.
  if (!ignoresChanges) return Kvsys::eNotImplemented;
  isRelevant = false;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus ProbeBody::evaluationPriorityOverride(KvDbAssocEvaluationPriority&) const {
  ADD_FAILURE() << "the body is never asked for a priority";
  return Kvsys::eOk;
}

void ActionReports::actionEvaluationFailed(KvDbAssocAction&, Kvsys::ErrorStatus failure, KvDbObjectId objectId,
                                           KvDbObject*, void*) {
  events.emplace_back("failed");
  error = failure;
  culprit = objectId;
}

ActionDrawing::ActionDrawing() {
  ProbeBody::rxInit();
  networkId = KvDbAssocNetwork::getInstanceFromObject(modelSpace(), /*createIfDoesNotExist=*/true);
  actionId = addAction();
}

KvDbObjectId ActionDrawing::addAction(const KvRxClass* bodyClass) {
  KvDbObjectId id;
  KvDbObjectId bodyId;
  EXPECT_EQ(KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, networkId, id, bodyId),
            Kvsys::eOk);
  edit<KvDbAssocAction>(id)->setActionBody(bodyId);
  return id;
}

KvDbObjectId ActionDrawing::depend(KvDbObjectId ownerId, Use use, KvDbObjectId objectId, bool isOwned) {
  const auto dependency = edit<KvDbAssocDependency>(addObject<KvDbAssocDependency>());
  // The use is one of the two kinds, so exactly one of these flags ends up set.
  dependency->setIsReadDependency(use == kReads);
  dependency->setIsWriteDependency(use == kWrites);
  EXPECT_EQ(dependency->attachToObject(objectId), Kvsys::eOk);
  EXPECT_EQ(edit<KvDbAssocAction>(ownerId)->addDependency(dependency.id(), isOwned), Kvsys::eOk);
  return dependency.id();
}

KvDbObjectId ActionDrawing::addParam(KvDbObjectId ownerId, const KvString& name) {
  const auto owner = edit<KvDbAssocAction>(ownerId);
  KvDbObjectId id;
  // The count of parameters with this name is the first free index. With two "Edge" present the
  // new one gets index 2, while a taken index would answer eAlreadyExists.
  int index = owner->paramsAtName(name).length();
  EXPECT_EQ(owner->addParam(name, KvDbAssocObjectActionParam::desc(), id, index), Kvsys::eOk);
  return id;
}

void forceStatus(KvDbObjectId actionId, KvDbAssocStatus status) {
  const auto action = edit<KvDbAssocAction>(actionId);
  // Writing through the implementation object goes past setStatus, and so past its ranking of
  // statuses and its notice to the network.
  impOf(*action).writeStatus(*action, status);
}

void modifyObject(KvDbObjectId id) { edit(id)->assertWriteEnabled(); }

void setParamValue(KvDbObjectId actionId, const KvString& name, const KvDbEvalVariant& value, int index) {
  EXPECT_EQ(edit<KvDbAssocAction>(actionId)->setValueParam(name, value, {}, {}, dummyString(), true, index),
            Kvsys::eOk);
}

KvArray<KvDbEvalVariant> paramValues(KvDbObjectId actionId, const KvString& name) {
  KvArray<KvDbEvalVariant> values;
  KvArray<KvString> texts;
  // Both text outputs share one array because they are thrown away.
  read<KvDbAssocAction>(actionId)->getValueParamArray(name, values, texts, texts);
  return values;
}
