#pragma once

#include "assoc/action_impl.h"
#include "variables/variable.h"

// The data and behaviour of a variable. `variable` is always the object that holds this implementation. A message is
// produced only when `errorMessage` is not null.
class KvDbImpAssocVariable : public KvDbImpAssocAction {
 public:
  KvDbImpAssocVariable() : KvDbImpAssocAction(kOmitsDependencyList) {}

  const KvString& name() const { return m_name; }
  const KvString* variableName() const override { return &m_name; }
  bool isAnonymousVariable() const override { return isAnonymousName(m_name); }
  Kvsys::ErrorStatus setName(KvDbAssocVariable& variable, const KvString& name, bool updateReferencingExpressions);
  KvDbObjectId findObjectByName(const KvString& name, const KvRxClass* objectClass) const;
  // The variable of that name in the owning network, open for read, or none.
  KvDbObjectPtr<KvDbAssocVariable> openVariableNamed(const KvString& name) const;
  Kvsys::ErrorStatus validateNameAndExpression(const KvDbAssocVariable& variable, const KvString& name,
                                               const KvString& expression, KvString& errorMessage) const;

  const KvString& expression() const { return m_expression; }
  Kvsys::ErrorStatus setExpression(KvDbAssocVariable& variable, KvString expression, const KvString& evaluatorId,
                                   bool checkForCycles, bool updateDependencies, KvString* errorMessage = nullptr);
  // Makes the value its expression, so that it refers to nothing any more.
  void freeze(KvDbAssocVariable& variable);
  // Follows the expression down through the variables that it names. One that leads back here gives eOk with
  // `cycleFound`; a cycle among the others gives eCyclicVariables as well. Else eEmptyExpression, eOwningNetworkNotSet,
  // eKeyNotFound or eInvalidInput.
  Kvsys::ErrorStatus checkExpression(const KvString& expression, bool& cycleFound, KvString* errorMessage) const;
  Kvsys::ErrorStatus evaluateExpression(const KvDbAssocVariable& variable, KvDbObjectIdArray& evaluatedIds,
                                        KvArray<KvDbEvalVariant>& evaluatedValues, KvDbEvalVariant& result,
                                        KvString* errorMessage) const;

  const KvDbEvalVariant& value() const { return m_value; }
  Kvsys::ErrorStatus setValue(KvDbAssocVariable& variable, const KvDbEvalVariant& value);

  const KvString& evaluatorId() const { return m_evaluatorId; }
  void setEvaluatorId(const KvString& evaluatorId) { m_evaluatorId = evaluatorId; }
  const KvString& description() const { return m_description; }
  void setDescription(const KvString& description) { m_description = description; }
  bool isMergeable() const { return m_isMergeable; }
  bool mustMerge() const { return m_mustMerge; }
  const KvString& mergeableVariableName() const { return m_mergeableVariableName; }
  void setIsMergeable(bool isMergeable, bool mustMerge, const KvString& mergeableVariableName);
  // The fields of this class alone: the copy has no dependencies and no network.
  void copyDefinitionFrom(const KvDbImpAssocVariable& source);

  void evaluate(KvDbAssocAction& variable, KvDbAssocEvaluationCallback& callback) override;
  void evaluateDependency(KvDbAssocDependency& dependency) override;
  bool isRelevantDependencyChange(const KvDbAssocDependency& dependency) const override;

  // A clone whose name is taken in its network gets the next free number. Throws eUndefinedVariable outside a clone.
  void appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) override;
  // The names in the clone's expression stay, become numbers or bring their variables along, as the copy mode says.
  Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbAssocAction& variable, KvDbIdMapping& idMap) override;

  Kvsys::ErrorStatus dwgInFields(KvDbObject& variable, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& variable, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& variable, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& variable, KvDbDxfFiler& filer) const override;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

 private:
  static bool isAnonymousName(const KvString& name) { return name.isEmpty() || *name.begin() == L'*'; }

  Kvsys::ErrorStatus validateName(const KvDbAssocVariable& variable, const KvString& name,
                                  KvString& errorMessage) const;
  void renameInReaders(const KvDbAssocVariable& variable, const KvString& newName) const;
  void clearExpression(KvDbAssocVariable& variable);
  void dependOn(KvDbAssocVariable& variable, const KvDbAssocVariable& input);
  bool settleDependencies(KvDbAssocVariable& variable);
  void substituteValueFor(const KvString& name, const KvDbEvalVariant& value);
  void recompute(KvDbAssocVariable& variable);
  template <class Reader>
  void readDependencies(Reader& in);
  template <class Writer>
  void writeDependencies(Writer& out) const;

  KvString m_name;
  KvString m_expression;
  KvString m_description;
  KvString m_evaluatorId = KvDbAssocVariable::kEvaluatorId;
  bool m_isMergeable = false;
  bool m_mustMerge = false;
  KvString m_mergeableVariableName;
  KvDbEvalVariant m_value = 1.0;
  // Filed beside the dependencies, and of no other use.
  KvArray<std::int16_t> m_dependencyNumbers;
};

inline KvDbImpAssocVariable& impOf(const KvDbAssocVariable& variable) {
  return static_cast<KvDbImpAssocVariable&>(*variable.impObject());
}
