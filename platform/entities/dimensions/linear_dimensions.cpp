/*
 * Measures between two points along the direction of a dimension line. The shared code asks
 * dimLineDirection() for that direction: the aligned dimension derives it from its points, the
 * rotated one from a stored angle that transforms must keep up to date.
 */
#include "entities/dimensions/linear_dimensions.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

namespace {

constexpr int kRotationInDegreesCode = 50;

}  // namespace

KV_DEFINE_HOST_CLASS(KvDbLinearDimension, rx::abstract(L"ZeRiLinearDimension"));
KV_DEFINE_HOST_CLASS(KvDbAlignedDimension, rx::filed(L"ZeRiAlignedDimension", L"DIMENSION"));
KV_DEFINE_HOST_CLASS(KvDbRotatedDimension, rx::filed(L"ZeRiRotatedDimension", L"DIMENSION"));

double KvDbLinearDimension::measurement() const {
  // Points (0,0) and (3,4) measure 5 when aligned and 3 with a direction along X. The order of the
  // points does not matter, and a zero direction gives 0.
  return std::abs((xLine2Point() - xLine1Point()).dotProduct(dimLineDirection()));
}

KvGePoint3d KvDbLinearDimension::defaultTextPosition() const {
  const KvGeVector3d direction = dimLineDirection();
  // Drops the midpoint of the two points onto the dimension line. For (0,0) and (4,0), a line
  // point (1,2) and direction X, the text goes to (2,2). A zero direction leaves it at the line
  // point.
  return dimLinePoint() + direction * (xLine1Point().midPointTo(xLine2Point()) - dimLinePoint()).dotProduct(direction);
}

template <class Self, class Io>
void KvDbLinearDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiLinearDimension");
  filePoint(io, 13, self.m_points[kXLine1]);
  filePoint(io, 14, self.m_points[kXLine2]);
  // Readers look for the rotation here; the rotated dimension keeps the exact angle in its own part.
  fileDerivedGroup(io, kRotationInDegreesCode, [&] {
    const auto* const rotated = KvDbRotatedDimension::cast(&self);
    return rotated ? rotated->rotation() / KvGe::kPi * kDegreesInHalfTurn : 0.0;
  });
}

KV_DEFINE_FILED_FIELDS(KvDbLinearDimension);

template <class Self, class Io>
void KvDbAlignedDimension::fileFields(Self&, Io& io) {
  // The marker stands alone because the direction follows from points filed elsewhere.
  io.marker(L"ZeRiAlignedDimension");
}

KV_DEFINE_FILED_FIELDS(KvDbAlignedDimension);

KvGeVector3d KvDbRotatedDimension::dimLineDirection() const { return kvdbDirectionAt(rotation(), normal()); }

void KvDbRotatedDimension::transformAngles(const KvDbPlaneImage& image) {
  // KvDbDimension::transformBy() calls this after its refusal check.
  m_rotation = KvGe::normalizedAngle(image.angleOf(m_rotation));
}

template <class Self, class Io>
void KvDbRotatedDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiRotatedDimension");
  // Files of earlier versions have the rotation in degrees here too.
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    // Skips the older group so that the read below finds 141 next.
    if (io.isAt(kRotationInDegreesCode)) io.filer().nextGroup();
  }
  fileReal(io, 141, self.m_rotation);
}

KV_DEFINE_FILED_FIELDS(KvDbRotatedDimension);
