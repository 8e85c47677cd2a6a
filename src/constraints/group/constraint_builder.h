#pragma once

#include <span>

#include "constraints/group/group_impl.h"

// Makes geometric constraints in one group, with the auxiliary nodes that some kinds need. It checks kinds, identity
// and duplicates, and never asks the solver. What a refused constraint has made by then stays in the group.
class GeometricConstraintBuilder {
 public:
  using Geometries = std::span<KvConstrainedGeometry* const>;

  GeometricConstraintBuilder(KvDbImpAssoc2dConstraintGroup& group, KvDbObjectId groupId)
      : m_group(group), m_groupId(groupId) {}

  // The geometries must be nodes of the group. The constraint is still implied; null when it is refused.
  KvGeomConstraint* build(KvGeomConstraint::GeomConstraintType type, Geometries geometries,
                          const KvGeMatrix3d* directions);

 private:
  using Geometry = KvConstrainedGeometry;

  KvGeomConstraint* between(KvGeomConstraint::GeomConstraintType type, Geometry& first, Geometry& second);
  template <class Constraint>
  Constraint* once(Geometry& first, Geometry& second);
  KvGeomConstraint* coincidence(Geometry& first, Geometry& second);
  KvGeomConstraint* symmetry(Geometry& first, Geometry& second, Geometry& line);
  KvGeomConstraint* fixed(Geometry& geometry);

  KvGeomConstraint* g2Smooth(Geometry& first, Geometry& second);
  template <class Constraint>
  Constraint* atEnds(const KvConstrainedImplicitPoint& first, const KvConstrainedImplicitPoint& second);
  KvHelpParameter* splineEndParameter(const KvConstrainedImplicitPoint& point);

  template <class Constraint>
  Constraint* directed(Geometries geometries, const KvGeVector3d& direction);
  KvGeVector3d inPlane(const KvGeVector3d& axis, const KvGeVector3d& defaultDirection) const;
  KvConstrainedDatumLine& datumLineFor(const KvGeVector3d& direction);
  bool areOnOneBoundedLine(const Geometry& first, const Geometry& second) const;
  void addConstructionLine(Geometry& first, Geometry& second, const KvGeVector3d& direction);

  template <class Node>
  Node& add() {
    return m_group.addNew<Node>(m_groupId);
  }

  KvDbImpAssoc2dConstraintGroup& m_group;
  KvDbObjectId m_groupId;
};
