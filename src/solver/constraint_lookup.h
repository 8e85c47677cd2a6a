#pragma once

// Small questions about the nodes of a constraint group. For a null argument, and for whatever is missing, the answer
// is null, kNoNodeId or false. An entity id that names an object of another class throws KvError_NotThatKindOfClass.

#include <span>

#include "constraints/model/connections.h"
#include "constraints/model/geometry/point.h"

class KvConstrainedBoundedLine;
class KvConstrainedLine;
class KvDbImpAssoc2dConstraintGroup;
class KvHelpParameter;
class KvParallelConstraintImpl;

// The first of the nearest; -1 when there are none.
int SdConsFunction_nearestPointIndex(const KvGePoint3d& point, std::span<const KvGePoint3d> candidates);

// Entities

bool SdConsFunction_isOnLockedLayer(KvDbObjectId entityId);
bool SdConsFunction_isEntityOfClass(KvDbObjectId entityId, const KvRxClass* rxClass);
// The innermost entity and the sub-entity of the geometry's first path; eInvalidInput when it has none.
Kvsys::ErrorStatus SdConsFunction_getGeometrySubent(const KvConstrainedGeometry* geometry, KvDbObjectId& entityId,
                                                    int& subentType, int& subentIndex);
// The entity alone. An implicit point has that of its curve.
KvDbObjectId entityOfGeometry(const KvConstrainedGeometry* geometry);
// The object that the geometry's own dependency is on; null for implicit points and construction lines. Throws
// KvError_NotThatKindOfClass when the dependency is an object of another class.
KvDbObjectId boundEntityOf(const KvConstrainedGeometry& geometry);
bool SdConsFunction_isGeometryOfEntityClass(const KvConstrainedGeometry* geometry, const KvRxClass* rxClass);

// Constraints

// Of a constraint between exactly two geometries.
KvConstrainedGeometry* SdConsFunction_getOtherGeometry(const KvConstrainedGeometry* geometry,
                                                       const KvGeomConstraint* constraint);
// Whether it joins the end of one segment of a polyline to the start of the next.
bool SdConsFunction_isPolylineVertexCoincidence(const KvGeomConstraint* constraint);
// Whether a constraint on geometry of this entity holds it, rather than only telling how the entity is built.
bool isHoldingConstraint(const KvGeomConstraint& constraint, KvDbObjectId entityId);
// The implementation of a horizontal or vertical constraint, which names a datum line; null for any other node.
const KvParallelConstraintImpl* directedImpOf(const KvConstraintGroupNode& node);
// The newest constraint of the class that holds the geometry.
KvNodeId SdConsFunction_findConstraintIdOfClass(const KvConstrainedGeometry* geometry, const KvRxClass* rxClass);
// Whether it places a start or an end point of an ellipse's own entity on the ellipse.
bool SdConsFunction_isEllipseEndPointParameter(const KvDbImpAssoc2dConstraintGroup* group,
                                               const KvHelpParameter* parameter);

// Curves and their points

KvConstrainedCurve* SdConsFunction_getOwningCurve(const KvConstrainedImplicitPoint* point);
KvConstrainedBoundedLine* SdConsFunction_getOwningBoundedLine(const KvDbImpAssoc2dConstraintGroup* group,
                                                              const KvConstrainedImplicitPoint* point);
bool isStartOrEnd(const KvConstrainedImplicitPoint& point);
// By ascending node id; empty for what is no curve.
KvArray<KvConstrainedImplicitPoint*> implicitPointsOf(const KvConstrainedGeometry* geometry);
// The first of that type.
KvConstrainedImplicitPoint* SdConsFunction_getImplicitPointOfType(const KvConstrainedGeometry* geometry,
                                                                  KvDb::ImplicitPointType type);
// The bounded line that implies both points, or else the first construction line through exactly these two.
KvConstrainedLine* findLineThrough(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second);
// A rigid set or a member of one. The solver is not told of these.
bool isRigid(const KvConstrainedGeometry& geometry);
