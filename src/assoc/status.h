#pragma once

#include <cstdint>

// The state of an action, a network, a dependency or an action parameter.
enum KvDbAssocStatus : std::int32_t {
  kIsUpToDateAssocStatus = 0,
  kChangedDirectlyAssocStatus = 1,
  // Something that the action reads has changed.
  kChangedTransitivelyAssocStatus = 2,
  // Something that the action only writes has changed.
  kChangedNoDifferenceAssocStatus = 3,
  kFailedToEvaluateAssocStatus = 4,
  // An action in this state is erased by its network.
  kErasedAssocStatus = 5,
  // Set aside for the rest of the running evaluation.
  kParkedAssocStatus = 6,
};

// The strength of a change, from 3 for a direct one down to 1; 0 for a status that asks for no evaluation.
constexpr int requestStatusSeverity(KvDbAssocStatus status) {
  switch (status) {
    case kChangedDirectlyAssocStatus: return 3;
    case kChangedTransitivelyAssocStatus: return 2;
    case kChangedNoDifferenceAssocStatus: return 1;
    default: return 0;
  }
}

// Whether the status is one of the three that ask for evaluation.
constexpr bool isRequestStatus(KvDbAssocStatus status) { return requestStatusSeverity(status) != 0; }

// The status rule: a change replaces only a weaker change, and never "erased" or "parked". Any other status replaces
// whatever differs from it.
constexpr bool statusReplaces(KvDbAssocStatus wanted, KvDbAssocStatus current) {
  if (!isRequestStatus(wanted)) return wanted != current;
  if (current == kErasedAssocStatus || current == kParkedAssocStatus) return false;
  return requestStatusSeverity(wanted) > requestStatusSeverity(current);
}

// Tells the constructor of a public class whether to make the implementation object or leave that to a derived class.
enum KvDbAssocCreateImpObject : int { kAssocCreateImpObject = 0, kAssocDoNotCreateImpObject = 1 };

// Higher priorities are evaluated first. A negative one means that the action must wait for others.
using KvDbAssocEvaluationPriority = std::int32_t;

// `base` is the priority of an action that is ready and unchanged; `awaited` counts what the action must wait for.
constexpr KvDbAssocEvaluationPriority evaluationPriorityOf(KvDbAssocEvaluationPriority base, KvDbAssocStatus status,
                                                           int awaited) {
  return awaited > 0 ? -(base + awaited) : base + requestStatusSeverity(status);
}

// The phase of an interactive drag.
enum class KvDbAssocDragStatus : int { kStart, kEnd, kAbort };
