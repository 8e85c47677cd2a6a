#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "solver/node_pool.h"
#include "solver/node_scope.h"
#include "solver/solver_nodes.h"

class KvFixedConstraint;

// Owns the wrappers of one solver model, each under the id of the group node that it stands for, and decides when they
// are built and deleted. Rigid sets, their members and whatever touches them get none.
//
// Nothing of the model may outlive the wrappers, so the registry clears the model before it deletes them. Its
// destructor does not: it only needs the model's DcmSystem and group to be alive still. While it has wrappers it holds
// the group's nodes, which the wrappers point at without references of their own.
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
  // False only when the last `prepareForEvaluation` built the nodes of the whole scope, and none of them is a fixed
  // constraint: then no geometry of the scope is held by one.
  bool mayHaveFixedConstraint() const { return !m_hasBuiltWholeScope || m_hasFixedConstraint; }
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

  bool isEmpty() const { return m_count == 0; }
  // Null when there is no such node, or it is of another type.
  template <class Node>
  Node* find(KvNodeId id) const {
    CSdNode* const node = findNode(id);
    return node ? nodeCast<Node>(*node) : nullptr;
  }
  // Null also for null.
  CSdGeometry* nodeOf(const KvConstrainedGeometry* node) const { return findFor<CSdGeometry>(node); }
  CSdConstraint* nodeOf(const KvGeomConstraint* node) const { return findFor<CSdConstraint>(node); }
  CSdParameter* nodeOf(const KvHelpParameter* node) const { return findFor<CSdParameter>(node); }
  // The nodes of one type, in ascending order of id.
  template <class Node>
  std::vector<Node*> all() const {
    const std::vector<Listed>& listed = listedInOrder(Node::kType);
    std::vector<Node*> nodes;
    nodes.reserve(listed.size());
    for (const Listed& entry : listed) nodes.push_back(static_cast<Node*>(entry.node));
    return nodes;
  }
  // The same for geometry nodes, with their ids. `visit` must not add or delete nodes.
  template <class Visit>
  void forEachGeometryNode(Visit visit) const {
    for (const Listed& entry : listedInOrder(CSdNode::kGeometry))
      visit(entry.id, *static_cast<CSdGeometry*>(entry.node));
  }
  // The same for those whose kind may be the given one.
  template <class Visit>
  void forEachGeometryNodeOfKind(DcmGeometryKind kind, Visit visit) const {
    for (const Listed& entry : listedInOrder(CSdNode::kGeometry)) {
      if (entry.kind == kind || entry.kind == kDcmOtherGeometry)
        visit(entry.id, *static_cast<CSdGeometry*>(entry.node));
    }
  }
  // The first geometry node that was made on the entity, or null.
  CSdGeometry* firstNodeOn(KvDbObjectId entityId) const;

  // The geometry that the solver takes for the constraint's operands; none for a constraint that it is not told of.
  NodeIds constraintNodeIds(const KvGeomConstraint& constraint) const;
  // Null unless each of the two to four operands has a node in the solver.
  DcmConstraintHandle createSolverConstraint(CSdConstraint& node, std::span<const KvNodeId> operandIds);

 private:
  using GroupNodes = KvArray<KvConstraintGroupNode*>;
  using Operands = KvArray<KvConstrainedGeometry*>;
  struct Listed {
    KvNodeId id;
    // The kind of a geometry node, so that a walk need not open the node to learn it.
    DcmGeometryKind kind;
    CSdNode* node;
  };
  static constexpr int kTypeCount = 3;

  template <class Node>
  static Node* nodeCast(CSdNode& node) {
    return node.nodeType() == Node::kType ? static_cast<Node*>(&node) : nullptr;
  }
  template <class Node>
  Node* findFor(const KvGraphNode* node) const {
    return node ? find<Node>(node->nodeId()) : nullptr;
  }

  CSdNode* findNode(KvNodeId id) const {
    if (id < m_byDenseId.size() && m_byDenseId[id]) return m_byDenseId[id];
    if (m_bySparseId.empty()) return nullptr;
    const auto found = m_bySparseId.find(id);
    return found == m_bySparseId.end() ? nullptr : found->second;
  }
  // Takes the place of a node of the same id, which is deleted after.
  void place(KvNodeId id, CSdNode& node);
  void erase(KvNodeId id, CSdNode& node);
  void unindex(KvNodeId id);
  static void destroy(CSdNode& node);
  // Those of the type that are still there, by ascending id.
  const std::vector<Listed>& listedInOrder(CSdNode::NodeType type) const;

  using Sorted = CSdNodeScope::Sorted;

  void synchronize(const NodeIds& skippedIds);
  static Sorted sortedByKind(const GroupNodes& nodes);
  // True when one of the nodes is a fixed constraint.
  bool createNodes(const GroupNodes& nodes);
  // Fresh when the registry holds no node yet.
  bool createNodes(const Sorted& nodes, bool isFresh);
  void createGeometryNodes(const Sorted& nodes);
  CSdGeometry& createGeometryNode(KvConstrainedGeometry& geometry);
  void createConstraintNode(KvGeomConstraint& constraint);
  // The operands' ids, when given, are those of the geometries.
  void createConstraintNode(KvGeomConstraint& constraint, const Operands& geometries,
                            const NodeIds* operandIds = nullptr);
  void fixGeometryOf(const Operands& geometries);
  void createFixedParameterNode(KvHelpParameter& parameter);
  CSdParameter& createParameterNode(KvHelpParameter& parameter, const CSdGeometry* geometry,
                                    const CSdConstraint* constraint);
  void destroyNodes();

  NodeIds constraintNodeIds(const KvGeomConstraint& constraint, const Operands& geometries,
                            const NodeIds* operandIds = nullptr) const;

  ConstraintGroupSolverModel& m_model;
  // The room of the wrappers, and what is in it, are kept for the next build.
  CSdNodePool<CSdGeometry> m_geometryPool;
  CSdNodePool<CSdConstraint> m_constraintPool;
  CSdNodePool<CSdParameter> m_parameterPool;
  // Each node by its id. A group hands its ids out one after the other, so most of them have a place in the vector;
  // those of a file that are far beyond the others go into the table.
  std::vector<CSdNode*> m_byDenseId;
  std::unordered_map<KvNodeId, CSdNode*> m_bySparseId;
  int m_count = 0;
  // The nodes of each type in the order in which they were made, with those deleted or replaced since. Put in order of
  // id, and cleared of those, when they are next walked.
  mutable std::array<std::vector<Listed>, kTypeCount> m_listed;
  mutable std::array<bool, kTypeCount> m_isListedInOrder{true, true, true};
  std::vector<CSdNode*> m_doomed;
  std::unordered_map<KvDbObjectId, CSdGeometry*> m_firstNodeOnEntity;
  bool m_hasBuiltWholeScope = false;
  bool m_hasFixedConstraint = true;
};
