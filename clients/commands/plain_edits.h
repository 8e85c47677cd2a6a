#pragma once

// What the edit commands do to an entity when no constraint has a say. The entity is open for write, or a copy.

#include <optional>

#include "base/array.h"
#include "geometry/matrix3d.h"

class KvDbEntity;

namespace commands {

// Something that can be dragged.
struct Part {
  enum Kind {
    kWhole,  // by a line's mid point, a center, a base point or a position
    kStart,
    kEnd,
    kRadius,  // a circle's rim, an arc's mid point or the end of a major axis
    kMinorRadius,
    kDirection,  // of a ray or a construction line
    kVertex,     // of a polyline; a spline's control point
    kSegment,    // of a polyline, by its mid point
  };
  Kind kind = kWhole;
  int index = 0;
};

struct Grip {
  Part part;
  KvGePoint3d position;
};

// Nothing for an entity without grips.
std::optional<Grip> nearestGrip(const KvDbEntity& entity, const KvGePoint3d& point);
void moveGrip(KvDbEntity& entity, const Grip& grip, const KvGeVector3d& offset);

// The indices are those of SdEvaDataConverterStretch.
void stretch(KvDbEntity& entity, const KvArray<int>& indices, const KvGeVector3d& offset);
// Moves the whole, an end or a vertex. The end of an arc stays on its circle or ellipse.
void movePart(KvDbEntity& entity, const Part& part, const KvGeVector3d& offset);
// Of a circle, an arc or an ellipse.
void setRadius(KvDbEntity& entity, Part::Kind radius, double value);

}  // namespace commands
