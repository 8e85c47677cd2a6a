#include "database/style_tables.h"

#include "database/database.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbLayerTableRecord, rx::filed(L"ZeRiLayerTableRecord", L"LAYER"));
KV_DEFINE_HOST_CLASS(KvDbLinetypeTableRecord, rx::filed(L"ZeRiLinetypeTableRecord", L"LTYPE"));
KV_DEFINE_HOST_CLASS(KvDbDimStyleTableRecord, rx::filed(L"ZeRiDimStyleTableRecord", L"DIMSTYLE"));
KV_DEFINE_HOST_CLASS(KvDbLayerTable, rx::filed(L"ZeRiLayerTable", L"LAYER_TABLE"));
KV_DEFINE_HOST_CLASS(KvDbLinetypeTable, rx::filed(L"ZeRiLinetypeTable", L"LTYPE_TABLE"));
KV_DEFINE_HOST_CLASS(KvDbDimStyleTable, rx::filed(L"ZeRiDimStyleTable", L"DIMSTYLE_TABLE"));
KV_DEFINE_HOST_CLASS(KvDbMaterial, rx::filed(L"ZeRiMaterial", L"MATERIAL"));

bool KvDbLayerTableRecord::isLocked() const {
  assertReadEnabled();
  return m_isLocked;
}

KvCmColor KvDbLayerTableRecord::color() const {
  assertReadEnabled();
  return m_color;
}

KvDbObjectId KvDbLayerTableRecord::linetypeObjectId() const {
  assertReadEnabled();
  return m_linetypeId.isNull() && database() ? database()->continuousLinetype() : m_linetypeId;
}

KvDb::LineWeight KvDbLayerTableRecord::lineWeight() const {
  assertReadEnabled();
  return m_lineWeight;
}

KvCmTransparency KvDbLayerTableRecord::transparency() const {
  assertReadEnabled();
  return m_transparency;
}

void KvDbLayerTableRecord::setIsLocked(bool isLocked) {
  assertWriteEnabled();
  m_isLocked = isLocked;
}

void KvDbLayerTableRecord::setColor(const KvCmColor& color) {
  assertWriteEnabled();
  m_color = color;
}

void KvDbLayerTableRecord::setLinetypeObjectId(KvDbObjectId linetypeId) {
  assertWriteEnabled();
  m_linetypeId = linetypeId;
}

void KvDbLayerTableRecord::setLineWeight(KvDb::LineWeight weight) {
  assertWriteEnabled();
  m_lineWeight = weight;
}

void KvDbLayerTableRecord::setTransparency(KvCmTransparency transparency) {
  assertWriteEnabled();
  m_transparency = transparency;
}

template <class Self, class Io>
void KvDbLayerTableRecord::fileFields(Self& self, Io& io) {
  constexpr int kLockedFlag = 4;
  int flags = self.m_isLocked ? kLockedFlag : 0;
  io.marker(L"ZeRiLayerTableRecord");
  io.int16(70, flags);
  KvCmColor::fileFields(self.m_color, io);
  fileDerivedGroup(io, 6, [&] { return KvDbSymbolUtilities::nameOf(self.m_linetypeId, continuousNameStr); });
  io.hardPointer(344, self.m_linetypeId);
  io.int16(370, self.m_lineWeight);
  KvCmTransparency::fileFields(self.m_transparency, io);
  if constexpr (Io::kIsReading) self.m_isLocked = (flags & kLockedFlag) != 0;
}

KV_DEFINE_FILED_FIELDS(KvDbLayerTableRecord);

const KvArray<double>& KvDbLinetypeTableRecord::dashLengths() const {
  assertReadEnabled();
  return m_dashLengths;
}

template <class Self, class Io>
void KvDbLinetypeTableRecord::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiLinetypeTableRecord");
  io.list(73, self.m_dashLengths, [&](auto& length) { io.real(49, length); });
}

KV_DEFINE_FILED_FIELDS(KvDbLinetypeTableRecord);
