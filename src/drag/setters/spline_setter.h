#pragma once

#include "constraints/model/geometry/spline.h"
#include "drag/setters/geometry_setter.h"

// A spline is shaped by its define points. As related geometry it asks for nothing.
class EvaSetSpline final : public EvaSetCurve {
 public:
  // Throws KvError_NotThatKindOfClass when the spline's dependency is an object of another class.
  EvaSetSpline(ConstraintGroupSolverModel& model, KvConstrainedSpline& spline);

  void addStaticSolveNodes() override;
  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 private:
  // Whether, of two picks, the spline's own is nearer to its first define point than to its last.
  bool isPickedNearStart() const;
  // Whether a point that coincides with this one has an entry already.
  bool isDraggedThroughPartner(const Geometry& point) const;

  // Where the spline's entity stands among the entities of the edit; -1 when it is none of them.
  const int m_pickedEntityIndex;
};
