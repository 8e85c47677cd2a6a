#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "export.h"

class KvDbAssocEvaluationCallback;
class KvDbAssocNotificationData;
class KvDbCompoundObjectId;
class KvDbImpAssocDependency;

// Records that an action reads or writes another object, the dependent-on object.
//
// An attached dependency is a persistent reactor of that object. It turns what happens to the object into a status and
// passes every change of status on to the action that owns it. The dependencies on one object are linked into a chain.
// What else it does is up to the owning action, if it delegates to it, then to its body, then to its implementation.
class KV_EXPORT KvDbAssocDependency : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocDependency, KvDbObject);

  explicit KvDbAssocDependency(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  KvDbAssocStatus status() const;
  // A request never replaces a stronger one, nor the statuses erased and parked. Only a change needs write access.
  Kvsys::ErrorStatus setStatus(KvDbAssocStatus newStatus, bool notifyOwningAction = true);

  KvDbObjectId owningAction() const { return ownerId(); }
  // Makes the action the owner and takes its next dependency index, but does not enter the action's list: see
  // KvDbAssocAction::addDependency.
  Kvsys::ErrorStatus setOwningAction(KvDbObjectId actionId);
  KvDbObjectId dependencyBody() const;
  // The dependency becomes the body's owner. The null id leaves it without a body.
  Kvsys::ErrorStatus setDependencyBody(KvDbObjectId bodyId);

  bool isReadDependency() const;
  void setIsReadDependency(bool isRead);
  bool isWriteDependency() const;
  void setIsWriteDependency(bool isWrite);
  bool isObjectStateDependent() const;
  void setIsObjectStateDependent(bool isStateDependent);
  bool isDelegatingToOwningAction() const;
  void setIsDelegatingToOwningAction(bool isDelegating);
  // A number that is kept for the dependency's users.
  int order() const;
  void setOrder(int order);

  // Becomes a reactor of every object on the path, and joins the chain of the top one, which is then the dependent-on
  // object. eOperationFailed when attached already, eNotInDatabase when the top object does not open,
  // eAttachmentRefused when its KvDbAssocDependencyPE says no.
  Kvsys::ErrorStatus attachToObject(const KvDbCompoundObjectId& object);
  // eOperationFailed when not attached. The status and the compound id stay.
  Kvsys::ErrorStatus detachFromObject();
  // Only names the object, here the leaf of the path: the dependency hears nothing from it and joins no chain.
  void setDependentOnObject(const KvDbCompoundObjectId& object);
  bool isAttachedToObject() const;
  // eOperationFailed when not attached.
  Kvsys::ErrorStatus dependentOnObjectStatus() const;
  KvDbObjectId dependentOnObject() const;
  bool isDependentOnCompoundObject() const;
  // The path to the object, or the dependent-on object alone.
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId& object) const;

  KvDbObjectId prevDependencyOnObject() const;
  KvDbObjectId nextDependencyOnObject() const;
  // eNullObject without an object; eMissingObject when there is no dependency on it.
  static Kvsys::ErrorStatus getFirstDependencyOnObject(const KvDbObject* object, KvDbObjectId& firstId);
  // Appends in the order of the chain. With neither flag, it lists them all. eMissingObject for an empty chain.
  static Kvsys::ErrorStatus getDependenciesOnObject(const KvDbObject* object, bool readDependencies,
                                                    bool writeDependencies, KvDbObjectIdArray& ids);
  // Gives every read dependency on the object this status, with notification.
  static Kvsys::ErrorStatus notifyDependenciesOnObject(const KvDbObject* object, KvDbAssocStatus newStatus);

  void evaluate();
  bool isRelevantChange() const;
  bool hasCachedValue() const;
  Kvsys::ErrorStatus updateDependentOnObject();

  bool isActionEvaluationInProgress() const;
  KvDbAssocEvaluationCallback* currentEvaluationCallback() const;

  // Not supported.
  Kvsys::ErrorStatus transferToObject(const KvDbCompoundObjectId&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus notification(KvDbAssocNotificationData*) { return Kvsys::eNotImplemented; }
  bool isDependentOnTheSameThingAs(const KvDbAssocDependency*) const { return false; }
  bool isDependentOnObjectReadOnly() const { return false; }
  bool isEqualTo(const KvDbAssocDependency*) const { return false; }

  void copied(const KvDbObject& source, const KvDbObject& copy) override;
  void erased(const KvDbObject& object, bool erasing) override;
  void modified(const KvDbObject& object) override;

  // For the module's own use; it asserts no access.
  KvDbImpAssocDependency& imp() const;

 private:
  // The implementation, after asserting that access.
  KvDbImpAssocDependency& readImp() const;
  KvDbImpAssocDependency& writeImp();
};

inline KvDbAssocDependency* castToKvDbAssocDependency(KvRxObject* object) { return KvDbAssocDependency::cast(object); }
