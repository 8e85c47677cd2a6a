#pragma once

#include "dependencies/params/action_param.h"

class KvDbImpAssocObjectActionParam;

// Refers to a whole object.
class KV_EXPORT KvDbAssocObjectActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocObjectActionParam, KvDbAssocActionParam);

  explicit KvDbAssocObjectActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Gives the owning action a new dependency on the object, if a flag is set; an earlier one stays with the action. The
  // order is not used.
  Kvsys::ErrorStatus setObject(const KvDbCompoundObjectId& object, bool isReadDependency = true,
                               bool isWriteDependency = false, int order = 0);
  Kvsys::ErrorStatus getDependencies(bool readDependencies, bool writeDependencies,
                                     KvDbObjectIdArray& ids) const override;

  KvDbImpAssocObjectActionParam& imp() const;
};
