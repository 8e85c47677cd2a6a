#pragma once

// The command that adds a geometric constraint between parts of entities that the user has picked. What the later picks
// belong to moves to meet the earlier ones:
//
//   commands::addConstraint(groupId, KvGeomConstraint::kCoincident, {{endOfA, cursor}, {startOfB, cursor}});

#include <vector>

#include "constraints/model/constraint.h"
#include "database/subent_id.h"
#include "geometry/point3d.h"

namespace commands {

struct Pick {
  // An edge, a vertex or an axis of an entity.
  KvDbFullSubentPath path;
  KvGePoint3d point;
};

// Binds the picked parts to the group, and a vertex of a curve through its edges, unless the group has them already;
// then asks the solver whether the constraint can hold, adds it and has the group solved. When the solver rejects it
// (eConstraintRejected), or the group refuses it, what the command bound is unbound again and nothing moves. When the
// evaluation finds a picked part bound to geometry that no longer resolves, it deletes that geometry and the new
// constraint with it, and the command answers eWasErased.
Kvsys::ErrorStatus addConstraint(KvDbObjectId groupId, KvGeomConstraint::GeomConstraintType type,
                                 const std::vector<Pick>& picks);

}  // namespace commands
