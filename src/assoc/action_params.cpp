// An action's parameters and value parameters.

#include <numbers>

#include "assoc/action_impl.h"
#include "assoc/network.h"
#include "database/database.h"
#include "dependencies/params/action_param.h"
#include "dependencies/value_dependency.h"

namespace {

bool isParamNamed(KvDbObjectId paramId, const KvString& name) {
  const auto param = open<KvDbAssocActionParam>(paramId);
  return param && param->name() == name;
}

int lastPositionOf(const KvDbObjectIdArray& ids, KvDbObjectId id) {
  int position = ids.length() - 1;
  while (position >= 0 && ids[position] != id) --position;
  return position;
}

void eraseObject(KvDbObjectId id) {
  if (const auto object = open(id, kForWrite)) object->erase();
}

// Null when the id does not open as a value dependency.
KvDbObjectId variableBehind(KvDbObjectId valueDependencyId) {
  const auto dependency = open<KvDbAssocValueDependency>(valueDependencyId);
  return dependency ? dependency->dependentOnObject() : kNullId;
}

void updateFromInputVariable(KvDbImpValueParam& param, int index) {
  const auto dependency = open<KvDbAssocValueDependency>(param.params()[index].inputVariableId, kForWrite);
  if (!dependency) return;
  // Without a value from the variable the old one stays, and an angle must not be converted a second time.
  if (KvDbEvalVariant value; dependency->getDependentOnObjectValue(value) == Kvsys::eOk) {
    if (param.unitType() == KvValue::kAngle) value = value.toDouble().value_or(0) * std::numbers::pi / 180;
    param.setValueAt(value, index);
  }
  dependency->evaluate();
}

}  // namespace

// Action parameters

KvDbObjectId KvDbImpAssocAction::paramAtIndex(int index) const {
  return m_paramIds.isValidIndex(index) ? m_paramIds[index] : kNullId;
}

const KvDbObjectIdArray& KvDbImpAssocAction::paramsAtName(const KvString& name) const {
  m_paramsAtName.clear();
  for (const KvDbObjectId id : m_paramIds) {
    if (isParamNamed(id, name)) m_paramsAtName.append(id);
  }
  return m_paramsAtName;
}

KvDbObjectId KvDbImpAssocAction::paramAtName(const KvString& name, int index) const {
  int matches = 0;
  for (const KvDbObjectId id : m_paramIds) {
    if (isParamNamed(id, name) && matches++ == index) return id;
  }
  return kNullId;
}

Kvsys::ErrorStatus KvDbImpAssocAction::addParam(KvDbObjectId paramId, int& paramIndex) {
  paramIndex = lastPositionOf(m_paramIds, paramId);
  if (paramIndex < 0) paramIndex = m_paramIds.append(paramId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::addParam(const KvString& name, const KvRxClass* paramClass,
                                                KvDbObjectId& paramId, int& paramIndex, KvDbAssocAction* action) {
  if (paramIndex < 0) return Kvsys::eInvalidInput;
  if (const KvDbObjectId existingId = paramAtName(name, paramIndex)) {
    paramId = existingId;
    return Kvsys::eAlreadyExists;
  }
  const auto param = createObject<KvDbAssocActionParam>(paramClass);
  if (!param) return Kvsys::eOperationFailed;
  if (!action || !action->database()) return Kvsys::eNoOwningAction;

  paramId = action->database()->addKvDbObject(*param, action->objectId());
  param->setName(name);
  m_paramIds.append(paramId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::removeParam(KvDbObjectId paramId, bool alsoEraseIt) {
  const int position = lastPositionOf(m_paramIds, paramId);
  if (position < 0) return Kvsys::eInvalidInput;
  m_paramIds.removeAt(position);
  if (alsoEraseIt) eraseObject(paramId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::removeAllParams(bool alsoEraseThem) {
  const KvDbObjectIdArray removedIds = std::exchange(m_paramIds, {});
  for (int i = removedIds.length() - 1; alsoEraseThem && i >= 0; --i) eraseObject(removedIds[i]);
  return Kvsys::eOk;
}

void KvDbImpAssocAction::setParamStatus(KvDbAssocAction&, KvDbAssocStatus newStatus, bool notify) {
  for (const KvDbObjectId id : KvDbObjectIdArray(m_paramIds)) {
    if (const auto param = open<KvDbAssocActionParam>(id, kForWrite)) {
      param->setStatus(newStatus, notify, /*setInOwnedActions=*/false);
    }
  }
}

// Value parameters

KvDbImpValueParam* KvDbImpAssocAction::valueParam(const KvString& name) const {
  return findValueParam(m_valueParams, name);
}

void KvDbImpAssocAction::ownedValueParamNames(KvArray<KvString>& names) const {
  names.clear();
  for (const auto& param : m_valueParams) names.append(param->name());
}

Kvsys::ErrorStatus KvDbImpAssocAction::getValueParam(const KvString& name, KvDbEvalVariant& value, KvString&, KvString&,
                                                     int valueIndex) const {
  const KvDbImpValueParam* const param = valueParam(name);
  if (!param) return Kvsys::eNoSuchParameter;
  if (valueIndex >= param->params().length()) return Kvsys::eInvalidInput;
  value = param->params()[valueIndex].value;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::getValueParamArray(const KvString& name, KvArray<KvDbEvalVariant>& values,
                                                          KvArray<KvString>& expressions,
                                                          KvArray<KvString>& evaluatorIds) const {
  const KvDbImpValueParam* const param = valueParam(name);
  values.clear();
  if (param) param->getValues(values);
  expressions.clear();
  expressions.resize(values.length());
  evaluatorIds = expressions;
  return param ? Kvsys::eOk : Kvsys::eNoSuchParameter;
}

Kvsys::ErrorStatus KvDbImpAssocAction::setValueParam(const KvString& name, const KvDbEvalVariant& value,
                                                     const KvString&, const KvString&, KvString&, bool,
                                                     int valueIndex) {
  findOrAddValueParam(m_valueParams, name).setValueAt(value, valueIndex);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::setValueParamArray(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                                          const KvArray<KvString>&, const KvArray<KvString>&,
                                                          KvArray<KvString>&, bool) {
  findOrAddValueParam(m_valueParams, name).setValues(values, /*keepInputVariableIds=*/true);
  return Kvsys::eOk;
}

KvValue::UnitType KvDbImpAssocAction::valueParamUnitType(const KvString& name) const {
  const KvDbImpValueParam* const param = valueParam(name);
  return param ? param->unitType() : KvValue::kUnitless;
}

Kvsys::ErrorStatus KvDbImpAssocAction::setValueParamUnitType(const KvString& name, KvValue::UnitType unitType) {
  KvDbImpValueParam* const param = valueParam(name);
  if (!param) return Kvsys::eNoSuchParameter;
  param->setUnitType(unitType);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::setValueParamControlledObjectDep(const KvString& name,
                                                                        KvDbObjectId dependencyId) {
  KvDbImpValueParam* const param = valueParam(name);
  if (!param) return Kvsys::eInvalidInput;
  param->setControlledObjectDepId(dependencyId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::valueParamInputVariables(const KvString& name,
                                                                KvDbObjectIdArray& valueDependencyIds) const {
  valueDependencyIds.clear();
  const KvDbImpValueParam* const param = valueParam(name);
  if (!param) return Kvsys::eInvalidInput;
  for (const auto& entry : param->params()) valueDependencyIds.append(entry.inputVariableId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::removeValueParam(const KvString& name) {
  const auto found = std::ranges::find(m_valueParams, name, &KvDbImpValueParam::name);
  if (found == m_valueParams.end()) return Kvsys::eInvalidInput;
  const std::shared_ptr<KvDbImpValueParam> param = *found;
  eraseAnonymousInputVariables(*param);
  m_valueParams.edit().remove(param);
  return Kvsys::eOk;
}

void KvDbImpAssocAction::eraseAnonymousInputVariables(const KvDbImpValueParam& param) {
  struct Input {
    KvDbObjectId dependencyId;
    KvDbObjectId variableId;
  };
  std::vector<Input> inputs;
  KvDbObjectId networkId;
  for (const auto& entry : param.params()) {
    const auto variable = open<KvDbAssocAction>(variableBehind(entry.inputVariableId));
    if (!variable || !impOf(*variable).isAnonymousVariable()) continue;
    inputs.push_back({entry.inputVariableId, variable.id()});
    if (!networkId) networkId = variable->owningNetwork();
  }

  const auto network = open<KvDbAssocNetwork>(networkId, kForWrite);
  if (!network) return;
  for (const Input& input : inputs) {
    removeDependency(input.dependencyId, /*alsoEraseIt=*/true);
    network->removeAction(input.variableId, /*alsoEraseIt=*/true);
  }
}

Kvsys::ErrorStatus KvDbImpAssocAction::updateValueParams(KvDbAssocAction& action) {
  if (m_valueParams.isEmpty()) return Kvsys::eOk;
  action.assertWriteEnabled();
  // Evaluating a dependency reaches the body, which may add or remove parameters.
  for (const auto& param : KvDbValueParamList(m_valueParams)) {
    for (int i = 0; i < param->params().length(); ++i) updateFromInputVariable(*param, i);
  }
  return Kvsys::eOk;
}

void KvDbImpAssocAction::addValueParamsToDeepClone(const KvDbAssocAction&, KvDbObjectIdArray& objectIds) const {
  for (const auto& param : m_valueParams) {
    for (const auto& entry : param->params()) {
      if (const auto dependency = open<KvDbAssocDependency>(entry.inputVariableId)) {
        objectIds.append(dependency->dependentOnObject());
      }
    }
  }
}
