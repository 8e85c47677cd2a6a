#include "entities/dimensions/radial_dimensions.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbRadialDimension, rx::filed(L"ZeRiRadialDimension", L"DIMENSION"));
KV_DEFINE_HOST_CLASS(KvDbDiametricDimension, rx::filed(L"ZeRiDiametricDimension", L"DIMENSION"));

template <class Self, class Io>
void KvDbRadialDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiRadialDimension");
  filePoint(io, 15, self.m_points[kChord]);
}

KV_DEFINE_FILED_FIELDS(KvDbRadialDimension);

void KvDbDiametricDimension::transformAngles(const KvDbPlaneImage& image) {
  if (image.reversesAngles()) std::swap(m_extArcStartAngle, m_extArcEndAngle);
  m_extArcStartAngle = KvGe::normalizedAngle(image.angleOf(m_extArcStartAngle));
  m_extArcEndAngle = KvGe::normalizedAngle(image.angleOf(m_extArcEndAngle));
}

template <class Self, class Io>
void KvDbDiametricDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiDiametricDimension");
  filePoint(io, 15, self.m_points[kChord]);
  fileReal(io, 141, self.m_extArcStartAngle);
  fileReal(io, 142, self.m_extArcEndAngle);
}

KV_DEFINE_FILED_FIELDS(KvDbDiametricDimension);
