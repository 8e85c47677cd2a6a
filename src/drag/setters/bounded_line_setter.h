#pragma once

#include "constraints/model/geometry/line.h"
#include "drag/setters/geometry_setter.h"

// For a segment or a ray: a line, a straight part of a polyline, or the axis of an ellipse or a text.
class EvaSetBoundedLine final : public EvaSetCurve {
 public:
  EvaSetBoundedLine(ConstraintGroupSolverModel& model, KvConstrainedBoundedLine& line)
      : EvaSetCurve(model, line), m_line(line) {}

  void addStaticSolveNodes() override;
  void beginTransformDrag() override;
  void beginDynamicDrag() override;
  void updateDynamicDrag() override;

 private:
  void beginRelatedDrag() override;

  // Whether a segment must be shaped by its points, rather than moved as a whole.
  bool needsPointwiseUpdate() const;
  // The start when both are as near, and for a ray.
  const Geometry* nearestEnd(const KvGePoint3d& point) const;
  // The end that stays when the segment is related to the edit.
  const Geometry* anchoredEnd() const;
  // The end nearest to where the line was picked for the new constraint; null when it was not.
  const Geometry* pickedEnd() const;

  // Lists what is to stay when a constraint is added. False when that is just the line.
  bool addConstraintSolveNodes();
  // For the axis of an ellipse or a text, which turns about this point.
  bool addAxisSolveNodes(const Geometry* pivot);

  // When the line is a polyline's segment and the axis for its own neighbour, the line is dragged by its ends, their
  // common vertex first, and the neighbour's mirror image is left to follow, unless the edit moves the image's entity
  // too. False for any other line.
  bool dragSymmetricPolylineSegment();
  void excludeFromDrag(const Geometry& other);

  void addStaticReevaluationEntries();
  // False when a segment lacks an end.
  bool addDynamicEntries();
  void addEntriesOfMovedEnds();
  // A fixed segment of a polyline itself, not of a kind of polyline, follows only its own record and its mid point's.
  // False for any other line.
  bool updateFixedPolylineSegment();

  const KvConstrainedBoundedLine& m_line;
  // Each is null when the line has no such point.
  const Geometry* m_startImplicitPoint = findImplicitPoint(KvDb::kStartImplicit);
  const Geometry* m_midImplicitPoint = findImplicitPoint(KvDb::kMidImplicit);
  const Geometry* m_endImplicitPoint = findImplicitPoint(KvDb::kEndImplicit);
};
