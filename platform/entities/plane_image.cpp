/*
 * Carries two perpendicular unit axes of a plane through a matrix and derives the new normal, the
 * scale and the turn of angles from their images. The constructor settles the normal and whether a
 * plane is left; the other answers are computed from the stored axes.
 */
#include "entities/plane_image.h"

namespace {

constexpr double kRounding = 1e-14;
// A solver's transforms are rigid only to its own precision.
constexpr double kShapeTolerance = 1e-8;

}  // namespace

KvGeVector3d kvdbDirectionAt(double angle, const KvGeVector3d& normal) {
  const KvGeVector3d xAxis = normal.perpVector();
  return xAxis * std::cos(angle) + normal.crossProduct(xAxis) * std::sin(angle);
}

KvDbPlaneImage::KvDbPlaneImage(const KvGeVector3d& normal, const KvGeMatrix3d& matrix, Mirroring mirroring)
    : m_xAxis(matrix * normal.perpVector()),
      m_yAxis(matrix * normal.crossProduct(normal.perpVector())),
      m_reversesAngles(mirroring == kKeepNormal && matrix.det() < 0) {
  // Both are normalized first, so that the test for a collapsed plane depends on their angle and
  // not on the scale.
  const KvGeVector3d across = m_xAxis.normal().crossProduct(m_yAxis.normal());
  m_isPlane = matrix.isFinite() && !across.isZeroLength();
  // A mirror that sends X to -X and keeps Y gives a cross product of -Z; negating it restores Z.
  m_normal = m_reversesAngles ? KvGeVector3d::kZero - across.normal() : across.normal();
  for (const KvGeVector3d& exact : {normal, KvGeVector3d::kZero - normal}) {
    if ((m_normal - exact).length() <= kRounding) m_normal = exact;
  }
}

bool KvDbPlaneImage::keepsShapes() const {
  // Taken from the squared length, so the tolerance is relative to the scale.
  const double slack = kShapeTolerance * m_xAxis.lengthSqrd();
  return m_isPlane && std::abs(m_xAxis.dotProduct(m_yAxis)) <= slack &&
         std::abs(m_xAxis.lengthSqrd() - m_yAxis.lengthSqrd()) <= slack;
}

double KvDbPlaneImage::scale() const { return std::abs(m_xAxis.length() - 1) <= kRounding ? 1 : m_xAxis.length(); }

double KvDbPlaneImage::angleOf(double angle) const {
  const double turn = m_normal.perpVector().angleTo(m_xAxis, m_normal);
  return (turn <= kRounding ? 0 : turn) + (m_reversesAngles ? -angle : angle);
}
