#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "solver/solver_nodes.h"

class KvFixedConstraint;

// Owns the wrappers of one solver model, each under the id of the group node that it stands for, and decides when they
// are built and deleted. Rigid sets, their members and whatever touches them get none.
//
// Nothing of the model may outlive the wrappers, so the registry clears the model before it deletes them. Its
// destructor does not: it only needs the model's DcmSystem to be alive still.
class CSdNodeRegistry {
 public:
  using NodeIds = KvArray<KvNodeId>;

  // Does not use the model yet.
  explicit CSdNodeRegistry(ConstraintGroupSolverModel& model) : m_model(model) {}
  CSdNodeRegistry(const CSdNodeRegistry&) = delete;
  CSdNodeRegistry& operator=(const CSdNodeRegistry&) = delete;
  ~CSdNodeRegistry();

  // Fills the model's scope and builds its nodes afresh, except in the later steps of a drag. The listed constraints
  // and help parameters are left out. True when it built nodes and there were none before.
  bool prepareForEvaluation(const NodeIds& skippedIds = {});
  // Deletes the nodes unless a drag goes on. True when it deleted any.
  bool releaseAfterEvaluation();
  void deleteAllNodes();
  // Adding a constraint leaves equal curvature out at first, so that the curves are joined and tangent before.
  void addDeferredG2Nodes();
  // For constraints and help parameters of the group. The parameters do not enter the solver.
  void createNodesForIds(const NodeIds& ids);

  // Builds what the whole group lacks, whatever the header says, and answers the ids to pass to deleteAddedNodes.
  NodeIds addMissingNodes();
  // Leaves the model as it is, which therefore must not have run since.
  void deleteAddedNodes(const NodeIds& ids);

  bool isEmpty() const { return m_nodes.empty(); }
  // Null when there is no such node, or it is of another type.
  template <class Node>
  Node* find(KvNodeId id) const {
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : nodeCast<Node>(*found->second);
  }
  // Null also for null.
  CSdGeometry* nodeOf(const KvConstrainedGeometry* node) const { return findFor<CSdGeometry>(node); }
  CSdConstraint* nodeOf(const KvGeomConstraint* node) const { return findFor<CSdConstraint>(node); }
  CSdParameter* nodeOf(const KvHelpParameter* node) const { return findFor<CSdParameter>(node); }
  // The nodes of one type, in ascending order of id.
  template <class Node>
  std::vector<Node*> all() const {
    std::vector<Node*> nodes;
    for (const auto& [id, node] : m_nodes) {
      if (Node* const typed = nodeCast<Node>(*node)) nodes.push_back(typed);
    }
    return nodes;
  }
  // The first geometry node that was made on the entity, or null.
  CSdGeometry* firstNodeOn(KvDbObjectId entityId) const;

  // The geometry that the solver takes for the constraint's operands; none for a constraint that it is not told of.
  NodeIds constraintNodeIds(const KvGeomConstraint& constraint) const;
  // Null unless each of the two to four operands has a node in the solver.
  DcmConstraintHandle createSolverConstraint(CSdConstraint& node, const NodeIds& operandIds);

 private:
  using GroupNodes = KvArray<KvConstraintGroupNode*>;

  template <class Node>
  static Node* nodeCast(CSdNode& node) {
    return node.nodeType() == Node::kType ? static_cast<Node*>(&node) : nullptr;
  }
  template <class Node>
  Node* findFor(const KvGraphNode* node) const {
    return node ? find<Node>(node->nodeId()) : nullptr;
  }

  void synchronize(const NodeIds& skippedIds);
  void createNodes(const GroupNodes& nodes);
  void createGeometryNodes(const GroupNodes& nodes);
  CSdGeometry& createGeometryNode(KvConstrainedGeometry& geometry);
  void createConstraintNode(KvGeomConstraint& constraint);
  void fixGeometryOf(const KvFixedConstraint& constraint);
  void createFixedParameterNode(KvHelpParameter& parameter);
  CSdParameter& createParameterNode(KvHelpParameter& parameter, const CSdGeometry* geometry,
                                    const CSdConstraint* constraint);
  void destroyNodes();

  ConstraintGroupSolverModel& m_model;
  std::map<KvNodeId, std::unique_ptr<CSdNode>> m_nodes;
  std::unordered_map<KvDbObjectId, CSdGeometry*> m_firstNodeOnEntity;
};
