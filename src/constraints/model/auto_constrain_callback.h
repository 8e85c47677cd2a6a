#pragma once

#include "constraints/model/constraint.h"

// What a client passes to a group's autoConstrain, to say which constraints it prefers. That operation is not
// supported, so nothing in this module calls it.
class KV_EXPORT KvAutoConstrainEvaluationCallback {
 public:
  using Type = KvGeomConstraint::GeomConstraintType;

  virtual ~KvAutoConstrainEvaluationCallback();

  // Leaves the priority as it is.
  virtual void getConstraintPriorityOverride(Type type, const KvArray<const KvConstrainedGeometry*>& geometries,
                                             int& priority);
  // Replaces the list by the types from kHorizontal to kTangent.
  virtual void getAutoConstrainPriority(KvArray<Type>& types);
  virtual bool isEvaluationCancelled();
};
