/*
 * Holds what all dimensions share: definition points, text, normal and style, with their
 * transformation, extents and filing. Subclasses supply the measurement, the default text position
 * and any angles, and this code calls them back for these while filing, bounding or transforming.
 */
#include "entities/dimensions/dimension.h"

#include "database/database.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbDimension, rx::abstract(L"ZeRiDimension"));

namespace {

// Added to the kind in group 70. An aligned dimension, kind 1, with a text position of its own has
// 129 there.
constexpr int kOwnTextPositionBit = 128;

}  // namespace

void KvDbDimension::setTextPosition(const KvGePoint3d& position) {
  writable(m_textPosition) = position;
  m_hasOwnTextPosition = true;
}

void KvDbDimension::setDatabaseDefaults(const KvDbDatabase* source) {
  // Without a given source, the dimension's own database comes first, then the working database.
  // With neither, nothing changes.
  if (!source) source = database() ? database() : kvdbHostApplicationServices()->workingDatabase();
  if (!source) return;
  KvDbEntity::setDatabaseDefaults(source);
  setDimensionStyle(source->variables().currentDimStyle);
}

Kvsys::ErrorStatus KvDbDimension::transformBy(const KvGeMatrix3d& matrix) {
  // Built from the old normal, so it has to come before m_normal is replaced. A refusal below
  // leaves the dimension unchanged.
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kKeepNormal);
  if (!image.keepsShapes()) return Kvsys::eNotApplicable;
  for (KvGePoint3d& point : writable(m_points)) point.transformBy(matrix);
  // Moved even while the default position is in use and this value is not shown.
  m_textPosition.transformBy(matrix);
  m_normal = image.normal();
  // Lets a subclass restate its angles, which are measured from an axis that depends on the
  // normal.
  transformAngles(image);
  return Kvsys::eOk;
}

KvGeExtents3d KvDbDimension::getGeomExtents() const {
  KvGeExtents3d extents;
  for (const KvGePoint3d& point : readable(m_points)) extents.addPoint(point);
  return extents.addPoint(textPosition());
}

// A handle of 0x2F gives the name *D2F.
KvString KvDbDimension::geometryBlockName() const {
  // Anonymous, and unique since the handle is.
  return KvString::format(L"*D%llX", static_cast<unsigned long long>(objectId().handle()));
}

std::optional<KvGePlane> KvDbDimension::getPlane() const { return KvGePlane(point(0), m_normal); }

template <class Self, class Io>
void KvDbDimension::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiDimension");
  fileDerivedGroup(io, 2, [&] { return self.geometryBlockName(); });
  filePoint(io, 10, self.m_points[0]);
  // Group 11 has the position shown, default or own, in the plane's coordinates. The stored field
  // is filed in group 110.
  fileDerivedGroup(io, 11, [&] { return KvGeMatrix3d::worldToPlane(self.m_normal) * self.textPosition(); });
  filePoint(io, 110, self.m_textPosition);
  fileFlag(io, 70, self.m_hasOwnTextPosition, kOwnTextPositionBit, static_cast<int>(self.m_kind) | self.kindFlags());
  fileDerivedGroup(io, 42, [&] { return self.measurement(); });
  io.string(1, self.m_text);
  filePositiveSize(io, 140, self.m_textHeight);
  fileUnitVector(io, 210, self.m_normal);
  // Readers take a dimension without a style for one of the standard style.
  if (!self.m_styleId.isNull() || Io::kIsReading) {
    fileDerivedGroup(io, 3, [&] { return KvDbSymbolUtilities::nameOf(self.m_styleId); });
  }
  // The name above is derived; this pointer is what files the style itself.
  io.hardPointer(340, self.m_styleId);
  io.boolean(290, self.m_isConstraintObject);
}

KV_DEFINE_FILED_FIELDS(KvDbDimension);
