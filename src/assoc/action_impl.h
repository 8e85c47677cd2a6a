#pragma once

#include "assoc/action.h"
#include "assoc/comparison.h"
#include "assoc/dependency_list.h"
#include "assoc/value_param.h"
#include "database/object_ptr.h"

class KvDbAssocActionBody;
class KvDbImpAssocActionBody;
enum class KvDbMessage : int;

// The data and behaviour of an action, and the base of the implementations of networks, variables and constraint
// groups. Operations are those of KvDbAssocAction without the access assertion and without asking the body; `action` is
// always the object that holds this implementation.
class KV_EXPORT KvDbImpAssocAction : public KvDbImpObject {
 public:
  static constexpr KvDbAssocEvaluationPriority kBasePriority = 1000;

  // A derived class that files its dependencies in its own part of the record leaves them out of the action's.
  enum DependencyFiling : bool { kOmitsDependencyList = false, kWritesDependencyList = true };

  explicit KvDbImpAssocAction(DependencyFiling dependencyFiling = kWritesDependencyList);
  ~KvDbImpAssocAction() override;

  static KvDbImpAssocAction* getImpObject(const KvDbAssocAction* action) {
    return action ? static_cast<KvDbImpAssocAction*>(action->impObject()) : nullptr;
  }

  virtual KvDbObjectId actionBody() const { return m_bodyId; }
  virtual Kvsys::ErrorStatus setActionBody(KvDbObjectId actionId, KvDbObjectId bodyId);
  // eOk with the open body; eNotImplemented when there is none that opens; eNotThatKindOfClass for a proxy or an object
  // of a foreign class.
  Kvsys::ErrorStatus checkGetBody(KvDbObjectPtr<KvDbAssocActionBody>& body, KvDb::OpenMode mode) const;

  virtual KvDbAssocStatus status() const { return m_status; }
  virtual Kvsys::ErrorStatus setStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus,
                                       bool notifyOwningNetwork = true, bool setInOwnedActions = false);
  // Stores any status, and tells nobody.
  void writeStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus);
  // Queues the status as a request while a network of the database is evaluating its actions; else writes it.
  void postpone_or_writeStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus, bool setInOwnedActions);

  virtual KvDbObjectId owningNetwork() const { return m_owningNetworkId; }
  virtual Kvsys::ErrorStatus setOwningNetwork(KvDbAssocAction& action, KvDbObjectId networkId,
                                              bool alsoSetAsDatabaseOwner);
  KvDbObjectId objectThatOwnsNetworkInstance(const KvDbAssocAction& action) const;
  // The number that the owning network gave the action; 0 before that.
  int actionIndex() const { return m_actionIndex; }
  // eInvalidInput unless the index is positive.
  Kvsys::ErrorStatus setActionIndex(int index);

  // Dependencies

  const AssocDependencyList& dependencies() const { return m_dependencies; }
  const KvDbObjectIdArray& dependencyIds() const { return m_dependencies.ids(); }
  // -1 when the id is not listed.
  int findDependenciesArrayIndex(KvDbObjectId dependencyId) const { return dependencyIds().find(dependencyId); }
  // The last index that was given to an owned dependency.
  int getMaximumAssocDepIndex() const { return m_maximumDependencyIndex; }
  void setMaximumAssocDepIndex(int index) { m_maximumDependencyIndex = index; }

  virtual Kvsys::ErrorStatus getDependencies(bool readWanted, bool writeWanted, KvDbObjectIdArray& dependencyIds) const;
  virtual Kvsys::ErrorStatus getDependentObjects(bool readWanted, bool writeWanted, KvDbObjectIdArray& objectIds) const;
  virtual Kvsys::ErrorStatus addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction,
                                           KvDbAssocAction& action);
  virtual Kvsys::ErrorStatus removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt);
  virtual Kvsys::ErrorStatus removeAllDependencies(bool alsoEraseThem);
  // Takes a dependency from its owner and, when asked, detaches and erases it. No action's list is touched.
  static void eraseDependencyById(KvDbObjectId dependencyId, bool alsoEraseIt);
  // Whether the object is a changed action, or is written by one that holds up readers and is not the excluded one.
  static bool doesObjectHaveActiveActions(const KvDbObject& object, KvDbObjectId excludedActionId);

  // Evaluation

  // Everything that KvDbAssocAction::evaluate does around the body's or this class's own evaluation.
  void runEvaluation(KvDbAssocAction& action, KvDbAssocEvaluationCallback& callback);
  // The evaluation of an action without a body. This one does nothing.
  virtual void evaluate(KvDbAssocAction& action, KvDbAssocEvaluationCallback& callback);
  // A constraint group that an edit command is working on says so here. The network evaluation then leaves it in
  // whatever status its evaluation gives it: it is neither parked nor erased.
  virtual bool isHeldByEdit() const { return false; }
  virtual bool isActionEvaluationInProgress() const { return m_currentCallback != nullptr; }
  virtual KvDbAssocEvaluationCallback* currentEvaluationCallback() const { return m_currentCallback; }
  virtual bool isRelevantDependencyChange(const KvDbAssocDependency& dependency) const;
  // Evaluates the read dependencies whose change is not relevant; answers whether one is relevant or erased.
  bool filterChanges_hasRelevantDependencyChange();
  virtual Kvsys::ErrorStatus evaluateDependencies();
  virtual void evaluateDependency(KvDbAssocDependency& dependency);
  virtual Kvsys::ErrorStatus ownedDependencyStatusChanged(KvDbAssocAction& action, KvDbAssocDependency& dependency,
                                                          KvDbAssocStatus previousStatus);
  virtual Kvsys::ErrorStatus transformActionBy(KvDbAssocAction& action, const KvGeMatrix3d& transform);
  virtual KvDbAssocEvaluationPriority evaluationPriority() const;
  virtual void getDependentActionsToEvaluate(KvDbAssocAction& action, KvDbActionsToEvaluateCallback& callback);
  // After loading: marks an up-to-date action as changed when a dependency is not up to date. Read access is enough.
  virtual void fixStatusConsistency(KvDbAssocAction& action);

  // Deep clone

  virtual void dependentObjectCloned(const KvDbAssocDependency& dependency, const KvDbObject& source,
                                     const KvDbObject& clone);
  virtual Kvsys::ErrorStatus addMoreObjectsToDeepClone(KvDbAssocAction& action, KvDbIdMapping& idMap,
                                                       KvDbObjectIdArray& objectIds);
  virtual Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbAssocAction& action, KvDbIdMapping& idMap);
  virtual Kvsys::ErrorStatus postProcessAfterDeepCloneCancel(KvDbAssocAction& action, KvDbIdMapping& idMap);
  // A variable gives its name here, so that its clones can be kept from clashing.
  virtual const KvString* variableName() const { return nullptr; }
  // A reference edit has changed the geometry behind a dependency. A constraint group lets go of that geometry here.
  virtual void geometryReplacedByReferenceEdit(KvDbAssocAction&, KvDbObjectId /*dependencyId*/) {}

  // Action parameters

  int paramCount() const { return m_paramIds.length(); }
  const KvDbObjectIdArray& ownedParams() const { return m_paramIds; }
  KvDbObjectId paramAtIndex(int index) const;
  const KvDbObjectIdArray& paramsAtName(const KvString& name) const;
  KvDbObjectId paramAtName(const KvString& name, int index = 0) const;
  Kvsys::ErrorStatus addParam(KvDbObjectId paramId, int& paramIndex);
  // eNoOwningAction without an action that is in a database.
  Kvsys::ErrorStatus addParam(const KvString& name, const KvRxClass* paramClass, KvDbObjectId& paramId, int& paramIndex,
                              KvDbAssocAction* action);
  Kvsys::ErrorStatus removeParam(KvDbObjectId paramId, bool alsoEraseIt);
  Kvsys::ErrorStatus removeAllParams(bool alsoEraseThem);
  void setParamStatus(KvDbAssocAction& action, KvDbAssocStatus newStatus, bool notify);

  // Value parameters

  const KvDbValueParamList& valueParams() const { return m_valueParams; }
  // Null for an unknown name.
  KvDbImpValueParam* valueParam(const KvString& name) const;
  void ownedValueParamNames(KvArray<KvString>& names) const;
  Kvsys::ErrorStatus getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                   KvString& evaluatorId, int valueIndex = 0) const;
  Kvsys::ErrorStatus getValueParamArray(const KvString& name, KvArray<KvDbEvalVariant>& values,
                                        KvArray<KvString>& expressions, KvArray<KvString>& evaluatorIds) const;
  // Unlike the public operation, this leaves the action's status alone.
  Kvsys::ErrorStatus setValueParam(const KvString& name, const KvDbEvalVariant& value, const KvString& expression,
                                   const KvString& evaluatorId, KvString& errorMessage, bool silentMode,
                                   int valueIndex = 0);
  Kvsys::ErrorStatus setValueParamArray(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                        const KvArray<KvString>& expressions, const KvArray<KvString>& evaluatorIds,
                                        KvArray<KvString>& errorMessages, bool silentMode);
  KvValue::UnitType valueParamUnitType(const KvString& name) const;
  Kvsys::ErrorStatus setValueParamUnitType(const KvString& name, KvValue::UnitType unitType);
  Kvsys::ErrorStatus removeValueParam(const KvString& name);
  Kvsys::ErrorStatus valueParamInputVariables(const KvString& name, KvDbObjectIdArray& valueDependencyIds) const;
  Kvsys::ErrorStatus setValueParamControlledObjectDep(const KvString& name, KvDbObjectId dependencyId);
  // Takes each value that a variable feeds from that variable. Variables hold angles in degrees, parameters in radians.
  Kvsys::ErrorStatus updateValueParams(KvDbAssocAction& action);
  // Appends the variables that feed the values.
  void addValueParamsToDeepClone(const KvDbAssocAction& action, KvDbObjectIdArray& objectIds) const;
  // A variable without a name of its own says so here; it then goes with the value parameter that it feeds.
  virtual bool isAnonymousVariable() const { return false; }

  // The host's operations. An override of a record operation calls this class's first, and returns its failure.

  Kvsys::ErrorStatus dwgInFields(KvDbObject& action, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& action, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& action, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& action, KvDbDxfFiler& filer) const override;
  // Old files keep the parameters in the body: these two lend them to it and take them back.
  void decomposeForSave(KvDbObject& action, KvDb::FileType fileType, KvDb::KvDbDwgVersion version) override;
  void composeForLoad(KvDbObject& action, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                      KvDbAuditInfo* auditInfo) override;
  void audit(KvDbObject& action, KvDbAuditInfo& auditInfo) override;
  Kvsys::ErrorStatus subErase(KvDbObject& action, bool erasing) override;
  KvDbObjectPtr<KvDbObject> subDeepClone(const KvDbObject& action, KvDbIdMapping& idMap, KvDbObject* owner,
                                         bool isPrimary) const override;
  KvDbObjectPtr<KvDbObject> subWblockClone(const KvDbObject& action, KvDbIdMapping& idMap, KvDbObject* owner,
                                           bool isPrimary) const override;
  // The owner is a network, or a block whose network is meant.
  void appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) override;

  virtual KvDifferences compareWith(const KvDbImpAssocAction& other, KvDb::KvDbDwgVersion version) const;

 protected:
  // Runs when either kind of clone has been made of `action`.
  virtual void noteClone(const KvDbObject& action, KvDbAssocAction& clone, KvDbIdMapping& idMap, bool isPrimary) const;
  // For a derived class that reads its dependencies from its own part of the record.
  AssocDependencyList& editDependencies() { return m_dependencies; }
  // Whether the host wants what the action owns to be composed after loading.
  static bool composesOnLoad(const KvDbObject& action, KvDb::FileType fileType);

 private:
  static constexpr std::int16_t kRecordWithoutParams = 1;
  static constexpr std::int16_t kRecordWithParams = 2;

  void eraseAnonymousInputVariables(const KvDbImpValueParam& param);
  template <class Reader>
  Kvsys::ErrorStatus readRecord(Reader in);
  template <class Writer>
  Kvsys::ErrorStatus writeRecord(Writer out) const;
  // Throws when a record without parameters would lose those of this action.
  void refuseToLoseParams(KvDb::KvDbDwgVersion fileVersion) const;
  template <class Self, class Io>
  static void fileState(Self& self, Io& io);
  template <class Self, class Io>
  static void fileParams(Self& self, Io& io);
  void takeParamsFromLegacyBody(const KvDbObject& action, const KvDbImpAssocActionBody& body);
  void auditOwningNetwork(KvDbAssocAction& action, KvDbAuditInfo& auditInfo);
  void auditStatus(KvDbAssocAction& action, KvDbAuditInfo& auditInfo);
  void auditParams(KvDbAssocAction& action, KvDbAuditInfo& auditInfo);
  void auditDependencyOwners(KvDbAssocAction& action, KvDbAuditInfo& auditInfo);
  void auditBody(KvDbAssocAction& action, KvDbAuditInfo& auditInfo);

  AssocDependencyList m_dependencies;
  KvDbObjectId m_bodyId;
  KvDbObjectId m_owningNetworkId;
  KvDbAssocStatus m_status = kIsUpToDateAssocStatus;
  std::int32_t m_actionIndex = 0;
  std::int32_t m_maximumDependencyIndex = 0;
  KvDbObjectIdArray m_paramIds;
  mutable KvDbObjectIdArray m_paramsAtName;
  KvDbValueParamList m_valueParams;
  KvDbAssocEvaluationCallback* m_currentCallback = nullptr;
  std::int16_t m_filedVersion = kRecordWithParams;
  bool m_writesDependencyList;
};

inline KvDbImpAssocAction& impOf(const KvDbAssocAction& action) { return *KvDbImpAssocAction::getImpObject(&action); }

// Prints one error in the host's words, and counts it as found and `fixedCount` errors as fixed.
void reportAssocAuditError(KvDbAuditInfo& auditInfo, const KvDbObject& object, KvDbMessage value, KvDbMessage fault,
                           KvDbMessage remedy, int fixedCount);
// The same for a value that the host's messages have no text for.
void reportAssocAuditError(KvDbAuditInfo& auditInfo, const KvDbObject& object, const KvString& value, KvDbMessage fault,
                           KvDbMessage remedy, int fixedCount);
