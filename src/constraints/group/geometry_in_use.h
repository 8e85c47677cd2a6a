#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "constraints/group/node_map.h"

// Which geometry of a group serves a constraint that the user asked for. Made from the group as it stands, and kept
// true while constraints leave it, since nothing is added meanwhile.
class GeometryInUse {
 public:
  explicit GeometryInUse(const ConstraintNodeMap& nodes);

  // Whether the geometry has such a constraint: itself, on one of its implicit points or on one of its axes.
  bool isConstrained(KvNodeId id) const { return m_reasons.contains(id); }
  // Whether it is constrained, or else its curve or one of its neighbours is.
  bool contains(const KvConstrainedGeometry& geometry) const;

  // To be told of each constraint before it leaves the group. Appends the geometry that is no longer constrained.
  void forget(KvNodeId constraintId, std::vector<KvNodeId>& unconstrained);

 private:
  void addReason(KvNodeId geometryId) { ++m_reasons[geometryId]; }
  void dropReason(KvNodeId geometryId, std::vector<KvNodeId>& unconstrained);
  void addOwnersOfAxes(const ConstraintNodeMap& nodes);

  // How many reasons each constrained geometry has; the others are not listed.
  std::unordered_map<KvNodeId, int> m_reasons;
  // The reasons that each user constraint gives: where they start in m_given, and how many there are.
  std::unordered_map<KvNodeId, std::pair<std::size_t, std::size_t>> m_givenBy;
  std::vector<KvNodeId> m_given;
  // The ellipse or text that each constrained axis keeps.
  std::unordered_map<KvNodeId, KvNodeId> m_ownerOfAxis;
};
