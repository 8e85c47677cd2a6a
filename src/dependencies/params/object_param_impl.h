#pragma once

#include "dependencies/params/object_param.h"
#include "dependencies/params/single_dependency_param_impl.h"

class KV_EXPORT KvDbImpAssocObjectActionParam : public KvDbImpAssocSingleDependencyActionParam {
 public:
  KV_PARAM_RECORD;
};
