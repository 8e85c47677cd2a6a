#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "constraints/model/node.h"

class KvConstrainedGeometry;
class KvDbImpAssoc2dConstraintGroup;
class KvGeomConstraint;
class KvHelpParameter;

// The nodes of a group that take part in a solve: the geometry of the edited entities and all that is connected to it.
// The registry fills it whenever it builds its nodes. It holds only ids, each with the kind of its node as the walk
// found it, and lists in ascending order those nodes that the group still has.
class CSdNodeScope {
 public:
  // What the solver makes of a node, learnt while the walk has the node at hand, so that no later pass has to open it
  // again for that.
  enum class Kind : std::uint8_t { kAbsent = 0, kGeometry, kImplicitPoint, kSpline, kConstraint, kParameter, kOther };

  // The scope's nodes of each kind, in ascending order of id. Geometry is apart from implicit points and splines.
  struct Sorted {
    std::vector<KvConstrainedGeometry*> geometries;
    std::vector<KvConstrainedGeometry*> implicitPoints;
    std::vector<KvConstrainedGeometry*> splines;
    std::vector<KvGeomConstraint*> constraints;
    std::vector<KvHelpParameter*> parameters;

    bool isEmpty() const;
    // Appends the node, of the kind given.
    void add(KvConstraintGroupNode* node, Kind kind);
  };

  // Whether the walk goes back from a define point to its spline, or only from the spline to its define points.
  enum class SplineWalk : std::uint8_t { kBothWays, kToDefinePoints };

  explicit CSdNodeScope(const KvDbImpAssoc2dConstraintGroup& group, SplineWalk splineWalk = SplineWalk::kBothWays)
      : m_group(group), m_splineWalk(splineWalk) {}

  static Kind kindOf(const KvConstraintGroupNode& node);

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
  Sorted collectSorted() const;
  bool contains(KvNodeId id) const { return kindAt(id) != Kind::kAbsent; }

 private:
  Kind kindAt(KvNodeId id) const {
    if (id < m_denseKinds.size() && m_denseKinds[id] != Kind::kAbsent) return m_denseKinds[id];
    if (m_sparseKinds.empty()) return Kind::kAbsent;
    const auto found = m_sparseKinds.find(id);
    return found == m_sparseKinds.end() ? Kind::kAbsent : found->second;
  }
  // False when it was there already.
  bool insert(KvNodeId id, Kind kind);
  // In the order of the ids, and only those that the group still has.
  template <class Visit>
  void forEachNode(Visit visit) const;

  const KvDbImpAssoc2dConstraintGroup& m_group;
  SplineWalk m_splineWalk;
  std::vector<Kind> m_denseKinds;
  std::unordered_map<KvNodeId, Kind> m_sparseKinds;
  // Kept between the walks.
  KvArray<KvNodeId> m_pending;
};
