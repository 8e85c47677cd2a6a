#pragma once

#include "constraints/model/geometry/geometry.h"

class KvConstrained2PointsConstructionLineImpl;
class KvConstrainedBoundedLineImpl;
class KvConstrainedDatumLineImpl;
class KvConstrainedLineImpl;

// A line without ends, bound to a KvDbXline; also the base of every other straight kind.
class KV_EXPORT KvConstrainedLine : public KvConstrainedCurve {
 public:
  KV_RX_CLASS(KvConstrainedLine, KvConstrainedCurve);
  using Imp = KvConstrainedLineImpl;

  explicit KvConstrainedLine(bool createImp = true);
  // The line starts unattached, whatever the id.
  explicit KvConstrainedLine(KvDbObjectId dependencyId);

  KvGePoint3d pointOnLine() const;
  // A unit vector, or zero.
  KvGeVector3d direction() const;
};

// A segment or a ray: a line, a ray, a straight segment of a polyline, or the axis of an ellipse or a text.
class KV_EXPORT KvConstrainedBoundedLine : public KvConstrainedLine {
 public:
  KV_RX_CLASS(KvConstrainedBoundedLine, KvConstrainedLine);
  using Imp = KvConstrainedBoundedLineImpl;

  // It always has an implementation, like the concrete construction lines.
  explicit KvConstrainedBoundedLine(bool createImp = true);
  // Attaches to the dependency and reads its entity.
  KvConstrainedBoundedLine(KvDbObjectId dependencyId, bool isRay);

  bool isRay() const;
  KvGePoint3d startPoint() const;
  // A ray answers the origin for these two.
  KvGePoint3d endPoint() const;
  KvGePoint3d midPoint() const;
};

// A line that the group needs for a constraint, and that belongs to no entity. One made by this class's own name has no
// implementation.
class KV_EXPORT KvConstrainedConstructionLine : public KvConstrainedLine {
 public:
  KV_RX_CLASS(KvConstrainedConstructionLine, KvConstrainedLine);

 protected:
  KvConstrainedConstructionLine() : KvConstrainedLine(/*createImp=*/false) {}
};

// Passes through two constrained points, and follows them.
class KV_EXPORT KvConstrained2PointsConstructionLine : public KvConstrainedConstructionLine {
 public:
  KV_RX_CLASS(KvConstrained2PointsConstructionLine, KvConstrainedConstructionLine);
  using Imp = KvConstrained2PointsConstructionLineImpl;

  explicit KvConstrained2PointsConstructionLine(bool createImp = true);
  KvConstrained2PointsConstructionLine(const KvGePoint3d& first, const KvGePoint3d& second);
};

// A fixed line, by default the X axis, from which horizontal and vertical constraints take their direction.
class KV_EXPORT KvConstrainedDatumLine : public KvConstrainedConstructionLine {
 public:
  KV_RX_CLASS(KvConstrainedDatumLine, KvConstrainedConstructionLine);
  using Imp = KvConstrainedDatumLineImpl;

  explicit KvConstrainedDatumLine(bool createImp = true);
  KvConstrainedDatumLine(const KvGePoint3d& point, const KvGeVector3d& direction);
};
