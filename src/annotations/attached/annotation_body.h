#pragma once

#include "assoc/action_body.h"

class KvDbImpAssocAnnotationActionBody;

// Keeps the definition points of a dimension or a multileader on the geometry that they refer to.
//
// The action has one geometry dependency and one point reference parameter for each point, in the same order, and a
// read-and-write dependency on the annotation. annotations/attached/references.h makes the first two.
class KvDbAssocAnnotationActionBody : public KvDbAssocActionBody {
 public:
  KV_RX_CLASS(KvDbAssocAnnotationActionBody, KvDbAssocActionBody);

  void evaluateOverride() override;

  // These only store the id, and assert no access.
  void setAssocDependencyId(KvDbObjectId dependencyId);
  void setFirstPointParamId(KvDbObjectId paramId);
  void setSecondPointParamId(KvDbObjectId paramId);

  KvDbImpAssocAnnotationActionBody& imp() const;

 protected:
  // The concrete class installs the implementation.
  KvDbAssocAnnotationActionBody() : KvDbAssocActionBody(kAssocDoNotCreateImpObject) {}
};
