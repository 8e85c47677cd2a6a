#pragma once

#include "constraints/model/constraint_impl.h"
#include "constraints/model/dimensional_constraints.h"

class KvGeMatrix3d;

class KV_EXPORT KvExplicitConstraintImpl : public KvGeomConstraintImpl {
 public:
  KvExplicitConstraintImpl() { setIsImplied(false); }

  KvDbObjectId valueDependencyId() const { return m_valueDependencyId; }
  Kvsys::ErrorStatus setValueDependencyId(KvDbObjectId dependencyId);
  KvDbObjectId dimDependencyId() const { return m_dimDependencyId; }
  Kvsys::ErrorStatus setDimDependencyId(KvDbObjectId dependencyId);
  Kvsys::ErrorStatus getMeasuredValue(double& value) const;

  // Moves the dimension entity onto the constraint's geometry as it now is. Changes nothing when the dimension is
  // missing, or when it or the geometry is of a kind that the constraint cannot show. Throws KvError_NotThatKindOfClass
  // when the dimension dependency is no KvDbAssocDependency, or its object is no dimension (for the angles: not their
  // own kind).
  virtual void updateDimension(const KvGeMatrix3d& planeToWorld) const = 0;

  KV_FILED_FIELDS;

 protected:
  // The dimension dependency's object; null when there is none.
  KvDbObjectId dimensionId() const;
  KvArray<KvConstrainedGeometry*> connectedGeometries() const;

 private:
  KvDbObjectId m_dimDependencyId;
  KvDbObjectId m_valueDependencyId;
};

class KV_EXPORT KvDistanceConstraintImpl : public KvExplicitConstraintImpl {
 public:
  using DirectionType = KvDistanceConstraint::DirectionType;

  DirectionType directionType() const { return m_directionType; }
  const KvGeVector3d& direction() const { return m_direction; }
  KvNodeId constrainedLineId() const { return m_directionLineId; }
  Kvsys::ErrorStatus setFixedDirection(const KvGeVector3d& direction);
  Kvsys::ErrorStatus setDirectionLine(KvNodeId lineId, DirectionType type);

  // For an aligned or a rotated dimension between points and line segments.
  void updateDimension(const KvGeMatrix3d& planeToWorld) const override;

  KV_FILED_FIELDS;

 private:
  DirectionType m_directionType = KvDistanceConstraint::kNoDirection;
  KvGeVector3d m_direction;
  KvNodeId m_directionLineId = kNoNodeId;
};

class KV_EXPORT KvAngleConstraintImpl : public KvExplicitConstraintImpl {
 public:
  using SectorType = KvAngleConstraint::SectorType;

  SectorType sectorType() const { return m_sectorType; }
  Kvsys::ErrorStatus setSectorType(SectorType sectorType);

  static double angleMultiplier();
  static void setAngleMultiplier(double multiplier);

  // For a two-line angular dimension between bounded lines.
  void updateDimension(const KvGeMatrix3d& planeToWorld) const override;

  KV_FILED_FIELDS;

 private:
  SectorType m_sectorType = KvAngleConstraint::kFirstToSecond;
};

class KV_EXPORT Kv3PointAngleConstraintImpl : public KvAngleConstraintImpl {
 public:
  // For a three-point angular dimension.
  void updateDimension(const KvGeMatrix3d& planeToWorld) const override;
};

class KV_EXPORT KvRadiusDiameterConstraintImpl : public KvExplicitConstraintImpl {
 public:
  using ConstrType = KvRadiusDiameterConstraint::RadiusDiameterConstrType;

  ConstrType constrType() const { return m_type; }
  Kvsys::ErrorStatus setConstrType(ConstrType type);

  // For a radial or a diametric dimension, whichever the type says.
  void updateDimension(const KvGeMatrix3d& planeToWorld) const override;

  KV_FILED_FIELDS;

 private:
  ConstrType m_type = KvRadiusDiameterConstraint::kRadius;
};
