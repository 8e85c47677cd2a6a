/*
 * Moves a point together with its plane, reports an extent of no size at its position, and files
 * both fields.
 */
#include "entities/point.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbPoint, rx::filed(L"ZeRiPoint", L"POINT"));

Kvsys::ErrorStatus KvDbPoint::transformBy(const KvGeMatrix3d& matrix) {
  writable(m_position).transformBy(matrix);
  // A transform that flattens the plane yields no usable normal, so the old one stays while the
  // position still moves.
  if (const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kKeepNormal); image.isPlane())
    m_normal = image.normal();
  return Kvsys::eOk;
}

KvGeExtents3d KvDbPoint::getGeomExtents() const { return {position(), m_position}; }

std::optional<KvGePlane> KvDbPoint::getPlane() const { return KvGePlane(position(), m_normal); }

template <class Self, class Io>
void KvDbPoint::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiPoint");
  filePoint(io, 10, self.m_position);
  fileUnitVector(io, 210, self.m_normal);
}

KV_DEFINE_FILED_FIELDS(KvDbPoint);
