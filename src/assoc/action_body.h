#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "database/value.h"
#include "export.h"

class KvDbActionsToEvaluateCallback;
class KvDbAssocAction;
class KvDbAssocDependency;
class KvDbAssocEvaluationCallback;
class KvDbAssocNotificationData;
class KvDbAssocPersSubentManagerCloner;
class KvDbEvalVariant;
class KvGeMatrix3d;

// Gives an action its behaviour. The action owns its body and asks it first.
//
// A client derives its body from this class or from KvDbAssocParamBasedActionBody, registers it as a filed runtime
// class and supplies evaluateOverride. If it has fields, it overrides the four filing operations of KvDbObject.
class KV_EXPORT KvDbAssocActionBody : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocActionBody, KvDbObject);

  ~KvDbAssocActionBody() override;

  // Makes an action in the network, and a body of the class that the action owns. The caller links the two with
  // KvDbAssocAction::setActionBody. eInvalidInput, and nothing is made, without a network or a class of bodies.
  static Kvsys::ErrorStatus createActionAndActionBodyAndPostToDatabase(const KvRxClass* bodyClass,
                                                                       KvDbObjectId networkId, KvDbObjectId& actionId,
                                                                       KvDbObjectId& bodyId);

  // Makes the action's output again, and sets the status to up to date when that succeeded. It may throw a KvError.
  virtual void evaluateOverride() = 0;

  // Overrides that the action asks. eNotImplemented, the default, leaves the matter to the action.

  virtual Kvsys::ErrorStatus getDependenciesOverride(bool /*readWanted*/, bool /*writeWanted*/,
                                                     KvDbObjectIdArray& /*dependencyIds*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getDependentObjectsOverride(bool /*readWanted*/, bool /*writeWanted*/,
                                                         KvDbObjectIdArray& /*objectIds*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus isRelevantDependencyChangeOverride(const KvDbAssocDependency&,
                                                                bool& /*isRelevant*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus evaluateDependencyOverride(KvDbAssocDependency&) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus dependentObjectClonedOverride(const KvDbAssocDependency& dependency,
                                                           const KvDbObject& source, const KvDbObject& clone);
  virtual Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbIdMapping& idMap, KvDbObjectIdArray& objectIds);
  virtual Kvsys::ErrorStatus postProcessAfterDeepCloneOverride(KvDbIdMapping& /*idMap*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus postProcessAfterDeepCloneCancelOverride(KvDbIdMapping& /*idMap*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus ownedDependencyStatusChangedOverride(KvDbAssocDependency&, KvDbAssocStatus) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getDependentActionsToEvaluateOverride(KvDbActionsToEvaluateCallback&) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus transformActionByOverride(const KvGeMatrix3d&) { return Kvsys::eNotImplemented; }

  // Overrides that the action never asks. They too answer eNotImplemented by default.

  virtual Kvsys::ErrorStatus removeAllDependenciesOverride(bool /*alsoEraseThem*/) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus isOwnedDependencyOverride(const KvDbAssocDependency&, bool& /*isOwned*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus isExternalDependencyOverride(const KvDbAssocDependency&, bool& /*isExternal*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus hasDependencyCachedValueOverride(const KvDbAssocDependency&,
                                                              bool& /*hasCachedValue*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus areDependenciesOnTheSameThingOverride(const KvDbAssocDependency&,
                                                                   const KvDbAssocDependency&,
                                                                   bool& /*areOnTheSameThing*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus areDependenciesEqualOverride(const KvDbAssocDependency&, const KvDbAssocDependency&,
                                                          bool& /*areEqual*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus isEqualToOverride(const KvDbAssocAction&, bool& /*isEqual*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus evaluationPriorityOverride(KvDbAssocEvaluationPriority&) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus dragStatusOverride(KvDbAssocDragStatus) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus removeActionsControllingObjectOverride(KvDbObjectId /*objectId*/) {
    return Kvsys::eNotImplemented;
  }
  virtual void auditAssociativeDataOverride(KvDbAssocStatus&) {}
  virtual Kvsys::ErrorStatus notificationOverride(KvDbAssocNotificationData*) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus collectPersSubentNamingDataOverride(KvArray<unsigned int>& /*stepIds*/,
                                                                 KvArray<unsigned int>& /*subentIds*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus clonePersSubentNamingDataOverride(KvDbAssocPersSubentManagerCloner*) {
    return Kvsys::eNotImplemented;
  }

  // The operations of the owning action: see KvDbAssocAction. When it does not open they answer eNoOwningAction, or
  // null, false or nothing. An owner that is no action throws KvError_NotThatKindOfClass.

  KvDbObjectId parentAction() const { return ownerId(); }
  // "Failed" without an action.
  KvDbAssocStatus status() const;
  // Answers why the owner does not open as an action, and does not throw for it.
  Kvsys::ErrorStatus setStatus(KvDbAssocStatus newStatus, bool notifyOwningNetwork = true,
                               bool setInOwnedActions = false);
  KvDbObjectId owningNetwork() const;
  // Asks getDependenciesOverride first, which therefore must not call it.
  Kvsys::ErrorStatus getDependencies(bool readWanted, bool writeWanted, KvDbObjectIdArray& dependencyIds) const;
  Kvsys::ErrorStatus addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction = true);
  Kvsys::ErrorStatus removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt);
  Kvsys::ErrorStatus removeAllDependencies(bool alsoEraseThem);
  // Throws without an action.
  Kvsys::ErrorStatus evaluateDependencies();
  bool isActionEvaluationInProgress() const;
  KvDbAssocEvaluationCallback* currentEvaluationCallback() const;
  KvDbObjectId paramAtName(const KvString& name, int index = 0) const;
  Kvsys::ErrorStatus addParam(const KvString& name, const KvRxClass* paramClass, KvDbObjectId& paramId,
                              int& paramIndex);
  void ownedValueParamNames(KvArray<KvString>& names) const;
  Kvsys::ErrorStatus getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                   KvString& evaluatorId, int valueIndex = 0) const;
  Kvsys::ErrorStatus setValueParam(const KvString& name, const KvDbEvalVariant& value, const KvString& expression,
                                   const KvString& evaluatorId, KvString& errorMessage, bool silentMode,
                                   int valueIndex = 0);
  KvValue::UnitType valueParamUnitType(const KvString& name) const;
  Kvsys::ErrorStatus setValueParamUnitType(const KvString& name, KvValue::UnitType unitType);

  // Not supported on a body; use the action. These do nothing and answer eNotImplemented, or zero, false, null or an
  // empty list. removeAllParams alone answers eOk.

  Kvsys::ErrorStatus removeAllParams(bool /*alsoEraseThem*/) { return Kvsys::eOk; }
  int paramCount() const { return 0; }
  const KvDbObjectIdArray& ownedParams() const;
  const KvDbObjectIdArray& paramsAtName(const KvString& name) const;
  KvDbObjectId paramAtIndex(int /*index*/) const { return kNullId; }
  Kvsys::ErrorStatus addParam(KvDbObjectId /*paramId*/, int& /*paramIndex*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus removeParam(KvDbObjectId /*paramId*/, bool /*alsoEraseIt*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getValueParamArray(const KvString& /*name*/, KvArray<KvDbEvalVariant>& /*values*/,
                                        KvArray<KvString>& /*expressions*/, KvArray<KvString>& /*evaluatorIds*/) const {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus setValueParamArray(const KvString& /*name*/, const KvArray<KvDbEvalVariant>& /*values*/,
                                        const KvArray<KvString>& /*expressions*/,
                                        const KvArray<KvString>& /*evaluatorIds*/, KvArray<KvString>& /*errorMessages*/,
                                        bool /*silentMode*/) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus removeValueParam(const KvString& /*name*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus valueParamInputVariables(const KvString& /*name*/,
                                              KvDbObjectIdArray& /*valueDependencyIds*/) const {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus setValueParamControlledObjectDep(const KvString& /*name*/, KvDbObjectId /*dependencyId*/) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus updateValueParamControlledObject(const KvString& /*name*/) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus updateValueParamFromControlledObject(const KvString& /*name*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus updateAllObjectsControlledByValueParams() const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus transformAllConstantGeometryParams(const KvGeMatrix3d&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus scaleAllDistanceValueParams(double /*factor*/) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus addDependency(const KvRxClass* /*dependencyClass*/, const KvRxClass* /*dependencyBodyClass*/,
                                   bool /*isRead*/, bool /*isWrite*/, int /*order*/, KvDbObjectId& /*dependencyId*/) {
    return Kvsys::eNotImplemented;
  }
  bool hasAnyErasedOrBrokenDependencies() const { return false; }
  static Kvsys::ErrorStatus getActionBodiesOnObject(const KvDbObject*, KvDbObjectIdArray& /*bodyIds*/) {
    return Kvsys::eNotImplemented;
  }
  static KvDbObjectId parentAction(KvDbObjectId /*bodyId*/) { return kNullId; }

 protected:
  // For a client's body: installs a plain implementation, which files this class's part of the record.
  KvDbAssocActionBody();
  // For a body that installs its own implementation. None is made here, whatever the argument.
  explicit KvDbAssocActionBody(KvDbAssocCreateImpObject createImpObject);
};

// One shared empty string, for a text output that the caller does not want.
KV_EXPORT KvString& dummyString();
