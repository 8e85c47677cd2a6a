#pragma once

// What the host asks of the module that makes its drawings associative. It knows that module's classes by name alone.

#include "database/res_buf.h"

class KvDbAssocActionBody;
class KvDbAssocDependency;
class KvDbEntity;
class KvDbIdMapping;
class KvDbItemLocator;
class KvDbObject;

// Service kConstraintsService, while such a module is loaded.
class KvRxConstraintsSvr : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxConstraintsSvr, KvRxObject);

  // The two parts that an action body plays in a deep clone; eNotImplemented when it leaves one to its action.
  virtual Kvsys::ErrorStatus notifyDependentObjectCloned(KvDbAssocActionBody& body,
                                                         const KvDbAssocDependency& dependency,
                                                         const KvDbObject& source, const KvDbObject& clone) = 0;
  virtual Kvsys::ErrorStatus addObjectsToDeepClone(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                   KvDbObjectIdArray& additionalIds) = 0;

  // The body of the associative array whose entity this is, or null.
  virtual KvDbObjectId controllingActionBody(const KvDbEntity* entity, const KvDbItemLocator* itemLocator) = 0;
  virtual bool isArrayActionBody(KvDbObjectId id) = 0;
  // The command that edits that array; empty for any other entity.
  virtual KvString arrayEditCommandName(const KvDbEntity* entity) = 0;
};

// The protocol extension of variables. Every operation answers eInvalidInput when `object` is no variable.
class KvDbConstraintsInterfacePE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbConstraintsInterfacePE, KvRxObject);

  virtual Kvsys::ErrorStatus getAssocVariableName(const KvDbObject* object, KvString& name) = 0;
  // The expressions that use the name follow.
  virtual Kvsys::ErrorStatus setAssocVariableName(KvDbObject* object, const KvString& name) = 0;

  // These two mean the variable that has exactly the name of `object` in the network of `ownerId`, such as a block, and
  // answer eInvalidInput when there is none. An empty `value` gets a new buffer.
  virtual Kvsys::ErrorStatus getAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                                   KvSmartPtr<KvResBuf>& value) = 0;
  // eInvalidInput also for a value that is no text, number or point.
  virtual Kvsys::ErrorStatus setAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                                   const KvResBuf* value) = 0;
};
