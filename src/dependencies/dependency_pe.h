#pragma once

#include "base/rx_object.h"
#include "export.h"

class KvDbAssocDependency;
class KvDbCompoundObjectId;
class KvDbObject;

// Another module attaches this to one of its classes to decide whether dependencies may be attached to objects of
// exactly that class.
class KV_EXPORT KvDbAssocDependencyPE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocDependencyPE, KvRxObject);

  // Asked about the top object of the path. Attaching leaves the last three arguments at their defaults.
  virtual bool acceptsDependency(const KvDbObject& object, bool attachFlag, bool isWriteDependency = false,
                                 const KvRxClass* dependencyClass = nullptr,
                                 const KvRxClass* actionBodyClass = nullptr) = 0;
  // By default no redirection. Attaching does not ask.
  virtual Kvsys::ErrorStatus redirectDependencyAttachment(const KvDbObject& object,
                                                          const KvDbCompoundObjectId& compoundId,
                                                          const KvDbAssocDependency& dependency,
                                                          KvDbCompoundObjectId& redirectedId);
};
