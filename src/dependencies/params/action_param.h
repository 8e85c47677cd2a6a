#pragma once

#include "assoc/status.h"
#include "database/object.h"
#include "export.h"

class KvDbAssocPersSubentManagerCloner;
class KvDbCompoundObjectId;
class KvDbImpAssocActionParam;
class KvGeMatrix3d;

// A named input of an action: an object, a vertex, an edge, or a group of other parameters. The action owns it,
// directly or through a compound parameter, and also owns the dependency that the parameter makes.
class KV_EXPORT KvDbAssocActionParam : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbAssocActionParam, KvDbObject);

  explicit KvDbAssocActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Several parameters of an action may share a name.
  const KvString& name() const;
  virtual Kvsys::ErrorStatus setName(const KvString& name);

  // The action above all owning parameters. Null when an owner does not open; throws when one is of any other class.
  KvDbObjectId parentAction() const;

  // The status is not filed.
  KvDbAssocStatus status(bool alsoCheckDependencies = false) const;
  // By the rule of a dependency's status. With notification, a change is passed to the parent action's setStatus.
  Kvsys::ErrorStatus setStatus(KvDbAssocStatus newStatus, bool notifyParentAction, bool setInOwnedActions = false);

  virtual Kvsys::ErrorStatus makeParamEmpty(bool /*alsoEraseDependencies*/) { return Kvsys::eNotImplemented; }
  // Erases the dependency and keeps the geometry. Only an edge parameter supports it.
  virtual Kvsys::ErrorStatus detachDependencies();
  virtual Kvsys::ErrorStatus makeParamConstant() { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus transformConstantGeometry(const KvGeMatrix3d&) { return Kvsys::eNotImplemented; }
  // Appends. Only object, vertex and edge parameters support it.
  virtual Kvsys::ErrorStatus getDependencies(bool readDependencies, bool writeDependencies,
                                             KvDbObjectIdArray& ids) const;
  virtual void auditAssociativeData(KvDbAssocStatus&) {}
  virtual void collectPersSubentNamingDataOverride(KvArray<unsigned>&, KvArray<unsigned>&) const {}
  virtual void clonePersSubentNamingDataOverride(KvDbAssocPersSubentManagerCloner*) {}
  // Not supported, like the operations above that answer eNotImplemented.
  Kvsys::ErrorStatus getCompoundObjectIds(bool, bool, KvArray<KvDbCompoundObjectId>&) const {
    return Kvsys::eNotImplemented;
  }

  // For the module's own use; it asserts no access.
  KvDbImpAssocActionParam& imp() const;
};
