#pragma once

// The converters of the commands that know their change at once. Each call adds to the records, but a node that is
// there already keeps its first change. Neither asks whether the entity is constrained.

#include "drag/converters/grip_converter.h"

class KvDbMText;
class KvDbPoint;
class KvDbText;

class KV_EXPORT SdEvaDataConverterLengthenEdit : public SdEvaDataConverterGripEdit {
 public:
  // The lengthen command names a polyline by this value, and not by kPolyline.
  static constexpr EntType kLengthenedPolyline = kSpline;

  // One end of a line, an arc, an ellipse or a polyline moves by the offset.
  void collectAndUpdateInfo(KvDbObjectId id, EntType type, bool atStart, const KvGeVector3d& offset);

  void addKvDbLine(KvDbObjectId id, bool atStart, const KvGeVector3d& offset);
  void addKvDbArc(KvDbObjectId id, bool atStart, const KvGeVector3d& offset);
  void addKvDbEllipse(KvDbObjectId id, bool atStart, const KvGeVector3d& offset);
  void addKvDbPolyline(KvDbObjectId id, bool atStart, const KvGeVector3d& offset);
};

class KV_EXPORT SdEvaDataConverterPropertiesEdit : public SdEvaDataConverterGripEdit {
 public:
  // The first value without which the change of a spline is not recorded.
  static constexpr double kSplinePointMoves = 1;

  // `location` is a grip location of the type, or the index of a vertex or a control point. A position moves by
  // `offset`; the radius or major radius becomes `first` and the minor radius `second`; a direction turns by `turn`.
  // Nothing is recorded unless the entity is of that type.
  void collectAndUpdateInfo(KvDbObjectId id, EntType type, int location, const KvGeVector3d& offset, double first,
                            double second, const KvGeMatrix3d& turn);

  // These do nothing without an entity.
  void addKvDbLine(KvDbObjectId id, const KvDbLine* line, GripLocLine location, const KvGeVector3d& offset);
  void addKvDbPolyline(KvDbObjectId id, const KvDbPolyline* polyline, int vertexIndex, const KvGeVector3d& offset);
  void addKvDbRay(KvDbObjectId id, const KvDbRay* ray, GripLocRay location, const KvGeVector3d& offset,
                  const KvGeMatrix3d& turn);
  // Only kXlineBehind turns it.
  void addKvDbXLine(KvDbObjectId id, const KvDbXline* line, GripLocXline location, const KvGeVector3d& offset,
                    const KvGeMatrix3d& turn);
  void addKvDbCircle(KvDbObjectId id, const KvDbCircle* circle, GripLocCircle location, const KvGeVector3d& offset,
                     double radius);
  // kArcMid stands for the radius.
  void addKvDbArc(KvDbObjectId id, const KvDbArc* arc, GripLocArc location, const KvGeVector3d& offset, double radius);
  void addKvDbEllipse(KvDbObjectId id, const KvDbEllipse* ellipse, GripLocEllipse location, const KvGeVector3d& offset,
                      double majorRadius, double minorRadius);
  void addKvDbPoint(KvDbObjectId id, const KvDbPoint* point, GripLocPoint location, const KvGeVector3d& offset);
  void addKvDbText(KvDbObjectId id, const KvDbText* text, GripLocText location, const KvGeVector3d& offset,
                   const KvGeMatrix3d& turn);
  void addKvDbMText(KvDbObjectId id, const KvDbMText* text, GripLocText location, const KvGeVector3d& offset,
                    const KvGeMatrix3d& turn);
  void addKvDbSpline(KvDbObjectId id, const KvDbSpline* spline, int pointIndex, const KvGeVector3d& offset,
                     double first);

 private:
  void addTextNodes(KvDbObjectId id, GripLocText location, const KvGeVector3d& offset, const KvGeMatrix3d& turn,
                    const GripDragInfo& info);
};
