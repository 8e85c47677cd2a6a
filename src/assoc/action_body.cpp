/*
 * Lets a body act for the action that owns it: most methods open the body's owner, pass the call
 * on and hand back the action's answer. The body keeps no copy of the action's state, so it
 * reports what the action holds at that moment. Questions open the action for reading, changes for
 * writing. Two overrides about cloning go to the implementation object instead.
 */
#include "assoc/action_body.h"

#include "assoc/action_body_impl.h"
#include "assoc/action_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocActionBody, rx::abstract(L"ZeRiAssocActionBody"));

namespace {

// Null means that the owner did not open, not that it was of the wrong kind, because openTyped
// throws for an object of another class.
KvDbObjectPtr<KvDbAssocAction> openAction(const KvDbAssocActionBody& body, KvDb::OpenMode mode) {
  return openTyped<KvDbAssocAction>(body.parentAction(), mode);
}

// Handed out by reference below, so it has to outlive the calls; a local array would leave the
// caller with a dangling reference.
const KvDbObjectIdArray kNoIds;

}  // namespace

KvDbAssocActionBody::KvDbAssocActionBody() { setImpObject(std::make_unique<KvDbImpAssocActionBody>()); }

// The argument only selects this constructor; the derived class must install its implementation
// itself.
KvDbAssocActionBody::KvDbAssocActionBody(KvDbAssocCreateImpObject) {}

KvDbAssocActionBody::~KvDbAssocActionBody() = default;

Kvsys::ErrorStatus KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(const KvRxClass* bodyClass,
                                                                                   KvDbObjectId networkId,
                                                                                   KvDbObjectId& actionId,
                                                                                   KvDbObjectId& bodyId) {
  return KvDbImpAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, networkId, actionId, bodyId);
}

// The plain implementation answers eNotImplemented as well, so having that one or none at all
// equally leaves the matter to the action.
Kvsys::ErrorStatus KvDbAssocActionBody::dependentObjectClonedOverride(const KvDbAssocDependency& dependency,
                                                                      const KvDbObject& source,
                                                                      const KvDbObject& clone) {
  KvDbImpAssocActionBody* const imp = KvDbImpAssocActionBody::getImpObject(this);
  return imp ? imp->dependentObjectClonedOverride(*this, dependency, source, clone) : Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocActionBody::addMoreObjectsToDeepCloneOverride(KvDbIdMapping& idMap,
                                                                          KvDbObjectIdArray& objectIds) {
  KvDbImpAssocActionBody* const imp = KvDbImpAssocActionBody::getImpObject(this);
  return imp ? imp->addMoreObjectsToDeepCloneOverride(*this, idMap, objectIds) : Kvsys::eNotImplemented;
}

KvDbAssocStatus KvDbAssocActionBody::status() const {
  const auto action = openAction(*this, kForRead);
  return action ? action->status() : kFailedToEvaluateAssocStatus;
}

// Uses open rather than openAction, so that an owner of another class gives null instead of
// throwing. With a dictionary as owner, for instance, the id is neither null nor erased, and the
// answer is eNotThatKindOfClass.
Kvsys::ErrorStatus KvDbAssocActionBody::setStatus(KvDbAssocStatus newStatus, bool notifyOwningNetwork,
                                                  bool setInOwnedActions) {
  if (const auto action = open<KvDbAssocAction>(parentAction(), kForWrite)) {
    return action->setStatus(newStatus, notifyOwningNetwork, setInOwnedActions);
  }
  // The last answer is what remains once null and erased are ruled out, so it also stands for any
  // other reason why the open failed.
  if (parentAction().isNull()) return Kvsys::eNullObjectId;
  return parentAction().isErased() ? Kvsys::eWasErased : Kvsys::eNotThatKindOfClass;
}

KvDbObjectId KvDbAssocActionBody::owningNetwork() const {
  const auto action = openAction(*this, kForRead);
  return action ? action->owningNetwork() : kNullId;
}

// writeWanted chooses which dependencies are listed, not how the action is opened, so reading is
// enough.
Kvsys::ErrorStatus KvDbAssocActionBody::getDependencies(bool readWanted, bool writeWanted,
                                                        KvDbObjectIdArray& dependencyIds) const {
  const auto action = openAction(*this, kForRead);
  return action ? action->getDependencies(readWanted, writeWanted, dependencyIds) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus KvDbAssocActionBody::addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction) {
  const auto action = openAction(*this, kForWrite);
  return action ? action->addDependency(dependencyId, setThisActionAsOwningAction) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus KvDbAssocActionBody::removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt) {
  const auto action = openAction(*this, kForWrite);
  return action ? action->removeDependency(dependencyId, alsoEraseIt) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus KvDbAssocActionBody::removeAllDependencies(bool alsoEraseThem) {
  const auto action = openAction(*this, kForWrite);
  return action ? action->removeAllDependencies(alsoEraseThem) : Kvsys::eNoOwningAction;
}

// The result is used without a test because openOrThrow does not return null; callers must expect
// an exception as well as a status.
Kvsys::ErrorStatus KvDbAssocActionBody::evaluateDependencies() {
  return openOrThrow<KvDbAssocAction>(parentAction(), kForWrite)->evaluateDependencies();
}

bool KvDbAssocActionBody::isActionEvaluationInProgress() const {
  const auto action = openAction(*this, kForRead);
  return action && action->isActionEvaluationInProgress();
}

KvDbAssocEvaluationCallback* KvDbAssocActionBody::currentEvaluationCallback() const {
  const auto action = openAction(*this, kForRead);
  return action ? action->currentEvaluationCallback() : nullptr;
}

KvDbObjectId KvDbAssocActionBody::paramAtName(const KvString& name, int index) const {
  const auto action = openAction(*this, kForRead);
  return action ? action->paramAtName(name, index) : kNullId;
}

// With eNoOwningAction, paramId and paramIndex are not assigned, so check the status before using
// them.
Kvsys::ErrorStatus KvDbAssocActionBody::addParam(const KvString& name, const KvRxClass* paramClass,
                                                 KvDbObjectId& paramId, int& paramIndex) {
  const auto action = openAction(*this, kForWrite);
  return action ? action->addParam(name, paramClass, paramId, paramIndex) : Kvsys::eNoOwningAction;
}

// Without an action the array keeps whatever the caller passed in, and nothing tells this apart
// from an action that added no names.
void KvDbAssocActionBody::ownedValueParamNames(KvArray<KvString>& names) const {
  if (const auto action = openAction(*this, kForRead)) action->ownedValueParamNames(names);
}

Kvsys::ErrorStatus KvDbAssocActionBody::getValueParam(const KvString& name, KvDbEvalVariant& value,
                                                      KvString& expression, KvString& evaluatorId,
                                                      int valueIndex) const {
  // The body itself must be open for reading before its owner is looked up.
  assertReadEnabled();
  const auto action = openAction(*this, kForRead);
  return action ? action->getValueParam(name, value, expression, evaluatorId, valueIndex) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus KvDbAssocActionBody::setValueParam(const KvString& name, const KvDbEvalVariant& value,
                                                      const KvString& expression, const KvString& evaluatorId,
                                                      KvString& errorMessage, bool silentMode, int valueIndex) {
  const auto action = openAction(*this, kForWrite);
  if (!action) return Kvsys::eNoOwningAction;
  return action->setValueParam(name, value, expression, evaluatorId, errorMessage, silentMode, valueIndex);
}

// kUnitless is also a proper answer for a parameter, so it does not prove that the action is
// missing.
KvValue::UnitType KvDbAssocActionBody::valueParamUnitType(const KvString& name) const {
  const auto action = openAction(*this, kForRead);
  return action ? action->valueParamUnitType(name) : KvValue::kUnitless;
}

Kvsys::ErrorStatus KvDbAssocActionBody::setValueParamUnitType(const KvString& name, KvValue::UnitType unitType) {
  const auto action = openAction(*this, kForWrite);
  return action ? action->setValueParamUnitType(name, unitType) : Kvsys::eNoOwningAction;
}

const KvDbObjectIdArray& KvDbAssocActionBody::ownedParams() const { return kNoIds; }

const KvDbObjectIdArray& KvDbAssocActionBody::paramsAtName(const KvString&) const { return kNoIds; }

// Every call returns the same object. Two outputs of one call that both receive it share one
// string, and a later call empties what an earlier caller still refers to, so nothing should be
// read back from it.
KvString& dummyString() {
  static KvString unwanted;
  // What one caller's output left in it must not reach the next caller as an input.
  unwanted.clear();
  return unwanted;
}
