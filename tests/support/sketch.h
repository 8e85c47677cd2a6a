#pragma once

#include <functional>
#include <vector>

#include "constraints/group/group.h"
#include "constraints/model/action_pe.h"
#include "constraints/model/geometry/geometry.h"
#include "subent/subent_index.h"
#include "support/drawing.h"

// Paths to the parts of an entity that stands in a space.
inline KvDbFullSubentPath edgeOf(KvDbObjectId entityId, int index = kOnlyEdgeIndex) {
  return {entityId, edgeSubent(index)};
}
inline KvDbFullSubentPath vertexOf(KvDbObjectId entityId, int index) { return {entityId, vertexSubent(index)}; }

// A drawing with one constraint group in the network of its model space. What must succeed throws when it fails.
class Sketch : public Drawing {
 public:
  explicit Sketch(const KvGePlane& workPlane = KvGePlane::kXYPlane);

  KvDbObjectId groupId() const { return m_groupId; }
  // Open for write.
  KvDbObjectPtr<KvDbAssoc2dConstraintGroup> group() const { return edit<KvDbAssoc2dConstraintGroup>(m_groupId); }
  KvDbAssocStatus status() const { return group()->status(); }
  KvDbObjectIdArray dependencyIds() const;

  // addConstrainedGeometry, which must give a Geometry.
  template <class Geometry = KvConstrainedGeometry>
  Geometry* bind(const KvDbFullSubentPath& path) {
    return typedCast<Geometry>(bindAny(path));
  }
  // Null when the path is not bound.
  KvConstrainedGeometry* find(const KvDbFullSubentPath& path) const;
  // Binds the paths, in this order, and adds the constraint between them.
  KvGeomConstraint* constrain(KvGeomConstraint::GeomConstraintType type, const KvArray<KvDbFullSubentPath>& paths);

  // Null when there is no such node, or it is of another kind.
  template <class Node = KvConstraintGroupNode>
  Node* node(KvNodeId id) const {
    return Node::cast(group()->getGroupNodePtr(id));
  }
  // Those of one kind, ascending.
  template <class Node = KvConstraintGroupNode>
  std::vector<KvNodeId> nodeIds() const {
    return nodeIdsOf(Node::desc());
  }

  Sketch savedAndLoaded(FileFormat format) const;

 private:
  Sketch(Drawing drawing, KvDbObjectId counterpartOfGroup);
  KvRxObject* bindAny(const KvDbFullSubentPath& path);
  std::vector<KvNodeId> nodeIdsOf(const KvRxClass* kind) const;

  KvDbObjectId m_groupId;
};

// While it lives, a group that is evaluated without a solver calls this function and writes back what it changed.
class ScriptedSolution final : public AssocActionPE {
 public:
  explicit ScriptedSolution(std::function<void()> solve = [] {});
  ScriptedSolution(const ScriptedSolution&) = delete;
  ~ScriptedSolution() override;

  void evaluateAction(KvDbObject*) override { m_solve(); }
  void updateActionStatus(KvDbObject*) override {}

 private:
  std::function<void()> m_solve;
  KvRxObject* m_previous;
};
