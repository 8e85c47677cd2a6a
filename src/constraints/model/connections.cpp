/*
 * Turns getters that fill an array into functions that return one; the status is dropped, so
 * callers cannot tell a failure from having no neighbours.
 */
#include "constraints/model/connections.h"

KvArray<KvGeomConstraint*> constraintsOf(const KvConstrainedGeometry& geometry) {
  KvArray<KvGeomConstraint*> constraints;
  geometry.getConnectedConstraints(constraints);
  return constraints;
}

KvArray<KvConstrainedGeometry*> geometriesOf(const KvGeomConstraint& constraint) {
  KvArray<KvConstrainedGeometry*> geometries;
  constraint.getConnectedGeometries(geometries);
  return geometries;
}
