#pragma once

// The values in these classes are only kept and filed. Each record carries the name of the parameter itself: the names
// of the parts that it is made of are not used.

#include "dependencies/params/modeler_params.h"
#include "dependencies/params/single_dependency_param_impl.h"
#include "modeler/modeler_geometry.h"

class KV_EXPORT KvDbImpAssocAsmBodyActionParam : public KvDbImpAssocActionParam {
 public:
  KV_PARAM_RECORD;

 private:
  std::int32_t m_bodyValue = 0;
  KvModelerGeometryPtr m_body;
  KvDbImpAssocSingleDependencyActionParam m_dependencyPart;
};

class KV_EXPORT KvDbImpAssocFaceActionParam : public KvDbImpAssocActionParam {
 public:
  KV_PARAM_RECORD;

 private:
  std::int32_t m_firstFaceValue = 0;
  std::int32_t m_secondFaceValue = 0;
  KvDbImpAssocAsmBodyActionParam m_bodyPart;
};

class KV_EXPORT KvDbImpAssocTrimmingBodyActionParam : public KvDbImpAssocFaceActionParam {
 public:
  KV_PARAM_RECORD;

 private:
  std::uint16_t m_trimmingValue = 0;
  std::uint8_t m_trimmingFlag = 0;
};
