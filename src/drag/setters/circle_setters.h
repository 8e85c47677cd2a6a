#pragma once

#include "constraints/model/geometry/circle.h"
#include "drag/setters/geometry_setter.h"

// A center that moves takes the whole circle along, and the radius stays unless a record changes it.
class EvaSetCircle : public EvaSetCurve {
 public:
  EvaSetCircle(ConstraintGroupSolverModel& model, KvConstrainedCircle& circle)
      : EvaSetCurve(model, circle), m_circle(circle) {}

  void addStaticSolveNodes() override;
  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 protected:
  void beginRelatedDrag() override;

  // With the present radius.
  void addRadiusEntry(OrderKey key) { addValueEntry(kDcmDragRadius, m_circle.radius(), key); }
  // False, and adds nothing, unless a record moves the circle or its center.
  bool addMotionEntries();
  void updateRadiusEntries();

  const KvConstrainedCircle& m_circle;
  const KvConstrainedPoint* m_centerPoint = findImplicitPoint(KvDb::kCenterImplicit);
};

class EvaSetArc final : public EvaSetCircle {
 public:
  using EvaSetCircle::EvaSetCircle;

  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 private:
  void beginRelatedDrag() override;

  bool hasCenterAndEnds() const { return m_centerPoint && m_startPoint && m_endPoint; }
  void addStaticReevaluationEntries();
  bool isGrippedAtFixedMidPoint() const;

  // Each is null when the arc has no such point.
  const KvConstrainedPoint* m_startPoint = findImplicitPoint(KvDb::kStartImplicit);
  const KvConstrainedPoint* m_midPoint = findImplicitPoint(KvDb::kMidImplicit);
  const KvConstrainedPoint* m_endPoint = findImplicitPoint(KvDb::kEndImplicit);
};
