#pragma once

#include "constraints/model/node.h"

class KvConstrainedImplicitPoint;
class KvGePlane;

// All that a node needs of its group, whose implementation class has this as a second base.
class KV_EXPORT KvConstraintNodeOwner {
 public:
  // Null when the id does not open, or names an object that is no constraint group.
  static const KvConstraintNodeOwner* of(KvDbObjectId groupId);
  // The same, but an object that is no constraint group throws KvError_NotThatKindOfClass.
  static const KvConstraintNodeOwner* typedOf(KvDbObjectId groupId);

  // Null when the group has no such node.
  virtual KvConstraintGroupNode* getGroupNodePtr(KvNodeId id) const = 0;
  virtual const KvGePlane& workPlane() const = 0;
  // Appends the implicit points that name this curve, in ascending order of node id.
  virtual void getImplicitPointsOf(KvNodeId curveId, KvArray<KvConstrainedImplicitPoint*>& points) const = 0;

  // Null also for a node of another kind.
  template <class Node>
  Node* node(KvNodeId id) const {
    return Node::cast(getGroupNodePtr(id));
  }
  // Appends, in the order of the ids, the nodes that exist and are of the wanted kind.
  template <class Node>
  void appendNodes(const KvArray<KvNodeId>& ids, KvArray<Node*>& nodes) const {
    for (const KvNodeId id : ids) {
      if (Node* const found = node<Node>(id)) nodes.append(found);
    }
  }

 protected:
  ~KvConstraintNodeOwner() = default;
};
