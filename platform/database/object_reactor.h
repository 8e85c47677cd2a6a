#pragma once

#include "base/rx_object.h"

class KvDbObject;

// A transient reactor: it hears of one or more objects while they are in memory. The objects do not own it.
class KvDbObjectReactor : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbObjectReactor, KvRxObject);

  virtual void copied(const KvDbObject& /*source*/, const KvDbObject& /*copy*/) {}
  // Write access was asserted for the first time since the object was opened; it is not changed yet.
  virtual void openedForModify(const KvDbObject&) {}
  // The last write open of a changed object has ended.
  virtual void modified(const KvDbObject&) {}
  virtual void erased(const KvDbObject&, bool /*erasing*/) {}
  // The object is about to be destroyed.
  virtual void goodbye(const KvDbObject&) {}
};
