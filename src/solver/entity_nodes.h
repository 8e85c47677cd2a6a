#pragma once

// Polylines, texts and ellipses are each several nodes of a group. These functions lead from one of those nodes to the
// others, and keep them in step. For a null geometry, and for whatever is missing, the answer is null or false.

#include "base/array.h"
#include "database/object_id.h"
#include "export.h"

class ConstraintGroupSolverModel;
class KvConstrainedBoundedLine;
class KvConstrainedEllipse;
class KvConstrainedGeometry;
class KvConstrainedPoint;
class KvDbAssoc2dConstraintGroup;

// Whether any constraint holds it, rather than only telling how its entity is built.
bool SdConsFunction_isGeometryHeld(const KvConstrainedGeometry* geometry);

// Polylines

// Marks the dependencies of redundant segments as erased, so that the group's next evaluation drops them. Does nothing
// for an id that is no constraint group.
KV_EXPORT void SdConsFunction_checkPolylineRedundNode(KvDbObjectId& groupId);
void SdConsFunction_markRedundantPolylineSegments(KvDbAssoc2dConstraintGroup& group);
// Whether nothing but its neighbours is tied to the segment or its points.
bool SdConsFunction_isRedundantPolylineSegment(const KvConstrainedGeometry* segment);

// Texts

// The anchor of the text that the geometry belongs to.
KvConstrainedPoint* SdConsFunction_findTextPointOfSameEntity(const KvConstrainedGeometry* geometry);
// Reads the axes of the model's texts from the entities, once these are written: a text takes only the direction of its
// axis, and the length is its own.
void SdConsFunction_updateTextAxisLines(ConstraintGroupSolverModel& model);

// Ellipses

KvConstrainedEllipse* SdConsFunction_findEllipseOfSameEntity(const KvConstrainedGeometry* geometry);
// The index is kMajorAxisIndex or kMinorAxisIndex.
KvConstrainedBoundedLine* SdConsFunction_findAxisLineOfEntity(const KvConstrainedGeometry* geometry, int axisIndex);
// To be called before the write-back, which exchanges the axes of each ellipse whose minor radius has outgrown the
// major one: binds the axis lines of these ellipses to the axes that they are about to be.
void SdConsFunction_fixSwappedEllipseAxes(ConstraintGroupSolverModel& model);
void SdConsFunction_swapEllipseAxisLines(const KvConstrainedEllipse& ellipse);
// Puts the line's ends at the ellipse's parameters for the axis with that index.
void SdConsFunction_resetAxisEndParameters(const KvConstrainedEllipse& ellipse,
                                           const KvConstrainedBoundedLine& axisLine, int axisIndex);
