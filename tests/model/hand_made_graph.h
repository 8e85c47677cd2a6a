/*
 * Builds constraint nodes one by one, so that a test decides which nodes exist and which
 * neighbours they list. addNode numbers the nodes from 1 upwards and puts them in the owner's map,
 * where getGroupNodePtr looks them up by id. connect only writes ids into both nodes, so a graph
 * may still name a node that loseNode has dropped.
 */
#pragma once

#include <map>

#include <gtest/gtest.h>

#include "base/smart_ptr.h"
#include "constraints/model/node_impl.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"

// Nodes under an owner that checks nothing, for graphs that a real group would not build or not leave so.
class HandMadeGraph : public Drawing, public testing::Test {
 protected:
  HandMadeGraph() {
    const auto holder = makeObject<Holder>();
    m_owner = static_cast<Owner*>(holder->impObject());
    groupId = database().addKvDbObject(*holder);
  }

  template <class Node, class... Arguments>
  Node& addNode(Arguments&&... arguments) {
    const auto node = makeCounted<Node>(std::forward<Arguments>(arguments)...);
    impOf(*node)->setNodeId(++m_lastId);
    impOf(*node)->setOwningConstraintGroupId(groupId);
    // The map holds a counted pointer, so the returned reference stays good at least until
    // loseNode is called for the node.
    m_owner->nodes.emplace(m_lastId, node);
    return *node;
  }
  // Its neighbours keep its id.
  void loseNode(const KvGraphNode& node) { m_owner->nodes.erase(node.nodeId()); }

  static void connect(KvConstraintGroupNode& node, const std::vector<KvConstraintGroupNode*>& neighbours) {
    for (KvConstraintGroupNode* const neighbour : neighbours) {
      impOf(node)->addConnectedNodeId(neighbour->nodeId());
      impOf(neighbour)->addConnectedNodeId(node.nodeId());
    }
  }

  KvDbObjectId groupId;

 private:
  struct Owner : KvDbImpObject, KvConstraintNodeOwner {
    KvConstraintGroupNode* getGroupNodePtr(KvNodeId id) const override {
      const auto found = nodes.find(id);
      // An unknown or dropped id gives null, not an error.
      return found == nodes.end() ? nullptr : found->second.get();
    }
    const KvGePlane& workPlane() const override { return plane; }
    void getImplicitPointsOf(KvNodeId, KvArray<KvConstrainedImplicitPoint*>&) const override {}

    KvGePlane plane = tiltedPlane();
    std::map<KvNodeId, KvSmartPtr<KvConstraintGroupNode>> nodes;
  };
  struct Holder : KvDbObject {
    Holder() { setImpObject(std::make_unique<Owner>()); }
  };

  // Not owned here, since the holder has it as its imp object.
  Owner* m_owner;
  KvNodeId m_lastId = kNoNodeId;
};
