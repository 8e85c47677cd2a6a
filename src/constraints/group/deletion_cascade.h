#pragma once

#include <functional>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "constraints/group/geometry_in_use.h"
#include "constraints/group/group_impl.h"

// One deletion from a group. With the given nodes go their constraints, dependencies, variables and dimensions, then
// the auxiliary nodes that are left without a purpose, and last all bound geometry that no user constraint needs.
//
// Any step may free any node, so its lists hold ids, and an id that names nothing any more is skipped. It takes time in
// proportion to the size of the group, however much is deleted.
class DeletionCascade {
 public:
  explicit DeletionCascade(KvDbImpAssoc2dConstraintGroup& group);
  // Only now are the erased dependencies of geometry taken out of the group's list.
  ~DeletionCascade();
  DeletionCascade(const DeletionCascade&) = delete;
  DeletionCascade& operator=(const DeletionCascade&) = delete;

  // Removals and sweeps, as often as needed and in any order, while nothing is added to the group.
  void remove(const KvArray<KvGeomConstraint*>& constraints, const KvArray<KvConstrainedGeometry*>& geometries);
  // Removes the bound geometry that is no longer in use.
  void sweep();

 private:
  void removeScheduled();
  void schedule(KvNodeId geometryId);
  void scheduleTiedPoints(const KvConstrainedGeometry& geometry);

  void removeConstraintsOfScheduled();
  void removeConstraintNodes(std::vector<KvNodeId> ids);
  void removeConstraint(const KvGeomConstraint& constraint);
  void noteLeaving(KvNodeId constraintId, const KvArray<KvConstrainedGeometry*>& tied);
  void reconsider(const KvConstrainedGeometry& geometry);
  void eraseDimension(KvDbObjectId dependencyId);
  void eraseVariable(KvDbObjectId dependencyId);
  void unlinkFromHelpParameters(const std::vector<KvNodeId>& parameterIds, KvNodeId id);

  void removeGeometryNodes();
  void removeGeometry(const KvConstrainedGeometry& geometry);
  void eraseDependency(KvDbObjectId dependencyId);
  void scheduleOrphans();
  bool isOrphan(const KvConstrainedGeometry& geometry) const;

  const KvConstrainedGeometry* firstUnused();

  KvDbImpAssoc2dConstraintGroup& m_group;
  // The geometry to remove next, in order and as a set.
  std::vector<KvNodeId> m_scheduled;
  std::unordered_set<KvNodeId> m_scheduledSet;
  // What may have lost its curve, its last constraint or its last member since orphans were last looked for.
  std::set<KvNodeId> m_possibleOrphans;
  std::unordered_map<KvNodeId, int> m_datumLineUses;
  // Empty before the first sweep; then kept true.
  std::optional<GeometryInUse> m_inUse;
  // The bound geometry that may be out of use, the first in the group's order on top: at first all of it, later what
  // may have lost its use. All other bound geometry is in use. An id may come more than once.
  using Unswept = std::priority_queue<KvNodeId, std::vector<KvNodeId>, std::greater<>>;
  Unswept m_unswept;
  // Erased, but still listed by the group.
  std::unordered_set<KvDbObjectId> m_erasedDependencies;
};
