/*
 * Forwards the queries on constrained geometry and curves to their implementation objects through
 * callImp, and holds no state of its own beyond one shared key.
 */
#include "constraints/model/geometry/geometry.h"

#include "constraints/model/geometry/curve_impl.h"

KV_DEFINE_RX_CLASS(KvConstrainedGeometry, rx::abstract(L"AcConstrainedGeometry"));
KV_DEFINE_RX_CLASS(KvConstrainedCurve, rx::abstract(L"AcConstrainedCurve"));

bool KvConstrainedGeometry::isReadOnly() const { return callImp(*this, &Imp::isReadOnly); }

KvDbObjectId KvConstrainedGeometry::geomDependencyId() const { return callImp(*this, &Imp::geomDependencyId); }

KvConstrainedRigidSet* KvConstrainedGeometry::getOwningRigidSet() const {
  return callImp(*this, &Imp::getOwningRigidSet);
}

Kvsys::ErrorStatus KvConstrainedGeometry::getConnectedConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  return callImp(*this, &Imp::getConnectedConstraints, constraints);
}

Kvsys::ErrorStatus KvConstrainedGeometry::getCommonConstraints(const KvConstrainedGeometry* other,
                                                               KvArray<KvGeomConstraint*>& constraints) const {
  return callImp(*this, &Imp::getCommonConstraints, other, constraints);
}

Kvsys::ErrorStatus KvConstrainedGeometry::getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const {
  return callImp(*this, &Imp::getConnectedGeometries, geometries);
}

Kvsys::ErrorStatus KvConstrainedGeometry::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  // The call is virtual on the implementation, so an arc answers with its own override and not
  // with the single path of KvConstrainedCurveImpl.
  return callImp(*this, &Imp::getFullSubentPaths, paths);
}

void KvConstrainedCurve::getConstrainedImplicitPoints(KvArray<KvConstrainedImplicitPoint*>& points) const {
  // Imp is KvConstrainedCurveImpl here, not the geometry's implementation class, because
  // KvConstrainedCurve declares the name again.
  callImp(*this, &Imp::getConstrainedImplicitPoints, points);
}

const KvString& KvConstrainedGeometryDraggingInfo::getKey() {
  // Static because a reference is returned: the string is built on the first call and outlives
  // every later one.
  static const KvString key;
  return key;
}
