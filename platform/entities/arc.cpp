/*
 * Adds a start and an end angle to the circle of the base class, and carries them through setters,
 * transforms and filing.
 */
#include "entities/arc.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbArc, rx::filed(L"ZeRiArc", L"ARC"));

Kvsys::ErrorStatus KvDbArc::setStartAngle(double angle) {
  return writable(m_sweep).setStart(angle) ? Kvsys::eOk : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbArc::setEndAngle(double angle) {
  return writable(m_sweep).setEnd(angle) ? Kvsys::eOk : Kvsys::eInvalidInput;
}

KvGeCircArc3d KvDbArc::circArc() const {
  return {center(), normal(), normal().perpVector(), radius(), m_sweep.start(), m_sweep.end()};
}

Kvsys::ErrorStatus KvDbArc::transformBy(const KvGeMatrix3d& matrix) {
  // The image needs the old normal, so it is made before the base class changes it. The angles
  // change only after the base class has succeeded.
  const KvDbPlaneImage image(normal(), matrix, KvDbPlaneImage::kFlipNormal);
  KV_RETURN_IF_FAILED(KvDbCircularCurve::transformBy(matrix));
  m_sweep = {image.angleOf(m_sweep.start()), image.angleOf(m_sweep.end())};
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbArc::fileFields(Self& self, Io& io) {
  double start = self.m_sweep.start();
  double end = self.m_sweep.end();
  io.marker(L"ZeRiArc");
  fileAngle(io, 50, 140, start);
  fileAngle(io, 51, 141, end);
  // Both angles are read before the sweep is built from the pair.
  if constexpr (Io::kIsReading) self.m_sweep = {start, end};
}

KV_DEFINE_FILED_FIELDS(KvDbArc);
