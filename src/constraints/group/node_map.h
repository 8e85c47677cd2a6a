#pragma once

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/smart_ptr.h"
#include "constraints/model/node.h"

class KvConstrainedDatumLine;
class KvConstrainedGeometry;
class KvConstrainedImplicitPoint;

// The nodes of one constraint group in ascending order of id, each held by a reference. Its searches answer what a walk
// in that order would, but from indexes.
class ConstraintNodeMap {
 public:
  // Null when there is no such node.
  KvConstraintGroupNode* find(KvNodeId id) const;
  bool contains(KvNodeId id) const { return find(id) != nullptr; }
  bool isEmpty() const { return m_entries.empty(); }
  int size() const { return static_cast<int>(m_entries.size()); }

  // The nodes of one kind, as they are now.
  template <class Node = KvConstraintGroupNode>
  KvArray<Node*> all() const {
    KvArray<Node*> nodes;
    appendAll(nodes);
    return nodes;
  }
  template <class Node>
  void appendAll(KvArray<Node*>& nodes) const {
    forEach([&](KvConstraintGroupNode* listed) {
      if (Node* const node = Node::cast(listed)) nodes.append(node);
    });
  }
  // Calls `visit` with each node in ascending order of id. It must not change the map.
  template <class Visit>
  void forEach(Visit visit) const {
    // Without far ids the vector has them all, in order, and is quicker to walk than the tree.
    if (m_bySparseId.empty()) {
      for (KvConstraintGroupNode* const node : m_byDenseId) {
        if (node) visit(node);
      }
      return;
    }
    for (const auto& [id, entry] : m_entries) visit(entry.node.get());
  }
  // The same with each node's id, which `visit(id, node)` gets without asking the node.
  template <class Visit>
  void forEachWithId(Visit visit) const {
    if (m_bySparseId.empty()) {
      for (KvNodeId id = 0; id < m_byDenseId.size(); ++id) {
        if (KvConstraintGroupNode* const node = m_byDenseId[id]) visit(id, node);
      }
      return;
    }
    for (const auto& [id, entry] : m_entries) visit(id, entry.node.get());
  }

  // The first geometry that is bound to the dependency; null when there is none.
  KvConstrainedGeometry* boundTo(KvDbObjectId dependencyId) const;
  // The last one. Only a file can make the two differ.
  KvConstrainedGeometry* lastBoundTo(KvDbObjectId dependencyId) const;
  void appendImplicitPointsOf(KvNodeId curveId, KvArray<KvConstrainedImplicitPoint*>& points) const;
  // Whether a point of its own, not implied by a curve, is bound to a dependency: without one, no geometry shares an
  // entity with a point.
  bool hasBoundPoints() const { return m_boundPointCount > 0; }
  KvArray<KvConstrainedDatumLine*> datumLines() const;

  // The node must have its id by now, a geometry its dependency and an implicit point its curve: they are indexed under
  // these. False, with nothing changed, when the id is taken.
  bool insert(KvSmartPtr<KvConstraintGroupNode> node);
  // Releases the node, if there is one. Its neighbours are not told.
  void erase(KvNodeId id);
  void clear();

  // While there is a hold, the nodes that leave the map stay alive, for those that point at them without a reference
  // of their own. They are released when the last hold ends.
  void hold() { ++m_holds; }
  void endHold();

 private:
  struct Entry {
    KvSmartPtr<KvConstraintGroupNode> node;
    KvDbObjectId dependencyId;
    KvNodeId curveId = kNoNodeId;
  };

  template <class Node>
  Node* at(KvNodeId id) const;

  void index(KvNodeId id, KvConstraintGroupNode* node);

  std::map<KvNodeId, Entry> m_entries;
  // Find a node without a walk down the tree: ids are handed out one after the other, so most have a place in the
  // vector; those of a file that are far beyond the others go into the table.
  std::vector<KvConstraintGroupNode*> m_byDenseId;
  std::unordered_map<KvNodeId, KvConstraintGroupNode*> m_bySparseId;
  std::set<std::pair<KvDbObjectId, KvNodeId>> m_geometriesByDependency;
  std::set<std::pair<KvNodeId, KvNodeId>> m_pointsByCurve;
  std::set<KvNodeId> m_datumLines;
  int m_boundPointCount = 0;
  int m_holds = 0;
  std::vector<KvSmartPtr<KvConstraintGroupNode>> m_leftWhileHeld;
};
