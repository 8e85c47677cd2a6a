#pragma once

// The commands that make their change at once. What is constrained to the entities follows.

#include "commands/plain_edits.h"
#include "database/object_id.h"

namespace commands {

void align(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& transform);
// Moves the start or the end of a line, an arc, an ellipse or a polyline.
void lengthen(KvDbObjectId id, Part::Kind end, const KvGeVector3d& offset);

// The properties of one entity. Each throws eNotApplicable for one that the entity does not have.

// Moves an end or a vertex; or the whole of an entity that has a center, a base point or a position.
void changePosition(KvDbObjectId id, const Part& part, const KvGeVector3d& offset);
void changeRadius(KvDbObjectId id, double value, Part::Kind radius = Part::kRadius);
// Turns a ray, a construction line or a text about its base point or its position.
void changeDirection(KvDbObjectId id, double angle, const KvGeVector3d& axis);

}  // namespace commands
