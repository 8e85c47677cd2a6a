/*
 * Ties nodes together by appending ids to both their lists, and searches those links for a
 * constraint of a given class. The searches share one exact class test and differ in the
 * candidates they gather.
 */
#include "constraints/group/links.h"

#include "constraints/model/geometry/geometry.h"
#include "constraints/model/help_parameter.h"
#include "constraints/model/node_impl.h"

void connectNodes(KvConstraintGroupNode& first, KvConstraintGroupNode& second) {
  impOf(first)->addConnectedNodeId(second.nodeId());
  impOf(second)->addConnectedNodeId(first.nodeId());
}

void connectConstraint(KvConstrainedGeometry& first, KvConstrainedGeometry& second, KvGeomConstraint& constraint) {
  connectNodes(first, constraint);
  connectNodes(second, constraint);
}

void connectConstraintWithHelpParameters(KvConstrainedGeometry& first, KvConstrainedGeometry& second,
                                         KvGeomConstraint& constraint, KvHelpParameter* onFirst,
                                         KvHelpParameter* onSecond) {
  // The calls run in this order so that the constraint's list gains first, second, the parameter
  // on first, the parameter on second. If onFirst is null, it gains first, second, the parameter
  // on second.
  connectConstraint(first, second, constraint);
  for (const auto& [geometry, parameter] : {std::pair(&first, onFirst), std::pair(&second, onSecond)}) {
    if (!parameter) continue;
    connectNodes(*geometry, *parameter);
    connectNodes(constraint, *parameter);
  }
}

KvGeomConstraint* findConstraintOfClass(const KvArray<KvGeomConstraint*>& candidates, const KvRxClass* rxClass) {
  for (KvGeomConstraint* const candidate : candidates) {
    // isA compares the class itself: a search for the parallel class passes over a horizontal
    // constraint, although that is a parallel one too.
    if (candidate->isA() == rxClass) return candidate;
  }
  return nullptr;
}

KvGeomConstraint* findCommonConstraint(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second,
                                       const KvRxClass* rxClass) {
  KvArray<KvGeomConstraint*> common;
  first.getCommonConstraints(&second, common);
  return findConstraintOfClass(common, rxClass);
}

KvGeomConstraint* findConnectedConstraint(const KvConstrainedGeometry& geometry, const KvRxClass* rxClass) {
  KvArray<KvGeomConstraint*> connected;
  geometry.getConnectedConstraints(connected);
  return findConstraintOfClass(connected, rxClass);
}
