#pragma once

#include <unordered_set>

#include "constraints/group/node_map.h"

// Which geometry of a group serves a constraint that the user asked for, as the group stands when this is made.
class GeometryInUse {
 public:
  explicit GeometryInUse(const ConstraintNodeMap& nodes);

  // Whether the geometry has such a constraint: itself, on one of its implicit points or on one of its axes.
  bool isConstrained(KvNodeId id) const { return m_constrained.contains(id); }
  // Whether it is constrained, or else its curve or one of its neighbours is.
  bool contains(const KvConstrainedGeometry& geometry) const;

 private:
  void addOwnersOfAxes(const ConstraintNodeMap& nodes);

  std::unordered_set<KvNodeId> m_constrained;
};
