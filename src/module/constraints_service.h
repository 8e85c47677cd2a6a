#pragma once

#include "database/constraints_interfaces.h"

// Service kConstraintsService.
class KvRxConstraintsSvrImpl : public KvRxConstraintsSvr {
 public:
  KV_RX_CLASS(KvRxConstraintsSvrImpl, KvRxConstraintsSvr);

  Kvsys::ErrorStatus notifyDependentObjectCloned(KvDbAssocActionBody& body, const KvDbAssocDependency& dependency,
                                                 const KvDbObject& source, const KvDbObject& clone) override;
  Kvsys::ErrorStatus addObjectsToDeepClone(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                           KvDbObjectIdArray& additionalIds) override;
  KvDbObjectId controllingActionBody(const KvDbEntity* entity, const KvDbItemLocator* itemLocator) override;
  bool isArrayActionBody(KvDbObjectId id) override;
  KvString arrayEditCommandName(const KvDbEntity* entity) override;
};
