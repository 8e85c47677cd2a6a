// Setting an expression, and a variable's part in the evaluation of its network.

#include <ranges>

#include "base/scope_guard.h"
#include "database/compound_object_id.h"
#include "database/host_services.h"
#include "variables/expression/value_text.h"
#include "variables/references.h"
#include "variables/variable_impl.h"

namespace {

// Compares the exact class. A dependency of a derived class is passed over by evaluateDependency,
// and a change in it is always taken as relevant.
bool isPlainValueDependency(const KvDbAssocDependency& dependency) {
  return dependency.isA() == KvDbAssocValueDependency::desc();
}

KvDbEvalVariant valueDeliveredBy(const KvDbAssocValueDependency& dependency) {
  KvDbEvalVariant value;
  dependency.getDependentOnObjectValue(value);
  return value;
}

}  // namespace

// The checks and the computation come before the old expression and its dependencies are touched,
// so a refusal leaves those as they were. The expression is taken by value because rebind may pass
// the variable's own m_expression, which clearExpression empties before the new text is stored.
Kvsys::ErrorStatus KvDbImpAssocVariable::setExpression(KvDbAssocVariable& variable, KvString expression,
                                                       const KvString& evaluatorId, bool checkForCycles,
                                                       bool updateDependencies, KvString* errorMessage) {
  if (errorMessage) errorMessage->clear();
  if (!evaluatorId.isEmpty() && evaluatorId != KvDbAssocVariable::kEvaluatorId) {
    if (errorMessage) *errorMessage = L"Unsupported evaluator \"" + evaluatorId + L"\"";
    return Kvsys::eUnsupportedEvaluator;
  }
  variable.assertWriteEnabled();
  m_evaluatorId = KvDbAssocVariable::kEvaluatorId;
  if (expression.isEmpty()) {
    clearExpression(variable);
    return Kvsys::eOk;
  }

  LmExpression::Parser parser;
  KV_RETURN_IF_FAILED(parser.setExpression(expression, errorMessage));
  const KvArray<KvString> names = namesUsedBy(parser);
  std::vector<KvDbObjectPtr<KvDbAssocVariable>> inputs;
  // Goes from the last name to the first, so if several names are at fault, the one nearest the
  // end decides the status. The dependencies are made in this order too.
  for (const KvString& name : names | std::views::reverse) {
    // Holds even without checkForCycles, and in any case of letters: Width cannot be set to
    // width+1.
    if (name.equalsNoCase(m_name)) return Kvsys::eDuplicateKey;
    const auto& input = inputs.emplace_back(openVariableNamed(name));
    if (!input) return Kvsys::eKeyNotFound;
    bindIfNumber(parser, name, input->value());
  }
  if (checkForCycles && !names.isEmpty() && isReadByAnyOf(variable, names)) return Kvsys::eCyclicVariables;
  const KvDbEvalVariant value = parser.evaluate();
  if (value.isEmpty()) return Kvsys::eExpressionEvaluationFailed;

  // Without this step the old dependencies stay, so the caller must have seen to them already, as
  // freeze does.
  if (updateDependencies) {
    clearExpression(variable);
    for (const auto& input : inputs) dependOn(variable, *input);
  }
  m_expression = std::move(expression);
  return setValue(variable, value);
}

// The value is left alone, so a variable whose expression is cleared keeps its last result. The
// numbers go together with the dependencies, because the record pairs them by index.
void KvDbImpAssocVariable::clearExpression(KvDbAssocVariable& variable) {
  m_expression.clear();
  removeAllDependencies(/*alsoEraseThem=*/true);
  m_dependencyNumbers.clear();
  setStatus(variable, kChangedDirectlyAssocStatus);
}

// The dependency enters the database first, since the variable refers to it by the id it gets
// there. Its number is the count so far: after clearExpression, three inputs get 0, 1 and 2.
void KvDbImpAssocVariable::dependOn(KvDbAssocVariable& variable, const KvDbAssocVariable& input) {
  const auto dependency = makeObject<KvDbAssocValueDependency>();
  variable.addDependency(kvdbDatabaseService().addObject(*input.database(), *dependency));
  dependency->setIsWriteDependency(false);
  dependency->attachToObject(KvDbCompoundObjectId(input.objectId()));
  dependency->setDependentOnObjectValue(input.value());
  m_dependencyNumbers.append(static_cast<std::int16_t>(m_dependencyNumbers.length()));
}

// Turns the present value into the definition. If 2*a has given 6, the new expression stands for 6
// and reads no variable, which is why neither the check for cycles nor new dependencies are
// needed.
void KvDbImpAssocVariable::freeze(KvDbAssocVariable& variable) {
  variable.removeAllDependencies(/*alsoEraseThem=*/true);
  // Read as an expression, a text would be another value.
  const KvString expression = m_value.toDouble() ? expressionOfValue(m_value) : KvString();
  setExpression(variable, expression, {}, /*checkForCycles=*/false, /*updateDependencies=*/false);
}

// Computes only if there is an expression and settleDependencies finds a reason to. Otherwise the
// value stands and is marked as up to date. An action of a derived class is marked as failed.
void KvDbImpAssocVariable::evaluate(KvDbAssocAction& action, KvDbAssocEvaluationCallback&) {
  if (action.isA() != KvDbAssocVariable::desc()) {
    setStatus(action, kFailedToEvaluateAssocStatus);
    return;
  }
  auto& variable = static_cast<KvDbAssocVariable&>(action);
  if (!m_expression.isEmpty() && settleDependencies(variable)) {
    recompute(variable);
  } else {
    setStatus(variable, kIsUpToDateAssocStatus);
  }
}

// Takes the erased inputs out of the expression, and answers whether the value must be computed again.
bool KvDbImpAssocVariable::settleDependencies(KvDbAssocVariable& variable) {
  bool hasRelevantChange = status() == kChangedDirectlyAssocStatus;
  // Loops over a copy of the ids, because removeDependency changes the list itself.
  for (const KvDbObjectId id : KvDbObjectIdArray(dependencyIds())) {
    const auto dependency = open<KvDbAssocValueDependency>(id);
    if (!dependency || dependency->status() != kErasedAssocStatus) {
      // A dependency that cannot be opened counts as a change.
      hasRelevantChange = hasRelevantChange || !dependency || dependency->isRelevantChange();
    } else if (const auto erased = open<KvDbAssocVariable>(dependency->dependentOnObject(), kForRead, kOpenErased)) {
      // The erased input is opened just for its name; the value comes from the dependency. If a
      // was 3, then 2*a+b goes on with 3 in place of a. This alone does not call for a new
      // computation.
      variable.assertWriteEnabled();
      substituteValueFor(erased->name(), valueDeliveredBy(*dependency));
      removeDependency(id, /*alsoEraseIt=*/true);
    } else {
      // Nothing tells which name has lost its variable.
      freeze(variable);
      // The remaining ids are of no use, since freeze has erased their dependencies.
      return true;
    }
  }
  return hasRelevantChange;
}

// The constant is defined before parsing so that echo can give the expression back without the
// name. If nothing but constants is left, the variable's present value becomes the expression: 2*a
// with a at 3 turns into 6. A value that is no number defines nothing, and an expression that does
// not parse stays as it is.
void KvDbImpAssocVariable::substituteValueFor(const KvString& name, const KvDbEvalVariant& value) {
  LmExpression::Parser parser;
  if (const auto number = value.toDouble()) parser.defineConstant(name, *number);
  if (parser.setExpression(m_expression) != Kvsys::eOk) return;
  m_expression = parser.isConstantExpression() ? expressionOfValue(m_value) : parser.echo();
}

void KvDbImpAssocVariable::recompute(KvDbAssocVariable& variable) {
  LmExpression::Parser parser;
  for (const KvDbObjectId id : dependencyIds()) {
    const auto dependency = open<KvDbAssocValueDependency>(id, kForWrite);
    if (!dependency) continue;
    // Comes before the input's value is read, so that the dependency is brought up to date as
    // well.
    dependency->evaluate();
    if (const auto input = open<KvDbAssocVariable>(dependency->dependentOnObject())) {
      bindIfNumber(parser, input->name(), input->value());
    }
  }
  if (parser.setExpression(m_expression) != Kvsys::eOk) return;

  const KvDbEvalVariant value = parser.evaluate();
  // An empty value means that the evaluation failed. The last good value is then kept, and only
  // the status tells of the failure.
  if (!value.isEmpty()) {
    variable.assertWriteEnabled();
    m_value = value;
  }
  setStatus(variable, value.isEmpty() ? kFailedToEvaluateAssocStatus : kIsUpToDateAssocStatus);
}

void KvDbImpAssocVariable::evaluateDependency(KvDbAssocDependency& dependency) {
  if (!isPlainValueDependency(dependency)) return;
  // While the dependency delegates to its owning action, evaluating it would lead back here. The
  // flag is therefore off during the call, and the guard restores it even if the call throws.
  const KvScopeExit restore([&, wasDelegating = dependency.isDelegatingToOwningAction()] {
    dependency.setIsDelegatingToOwningAction(wasDelegating);
  });
  dependency.setIsDelegatingToOwningAction(false);
  dependency.evaluate();
}

// Compares the value delivered now with the cached one. An input that went from 3 to 5 and back to
// 3 is no relevant change, so the expression need not be computed again. Without a cached value
// the change counts as relevant.
bool KvDbImpAssocVariable::isRelevantDependencyChange(const KvDbAssocDependency& dependency) const {
  if (!isPlainValueDependency(dependency)) return true;
  const auto& valueDependency = static_cast<const KvDbAssocValueDependency&>(dependency);
  KvDbEvalVariant cached;
  return valueDependency.getCachedValue(cached) != Kvsys::eOk || valueDeliveredBy(valueDependency) != cached;
}
