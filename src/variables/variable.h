#pragma once

#include "assoc/action.h"
#include "dependencies/value_dependency.h"

class KvDbAssocVariableCallback;

// A named value in a network, set directly or computed from an expression (docs/expressions.md) that names other
// variables of the same network. It owns one value dependency on each of those. Names match in any case.
class KV_EXPORT KvDbAssocVariable : public KvDbAssocAction, public KvDbAssocValueSource {
 public:
  KV_RX_CLASS(KvDbAssocVariable, KvDbAssocAction);

  // The only evaluator; an empty evaluator id stands for it.
  static constexpr const wchar_t* kEvaluatorId = L"ZeRiCalc:1.0";

  explicit KvDbAssocVariable(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  const KvString& name() const;
  // The name is empty or begins with '*'.
  bool isAnonymous() const;
  // eOperationFailed when another variable has the name, eDuplicateKey for a reserved one and eInvalidInput for one
  // that no expression could hold. An anonymous name can only be given without updating the expressions.
  Kvsys::ErrorStatus setName(const KvString& name, bool updateReferencingExpressions);
  // In the owning network; null when there is none. The first search in a network settles the class for all later ones.
  KvDbObjectId findObjectByName(const KvString& name, const KvRxClass* objectClass) const;

  // Empty when the value is set directly.
  const KvString& expression() const;
  // Computes the value at once and marks the variable as changed; an empty expression keeps the value. A failure
  // changes nothing but perhaps the evaluator id: eUnsupportedEvaluator, eInvalidInput (both with a message),
  // eDuplicateKey for the own name, eKeyNotFound for an unknown one, eCyclicVariables, eExpressionEvaluationFailed.
  Kvsys::ErrorStatus setExpression(const KvString& expression, const KvString& evaluatorId, bool checkForCycles,
                                   bool updateDependencies, KvString& errorMessage, bool silentMode = false);
  // Tries a name and an expression, either of which may be empty, and then asks the global callback.
  Kvsys::ErrorStatus validateNameAndExpression(const KvString& name, const KvString& expression,
                                               KvString& errorMessage) const;

  const KvString& evaluatorId() const;
  // Checks nothing.
  Kvsys::ErrorStatus setEvaluatorId(const KvString& evaluatorId);

  const KvDbEvalVariant& value() const;
  // Marks the variable as changed. If it has an expression, the next evaluation replaces the value.
  Kvsys::ErrorStatus setValue(const KvDbEvalVariant& value);

  const KvString& description() const;
  Kvsys::ErrorStatus setDescription(const KvString& description);

  bool isMergeable() const;
  bool mustMerge() const;
  // Filed only for a mergeable variable.
  KvString mergeableVariableName() const;
  void setIsMergeable(bool isMergeable, bool mustMerge, const KvString& mergeableVariableName);

  // What the value will be once the network is evaluated; no variable is changed. eUndefinedVariable, eCyclicVariables,
  // eExpressionEvaluationFailed or eInvalidInput, with a message.
  Kvsys::ErrorStatus evaluateExpression(KvDbEvalVariant& value, KvString& errorMessage) const;
  // The same, taking the listed variables to have the listed values and appending those that it evaluates. With one
  // pair of lists for many calls, each variable is evaluated once.
  Kvsys::ErrorStatus evaluateExpression(KvDbObjectIdArray& evaluatedIds, KvArray<KvDbEvalVariant>& evaluatedValues,
                                        KvDbEvalVariant& value, KvString& errorMessage) const;

  // The callbacks of the process, which stay the caller's. One that is added twice is asked twice.
  static void addGlobalCallback(KvDbAssocVariableCallback* callback);
  static void removeGlobalCallback(KvDbAssocVariableCallback* callback);
  // Asks them in the order of adding, until one refuses.
  static KvDbAssocVariableCallback* globalCallback();

  // Not supported: these answer an empty string and eNotImplemented.
  const KvString& expression(bool) const;
  static Kvsys::ErrorStatus evaluateExpression(const KvString& /*expression*/, const KvString& /*evaluatorId*/,
                                               KvDbObjectId /*networkId*/, KvDbEvalVariant& /*value*/,
                                               KvString& /*errorMessage*/, KvString& /*assignedToName*/) {
    return Kvsys::eNotImplemented;
  }

 private:
  KvDbEvalVariant currentValue() const override { return value(); }
};
