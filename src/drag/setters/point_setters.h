#pragma once

#include "drag/setters/geometry_setter.h"

class KvConstrainedArc;
class KvConstrainedSpline;

class EvaSetPoint : public EvaSetGeometry {
 public:
  using EvaSetGeometry::EvaSetGeometry;

  void beginDynamicDrag() override { addRecordedTransformEntry(geometry()); }
  void updateDynamicDrag() override { updateRecordedTransformEntry(geometry()); }

 private:
  void beginRelatedDrag() override;
};

// Serves static solves. In a drag it is the setter of the curve that speaks for its points.
class EvaSetImplicitPoint final : public EvaSetPoint {
 public:
  EvaSetImplicitPoint(ConstraintGroupSolverModel& model, KvConstrainedImplicitPoint& point);

  void addStaticSolveNodes() override;

 private:
  void addDefinePointSolveNodes(const KvConstrainedSpline& spline);
  // For a point of an arc that has to follow the first pick. False when there is nothing special to do.
  bool addArcPointSolveNodes(const KvConstrainedArc& arc);
  // Whether the new constraint can be met by moving this point along the arc, which then stays as it is.
  bool canSlideAlong(const KvConstrainedArc& arc) const;

  const KvConstrainedImplicitPoint& m_implicitPoint;
  const KvConstrainedCurve* m_owningCurve;
};
