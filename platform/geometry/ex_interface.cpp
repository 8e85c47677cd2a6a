/*
 * Answers length, projection and distance questions by handing them to the curve and vector
 * classes.
 */
#include "geometry/ex_interface.h"

#include "geometry/line3d.h"

double GeExInterface::curveLength(const KvGeCurve3d& curve) {
  // An unbounded interval is caught first, so `length()` is asked only of curves with two ends.
  return curve.getInterval().isBounded() ? curve.length() : 0;
}

KvGePoint3d GeExInterface::projectOntoPlane(const KvGePoint3d& point, const KvGePoint3d& pointOnPlane,
                                            const KvGeVector3d& normal) {
  return pointOnPlane + (point - pointOnPlane).orthoProject(normal);
}

double GeExInterface::distanceToSegment(const KvGePoint3d& point, const KvGeLineSeg3d& segment) {
  return segment.distanceTo(point);
}
