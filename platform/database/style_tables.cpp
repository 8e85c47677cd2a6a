/*
 * Holds the properties of layers, linetypes, dimension styles and materials and files them.
 * Getters and setters assert access before they touch a field. Each fileFields is one template for
 * both directions, with Io::kIsReading choosing where they differ, so a change to the order or the
 * codes applies to reading and writing alike. Derived groups are worked out from other data for
 * the benefit of other programs, and their functions store nothing in the record.
 */
#include "database/style_tables.h"

#include <cmath>

#include "database/database.h"
#include "database/dictionary.h"
#include "database/object_ptr.h"
#include "filing/checked_fields.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

// For the records and the material, the first name is also the marker that fileFields files, so
// the two must stay the same.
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
  // A layer without a linetype of its own answers with the database's continuous one. Outside a
  // database there is none to offer, and the id stays null.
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
  // The assertion precedes the assignment, here and in the other setters, so that openedForModify
  // reactors still see the old value.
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

// The lock is bit 4 of the flags, and the other bits are not kept: flags read as 5 give a locked
// layer, which is written back as 4.
template <class Self, class Io>
void KvDbLayerTableRecord::fileFields(Self& self, Io& io) {
  constexpr int kLockedFlag = 4;
  int flags = self.m_isLocked ? kLockedFlag : 0;
  io.marker(L"ZeRiLayerTableRecord");
  fileNameOfKind(self, io);
  io.int16(70, flags);
  KvCmColor::fileFields(self.m_color, io);
  // The name is derived from the id; the linetype itself is filed as the pointer under 344.
  fileDerivedGroup(io, 6, [&] { return KvDbSymbolUtilities::nameOf(self.m_linetypeId, continuousNameStr); });
  io.hardPointer(344, self.m_linetypeId);
  io.int16(370, self.m_lineWeight);
  KvCmTransparency::fileFields(self.m_transparency, io);
  // Has to follow the int16 call, which fills flags when reading.
  if constexpr (Io::kIsReading) self.m_isLocked = (flags & kLockedFlag) != 0;
}

KV_DEFINE_FILED_FIELDS(KvDbLayerTableRecord);

// The reference leads into the record, so it must not be used after the record is gone.
const KvArray<double>& KvDbLinetypeTableRecord::dashLengths() const {
  assertReadEnabled();
  return m_dashLengths;
}

template <class Self, class Io>
void KvDbLinetypeTableRecord::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiLinetypeTableRecord");
  // When this gives false, only the dashes are filed, without the derived groups. Both forms use
  // codes 73 and 49 and must stay in step.
  if (!fileNameOfKind(self, io))
    return io.list(73, self.m_dashLengths, [&](auto& length) { fileReal(io, 49, length); });
  // What other programs read of a linetype besides its dashes: no flags, no description, dashes aligned at the ends of
  // a line, the length of the pattern, and that each dash is a plain one.
  static constexpr std::int64_t kNoFlags = 0;
  static constexpr std::int64_t kAlignedToTheEnds = 'A';
  static constexpr std::int64_t kPlainDash = 0;
  fileDerivedGroup(io, 70, [] { return kNoFlags; });
  fileDerivedGroup(io, 3, [] { return KvString(); });
  fileDerivedGroup(io, 72, [] { return kAlignedToTheEnds; });
  // Lengths may be negative, so their absolute values are added: 0.5 and -0.25 make a pattern of
  // 0.75, not 0.25.
  fileDerivedGroup(io, 40, [&] {
    double length = 0;
    for (const double dash : self.m_dashLengths) length += std::abs(dash);
    return length;
  });
  io.list(73, self.m_dashLengths, [&](auto& length) {
    fileReal(io, 49, length);
    fileDerivedGroup(io, 74, [] { return kPlainDash; });
  });
}

KV_DEFINE_FILED_FIELDS(KvDbLinetypeTableRecord);

// Only a DXF read can end early; the name is then not read and the record stays as it was.
template <class Self, class Io>
void KvDbDimStyleTableRecord::fileFields(Self& self, Io& io) {
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    // Files written before have no part of this kind.
    if (!io.isAt(KvDbDxfFiler::kSubclassMarkerCode)) return;
  }
  io.marker(L"ZeRiDimStyleTableRecord");
  fileNameOfKind(self, io);
}

KV_DEFINE_FILED_FIELDS(KvDbDimStyleTableRecord);

template <class Self, class Io>
void KvDbMaterial::fileFields(Self& self, Io& io) {
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    // Files written before have no fields of a material.
    if (!io.isAt(KvDbDxfFiler::kSubclassMarkerCode)) return;
  }
  io.marker(L"ZeRiMaterial");
  // Other programs know a material by the name in its record.
  fileDerivedGroup(io, 1, [&] {
    // Searches the owning dictionary for the entry with this id and gives its key. Without such an
    // owner or entry, the name is empty.
    if (const auto dictionary = open<KvDbDictionary>(self.ownerId())) {
      for (const auto& [key, id] : dictionary->entries()) {
        if (id == self.objectId()) return key;
      }
    }
    return KvString();
  });
}

KV_DEFINE_FILED_FIELDS(KvDbMaterial);
