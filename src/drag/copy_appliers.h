#pragma once

// A command may put its own copies of polylines and texts into the header. These functions carry what it did to them
// over to the working copies, for the sake of what the group does not bind: other segments, the size of a text. They
// run before the solved geometry is written, which therefore has the last word.
//
// The command's copies stay as they are. One that is null, of another class or of an entity outside the model is
// passed over.

class ConstraintGroupSolverModel;

// Every vertex of m_entityCopies, as m_copyTransform places it. An arc keeps the sense that it has in the working copy.
void applyCopiedPolylines(ConstraintGroupSolverModel& model);
// Only the vertices in m_copyIndexArrays, and the ends of the arcs that start at them.
void applyCopiedPolylineVertices(ConstraintGroupSolverModel& model);
// Every vertex, for copies that are edited already.
void applyCopiedPolylinesInPlace(ConstraintGroupSolverModel& model);

// Size and direction of m_editedEntities under m_copyTransform; the working copy is then transformed by its inverse.
// Throws KvError_NotThatKindOfClass when the copy is a text and the entity is not one of the same kind.
void applyCopiedTexts(ConstraintGroupSolverModel& model);
// The frames of the multiline texts in m_editedEntities.
void applyCopiedMTextSizes(ConstraintGroupSolverModel& model);
