/*
 * Measures the angles of the two angular dimensions, using the arc point to choose which of the
 * possible angles is meant. Directions are first projected into the dimension's plane. Each class
 * files three or four of its points here, while the one at index 0 is filed by KvDbDimension.
 */
#include "entities/dimensions/angular_dimensions.h"

#include "entities/entity_filing.h"

KV_DEFINE_HOST_CLASS(KvDb2LineAngularDimension, rx::filed(L"ZeRi2LineAngularDimension", L"DIMENSION"));
KV_DEFINE_HOST_CLASS(KvDb3PointAngularDimension, rx::filed(L"ZeRi3PointAngularDimension", L"DIMENSION"));

double KvDb2LineAngularDimension::measurement() const {
  const KvGeVector3d first = inPlane(xLine1Start(), xLine1End());
  const KvGeVector3d second = inPlane(xLine2Start(), xLine2End());
  if (first.isParallelTo(second)) return 0;
  // Between the two directions, and between their opposites, a point is left of one line and right of the other.
  const double firstSide = first.crossProduct(arcPoint() - xLine1Start()).dotProduct(normal());
  const double secondSide = second.crossProduct(arcPoint() - xLine2Start()).dotProduct(normal());
  // With lines at 0 and 60 degrees through one point, an arc point at 30 lies on opposite sides of
  // them and gives 60. At 120 it is left of both, so the second direction is reversed and the
  // result is 120. An arc point on a line counts as between.
  return first.angleTo(firstSide * secondSide <= 0 ? second : -second);
}

template <class Self, class Io>
void KvDb2LineAngularDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRi2LineAngularDimension");
  filePoint(io, 13, self.m_points[kXLine1Start]);
  filePoint(io, 14, self.m_points[kXLine1End]);
  filePoint(io, 15, self.m_points[kXLine2Start]);
  filePlanePoint(io, 16, 111, self.m_points[kArc], self.normal());
}

KV_DEFINE_FILED_FIELDS(KvDb2LineAngularDimension);

double KvDb3PointAngularDimension::measurement() const {
  const KvGeVector3d first = inPlane(centerPoint(), xLine1Point());
  const double toSecond = first.angleTo(inPlane(centerPoint(), xLine2Point()), normal());
  const double toArc = first.angleTo(inPlane(centerPoint(), arcPoint()), normal());
  // Both angles run from the first point about the normal. With the second point at 90 degrees, an
  // arc point at 45 gives 90 and one at 200 gives 270. Equal directions give 0, not a full turn.
  return toArc <= toSecond || toSecond == 0 ? toSecond : KvGe::kTwoPi - toSecond;
}

template <class Self, class Io>
void KvDb3PointAngularDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRi3PointAngularDimension");
  filePoint(io, 13, self.m_points[kXLine1]);
  filePoint(io, 14, self.m_points[kXLine2]);
  filePoint(io, 15, self.m_points[kCenter]);
}

KV_DEFINE_FILED_FIELDS(KvDb3PointAngularDimension);
