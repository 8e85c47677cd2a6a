#pragma once

#include "assoc/action.h"
#include "constraints/model/dimensional_constraints.h"
#include "database/subent_id.h"
#include "geometry/plane.h"

class KvAutoConstrainEvaluationCallback;
class KvConstrainedLine;
class KvConstrainedPoint;
class KvDbAssoc2dConstraintCallback;
class KvDbAssocGeomDependency;
class KvDbImpAssoc2dConstraintGroup;

namespace KvDb {
enum ImplicitPointType : std::int32_t;
}

// The action that owns one system of two-dimensional constraints on one plane, its work plane.
//
// Its graph holds constrained geometry, each piece bound by a dependency to a sub-entity of the drawing, and the
// constraints between them. Node pointers carry no reference: they last until the node is deleted. An edit that
// succeeds marks the group as changed, unless it says otherwise, and a deletion that leaves no node marks it as erased.
class KV_EXPORT KvDbAssoc2dConstraintGroup : public KvDbAssocAction {
 public:
  KV_RX_CLASS(KvDbAssoc2dConstraintGroup, KvDbAssocAction);

  static constexpr int kAnyPointIndex = -1;
  enum SolutionStatus : int { kNotEvaluated = 4 };

  explicit KvDbAssoc2dConstraintGroup(const KvGePlane& workPlane = KvGePlane::kXYPlane);

  KvGePlane getWorkPlane() const;
  // Neither the geometry nor the status changes.
  void setWorkPlane(const KvGePlane& workPlane);
  // Moves the work plane by the transform without its scale. A scale costs the dimensional constraints, and a shear all
  // that can be deleted. The geometry follows its entities at the next evaluation.
  Kvsys::ErrorStatus transformActionBy(const KvGeMatrix3d& transform);

  // Geometry

  // Finds the geometry of a vertex, an edge or an axis, or else binds new geometry to it; the status stays. A curve
  // comes with its implicit points, so bind an edge before asking for its vertices. A curve of a kind that cannot be
  // constrained gives eOk and null. eOperationFailed when the path names nothing.
  Kvsys::ErrorStatus addConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry);
  // With everything that hangs on it. eNullObject when nothing here is bound to that dependency.
  Kvsys::ErrorStatus deleteConstrainedGeometry(KvDbObjectId geomDependencyId);

  // Both answer eOperationFailed and null when there is no such geometry. Asked to, they make a curve's missing mid
  // point, for which read access is enough. eNullObject when the path's entity does not open.
  Kvsys::ErrorStatus getConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry,
                                            bool createMidPoint = false) const;
  // With a point type, the implicit point of the bound curve.
  Kvsys::ErrorStatus getConstrainedGeometry(const KvDbAssocGeomDependency* dependency, KvConstrainedGeometry*& geometry,
                                            const KvDb::ImplicitPointType* pointType = nullptr,
                                            int definePointIndex = kAnyPointIndex, bool createMidPoint = false) const;
  // Appends in the order of the node ids.
  Kvsys::ErrorStatus getConstrainedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;

  // Constraints. Adding answers eOperationFailed for geometry of the wrong kind or number, and for a duplicate. The
  // solver is not asked.

  // The paths must be bound already. The X and Y axes of `directions` say what horizontal and vertical mean.
  Kvsys::ErrorStatus addGeometricalConstraint(KvGeomConstraint::GeomConstraintType type,
                                              const KvArray<KvDbFullSubentPath>& paths,
                                              KvGeomConstraint** constraint = nullptr,
                                              const KvGeMatrix3d* directions = nullptr);
  // The status stays.
  Kvsys::ErrorStatus addGeometricalConstraint(KvGeomConstraint::GeomConstraintType type,
                                              const KvArray<KvConstrainedGeometry*>& geometries,
                                              KvGeomConstraint** constraint = nullptr,
                                              const KvGeMatrix3d* directions = nullptr);

  // The group comes to own both dependencies; the dimension's may be null.
  // A fixed direction wins over a direction line; with neither, the direction type is ignored.
  Kvsys::ErrorStatus addDistanceConstraint(KvConstrainedGeometry* first, KvConstrainedGeometry* second,
                                           KvDistanceConstraint::DirectionType directionType,
                                           KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                           const KvGeVector3d* fixedDirection = nullptr,
                                           const KvConstrainedLine* directionLine = nullptr,
                                           KvDistanceConstraint** constraint = nullptr);
  Kvsys::ErrorStatus addAngleConstraint(KvConstrainedLine* first, KvConstrainedLine* second,
                                        KvAngleConstraint::SectorType sectorType, KvDbObjectId valueDependencyId,
                                        KvDbObjectId dimDependencyId, KvAngleConstraint** constraint = nullptr);
  Kvsys::ErrorStatus add3PointAngleConstraint(KvConstrainedPoint* first, KvConstrainedPoint* second,
                                              KvConstrainedPoint* third, KvAngleConstraint::SectorType sectorType,
                                              KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                              Kv3PointAngleConstraint** constraint = nullptr);
  Kvsys::ErrorStatus addRadiusDiameterConstraint(KvConstrainedGeometry* geometry,
                                                 KvRadiusDiameterConstraint::RadiusDiameterConstrType type,
                                                 KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                 KvRadiusDiameterConstraint** constraint = nullptr);

  // All bound geometry that is then without a constraint goes too, and a dimensional constraint takes its variable and
  // its dimension along. eInvalidInput for null and for an internal constraint.
  Kvsys::ErrorStatus deleteConstraint(KvGeomConstraint* constraint);
  // Appends in the order of the node ids.
  Kvsys::ErrorStatus getConstraints(KvArray<KvGeomConstraint*>& constraints) const;

  // Null when the group has no such node.
  KvConstraintGroupNode* getGroupNodePtr(KvNodeId id) const;

  // Not supported: these give a fixed answer and change nothing.

  int getDOF() const { return -1; }
  SolutionStatus solutionStatus(bool /*alsoCheckRedundancy*/) const { return kNotEvaluated; }
  SolutionStatus geometryStatus(const KvConstrainedGeometry*) const { return kNotEvaluated; }
  SolutionStatus constraintStatus(const KvGeomConstraint*) const { return kNotEvaluated; }
  Kvsys::ErrorStatus autoConstrain(const KvArray<KvDbFullSubentPath>&, const KvGeTol&,
                                   KvAutoConstrainEvaluationCallback*) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus getAllConnectedGeomDependencies(const KvDbObjectIdArray& sourceIds,
                                                     KvDbObjectIdArray& connectedIds) const;
  Kvsys::ErrorStatus geometryMirrored(KvDbAssocGeomDependency*) { return Kvsys::eNotImplemented; }
  void regenDimensionSystem() {}
  static void addGlobalCallback(KvDbAssoc2dConstraintCallback*) {}
  static void removeGlobalCallback(KvDbAssoc2dConstraintCallback*) {}
  static KvDbAssoc2dConstraintCallback* globalCallback() { return nullptr; }
  static void setDoNotCheckNewlyAddedConstraints(bool) {}
  static bool doNotCheckNewlyAddedConstraints() { return false; }

 private:
  // The implementation, after asserting that access.
  KvDbImpAssoc2dConstraintGroup& readImp() const;
  KvDbImpAssoc2dConstraintGroup& writeImp();
};
