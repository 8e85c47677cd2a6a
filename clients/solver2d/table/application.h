#pragma once

#include <optional>

#include "solver/dcm_callbacks.h"
#include "solver2d/core/sketch.h"

namespace solver2d {

ConstraintKind constraintKindOf(int typeCode);

// Where a transform takes a shape. Its radii stay.
Shape transformed(const Shape& shape, const DcmTransform& transform);

// The application's nodes, as its callbacks show them. An entry that it has not filled answers nothing.
class Application {
 public:
  const DcmCallbackTable& callbacks() const { return m_callbacks; }
  void setCallbacks(const DcmCallbackTable& callbacks) { m_callbacks = callbacks; }

  GeometryKind geometryKind(void* geometry) const;
  Shape shape(void* geometry, GeometryKind kind) const;

  ConstraintKind constraintKind(void* constraint) const;
  JoinSense joinSense(void* constraint) const;

  // Only one of the two callbacks for parameters can say that there is none, and that one refuses tangents.
  std::optional<double> parameter(void* constraint, void* geometry, bool isKnownToExist) const;

  // Sends what takes a geometry from its shape at this moment to the given one, if anything.
  void move(void* geometry, GeometryKind kind, const Shape& goal) const;

 private:
  template <class Result, class... Parameters, class... Arguments>
  Result call(DcmCallback<Result(Parameters...)> callback, Arguments... arguments) const {
    const auto function = m_callbacks.get(callback);
    return function ? function(arguments...) : Result();
  }

  Vec2 vector(DcmCallback<void(double*, void*)> callback, void* geometry) const;

  DcmCallbackTable m_callbacks;
};

}  // namespace solver2d
