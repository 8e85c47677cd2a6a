#pragma once

#include "constraints/model/geometry/ellipse.h"
#include "drag/setters/geometry_setter.h"

// A radius that an axis line measures stays, unless it is the one being edited.
class EvaSetEllipse : public EvaSetCurve {
 public:
  EvaSetEllipse(ConstraintGroupSolverModel& model, KvConstrainedEllipse& ellipse)
      : EvaSetCurve(model, ellipse), m_ellipse(ellipse) {}

  void addStaticSolveNodes() override;
  void beginTransformDrag() override;
  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 protected:
  void beginRelatedDrag() override;

  // With the present value of the major or the minor radius.
  void addRadiusEntry(DcmDragKind kind, OrderKey key);

  const KvConstrainedEllipse& m_ellipse;
  const Geometry* m_centerPoint = findImplicitPoint(KvDb::kCenterImplicit);

 private:
  bool hasAxisLine(int axisIndex) const;
  // A radius that is dragged past the other one takes over its role.
  void updateOnlyRadius(double radius);
};

class EvaSetBoundedEllipse final : public EvaSetEllipse {
 public:
  using EvaSetEllipse::EvaSetEllipse;

  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 private:
  void beginRelatedDrag() override;
  void addStaticReevaluationEntries();

  const Geometry* m_startPoint = findImplicitPoint(KvDb::kStartImplicit);
  const Geometry* m_endPoint = findImplicitPoint(KvDb::kEndImplicit);
};
