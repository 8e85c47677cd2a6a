#pragma once

#include "base/smart_ptr.h"
#include "export.h"

class KvDbObject;

// Lets another module solve constraint groups: it attaches one of these to the group's runtime class. This module
// attaches none, and a group asks for it only while the constraint data provider is not active.
class KV_EXPORT AssocActionPE : public KvRxObject {
 public:
  KV_RX_CLASS(AssocActionPE, KvRxObject);

  // The extension of the object's own class, not of an ancestor; null when there is none. Throws
  // KvError_NotThatKindOfClass when what is attached under this class is something else.
  static KvSmartPtr<AssocActionPE> of(const KvRxObject& group);

  // Leaves the group's constrained geometry solved. The group then writes it into the entities.
  virtual void evaluateAction(KvDbObject* group) = 0;
  // Nothing in this module calls it.
  virtual void updateActionStatus(KvDbObject* group) = 0;
};
