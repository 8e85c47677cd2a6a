#pragma once

#include "geometry/matrix3d.h"

class KvGeCurve3d;
class KvGeLineSeg3d;

// The host's geometry service.
class GeExInterface {
 public:
  GeExInterface() = delete;

  // Between the world and a plane's own coordinates. The two are rigid, and each is the other's inverse.
  static KvGeMatrix3d worldToPlane(const KvGePlanarEnt& plane) { return KvGeMatrix3d::worldToPlane(plane); }
  static KvGeMatrix3d planeToWorld(const KvGePlanarEnt& plane) { return KvGeMatrix3d::planeToWorld(plane); }

  // The length of the whole curve; 0 for a line or a ray, which have none to measure.
  static double curveLength(const KvGeCurve3d& curve);
  // The normal may have any length; a zero one leaves the point where it is.
  static KvGePoint3d projectOntoPlane(const KvGePoint3d& point, const KvGePoint3d& pointOnPlane,
                                      const KvGeVector3d& normal);
  // To the segment itself, not to its carrier.
  static double distanceToSegment(const KvGePoint3d& point, const KvGeLineSeg3d& segment);
};
