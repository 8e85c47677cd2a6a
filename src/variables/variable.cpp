/*
 * Passes the calls on a variable to its implementation object, and defines a few short methods of
 * that object. Calls that read or change the variable first go through forRead or forWrite, which
 * assert the open mode and then hand out the implementation. Where a method there needs the
 * variable itself, for instance to set its status, the variable goes along as an argument. The
 * implementation answers for success or failure, except in two setters that have nothing to report
 * and answer eOk themselves.
 */
#include "variables/variable_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocVariable,
                   rx::filed(L"ZeRiAssocVariable", L"ACDBASSOCVARIABLE", {.dwg = 27, .maintenance = 6}));

namespace {

const KvDbImpAssocVariable& forRead(const KvDbAssocVariable& variable) {
  variable.assertReadEnabled();
  return impOf(variable);
}

KvDbImpAssocVariable& forWrite(KvDbAssocVariable& variable) {
  variable.assertWriteEnabled();
  return impOf(variable);
}

}  // namespace

// The base is told to create no implementation object, because this class needs one of its own
// kind. With any argument but kAssocCreateImpObject none is set here, and one must be in place
// before the methods that go through impOf are called.
KvDbAssocVariable::KvDbAssocVariable(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocAction(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocVariable>());
}

const KvString& KvDbAssocVariable::name() const { return forRead(*this).name(); }
bool KvDbAssocVariable::isAnonymous() const { return forRead(*this).isAnonymousVariable(); }
const KvString& KvDbAssocVariable::expression() const { return forRead(*this).expression(); }
const KvString& KvDbAssocVariable::evaluatorId() const { return forRead(*this).evaluatorId(); }
const KvDbEvalVariant& KvDbAssocVariable::value() const { return forRead(*this).value(); }
const KvString& KvDbAssocVariable::description() const { return forRead(*this).description(); }
bool KvDbAssocVariable::isMergeable() const { return forRead(*this).isMergeable(); }
bool KvDbAssocVariable::mustMerge() const { return forRead(*this).mustMerge(); }
KvString KvDbAssocVariable::mergeableVariableName() const { return forRead(*this).mergeableVariableName(); }

// The empty string is static because the caller gets a reference, which must outlive the call. The
// variable is not read, so it need not be open.
const KvString& KvDbAssocVariable::expression(bool) const {
  static const KvString empty;
  return empty;
}

Kvsys::ErrorStatus KvDbAssocVariable::setName(const KvString& name, bool updateReferencingExpressions) {
  return forWrite(*this).setName(*this, name, updateReferencingExpressions);
}

KvDbObjectId KvDbAssocVariable::findObjectByName(const KvString& name, const KvRxClass* objectClass) const {
  return forRead(*this).findObjectByName(name, objectClass);
}

Kvsys::ErrorStatus KvDbAssocVariable::setExpression(const KvString& expression, const KvString& evaluatorId,
                                                    bool checkForCycles, bool updateDependencies,
                                                    KvString& errorMessage, bool /*silentMode*/) {
  // The message goes by address because the implementation also serves callers that want none,
  // such as rebind and freeze.
  return forWrite(*this).setExpression(*this, expression, evaluatorId, checkForCycles, updateDependencies,
                                       &errorMessage);
}

Kvsys::ErrorStatus KvDbAssocVariable::validateNameAndExpression(const KvString& name, const KvString& expression,
                                                                KvString& errorMessage) const {
  return forRead(*this).validateNameAndExpression(*this, name, expression, errorMessage);
}

// An id given here lasts only until the next setExpression that accepts its evaluator, which
// stores kEvaluatorId instead.
Kvsys::ErrorStatus KvDbAssocVariable::setEvaluatorId(const KvString& evaluatorId) {
  forWrite(*this).setEvaluatorId(evaluatorId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocVariable::setValue(const KvDbEvalVariant& value) {
  return forWrite(*this).setValue(*this, value);
}

Kvsys::ErrorStatus KvDbAssocVariable::setDescription(const KvString& description) {
  forWrite(*this).setDescription(description);
  return Kvsys::eOk;
}

void KvDbAssocVariable::setIsMergeable(bool isMergeable, bool mustMerge, const KvString& mergeableVariableName) {
  forWrite(*this).setIsMergeable(isMergeable, mustMerge, mergeableVariableName);
}

Kvsys::ErrorStatus KvDbAssocVariable::evaluateExpression(KvDbEvalVariant& value, KvString& errorMessage) const {
  // The lists are new in each call, so nothing evaluated here is reused by the next one.
  KvDbObjectIdArray evaluatedIds;
  KvArray<KvDbEvalVariant> evaluatedValues;
  return evaluateExpression(evaluatedIds, evaluatedValues, value, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocVariable::evaluateExpression(KvDbObjectIdArray& evaluatedIds,
                                                         KvArray<KvDbEvalVariant>& evaluatedValues,
                                                         KvDbEvalVariant& value, KvString& errorMessage) const {
  return forRead(*this).evaluateExpression(*this, evaluatedIds, evaluatedValues, value, &errorMessage);
}

// Also the last step of setExpression. The expression stays: if a is 3 and the expression is 2*a,
// a value of 10 set here holds until evaluate, which finds the changed status and computes 6
// again.
Kvsys::ErrorStatus KvDbImpAssocVariable::setValue(KvDbAssocVariable& variable, const KvDbEvalVariant& value) {
  m_value = value;
  setStatus(variable, kChangedDirectlyAssocStatus);
  return Kvsys::eOk;
}

// The name is stored even if isMergeable is false, but the record then leaves it out, so it is
// lost once the variable is filed and read back.
void KvDbImpAssocVariable::setIsMergeable(bool isMergeable, bool mustMerge, const KvString& mergeableVariableName) {
  m_isMergeable = isMergeable;
  m_mustMerge = mustMerge;
  m_mergeableVariableName = mergeableVariableName;
}

// Copies the fields without the checks of setName and setExpression, and leaves out dependencies,
// dependency numbers and status. The names in the expression are therefore not yet bound to
// variables; ReferenceCloner does that later, when the copy is in its network.
void KvDbImpAssocVariable::copyDefinitionFrom(const KvDbImpAssocVariable& source) {
  m_name = source.m_name;
  m_expression = source.m_expression;
  m_description = source.m_description;
  m_evaluatorId = source.m_evaluatorId;
  setIsMergeable(source.m_isMergeable, source.m_mustMerge, source.m_mergeableVariableName);
  m_value = source.m_value;
}
