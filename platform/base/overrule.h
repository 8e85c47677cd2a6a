#pragma once

#include "base/rx_object.h"

class KvRxOverruleBase : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxOverruleBase, KvRxObject);
};

// Replaces an operation of the objects of one class and its subclasses, while overruling is switched on. The overrules
// of an object form a chain: the default operations of an overrule pass the call on to the next.
class KvRxOverrule : public KvRxOverruleBase {
 public:
  KV_RX_CLASS(KvRxOverrule, KvRxOverruleBase);

  virtual bool isApplicable(const KvRxObject* subject) const = 0;

  // The caller keeps the ownership. eDuplicateKey when the overrule is on that class already.
  static Kvsys::ErrorStatus addOverrule(const KvRxClass* subjectClass, KvRxOverrule* overrule, bool addAtLast = false);
  // eKeyNotFound when it is not.
  static Kvsys::ErrorStatus removeOverrule(const KvRxClass* subjectClass, KvRxOverrule* overrule);
  static bool isOverruling();
  static void setIsOverruling(bool isOn);

  // The overrule of class `kind` that comes after `previous` (null: the first) in the subject's chain, or null.
  static KvRxOverrule* nextOverrule(const KvRxObject& subject, const KvRxClass* kind, const KvRxOverrule* previous);
};
