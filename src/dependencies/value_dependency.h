#pragma once

#include "database/eval_variant.h"
#include "dependencies/dependency.h"

class KvDbImpAssocValueDependency;

// All that a value dependency needs of a variable, whose class has this as a second base.
class KV_EXPORT KvDbAssocValueSource {
 public:
  virtual KvDbEvalVariant currentValue() const = 0;

 protected:
  ~KvDbAssocValueSource() = default;
};

// A dependency on the value of a variable. It keeps the value that it saw at its last evaluation, so a modification
// that leaves the value alone is no relevant change, and a value can still be had when the variable is gone.
class KV_EXPORT KvDbAssocValueDependency : public KvDbAssocDependency {
 public:
  KV_RX_CLASS(KvDbAssocValueDependency, KvDbAssocDependency);

  explicit KvDbAssocValueDependency(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Only a file can give one; setting it is not supported.
  const KvString& valueName() const;
  Kvsys::ErrorStatus setValueName(const KvString& name);

  // The variable's value or, when it does not open, the cached one; without that, eWasErased or eNullObjectId. Throws
  // when the dependent-on object is no variable.
  Kvsys::ErrorStatus getDependentOnObjectValue(KvDbEvalVariant& value) const;
  // Sets the cached value, not the variable. An empty value changes nothing.
  Kvsys::ErrorStatus setDependentOnObjectValue(const KvDbEvalVariant& value);
  // eNotApplicable when there is none.
  Kvsys::ErrorStatus getCachedValue(KvDbEvalVariant& value) const;

  KvDbImpAssocValueDependency& imp() const;
};
