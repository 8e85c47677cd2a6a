#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "export.h"

class KvDbAssocDependency;
class KvDbAssocEvaluationCallback;

// The behaviour of the dependency that owns it: see KvDbAssocDependency::setDependencyBody. Where an override answers
// eNotImplemented, the dependency does what it would do without a body.
class KV_EXPORT KvDbAssocDependencyBody : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocDependencyBody, KvDbObject);

  explicit KvDbAssocDependencyBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  KvDbObjectId parentDependency() const { return ownerId(); }

  // These ask the parent. They answer null, false or up to date when it does not open, and throw when it is no
  // dependency.
  KvDbObjectId owningAction() const;
  KvDbObjectId dependentOnObject() const;
  bool isAttachedToObject() const { return !dependentOnObject().isNull(); }
  KvDbAssocStatus status() const;
  bool isActionEvaluationInProgress() const;
  KvDbAssocEvaluationCallback* currentEvaluationCallback() const;

  // Sets the parent's status; eOwnerNotDependency when there is no such parent.
  Kvsys::ErrorStatus setStatus(KvDbAssocStatus newStatus, bool notifyOwningAction = true);

  virtual void evaluateOverride() = 0;
  virtual Kvsys::ErrorStatus updateDependentOnObjectOverride() { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus hasCachedValueOverride(bool& /*answer*/) const { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus isRelevantChangeOverride(bool& /*answer*/) const { return Kvsys::eNotImplemented; }
  // The dependency never asks these two.
  virtual Kvsys::ErrorStatus isDependentOnTheSameThingAsOverride(const KvDbAssocDependency*, bool& /*answer*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus isEqualToOverride(const KvDbAssocDependency*, bool& /*answer*/) const {
    return Kvsys::eNotImplemented;
  }
  // Heard after the dependency has dealt with the notification.
  virtual void erasedOverride(const KvDbObject&, bool /*erasing*/) {}
  virtual void modifiedOverride(const KvDbObject&) {}
  virtual void clonedOverride(const KvDbObject& /*source*/, const KvDbObject& /*copy*/) {}
  // The dependency never calls this.
  virtual void auditAssociativeDataOverride(KvDbAssocStatus&) {}
};
