#include "entities/ellipse.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbEllipse, rx::filed(L"ZeRiEllipse", L"ELLIPSE"));

namespace {

constexpr double kRounding = 1e-12;

bool isEllipse(const KvGeVector3d& normal, const KvGeVector3d& majorAxis, double radiusRatio) {
  constexpr KvGeTol kRightAngle(1e-6, 1e-6);
  return std::isfinite(normal.length() + majorAxis.length()) && !normal.isZeroLength() && !majorAxis.isZeroLength() &&
         normal.normal().isPerpendicularTo(majorAxis.normal(), kRightAngle) && radiusRatio > 0 &&
         radiusRatio <= 1 + kRounding;
}

}  // namespace

KvDbEllipse::KvDbEllipse(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  if (set(center, normal, majorAxis, radiusRatio, startAngle, endAngle) != Kvsys::eOk) kvThrow(Kvsys::eInvalidInput);
}

Kvsys::ErrorStatus KvDbEllipse::set(const KvGePoint3d& center, const KvGeVector3d& normal,
                                    const KvGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                    double endAngle) {
  const KvDbSweep sweep(startAngle, endAngle);
  if (!center.isFinite() || !sweep.isFinite() || !isEllipse(normal, majorAxis, radiusRatio))
    return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(setUnitVector(m_normal, normal));
  const bool isInPlane = std::abs(majorAxis.dotProduct(m_normal)) <= kRounding * majorAxis.length();
  m_center = center;
  m_majorAxis = isInPlane ? majorAxis : majorAxis.orthoProject(m_normal);
  m_radiusRatio = std::min(radiusRatio, 1.0);
  m_sweep = sweep;
  return Kvsys::eOk;
}

void KvDbEllipse::get(KvGePoint3d& center, KvGeVector3d& normal, KvGeVector3d& majorAxis, double& radiusRatio,
                      double& startAngle, double& endAngle) const {
  assertReadEnabled();
  center = m_center;
  normal = m_normal;
  majorAxis = m_majorAxis;
  radiusRatio = m_radiusRatio;
  startAngle = m_sweep.start();
  endAngle = m_sweep.end();
}

Kvsys::ErrorStatus KvDbEllipse::setStartParam(double param) {
  return writable(m_sweep).setStart(param) ? Kvsys::eOk : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbEllipse::setEndParam(double param) {
  return writable(m_sweep).setEnd(param) ? Kvsys::eOk : Kvsys::eInvalidInput;
}

KvGeEllipArc3d KvDbEllipse::ellipArc() const {
  const double radius = majorAxis().length();
  return {m_center, m_majorAxis, minorAxis(), radius, radius * m_radiusRatio, m_sweep.start(), m_sweep.end()};
}

Kvsys::ErrorStatus KvDbEllipse::transformBy(const KvGeMatrix3d& matrix) {
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kFlipNormal);
  if (!image.isPlane()) return Kvsys::eNotApplicable;
  if (image.keepsShapes()) {
    return set(matrix * m_center, image.normal(), matrix * m_majorAxis, m_radiusRatio, m_sweep.start(), m_sweep.end());
  }

  KvGeEllipArc3d arc = ellipArc();
  arc.transformBy(matrix);
  const double a = arc.majorRadius();
  const double b = arc.minorRadius();
  if (a >= b) return set(arc.center(), image.normal(), arc.majorAxis() * a, b / a, arc.startAng(), arc.endAng());
  return set(arc.center(), image.normal(), arc.minorAxis() * b, a / b, arc.startAng() - KvGe::kHalfPi,
             arc.endAng() - KvGe::kHalfPi);
}

std::optional<KvGePlane> KvDbEllipse::getPlane() const { return KvGePlane(center(), m_normal); }

std::unique_ptr<KvGeCurve3d> KvDbEllipse::getKvGeCurve() const { return std::make_unique<KvGeEllipArc3d>(ellipArc()); }

template <class Self, class Io>
void KvDbEllipse::fileFields(Self& self, Io& io) {
  double start = self.m_sweep.start();
  double end = self.m_sweep.end();
  io.marker(L"ZeRiEllipse");
  filePoint(io, 10, self.m_center);
  io.vector(11, self.m_majorAxis);
  fileUnitVector(io, 210, self.m_normal);
  io.real(40, self.m_radiusRatio);
  fileReal(io, 41, start);
  fileReal(io, 42, end);
  requireValid(io, isEllipse(self.m_normal, self.m_majorAxis, self.m_radiusRatio));
  if constexpr (Io::kIsReading) self.m_sweep = {start, end};
}

KV_DEFINE_FILED_FIELDS(KvDbEllipse);
