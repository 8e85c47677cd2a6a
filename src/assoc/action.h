#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "database/value.h"
#include "export.h"

class KvDbActionsToEvaluateCallback;
class KvDbAssocDependency;
class KvDbAssocEvaluationCallback;
class KvDbAssocNotificationData;
class KvDbEvalVariant;
class KvDbImpAssocAction;
class KvGeMatrix3d;

// Remembers how objects were made, and makes them again when the objects that it depends on change.
//
// An ordinary action takes its behaviour from its body (KvDbAssocActionBody); networks, variables and constraint groups
// are actions of their own classes. An operation marked "body first" asks the body's override of the same name and acts
// itself only when that answers eNotImplemented or there is no body. With a body that is a proxy, or no action body at
// all, such an operation does nothing and answers eNotThatKindOfClass.
class KV_EXPORT KvDbAssocAction : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocAction, KvDbObject);

  explicit KvDbAssocAction(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);
  ~KvDbAssocAction() override;

  KvDbObjectId actionBody() const;
  // The action becomes the body's owner. The null id takes the body away.
  Kvsys::ErrorStatus setActionBody(KvDbObjectId bodyId);
  bool isActionBodyAProxy() const;

  KvDbAssocStatus status() const;
  // Follows statusReplaces, and needs write access only if it writes. While a network of the database is evaluating its
  // actions, a first change (and "erased", unless the action itself is being evaluated) is queued for the next pass.
  Kvsys::ErrorStatus setStatus(KvDbAssocStatus newStatus, bool notifyOwningNetwork = true,
                               bool setInOwnedActions = false);

  KvDbObjectId owningNetwork() const;
  // Only stores the id: it is KvDbAssocNetwork::addAction that makes an action a member.
  Kvsys::ErrorStatus setOwningNetwork(KvDbObjectId networkId, bool alsoSetAsDatabaseOwner);
  // The object whose network holds the action, such as the block table record of a space; null when there is none.
  KvDbObjectId objectThatOwnsNetworkInstance() const;

  // Dependencies

  // Body first. Appends the dependencies of the wanted kinds.
  Kvsys::ErrorStatus getDependencies(bool readWanted, bool writeWanted, KvDbObjectIdArray& dependencyIds) const;
  // Body first. Appends their objects, unless the list holds them already.
  Kvsys::ErrorStatus getDependentObjects(bool readWanted, bool writeWanted, KvDbObjectIdArray& objectIds) const;
  // An owned dependency delegates its evaluation to the action. eOperationFailed when the id does not open.
  Kvsys::ErrorStatus addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction = true);
  // eOperationFailed when the id is not listed.
  Kvsys::ErrorStatus removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt);
  Kvsys::ErrorStatus removeAllDependencies(bool alsoEraseThem);
  // Appends the actions that own a dependency of the wanted kinds on the object, unless the list holds them already.
  static Kvsys::ErrorStatus getActionsDependentOnObject(const KvDbObject* object, bool readWanted, bool writeWanted,
                                                        KvDbObjectIdArray& actionIds);

  // Evaluation

  // Lets the body, or else the implementation, make the output again; it is they who declare the action up to date. A
  // KvError from them is reported to the callback and leaves the action failed. An action whose inputs changed in no
  // relevant way becomes up to date without a word to the callback.
  void evaluate(KvDbAssocEvaluationCallback& callback);
  bool isActionEvaluationInProgress() const;
  // Null outside evaluate.
  KvDbAssocEvaluationCallback* currentEvaluationCallback() const;
  // Body first; true unless the body or the implementation knows better.
  bool isRelevantDependencyChange(const KvDbAssocDependency& dependency) const;
  // Evaluates every dependency that is not up to date.
  Kvsys::ErrorStatus evaluateDependencies();
  // Body first. Marks the dependency as up to date.
  void evaluateDependency(KvDbAssocDependency& dependency);
  // Body first. Marks the action as changed, unless the dependency is up to date.
  Kvsys::ErrorStatus ownedDependencyStatusChanged(KvDbAssocDependency& dependency, KvDbAssocStatus previousStatus);
  // Body first; the action has no transformation of its own.
  Kvsys::ErrorStatus transformActionBy(const KvGeMatrix3d& transform);
  // The body is not asked.
  KvDbAssocEvaluationPriority evaluationPriority() const;
  // Body first. Tells a network evaluation what the action writes.
  void getDependentActionsToEvaluate(KvDbActionsToEvaluateCallback& callback);

  // Deep clone

  // The implementation is told first, then the body.
  void dependentObjectCloned(const KvDbAssocDependency& dependency, const KvDbObject& source, const KvDbObject& clone);
  // Body first. When the action itself is in the list, the variables that feed its value parameters are appended too.
  Kvsys::ErrorStatus addMoreObjectsToDeepClone(KvDbIdMapping& idMap, KvDbObjectIdArray& objectIds);
  // Body first.
  Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbIdMapping& idMap);
  // Erases the action's clone; then body first.
  Kvsys::ErrorStatus postProcessAfterDeepCloneCancel(KvDbIdMapping& idMap);

  // Action parameters: database objects that the action owns. Names are compared exactly, and several may share one.

  int paramCount() const;
  const KvDbObjectIdArray& ownedParams() const;
  // Null for an index out of range.
  KvDbObjectId paramAtIndex(int index) const;
  // The list is the action's own, and the next call refills it.
  const KvDbObjectIdArray& paramsAtName(const KvString& name) const;
  KvDbObjectId paramAtName(const KvString& name, int index = 0) const;
  // Lists a parameter, unless it is listed, and tells its position. The parameter's owner stays as it is.
  Kvsys::ErrorStatus addParam(KvDbObjectId paramId, int& paramIndex);
  // Makes a parameter of the class, unless the name has one at `paramIndex`: then it answers eAlreadyExists and that
  // one's id. The index is not changed.
  Kvsys::ErrorStatus addParam(const KvString& name, const KvRxClass* paramClass, KvDbObjectId& paramId,
                              int& paramIndex);
  // eInvalidInput when the id is not listed.
  Kvsys::ErrorStatus removeParam(KvDbObjectId paramId, bool alsoEraseIt);
  Kvsys::ErrorStatus removeAllParams(bool alsoEraseThem);

  // Value parameters: named values inside the action. Their expressions live in variables, so the arguments for
  // expressions, evaluators, error messages and silence have no effect. List outputs are emptied first.

  void ownedValueParamNames(KvArray<KvString>& names) const;
  // eNoSuchParameter for an unknown name, eInvalidInput for an index past the end; a negative one throws eInvalidIndex.
  Kvsys::ErrorStatus getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                   KvString& evaluatorId, int valueIndex = 0) const;
  // Gives one empty expression and evaluator id for each value. eNoSuchParameter for an unknown name.
  Kvsys::ErrorStatus getValueParamArray(const KvString& name, KvArray<KvDbEvalVariant>& values,
                                        KvArray<KvString>& expressions, KvArray<KvString>& evaluatorIds) const;
  // Makes the parameter when it is missing, and marks the action as changed.
  Kvsys::ErrorStatus setValueParam(const KvString& name, const KvDbEvalVariant& value, const KvString& expression,
                                   const KvString& evaluatorId, KvString& errorMessage, bool silentMode,
                                   int valueIndex = 0);
  // Makes the parameter when it is missing. The action's status stays.
  Kvsys::ErrorStatus setValueParamArray(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                        const KvArray<KvString>& expressions, const KvArray<KvString>& evaluatorIds,
                                        KvArray<KvString>& errorMessages, bool silentMode);
  // Unitless for an unknown name.
  KvValue::UnitType valueParamUnitType(const KvString& name) const;
  // eNoSuchParameter for an unknown name.
  Kvsys::ErrorStatus setValueParamUnitType(const KvString& name, KvValue::UnitType unitType);
  // These three answer eInvalidInput for an unknown name. Removing erases the anonymous variables that feed the values.
  Kvsys::ErrorStatus removeValueParam(const KvString& name);
  Kvsys::ErrorStatus valueParamInputVariables(const KvString& name, KvDbObjectIdArray& valueDependencyIds) const;
  Kvsys::ErrorStatus setValueParamControlledObjectDep(const KvString& name, KvDbObjectId dependencyId);

  // Not supported: these answer eNotImplemented, false or the null id, and ask no body.

  Kvsys::ErrorStatus updateValueParamControlledObject(const KvString& /*name*/) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus updateValueParamFromControlledObject(const KvString& name);
  Kvsys::ErrorStatus updateAllObjectsControlledByValueParams() const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus transformAllConstantGeometryParams(const KvGeMatrix3d& transform);
  Kvsys::ErrorStatus scaleAllDistanceValueParams(double factor);
  Kvsys::ErrorStatus addDependency(const KvRxClass* /*dependencyClass*/, const KvRxClass* /*dependencyBodyClass*/,
                                   bool /*isRead*/, bool /*isWrite*/, int /*order*/, KvDbObjectId& /*dependencyId*/) {
    return Kvsys::eNotImplemented;
  }
  bool isOwnedDependency(const KvDbAssocDependency&) const { return false; }
  bool isExternalDependency(const KvDbAssocDependency&) const { return false; }
  bool hasDependencyCachedValue(const KvDbAssocDependency&) const { return false; }
  bool areDependenciesOnTheSameThing(const KvDbAssocDependency&, const KvDbAssocDependency&) const { return false; }
  bool areDependenciesEqual(const KvDbAssocDependency&, const KvDbAssocDependency&) const { return false; }
  bool isEqualTo(const KvDbAssocAction&) const { return false; }
  Kvsys::ErrorStatus notification(KvDbAssocNotificationData*) { return Kvsys::eNotImplemented; }
  void dragStatus(KvDbAssocDragStatus) {}
  static KvDbObjectId actionBody(KvDbObjectId /*actionId*/) { return kNullId; }
  static Kvsys::ErrorStatus removeActionsControllingObject(KvDbObjectId /*objectId*/) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus markDependentActionsToEvaluate(KvDbObjectId /*actionId*/) { return Kvsys::eNotImplemented; }
  static bool doesObjectHaveActiveActions(const KvDbObject*) { return false; }

 private:
  // The implementation, after asserting that access.
  KvDbImpAssocAction& readImp() const;
  KvDbImpAssocAction& writeImp();
};

inline KvDbAssocAction* castToKvDbAssocAction(KvRxObject* object) { return KvDbAssocAction::cast(object); }
