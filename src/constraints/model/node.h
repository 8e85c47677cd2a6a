#pragma once

// The nodes of a constraint group's graph: constrained geometry, constraints and help parameters.
//
// A node is a counted runtime object, not a database object: its group holds it, numbers it and files it. The public
// class is a facade that owns one implementation object. A facade without one answers null, 0, false or eNotApplicable.
// Node pointers that a query hands out carry no reference of their own and last while the node stays in its group.

#include <cstdint>
#include <memory>

#include "base/array.h"
#include "base/rx_object.h"
#include "database/object_id.h"
#include "export.h"

class KvDbDwgFiler;
class KvDbDxfFiler;
class KvGraph;
class KvImpConstraintGroupNode;
class KvImpGraphNode;

// Unique within one group, and never used twice.
using KvNodeId = std::uint32_t;
inline constexpr KvNodeId kNoNodeId = 0;

class KV_EXPORT KvGraphNode : public KvRxObject {
 public:
  KV_RX_CLASS(KvGraphNode, KvRxObject);
  // Each facade that has an implementation class of its own names it so, for impOf.
  using Imp = KvImpGraphNode;

  ~KvGraphNode() override;

  // kNoNodeId before the node enters a group.
  KvNodeId nodeId() const;

  // Not supported: it is the group that connects nodes, and no KvGraph holds any.
  KvGraph* owningGraph() const { return nullptr; }
  Kvsys::ErrorStatus connectNode(KvGraphNode*) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus disconnectNode(KvGraphNode*) { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus disconnectAllNodes() { return Kvsys::eNotApplicable; }
  Kvsys::ErrorStatus getAdjacentNodes(KvArray<KvGraphNode*>&) const { return Kvsys::eNotApplicable; }
  bool isAdjacentTo(const KvGraphNode*) const { return false; }

  // These go to the implementation. No node of this module acts on them: the notifications answer eNotApplicable.
  virtual void backup();
  virtual Kvsys::ErrorStatus nodeToBeConnectedNotification(KvGraphNode* other);
  virtual Kvsys::ErrorStatus nodeToBeDisconnectedNotification(KvGraphNode* other);
  virtual Kvsys::ErrorStatus nodeToBeMovedNotification(KvGraph* target, const KvArray<KvGraphNode*>& nodes);

  // The node's record within its group's. From version 30 on the node must have its id before it is read.
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);

  // For the module itself, which gets it with its proper type from impOf (node_impl.h).
  KvImpGraphNode* impObject() const { return m_imp.get(); }

 protected:
  explicit KvGraphNode(bool createImp = true);

  // A constructor passes false to its base class and then says `makeImp<ItsImp>(...)`.
  template <class ImpClass, class... Arguments>
  ImpClass& makeImp(Arguments&&... arguments) {
    auto imp = std::make_unique<ImpClass>(std::forward<Arguments>(arguments)...);
    ImpClass& made = *imp;
    adoptImp(std::move(imp));
    return made;
  }

 private:
  void adoptImp(std::unique_ptr<KvImpGraphNode> imp);

  std::unique_ptr<KvImpGraphNode> m_imp;
};

// The base of every node that a constraint group holds.
class KV_EXPORT KvConstraintGroupNode : public KvGraphNode {
 public:
  KV_RX_CLASS(KvConstraintGroupNode, KvGraphNode);
  using Imp = KvImpConstraintGroupNode;

  KvDbObjectId owningConstraintGroupId() const;

 protected:
  KvConstraintGroupNode() : KvGraphNode(/*createImp=*/false) {}
};
