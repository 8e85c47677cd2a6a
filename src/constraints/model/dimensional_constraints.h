#pragma once

#include "constraints/model/constraint.h"
#include "geometry/vector3d.h"

class Kv3PointAngleConstraintImpl;
class KvAngleConstraintImpl;
class KvDistanceConstraintImpl;
class KvExplicitConstraintImpl;
class KvRadiusDiameterConstraintImpl;

// A dimensional constraint: a variable holds its value and a dimension entity shows it. Unlike a geometric constraint,
// it does not start out implied.
class KV_EXPORT KvExplicitConstraint : public KvGeomConstraint {
 public:
  KV_RX_CLASS(KvExplicitConstraint, KvGeomConstraint);
  using Imp = KvExplicitConstraintImpl;

  // The KvDbAssocValueDependency on the variable.
  KvDbObjectId valueDependencyId() const;
  // The KvDbAssocDependency on the dimension.
  KvDbObjectId dimDependencyId() const;
  Kvsys::ErrorStatus setDimDependencyId(KvDbObjectId dependencyId);

  // The variable's value; one that is no number leaves `value` alone. eWrongObjectType without a value dependency,
  // eWasErased when it does not open, or its own failure. Throws when the id names an object of another class.
  Kvsys::ErrorStatus getMeasuredValue(double& value) const;

 protected:
  KvExplicitConstraint() = default;
};

// The distance between two geometries.
class KV_EXPORT KvDistanceConstraint : public KvExplicitConstraint {
 public:
  KV_RX_CLASS(KvDistanceConstraint, KvExplicitConstraint);
  using Imp = KvDistanceConstraintImpl;

  // Filed as a byte. Every value from kRelativeToLine on refers to the direction line.
  enum DirectionType : int { kNoDirection = 0, kFixedDirection = 1, kRelativeToLine = 2 };

  explicit KvDistanceConstraint(bool createImp = true);
  explicit KvDistanceConstraint(const KvGeVector3d& fixedDirection);
  KvDistanceConstraint(KvNodeId directionLineId, DirectionType type);

  DirectionType directionType() const;
  // In the coordinates of the work plane; only kFixedDirection has one.
  KvGeVector3d direction() const;
  // The direction line. It is not filed: a loaded constraint answers kNoNodeId.
  KvNodeId constrainedLineId() const;
};

// The angle between two lines.
class KV_EXPORT KvAngleConstraint : public KvExplicitConstraint {
 public:
  KV_RX_CLASS(KvAngleConstraint, KvExplicitConstraint);
  using Imp = KvAngleConstraintImpl;

  // Which of the four angles between the lines is meant, named by the arms that it runs between. Filed as a byte.
  enum SectorType : int {
    kFirstToSecond = 0,
    kReversedSecondToFirst = 1,
    kSecondToFirst = 2,
    kFirstToReversedSecond = 3,
  };

  explicit KvAngleConstraint(bool createImp = true);
  explicit KvAngleConstraint(SectorType sectorType);

  SectorType sectorType() const;

  // What turns a variable's value into radians, for the whole process. At first values are in degrees.
  static double angleMultiplier();
  static void setAngleMultiplier(double multiplier);
};

// The angle at one point between two others.
class KV_EXPORT Kv3PointAngleConstraint : public KvAngleConstraint {
 public:
  KV_RX_CLASS(Kv3PointAngleConstraint, KvAngleConstraint);
  using Imp = Kv3PointAngleConstraintImpl;

  // Has an implementation whatever the flag says.
  explicit Kv3PointAngleConstraint(bool createImp = true);
  explicit Kv3PointAngleConstraint(SectorType sectorType);
};

// The size of a circle or an arc.
class KV_EXPORT KvRadiusDiameterConstraint : public KvExplicitConstraint {
 public:
  KV_RX_CLASS(KvRadiusDiameterConstraint, KvExplicitConstraint);
  using Imp = KvRadiusDiameterConstraintImpl;

  // Filed as a byte.
  enum RadiusDiameterConstrType : int { kRadius = 0, kDiameter = 1 };

  explicit KvRadiusDiameterConstraint(bool createImp = true);
  explicit KvRadiusDiameterConstraint(RadiusDiameterConstrType type);

  RadiusDiameterConstrType constrType() const;
};
