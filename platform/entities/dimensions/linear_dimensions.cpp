#include "entities/dimensions/linear_dimensions.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbLinearDimension, rx::abstract(L"ZeRiLinearDimension"));
KV_DEFINE_HOST_CLASS(KvDbAlignedDimension, rx::filed(L"ZeRiAlignedDimension", L"DIMENSION"));
KV_DEFINE_HOST_CLASS(KvDbRotatedDimension, rx::filed(L"ZeRiRotatedDimension", L"DIMENSION"));

double KvDbLinearDimension::measurement() const {
  return std::abs((xLine2Point() - xLine1Point()).dotProduct(dimLineDirection()));
}

KvGePoint3d KvDbLinearDimension::defaultTextPosition() const {
  const KvGeVector3d direction = dimLineDirection();
  return dimLinePoint() + direction * (xLine1Point().midPointTo(xLine2Point()) - dimLinePoint()).dotProduct(direction);
}

template <class Self, class Io>
void KvDbLinearDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiLinearDimension");
  filePoint(io, 13, self.m_points[kXLine1]);
  filePoint(io, 14, self.m_points[kXLine2]);
}

KV_DEFINE_FILED_FIELDS(KvDbLinearDimension);

template <class Self, class Io>
void KvDbAlignedDimension::fileFields(Self&, Io& io) {
  io.marker(L"ZeRiAlignedDimension");
}

KV_DEFINE_FILED_FIELDS(KvDbAlignedDimension);

KvGeVector3d KvDbRotatedDimension::dimLineDirection() const { return kvdbDirectionAt(rotation(), normal()); }

void KvDbRotatedDimension::transformAngles(const KvDbPlaneImage& image) {
  m_rotation = KvGe::normalizedAngle(image.angleOf(m_rotation));
}

template <class Self, class Io>
void KvDbRotatedDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiRotatedDimension");
  fileAngle(io, 50, 141, self.m_rotation);
}

KV_DEFINE_FILED_FIELDS(KvDbRotatedDimension);
