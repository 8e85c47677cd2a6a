#include "entities/dimensions/ordinate_dimension.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbOrdinateDimension, rx::filed(L"ZeRiOrdinateDimension", L"DIMENSION"));

double KvDbOrdinateDimension::measurement() const {
  const KvGeVector3d xAxis = kvdbDirectionAt(m_xAxisAngle, normal());
  return std::abs((definingPoint() - origin()).dotProduct(m_usesXAxis ? xAxis : normal().crossProduct(xAxis)));
}

void KvDbOrdinateDimension::transformAngles(const KvDbPlaneImage& image) {
  m_xAxisAngle = KvGe::normalizedAngle(image.angleOf(m_xAxisAngle));
}

int KvDbOrdinateDimension::kindFlags() const {
  constexpr int kXAxisBit = 64;
  return m_usesXAxis ? kXAxisBit : 0;
}

template <class Self, class Io>
void KvDbOrdinateDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiOrdinateDimension");
  filePoint(io, 13, self.m_points[kDefining]);
  filePoint(io, 14, self.m_points[kLeaderEnd]);
  io.boolean(291, self.m_usesXAxis);
  fileReal(io, 141, self.m_xAxisAngle);
}

KV_DEFINE_FILED_FIELDS(KvDbOrdinateDimension);
