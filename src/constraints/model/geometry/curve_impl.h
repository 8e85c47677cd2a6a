#pragma once

#include "constraints/model/geometry/geometry_impl.h"
#include "constraints/model/geometry/polyline_segment.h"

class KvConstrainedImplicitPointImpl;

// Constrained geometry that implies points: its ends, its middle, its center or its control points.
class KV_EXPORT KvConstrainedCurveImpl : public KvConstrainedGeometryImpl {
 public:
  // The one path of getDependencyFullSubentPath.
  Kvsys::ErrorStatus getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const override;

  virtual bool isBounded() const = 0;
  // Appends, by ascending node id.
  virtual void getConstrainedImplicitPoints(KvArray<KvConstrainedImplicitPoint*>& points) const;
  // These three answer eOperationFailed for a point that the curve does not have.
  virtual Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const = 0;
  virtual Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                      const KvGePoint3d& position) = 0;
  virtual Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                           KvGePoint3d& position) const = 0;

  // findPolylineSegmentVertices, without the search for as long as the segment stays where it was last found.
  std::optional<KvPolylineSegment> findSegment(KvDbObjectId dependencyId, const KvDbPolyline& polyline) const;

 protected:
  explicit KvConstrainedCurveImpl(Kind kind) : KvConstrainedGeometryImpl(kind) {}

  // Gives a path that leads to a lightweight polyline the number of this curve's segment, if that is found.
  void numberPolylineSegment(KvDbFullSubentPath& path) const;

 private:
  mutable KvPolylineSegment m_lastSegment;
};
