#pragma once

// The neighbours of a node as values, for walks that only read them.

#include "constraints/model/constraint.h"
#include "constraints/model/geometry/geometry.h"

// In the order of connection.
KvArray<KvGeomConstraint*> constraintsOf(const KvConstrainedGeometry& geometry);
KvArray<KvConstrainedGeometry*> geometriesOf(const KvGeomConstraint& constraint);
