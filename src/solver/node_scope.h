#pragma once

#include <unordered_set>
#include <vector>

#include "constraints/model/node.h"

class KvConstrainedGeometry;
class KvDbImpAssoc2dConstraintGroup;

// The nodes of a group that take part in a solve: the geometry of the edited entities and all that is connected to it.
// The registry fills it whenever it builds its nodes. It holds only ids, and lists in ascending order those nodes that
// the group still has.
class CSdNodeScope {
 public:
  explicit CSdNodeScope(const KvDbImpAssoc2dConstraintGroup& group) : m_group(group) {}

  // The geometry bound to these entities; all the group's geometry for an empty list. Throws KvError_NotThatKindOfClass
  // for a geometry whose dependency is an object of another class.
  KvArray<KvConstrainedGeometry*> collectEditedGeometries(const KvDbObjectIdArray& entityIds) const;
  // A datum line comes with each constraint that refers to it, but joins nothing.
  void addWithConnected(const KvConstraintGroupNode* node);
  // For each of the edited geometries as `collectEditedGeometries` lists them.
  void addEditedWithConnected(const KvDbObjectIdArray& entityIds);
  // Keeps the room it has, for the next solve.
  void clear();

  KvArray<KvConstraintGroupNode*> collectNodes() const;
  KvArray<KvConstrainedGeometry*> collectGeometries() const;
  bool contains(KvNodeId id) const;

 private:
  // False when it was there already.
  bool insert(KvNodeId id);
  KvArray<KvNodeId> sortedIds() const;
  // In the order of the ids, and only those that the group still has.
  template <class Visit>
  void forEachNode(Visit visit) const;

  const KvDbImpAssoc2dConstraintGroup& m_group;
  // A group hands its ids out one after the other, so most of them have a place here; those of a file that are far
  // beyond the others go into the set.
  std::vector<bool> m_hasDenseId;
  std::unordered_set<KvNodeId> m_sparseIds;
  // Kept between the walks.
  KvArray<KvNodeId> m_pending;
};
