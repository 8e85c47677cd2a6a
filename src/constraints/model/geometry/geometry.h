#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/string.h"
#include "constraints/model/node.h"
#include "database/subent_id.h"
#include "geometry/matrix3d.h"

class KvConstrainedCurveImpl;
class KvConstrainedGeometryImpl;
class KvConstrainedImplicitPoint;
class KvConstrainedRigidSet;
class KvGeomConstraint;

// A node that stands for a sub-entity of the drawing, in the coordinates of its group's work plane. The nodes that it
// hands out belong to the group: no reference is added. Without an implementation it answers null, zero, false or
// eNotApplicable, and so do its subclasses.
class KV_EXPORT KvConstrainedGeometry : public KvConstraintGroupNode {
 public:
  KV_RX_CLASS(KvConstrainedGeometry, KvConstraintGroupNode);
  using Imp = KvConstrainedGeometryImpl;

  virtual bool isReadOnly() const;
  // Null for geometry that has no sub-entity of its own: implicit points, construction lines and rigid sets.
  KvDbObjectId geomDependencyId() const;
  KvConstrainedRigidSet* getOwningRigidSet() const;

  // These three append, in the order of connection, and answer eMissingObject when the group does not open.
  Kvsys::ErrorStatus getConnectedConstraints(KvArray<KvGeomConstraint*>& constraints) const;
  Kvsys::ErrorStatus getCommonConstraints(const KvConstrainedGeometry* other,
                                          KvArray<KvGeomConstraint*>& constraints) const;
  // What shares a constraint with this geometry and is not in the array yet.
  Kvsys::ErrorStatus getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;

  // Replaces what the array held.
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const;

 protected:
  KvConstrainedGeometry() = default;
};

class KV_EXPORT KvConstrainedCurve : public KvConstrainedGeometry {
 public:
  KV_RX_CLASS(KvConstrainedCurve, KvConstrainedGeometry);
  using Imp = KvConstrainedCurveImpl;

  // True for every curve, even a line or a circle: test the class to learn whether a curve has ends.
  virtual bool isBounded() const { return true; }
  // Appends, by ascending node id.
  virtual void getConstrainedImplicitPoints(KvArray<KvConstrainedImplicitPoint*>& points) const;

 protected:
  KvConstrainedCurve() = default;
};

class KV_EXPORT KvConstrainedGeometryDraggingInfo {
 public:
  // Always the same empty string.
  static const KvString& getKey();
};

// A transform as an edit command describes it. The module itself does not use it.
struct KV_EXPORT KvDbAssocTransInfo {
  std::int32_t kind = 0;
  KvGeMatrix3d transform;
  double factor = -1;
};
