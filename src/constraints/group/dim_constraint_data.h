#pragma once

// Snapshots that carry a dimensional constraint from one group to another. They name geometry by its paths, which mean
// the same in every group. They are counted objects, and are never filed.

#include "constraints/model/dimensional_constraints.h"
#include "database/subent_id.h"

class KvDbAssoc2dConstraintGroup;

class DimConstraintData : public KvRxObject {
 public:
  KV_RX_CLASS(DimConstraintData, KvRxObject);

  // False for a constraint of another kind, with another number of geometries, or with one that has no path.
  virtual bool captureFrom(const KvGeomConstraint& constraint) = 0;
  // Adds the constraint to a group that is open for write, unless it is a duplicate there. False only when the group
  // has no geometry of the right kind for one of the paths.
  virtual bool recreateIn(KvDbAssoc2dConstraintGroup& group) const = 0;

 protected:
  bool capture(const KvExplicitConstraint* constraint, int geometryCount);
  // Makes a missing mid point. Null when the group has no such geometry, or one of another kind.
  template <class Geometry>
  Geometry* find(KvDbAssoc2dConstraintGroup& group, int index) const;

  KvDbObjectId m_valueDependencyId;
  KvDbObjectId m_dimDependencyId;

 private:
  KvArray<KvDbFullSubentPath> m_paths;
};

// A direction line is not carried over.
class DistanceConstraintData : public DimConstraintData {
 public:
  KV_RX_CLASS(DistanceConstraintData, DimConstraintData);

  bool captureFrom(const KvGeomConstraint& constraint) override;
  bool recreateIn(KvDbAssoc2dConstraintGroup& group) const override;

 private:
  KvDistanceConstraint::DirectionType m_directionType = KvDistanceConstraint::kNoDirection;
  KvGeVector3d m_direction;
};

class AngleConstraintData : public DimConstraintData {
 public:
  KV_RX_CLASS(AngleConstraintData, DimConstraintData);

  bool captureFrom(const KvGeomConstraint& constraint) override;
  bool recreateIn(KvDbAssoc2dConstraintGroup& group) const override;

 private:
  KvAngleConstraint::SectorType m_sectorType = KvAngleConstraint::kFirstToSecond;
};

class ThreePointAngleConstraintData : public DimConstraintData {
 public:
  KV_RX_CLASS(ThreePointAngleConstraintData, DimConstraintData);

  bool captureFrom(const KvGeomConstraint& constraint) override;
  bool recreateIn(KvDbAssoc2dConstraintGroup& group) const override;

 private:
  KvAngleConstraint::SectorType m_sectorType = KvAngleConstraint::kFirstToSecond;
};

class RadiusDiameterConstraintData : public DimConstraintData {
 public:
  KV_RX_CLASS(RadiusDiameterConstraintData, DimConstraintData);

  bool captureFrom(const KvGeomConstraint& constraint) override;
  bool recreateIn(KvDbAssoc2dConstraintGroup& group) const override;

 private:
  KvRadiusDiameterConstraint::RadiusDiameterConstrType m_type = KvRadiusDiameterConstraint::kRadius;
};
