/*
 * Picks two ellipse parameters, half a turn apart, at which an axis line's start and end meet the
 * curve.
 */
#include "constraints/group/axis_ends.h"

#include <numbers>

#include "entities/ellipse.h"
#include "subent/subent_index.h"

AxisEndParameters axisEndParameters(const KvDbEllipse& entity, const KvGeVector3d& planeNormal, int axisIndex) {
  using std::numbers::pi;
  if (axisIndex == kMajorAxisIndex) return {pi, 0};
  if (entity.normal().dotProduct(planeNormal) < 0) return {pi / 2, 3 * pi / 2};
  return {3 * pi / 2, pi / 2};
}
