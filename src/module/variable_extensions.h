#pragma once

// How the host and the name index reach a variable without knowing its class.

#include "database/constraints_interfaces.h"
#include "variables/named_object_pe.h"

class LmDbConstraintsInterfacePEImpl : public KvStaticRxObject<KvDbConstraintsInterfacePE> {
 public:
  Kvsys::ErrorStatus getAssocVariableName(const KvDbObject* object, KvString& name) override;
  Kvsys::ErrorStatus setAssocVariableName(KvDbObject* object, const KvString& name) override;
  Kvsys::ErrorStatus getAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                           KvSmartPtr<KvResBuf>& value) override;
  Kvsys::ErrorStatus setAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                           const KvResBuf* value) override;
};

class KvDbAssocVariableNamedObjectPE : public KvStaticRxObject<KvDbNamedObjectPE> {
 public:
  Kvsys::ErrorStatus getName(const KvDbObject& object, KvString& name) override;
  // The expressions that use the name follow.
  Kvsys::ErrorStatus setName(KvDbObject& object, const KvString& name) override;
  KvRxClass* objectClass() const override;
};
