#pragma once

#include "constraints/model/geometry/spline.h"
#include "drag/setters/geometry_setter.h"

// A spline is shaped by its define points. As related geometry it asks for nothing.
class EvaSetSpline final : public EvaSetCurve {
 public:
  using EvaSetCurve::EvaSetCurve;

  void addStaticSolveNodes() override;
  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 private:
  // Whether, of two picks, the spline's own is nearer to its first define point than to its last.
  bool isPickedNearStart() const;
  // Whether a point that coincides with this one has an entry already.
  bool isDraggedThroughPartner(const Geometry& point) const;
};
