// The public class: it asserts access, gives the body the first word, and leaves the rest to the implementation.

#include "assoc/action.h"

#include "assoc/action_body.h"
#include "assoc/action_impl.h"
#include "database/cloning/id_mapping.h"
#include "filing/proxy.h"

KV_DEFINE_RX_CLASS(KvDbAssocAction, rx::filed(L"ZeRiAssocAction", L"ACDBASSOCACTION", {.dwg = 27, .maintenance = 6}));

namespace {

using Body = KvDbAssocActionBody;

// Asks the body, and runs `fallBack` when there is none or it leaves the matter to the action.
template <class AskBody, class FallBack>
Kvsys::ErrorStatus bodyFirst(const KvDbImpAssocAction& imp, AskBody askBody, FallBack fallBack,
                             KvDb::OpenMode mode = kForWrite) {
  KvDbObjectPtr<Body> body;
  Kvsys::ErrorStatus answer = imp.checkGetBody(body, mode);
  if (body) answer = askBody(*body);
  if (answer != Kvsys::eNotImplemented) return answer;
  if constexpr (std::is_void_v<decltype(fallBack())>) {
    fallBack();
    return Kvsys::eOk;
  } else {
    return fallBack();
  }
}

}  // namespace

KvDbAssocAction::KvDbAssocAction(KvDbAssocCreateImpObject createImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocAction>());
}

KvDbAssocAction::~KvDbAssocAction() = default;

KvDbImpAssocAction& KvDbAssocAction::readImp() const {
  assertReadEnabled();
  return impOf(*this);
}

KvDbImpAssocAction& KvDbAssocAction::writeImp() {
  assertWriteEnabled();
  return impOf(*this);
}

KvDbObjectId KvDbAssocAction::actionBody() const { return readImp().actionBody(); }

Kvsys::ErrorStatus KvDbAssocAction::setActionBody(KvDbObjectId bodyId) {
  return writeImp().setActionBody(objectId(), bodyId);
}

bool KvDbAssocAction::isActionBodyAProxy() const {
  return actionBody().isValid() && kvdbIsProxyClass(actionBody().objectClass());
}

KvDbAssocStatus KvDbAssocAction::status() const { return readImp().status(); }

Kvsys::ErrorStatus KvDbAssocAction::setStatus(KvDbAssocStatus newStatus, bool notifyOwningNetwork,
                                              bool setInOwnedActions) {
  return readImp().setStatus(*this, newStatus, notifyOwningNetwork, setInOwnedActions);
}

KvDbObjectId KvDbAssocAction::owningNetwork() const { return readImp().owningNetwork(); }

Kvsys::ErrorStatus KvDbAssocAction::setOwningNetwork(KvDbObjectId networkId, bool alsoSetAsDatabaseOwner) {
  return writeImp().setOwningNetwork(*this, networkId, alsoSetAsDatabaseOwner);
}

KvDbObjectId KvDbAssocAction::objectThatOwnsNetworkInstance() const {
  return readImp().objectThatOwnsNetworkInstance(*this);
}

// Dependencies

Kvsys::ErrorStatus KvDbAssocAction::getDependencies(bool readWanted, bool writeWanted,
                                                    KvDbObjectIdArray& dependencyIds) const {
  const auto& imp = readImp();
  return bodyFirst(
      imp, [&](Body& body) { return body.getDependenciesOverride(readWanted, writeWanted, dependencyIds); },
      [&] { return imp.getDependencies(readWanted, writeWanted, dependencyIds); });
}

Kvsys::ErrorStatus KvDbAssocAction::getDependentObjects(bool readWanted, bool writeWanted,
                                                        KvDbObjectIdArray& objectIds) const {
  const auto& imp = readImp();
  return bodyFirst(
      imp, [&](Body& body) { return body.getDependentObjectsOverride(readWanted, writeWanted, objectIds); },
      [&] { return imp.getDependentObjects(readWanted, writeWanted, objectIds); },
      isWriteEnabled() ? kForWrite : kForRead);
}

Kvsys::ErrorStatus KvDbAssocAction::addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction) {
  return writeImp().addDependency(dependencyId, setThisActionAsOwningAction, *this);
}

Kvsys::ErrorStatus KvDbAssocAction::removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt) {
  return writeImp().removeDependency(dependencyId, alsoEraseIt);
}

Kvsys::ErrorStatus KvDbAssocAction::removeAllDependencies(bool alsoEraseThem) {
  return writeImp().removeAllDependencies(alsoEraseThem);
}

// Evaluation

void KvDbAssocAction::evaluate(KvDbAssocEvaluationCallback& callback) { readImp().runEvaluation(*this, callback); }

bool KvDbAssocAction::isActionEvaluationInProgress() const { return readImp().isActionEvaluationInProgress(); }

KvDbAssocEvaluationCallback* KvDbAssocAction::currentEvaluationCallback() const {
  return readImp().currentEvaluationCallback();
}

bool KvDbAssocAction::isRelevantDependencyChange(const KvDbAssocDependency& dependency) const {
  const auto& imp = readImp();
  bool isRelevant = true;
  bodyFirst(
      imp, [&](Body& body) { return body.isRelevantDependencyChangeOverride(dependency, isRelevant); },
      [&] { isRelevant = imp.isRelevantDependencyChange(dependency); });
  return isRelevant;
}

Kvsys::ErrorStatus KvDbAssocAction::evaluateDependencies() { return readImp().evaluateDependencies(); }

void KvDbAssocAction::evaluateDependency(KvDbAssocDependency& dependency) {
  auto& imp = readImp();
  bodyFirst(
      imp, [&](Body& body) { return body.evaluateDependencyOverride(dependency); },
      [&] { imp.evaluateDependency(dependency); });
}

Kvsys::ErrorStatus KvDbAssocAction::ownedDependencyStatusChanged(KvDbAssocDependency& dependency,
                                                                 KvDbAssocStatus previousStatus) {
  auto& imp = readImp();
  return bodyFirst(
      imp, [&](Body& body) { return body.ownedDependencyStatusChangedOverride(dependency, previousStatus); },
      [&] { return imp.ownedDependencyStatusChanged(*this, dependency, previousStatus); });
}

Kvsys::ErrorStatus KvDbAssocAction::transformActionBy(const KvGeMatrix3d& transform) {
  return bodyFirst(
      readImp(), [&](Body& body) { return body.transformActionByOverride(transform); },
      [&] { return writeImp().transformActionBy(*this, transform); });
}

KvDbAssocEvaluationPriority KvDbAssocAction::evaluationPriority() const { return readImp().evaluationPriority(); }

void KvDbAssocAction::getDependentActionsToEvaluate(KvDbActionsToEvaluateCallback& callback) {
  auto& imp = readImp();
  bodyFirst(
      imp, [&](Body& body) { return body.getDependentActionsToEvaluateOverride(callback); },
      [&] { imp.getDependentActionsToEvaluate(*this, callback); });
}

// Deep clone

void KvDbAssocAction::dependentObjectCloned(const KvDbAssocDependency& dependency, const KvDbObject& source,
                                            const KvDbObject& clone) {
  readImp().dependentObjectCloned(dependency, source, clone);
  if (const auto body = open<Body>(actionBody(), kForWrite)) {
    body->dependentObjectClonedOverride(dependency, source, clone);
  }
}

Kvsys::ErrorStatus KvDbAssocAction::addMoreObjectsToDeepClone(KvDbIdMapping& idMap, KvDbObjectIdArray& objectIds) {
  auto& imp = readImp();
  const Kvsys::ErrorStatus answer = bodyFirst(
      imp, [&](Body& body) { return body.addMoreObjectsToDeepCloneOverride(idMap, objectIds); },
      [&] { return imp.addMoreObjectsToDeepClone(*this, idMap, objectIds); });
  if (!imp.valueParams().isEmpty() && objectIds.contains(objectId())) imp.addValueParamsToDeepClone(*this, objectIds);
  return answer;
}

Kvsys::ErrorStatus KvDbAssocAction::postProcessAfterDeepClone(KvDbIdMapping& idMap) {
  auto& imp = readImp();
  return bodyFirst(
      imp, [&](Body& body) { return body.postProcessAfterDeepCloneOverride(idMap); },
      [&] { return imp.postProcessAfterDeepClone(*this, idMap); });
}

Kvsys::ErrorStatus KvDbAssocAction::postProcessAfterDeepCloneCancel(KvDbIdMapping& idMap) {
  auto& imp = readImp();
  if (const auto clone = open<KvDbAssocAction>(idMap.cloneOf(objectId()), kForWrite)) clone->erase();
  return bodyFirst(
      imp, [&](Body& body) { return body.postProcessAfterDeepCloneCancelOverride(idMap); },
      [&] { return imp.postProcessAfterDeepCloneCancel(*this, idMap); });
}

// Action parameters

int KvDbAssocAction::paramCount() const { return readImp().paramCount(); }

const KvDbObjectIdArray& KvDbAssocAction::ownedParams() const { return readImp().ownedParams(); }

KvDbObjectId KvDbAssocAction::paramAtIndex(int index) const { return readImp().paramAtIndex(index); }

const KvDbObjectIdArray& KvDbAssocAction::paramsAtName(const KvString& name) const {
  return readImp().paramsAtName(name);
}

KvDbObjectId KvDbAssocAction::paramAtName(const KvString& name, int index) const {
  return readImp().paramAtName(name, index);
}

Kvsys::ErrorStatus KvDbAssocAction::addParam(KvDbObjectId paramId, int& paramIndex) {
  return writeImp().addParam(paramId, paramIndex);
}

Kvsys::ErrorStatus KvDbAssocAction::addParam(const KvString& name, const KvRxClass* paramClass, KvDbObjectId& paramId,
                                             int& paramIndex) {
  return writeImp().addParam(name, paramClass, paramId, paramIndex, this);
}

Kvsys::ErrorStatus KvDbAssocAction::removeParam(KvDbObjectId paramId, bool alsoEraseIt) {
  return writeImp().removeParam(paramId, alsoEraseIt);
}

Kvsys::ErrorStatus KvDbAssocAction::removeAllParams(bool alsoEraseThem) {
  return writeImp().removeAllParams(alsoEraseThem);
}

// Value parameters

void KvDbAssocAction::ownedValueParamNames(KvArray<KvString>& names) const { readImp().ownedValueParamNames(names); }

Kvsys::ErrorStatus KvDbAssocAction::getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                                  KvString& evaluatorId, int valueIndex) const {
  return readImp().getValueParam(name, value, expression, evaluatorId, valueIndex);
}

Kvsys::ErrorStatus KvDbAssocAction::getValueParamArray(const KvString& name, KvArray<KvDbEvalVariant>& values,
                                                       KvArray<KvString>& expressions,
                                                       KvArray<KvString>& evaluatorIds) const {
  return readImp().getValueParamArray(name, values, expressions, evaluatorIds);
}

Kvsys::ErrorStatus KvDbAssocAction::setValueParam(const KvString& name, const KvDbEvalVariant& value,
                                                  const KvString& expression, const KvString& evaluatorId,
                                                  KvString& errorMessage, bool silentMode, int valueIndex) {
  KV_RETURN_IF_FAILED(
      writeImp().setValueParam(name, value, expression, evaluatorId, errorMessage, silentMode, valueIndex));
  setStatus(kChangedDirectlyAssocStatus);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocAction::setValueParamArray(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                                       const KvArray<KvString>& expressions,
                                                       const KvArray<KvString>& evaluatorIds,
                                                       KvArray<KvString>& errorMessages, bool silentMode) {
  return writeImp().setValueParamArray(name, values, expressions, evaluatorIds, errorMessages, silentMode);
}

KvValue::UnitType KvDbAssocAction::valueParamUnitType(const KvString& name) const {
  return readImp().valueParamUnitType(name);
}

Kvsys::ErrorStatus KvDbAssocAction::setValueParamUnitType(const KvString& name, KvValue::UnitType unitType) {
  return writeImp().setValueParamUnitType(name, unitType);
}

Kvsys::ErrorStatus KvDbAssocAction::removeValueParam(const KvString& name) { return writeImp().removeValueParam(name); }

Kvsys::ErrorStatus KvDbAssocAction::valueParamInputVariables(const KvString& name,
                                                             KvDbObjectIdArray& valueDependencyIds) const {
  return readImp().valueParamInputVariables(name, valueDependencyIds);
}

Kvsys::ErrorStatus KvDbAssocAction::setValueParamControlledObjectDep(const KvString& name, KvDbObjectId dependencyId) {
  return writeImp().setValueParamControlledObjectDep(name, dependencyId);
}

// Not supported

Kvsys::ErrorStatus KvDbAssocAction::updateValueParamFromControlledObject(const KvString&) {
  assertWriteEnabled();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocAction::transformAllConstantGeometryParams(const KvGeMatrix3d&) {
  assertWriteEnabled();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocAction::scaleAllDistanceValueParams(double) {
  assertWriteEnabled();
  return Kvsys::eNotImplemented;
}
