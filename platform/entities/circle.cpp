/*
 * Circles and arcs share this base for the numbers that place them: a centre, a unit normal and a
 * radius. The exact shape comes from the subclass's circArc(), which getKvGeCurve() copies to the
 * heap for the general curve code. Values enter through the checked setters, through filing, or
 * through transformBy().
 */
#include "entities/circle.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbCircularCurve, rx::abstract(L"ZeRiCircularCurve"));
KV_DEFINE_HOST_CLASS(KvDbCircle, rx::filed(L"ZeRiCircle", L"CIRCLE"));

KvDbCircularCurve::KvDbCircularCurve(const KvGePoint3d& center, const KvGeVector3d& normal, double radius)
    : m_center(center) {
  if (setNormal(normal) != Kvsys::eOk || setRadius(radius) != Kvsys::eOk) kvThrow(Kvsys::eInvalidInput);
}

Kvsys::ErrorStatus KvDbCircularCurve::transformBy(const KvGeMatrix3d& matrix) {
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kFlipNormal);
  if (!image.keepsShapes()) return Kvsys::eNotApplicable;
  // A refusal above leaves the circle untouched. This write goes through writable() and the two
  // after it assign directly, so it stays first.
  writable(m_center).transformBy(matrix);
  m_normal = image.normal();
  m_radius *= image.scale();
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDbCircularCurve::getPlane() const { return KvGePlane(center(), m_normal); }

std::unique_ptr<KvGeCurve3d> KvDbCircularCurve::getKvGeCurve() const {
  return std::make_unique<KvGeCircArc3d>(circArc());
}

template <class Self, class Io>
void KvDbCircularCurve::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiCircle");
  filePlanePoint(io, 10, 11, self.m_center, self.m_normal);
  fileSize(io, 40, self.m_radius);
  fileUnitVector(io, 210, self.m_normal);
}

KV_DEFINE_FILED_FIELDS(KvDbCircularCurve);
