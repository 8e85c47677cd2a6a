#include "entities/entity.h"

#include "database/block_table.h"
#include "database/database.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "filing/checked_fields.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbEntity, rx::abstract(L"ZeRiEntity"));

KvDbObjectId KvDbEntity::blockId() const {
  const auto owner = open<KvDbEntity>(ownerId(), kForRead, kOpenErased);
  const KvDbObjectId id = owner ? owner->ownerId() : ownerId();
  return id.isKindOf(KvDbBlockTableRecord::desc()) ? id : kNullId;
}

KvString KvDbEntity::layer() const { return KvDbSymbolUtilities::nameOf(layerId(), layerZeroNameStr); }
KvString KvDbEntity::linetype() const { return KvDbSymbolUtilities::nameOf(linetypeId(), byLayerNameStr); }

template <class T>
void KvDbEntity::setProperty(T KvDbEntityProperties::*property, const T& value) {
  writable(m_properties).*property = value;
  forEachSubentity([&](KvDbEntity& part) { part.writable(part.m_properties).*property = value; });
}

void KvDbEntity::setLayer(KvDbObjectId layerId) { setProperty(&KvDbEntityProperties::layerId, layerId); }
void KvDbEntity::setLinetype(KvDbObjectId linetypeId) { setProperty(&KvDbEntityProperties::linetypeId, linetypeId); }
void KvDbEntity::setMaterial(KvDbObjectId materialId) { setProperty(&KvDbEntityProperties::materialId, materialId); }
void KvDbEntity::setLinetypeScale(double scale) { setProperty(&KvDbEntityProperties::linetypeScale, scale); }
void KvDbEntity::setColor(const KvCmColor& color) { setProperty(&KvDbEntityProperties::color, color); }
void KvDbEntity::setLineWeight(KvDb::LineWeight weight) { setProperty(&KvDbEntityProperties::lineWeight, weight); }

void KvDbEntity::setTransparency(KvCmTransparency transparency) {
  setProperty(&KvDbEntityProperties::transparency, transparency);
}

void KvDbEntity::setPlotStyleName(KvDb::PlotStyleNameType type) {
  setProperty(&KvDbEntityProperties::plotStyleName, type);
}

void KvDbEntity::setVisibility(KvDb::Visibility visibility) {
  setProperty(&KvDbEntityProperties::visibility, visibility);
}

void KvDbEntity::setProperties(const KvDbEntityProperties& properties) {
  writable(m_properties) = properties;
  forEachSubentity([&](KvDbEntity& part) { part.writable(part.m_properties) = properties; });
}

void KvDbEntity::setDatabaseDefaults(const KvDbDatabase* source) {
  if (!source) source = database() ? database() : kvdbHostApplicationServices()->workingDatabase();
  if (!source) return;
  const KvDbDatabaseVariables& variables = source->variables();
  KvDbEntityProperties defaults;
  defaults.layerId = variables.currentLayer;
  defaults.linetypeId = variables.currentLinetype;
  defaults.linetypeScale = variables.currentLinetypeScale;
  defaults.color = variables.currentColor;
  defaults.lineWeight = variables.currentLineWeight;
  setProperties(defaults);
}

// How far from 1 the length of a vector may be that counts as a unit vector already.
static constexpr double kUnitLengthTolerance = 1e-14;

Kvsys::ErrorStatus KvDbEntity::setUnitVector(KvGeVector3d& field, const KvGeVector3d& direction) {
  const double length = direction.length();
  if (!std::isfinite(length) || direction.isZeroLength()) return Kvsys::eInvalidInput;
  // A unit vector is kept to the last bit, so that setting what was read changes nothing.
  writable(field) = std::abs(length - 1) <= kUnitLengthTolerance ? direction : direction / length;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbEntity::setSize(double& field, double size) {
  if (!std::isfinite(size) || size < 0) return Kvsys::eInvalidInput;
  writable(field) = size;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbEntity::setPositiveSize(double& field, double size) {
  return size > 0 ? setSize(field, size) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbEntity::transformBy(const KvGeMatrix3d&) { return Kvsys::eNotApplicable; }

KvGeExtents3d KvDbEntity::extentsUnder(const KvGeMatrix3d& matrix) const {
  return getGeomExtents().transformBy(matrix);
}

template <class Self, class Io>
void KvDbEntity::fileFields(Self& self, Io& io) {
  auto& properties = self.m_properties;
  io.marker(L"ZeRiEntity");
  fileDerivedGroup(io, 67,
                   [&] { return std::int64_t{self.database() && self.blockId() == self.database()->paperSpaceId()}; });
  fileDerivedGroup(io, 8, [&] { return self.layer(); });
  io.hardPointer(343, properties.layerId);
  fileDerivedGroup(io, 6, [&] { return self.linetype(); });
  io.hardPointer(344, properties.linetypeId);
  io.hardPointer(347, properties.materialId);
  KvCmColor::fileFields(properties.color, io);
  io.int16(370, properties.lineWeight);
  fileReal(io, 48, properties.linetypeScale);
  io.int16(60, properties.visibility);
  KvCmTransparency::fileFields(properties.transparency, io);
  io.int16(380, properties.plotStyleName);
}

KV_DEFINE_FILED_FIELDS(KvDbEntity);
