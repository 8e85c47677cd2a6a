/*
 * Guards and files a viewport's numbers and builds its map from model to paper. Setters and
 * transformBy check their input before they change a field, so a refused call leaves the viewport
 * as it was.
 */
#include "entities/viewport.h"

#include "entities/entity_filing.h"
#include "geometry/angle.h"

KV_DEFINE_HOST_CLASS(KvDbViewport, rx::filed(L"ZeRiViewport", L"VIEWPORT"));

Kvsys::ErrorStatus KvDbViewport::setPositive(double& field, double value) {
  // NaN is not <= 0 either, so the sign test alone would let it in.
  if (!std::isfinite(value) || value <= 0) return Kvsys::eInvalidInput;
  writable(field) = value;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbViewport::setViewDirection(const KvGeVector3d& direction) {
  if (direction.isZeroLength()) return Kvsys::eInvalidInput;
  writable(m_viewDirection) = direction.normal();
  return Kvsys::eOk;
}

KvGeMatrix3d KvDbViewport::mswcsToPswcs() const {
  // Applied from right to left: the target moves to the origin first and ends at the center. At
  // scale 0.5, a point 4 units beside the target in the view lands 2 from the center.
  return KvGeMatrix3d::translation(centerPoint().asVector()) * KvGeMatrix3d::scaling(m_customScale) *
         KvGeMatrix3d::rotation(m_twistAngle, KvGeVector3d::kZAxis) * KvGeMatrix3d::worldToPlane(m_viewDirection) *
         KvGeMatrix3d::translation(-m_viewTarget.asVector());
}

Kvsys::ErrorStatus KvDbViewport::transformBy(const KvGeMatrix3d& matrix) {
  if (!matrix.isUniScaledOrtho() || matrix.det() < 0 || !matrix.zAxis().isCodirectionalTo(KvGeVector3d::kZAxis)) {
    return Kvsys::eNotApplicable;
  }
  assertWriteEnabled();
  m_center.transformBy(matrix);
  // The scale grows with the sides, so the same stretch of model stays in view: doubling takes
  // height 5 at scale 0.5 to 10 at 1, which is 10 model units both times.
  for (double* const length : {&m_width, &m_height, &m_customScale}) *length *= matrix.scale();
  m_twistAngle =
      KvGe::normalizedAngle(m_twistAngle + KvGeVector3d::kXAxis.angleTo(matrix.xAxis(), KvGeVector3d::kZAxis));
  return Kvsys::eOk;
}

KvGeExtents3d KvDbViewport::getGeomExtents() const {
  const KvGeVector3d toCorner(width() / 2, height() / 2, 0);
  return {m_center - toCorner, m_center + toCorner};
}

template <class Self, class Io>
void KvDbViewport::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiViewport");
  filePoint(io, 10, self.m_center);
  filePositiveSize(io, 40, self.m_width);
  filePositiveSize(io, 41, self.m_height);
  fileUnitVector(io, 16, self.m_viewDirection);
  filePoint(io, 17, self.m_viewTarget);
  fileDerivedGroup(io, 45, [&] { return self.m_height / self.m_customScale; });
  fileReal(io, 143, self.m_customScale);
  fileDerivedGroup(io, 51, [&] { return self.m_twistAngle * 180 / KvGe::kPi; });
  fileReal(io, 144, self.m_twistAngle);
  // fileReal refuses only NaN and infinity; a zero scale would leave mswcsToPswcs without an
  // inverse.
  io.require(self.m_customScale > 0, Kvsys::eValueOutOfRange);
}

KV_DEFINE_FILED_FIELDS(KvDbViewport);
