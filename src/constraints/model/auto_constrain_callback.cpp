/*
 * Supplies the behaviour that a client gets for each method it does not override, so that it need
 * only write those where its wishes differ.
 */
#include "constraints/model/auto_constrain_callback.h"

KvAutoConstrainEvaluationCallback::~KvAutoConstrainEvaluationCallback() = default;

void KvAutoConstrainEvaluationCallback::getConstraintPriorityOverride(Type,
                                                                      const KvArray<const KvConstrainedGeometry*>&,
                                                                      int&) {}

void KvAutoConstrainEvaluationCallback::getAutoConstrainPriority(KvArray<Type>& types) {
  using enum KvGeomConstraint::GeomConstraintType;
  types = {kHorizontal, kVertical, kParallel, kPerpendicular, kNormal, kColinear, kCoincident, kConcentric, kTangent};
}

// A client that wants to be able to stop the evaluation must override this.
bool KvAutoConstrainEvaluationCallback::isEvaluationCancelled() { return false; }
