#pragma once

#include <vector>

#include "drag/converters/edit_records.h"

class KvDbEntity;
class KvDbImpAssoc2dConstraintGroup;

struct NodeTarget {
  // In the record's nodes.
  int nodePosition;
  KvConstrainedGeometry* geometry;
};

// What the nodes of an entity's record stand for in a group: for one node after the other, a piece of geometry for each
// of the entity's dependencies that fits. Missing implicit points are not made.
std::vector<NodeTarget> findNodeTargets(KvDbImpAssoc2dConstraintGroup& group, const KvDbEntity& entity,
                                        const KvDbObjectIdArray& dependencyIds, const SdEvaOriginalData& record);
