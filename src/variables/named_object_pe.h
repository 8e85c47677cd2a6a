#pragma once

#include "base/rx_object.h"
#include "export.h"

class KvDbObject;

// Gives the name index the names of the objects of a class.
class KV_EXPORT KvDbNamedObjectPE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbNamedObjectPE, KvRxObject);

  // Both throw for an object of another class.
  virtual Kvsys::ErrorStatus getName(const KvDbObject& object, KvString& name) = 0;
  virtual Kvsys::ErrorStatus setName(KvDbObject& object, const KvString& name) = 0;
  virtual KvRxClass* objectClass() const = 0;
};
