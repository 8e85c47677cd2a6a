#pragma once

#include "base/error_status.h"
#include "base/string.h"
#include "export.h"

class KvDbAssocVariable;
class KvDbObject;

// Gives a client a say in what is done with variables: see KvDbAssocVariable::addGlobalCallback.
class KV_EXPORT KvDbAssocVariableCallback {
 public:
  virtual ~KvDbAssocVariableCallback();

  // A question of yes or no that the host or another client may ask. The module never does.
  virtual bool check(const KvDbObject* object) = 0;
  // Asked when the variable itself has found no fault. Any status but eOk refuses.
  virtual Kvsys::ErrorStatus validateNameAndExpression(const KvDbAssocVariable* variable, const KvString& name,
                                                       const KvString& expression, KvString& errorMessage) = 0;
};
