/*
 * Lays out a line of text as a box in its plane and keeps that box right under alignment and
 * transforms. The position, rotation and normal give the two axes, and the character count, height
 * and width factor give the size along them; the corners and extents follow from these. A
 * transform is tested in full before the first field changes, so a refused one leaves the text as
 * it was.
 */
#include "entities/text.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbText, rx::filed(L"ZeRiText", L"TEXT"));

KvDbText::KvDbText(const KvGePoint3d& position, KvString text, double height, double rotation)
    : m_text(std::move(text)), m_position(position), m_rotation(KvGe::normalizedAngle(rotation)) {
  if (setHeight(height) != Kvsys::eOk) kvThrow(Kvsys::eInvalidInput);
}

void KvDbText::setRotation(double angle) { writable(m_rotation) = KvGe::normalizedAngle(angle); }

std::pair<KvGeVector3d, KvGeVector3d> KvDbText::axes() const {
  const KvGeVector3d along = kvdbDirectionAt(rotation(), m_normal);
  return {along, m_normal.crossProduct(along)};
}

Kvsys::ErrorStatus KvDbText::adjustAlignment(const KvDbDatabase*) {
  if (isDefaultAlignment()) return Kvsys::eOk;
  if (m_horizontalMode == KvDb::kTextAlign || m_horizontalMode == KvDb::kTextFit) return spanToAlignmentPoint();
  // kTextMid centres vertically as well, except that kTextTop is tested first below and wins.
  const bool isMiddle = m_horizontalMode == KvDb::kTextMid || m_verticalMode == KvDb::kTextVertMid;
  const double shareLeft = m_horizontalMode == KvDb::kTextLeft ? 0 : m_horizontalMode == KvDb::kTextRight ? 1 : 0.5;
  const double shareBelow = m_verticalMode == KvDb::kTextTop ? 1 : isMiddle ? 0.5 : 0;
  const auto [along, up] = axes();
  // The shares say how much of the box lies left of and below the alignment point. For 4
  // characters of height 2 and width factor 1, the width is 8; centred at the top, the position
  // lands 4 back along the base line and 2 down.
  setPosition(m_alignmentPoint - along * (shareLeft * width()) - up * (shareBelow * m_height));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbText::spanToAlignmentPoint() {
  // Only the part within the text's plane counts; a difference along the normal neither turns nor
  // stretches the text.
  const KvGeVector3d span = (m_alignmentPoint - m_position).orthoProject(m_normal);
  if (span.isZeroLength() || m_text.isEmpty()) return Kvsys::eDegenerateGeometry;
  const double stretch = span.length() / width();
  setRotation(m_normal.perpVector().angleTo(span, m_normal));
  // The width is proportional to both sizes, so either can take the whole stretch. With a width of
  // 4 and a span of 10 it is 2.5: an aligned text grows 2.5 times in height and width, a fitted
  // one keeps its height.
  return m_horizontalMode == KvDb::kTextAlign ? setHeight(m_height * stretch) : setWidthFactor(m_widthFactor * stretch);
}

KvGePoint3dArray KvDbText::getBoundingPoints() const {
  const auto [along, up] = axes();
  const KvGePoint3d topLeft = m_position + up * m_height;
  return {topLeft, topLeft + along * width(), m_position, m_position + along * width()};
}

bool KvDbText::canTransformBy(const KvGeMatrix3d& matrix) const {
  const auto [along, up] = axes();
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kFlipNormal);
  // Unequal scaling is accepted when the base line and the upright stay perpendicular. Doubling x
  // alone suits a text along x, but at 45° the axes (1, 1) and (-1, 1) become (2, 1) and (-2, 1),
  // which are not.
  return image.keepsShapes() || (image.isPlane() && (matrix * along).isPerpendicularTo(matrix * up));
}

Kvsys::ErrorStatus KvDbText::transformBy(const KvGeMatrix3d& matrix) {
  if (!canTransformBy(matrix)) return Kvsys::eNotApplicable;
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kFlipNormal);
  if (image.keepsShapes()) {
    setRotation(image.angleOf(m_rotation));
    m_height *= image.scale();
  } else {
    // The axes have to be taken before the rotation and the normal change, as they are computed
    // from both.
    const auto [along, up] = axes();
    setRotation(image.normal().perpVector().angleTo(matrix * along, image.normal()));
    m_height *= (matrix * up).length();
    // The height has already taken the upward stretch, so the factor takes only the ratio: 3 along
    // and 2 up double the height and multiply the factor by 1.5, which makes the width 3 times as
    // large.
    m_widthFactor *= (matrix * along).length() / (matrix * up).length();
  }
  m_normal = image.normal();
  m_position.transformBy(matrix);
  m_alignmentPoint.transformBy(matrix);
  return Kvsys::eOk;
}

KvGeExtents3d KvDbText::getGeomExtents() const {
  KvGeExtents3d extents;
  for (const KvGePoint3d& corner : getBoundingPoints()) extents.addPoint(corner);
  return extents;
}

std::optional<KvGePlane> KvDbText::getPlane() const { return KvGePlane(position(), m_normal); }

template <class Self, class Io>
void KvDbText::fileFields(Self& self, Io& io) {
  // In the records of attributes and their definitions, group 73 means something else.
  const int verticalModeCode = self.isA() == KvDbText::desc() ? 73 : 74;
  io.marker(L"ZeRiText");
  filePlanePoint(io, 10, 12, self.m_position, self.m_normal);
  filePositiveSize(io, 40, self.m_height);
  io.string(1, self.m_text);
  fileAngle(io, 50, 140, self.m_rotation);
  filePositiveSize(io, 41, self.m_widthFactor);
  fileChoice(io, 72, self.m_horizontalMode, KvDb::kTextLeft, KvDb::kTextFit);
  filePlanePoint(io, 11, 13, self.m_alignmentPoint, self.m_normal);
  fileUnitVector(io, 210, self.m_normal);
  fileChoice(io, verticalModeCode, self.m_verticalMode, KvDb::kTextBase, KvDb::kTextTop);
}

KV_DEFINE_FILED_FIELDS(KvDbText);
