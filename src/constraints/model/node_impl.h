#pragma once

#include <functional>
#include <type_traits>

#include "constraints/model/node.h"
#include "constraints/model/node_owner.h"
#include "filing/filed_fields.h"

class KvDbAuditInfo;

// The root of the node implementations. It has no data and supports nothing.
class KV_EXPORT KvImpGraphNode {
 public:
  KvImpGraphNode() = default;
  KvImpGraphNode(const KvImpGraphNode&) = delete;
  KvImpGraphNode& operator=(const KvImpGraphNode&) = delete;
  virtual ~KvImpGraphNode();

  virtual KvNodeId nodeId() const { return kNoNodeId; }
  virtual void setNodeId(KvNodeId) {}
  virtual Kvsys::ErrorStatus setOwningConstraintGroupId(KvDbObjectId) { return Kvsys::eNotApplicable; }

  virtual void backup() {}
  virtual Kvsys::ErrorStatus nodeToBeConnectedNotification(KvImpGraphNode&) { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus nodeToBeDisconnectedNotification(KvImpGraphNode&) { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus nodeToBeMovedNotification(KvGraph*, const KvArray<KvImpGraphNode*>&) {
    return Kvsys::eNotApplicable;
  }

  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler&) const { return Kvsys::eOk; }
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler&) { return Kvsys::eNotApplicable; }
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler&) const { return Kvsys::eOk; }
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler&) { return Kvsys::eNotApplicable; }
};

// What every node of a group has: its id, its group and the ids of its neighbours. A connection stands in the lists of
// both its nodes; the group keeps the two in step. A derived class files its fields through node_filing.h.
class KV_EXPORT KvImpConstraintGroupNode : public KvImpGraphNode {
 public:
  // Filed. Geometry whose flags are 0 is read-only.
  enum NodeFlags : std::uint8_t { kNoNodeFlags = 0, kGeometryNodeFlags = 1, kHelpParameterNodeFlags = 4 };

  explicit KvImpConstraintGroupNode(NodeFlags nodeFlags = kNoNodeFlags) : m_nodeFlags(nodeFlags) {}

  KvNodeId nodeId() const final { return m_nodeId; }
  void setNodeId(KvNodeId id) final { m_nodeId = id; }
  NodeFlags nodeFlags() const { return m_nodeFlags; }

  KvDbObjectId owningConstraintGroupId() const { return m_owningGroupId; }
  Kvsys::ErrorStatus setOwningConstraintGroupId(KvDbObjectId groupId) override;
  // Null when the group does not open.
  const KvConstraintNodeOwner* owningGroup() const { return KvConstraintNodeOwner::of(m_owningGroupId); }
  // Another node of the group; null when the group does not open, or has no node of this id and kind.
  template <class Node>
  Node* groupNode(KvNodeId id) const {
    const KvConstraintNodeOwner* const group = id == kNoNodeId ? nullptr : owningGroup();
    return group ? group->node<Node>(id) : nullptr;
  }

  // In the order in which they were connected.
  const KvArray<KvNodeId>& connectedNodeIds() const { return m_connectedNodeIds; }
  int numConnectedNodeIds() const { return m_connectedNodeIds.length(); }
  KvNodeId connectedNodeIdAt(int index) const { return m_connectedNodeIds[index]; }
  Kvsys::ErrorStatus addConnectedNodeId(KvNodeId id);
  // Removes the first occurrence. eOperationFailed, with `isNowEmpty` untouched, when the id is not listed.
  Kvsys::ErrorStatus removeConnectedNodeId(KvNodeId id, bool& isNowEmpty);
  // Appends the neighbours of one kind in the order of connection. False when the group does not open.
  template <class Node>
  bool appendConnected(KvArray<Node*>& nodes) const {
    const KvConstraintNodeOwner* const group = owningGroup();
    if (group) group->appendNodes(m_connectedNodeIds, nodes);
    return group != nullptr;
  }

  KV_FILED_FIELDS;

  // Finds ids that are connected more than once; the fix keeps the first of each. `node` is this object's facade.
  virtual void audit(KvConstraintGroupNode& node, KvDbAuditInfo& auditInfo);

 private:
  KvNodeId m_nodeId = kNoNodeId;
  KvDbObjectId m_owningGroupId;
  KvArray<KvNodeId> m_connectedNodeIds;
  NodeFlags m_nodeFlags;
};

// The implementation of a node, as the class that its facade names in `Imp`. Null for a facade without one.
template <std::derived_from<KvGraphNode> Node>
typename Node::Imp* impOf(const Node& node) {
  return static_cast<typename Node::Imp*>(node.impObject());
}
template <std::derived_from<KvGraphNode> Node>
typename Node::Imp* impOf(const Node* node) {
  return node ? impOf(*node) : nullptr;
}

// How a facade forwards: `return callImp(*this, &Imp::isActive);`. Without an implementation a status is
// eNotApplicable, and any other result its type's default.
template <class Node, class Operation, class... Arguments>
auto callImp(const Node& node, Operation operation, Arguments&&... arguments) {
  using Result = std::decay_t<std::invoke_result_t<Operation, typename Node::Imp&, Arguments...>>;
  if (auto* const imp = impOf(node)) return Result(std::invoke(operation, *imp, std::forward<Arguments>(arguments)...));
  if constexpr (std::same_as<Result, Kvsys::ErrorStatus>) {
    return Kvsys::eNotApplicable;
  } else {
    return Result();
  }
}
