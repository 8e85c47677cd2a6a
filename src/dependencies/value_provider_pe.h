/*
 * Declares an interface through which named values of an object are read and written. Its defaults
 * describe a read-only provider: a subclass has to supply getValue, and until it overrides more,
 * each name counts as readable and none as writable.
 */
#pragma once

#include "base/rx_object.h"
#include "database/object_id.h"
#include "export.h"

class KvDbEvalVariant;

// Lets the host ask an object for named values.
class KV_EXPORT KvDbAssocValueProviderPE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocValueProviderPE, KvRxObject);

  virtual bool canGetValue(const KvDbObject*, const KvString& /*valueName*/) { return true; }
  virtual bool canSetValue(const KvDbObject*, const KvString& /*valueName*/) { return false; }
  virtual Kvsys::ErrorStatus getValue(const KvDbObject* object, const KvString& valueName, KvDbEvalVariant& value) = 0;
  // Goes with canSetValue: a subclass that accepts writing has to override both, or the answer and
  // the result disagree.
  virtual Kvsys::ErrorStatus setValue(KvDbObject*, const KvString& /*valueName*/, const KvDbEvalVariant&) {
    return Kvsys::eValueNotAccessible;
  }

  // Not supported.
  static Kvsys::ErrorStatus getObjectValue(KvDbObjectId, const KvString&, KvDbEvalVariant&) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus setObjectValue(KvDbObjectId, const KvString&, const KvDbEvalVariant&) {
    return Kvsys::eNotImplemented;
  }
};
