/*
 * Files a database's roots and variables as DWG or DXF, with one list of fields for reading and
 * writing. Each public method wraps its filer in a record reader or writer and hands it to
 * fileHeader, which goes through the roots first and the variables after them. The order of the
 * calls is the order of the values in the file, so adding, moving or dropping a call changes the
 * format for both directions at once. The ids are only filed here; whether they lead to objects of
 * the proper classes is for KvDbDatabase::hasSoundRoots to tell.
 */
#include "database/database_header.h"

#include "filing/checked_fields.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

// Files the name that DXF puts before a value, and answers `io` for the value.
template <class Io>
Io& named(Io& io, [[maybe_unused]] const KvString& name) {
  // DWG gets no name, so there the order alone tells values apart. A DXF reader overwrites `filed`
  // with the name in the file, and a name other than the expected one fails with eWrongDxfGroup.
  if constexpr (Io::kIsDxf) {
    KvString filed = name;
    io.string(9, filed);
    io.require(filed == name, Kvsys::eWrongDxfGroup);
  }
  return io;
}

// Roots is deduced as const for a writer and as mutable for a reader, which lets one body serve
// both.
template <class Roots, class Io>
void fileRoots(Roots& roots, Io& io) {
  named(io, L"$KVNAMEDOBJECTS").hardOwner(360, roots.namedObjectsDictionary);
  named(io, L"$KVBLOCKS").hardOwner(360, roots.blockTable);
  named(io, L"$KVLAYERS").hardOwner(360, roots.layerTable);
  named(io, L"$KVLINETYPES").hardOwner(360, roots.linetypeTable);
  named(io, L"$KVDIMSTYLES").hardOwner(360, roots.dimStyleTable);
  named(io, L"$KVMATERIALS").hardOwner(360, roots.materialDictionary);
  // From here on the roots are pointers and not owned ids, because each lies in one of the tables
  // or dictionaries above.
  named(io, L"$KVMODELSPACE").hardPointer(340, roots.modelSpace);
  named(io, L"$KVPAPERSPACE").hardPointer(340, roots.paperSpace);
  named(io, L"$KVLAYERZERO").hardPointer(340, roots.layerZero);
  named(io, L"$KVBYBLOCKLINETYPE").hardPointer(340, roots.byBlockLinetype);
  named(io, L"$KVBYLAYERLINETYPE").hardPointer(340, roots.byLayerLinetype);
  named(io, L"$KVCONTINUOUSLINETYPE").hardPointer(340, roots.continuousLinetype);
  named(io, L"$KVSTANDARDDIMSTYLE").hardPointer(340, roots.standardDimStyle);
  named(io, L"$KVBYBLOCKMATERIAL").hardPointer(340, roots.byBlockMaterial);
}

template <class Color, class Io>
void fileCurrentColor(Color& color, Io& io) {
  // Marks a color that is not given by RGB. Both groups are filed in either case, so the count of
  // values stays the same; on reading, the index matters only when the second group is -1.
  constexpr int kNoRgb = -1;
  int index = color.colorIndex();
  int rgb = color.colorMethod() == KvCmColor::kByColor ? color.rgb() : kNoRgb;
  named(io, L"$CECOLOR").int16(62, index);
  named(io, L"$KVRGBCOLOR").int32(90, rgb);
  if constexpr (Io::kIsReading) {
    // Takes one byte out of `rgb`: 0xFF8000 gives 255 for place 2 (red), 128 for place 1 and 0 for
    // place 0.
    const auto byte = [&](int place) { return static_cast<std::uint8_t>(rgb >> 8 * place); };
    color = rgb == kNoRgb ? KvCmColor::fromIndex(index) : KvCmColor::fromRGB(byte(2), byte(1), byte(0));
  }
}

// The prefix tells the two systems apart, as in "$UCSORG" and "$PUCSORG". The normal is not filed,
// since KvDbUcs computes it from the axes.
template <class Ucs, class Io>
void fileUcs(Ucs& ucs, const KvString& prefix, Io& io) {
  filePoint(named(io, prefix + L"ORG"), 10, ucs.origin);
  fileVector(named(io, prefix + L"XDIR"), 10, ucs.xAxis);
  fileVector(named(io, prefix + L"YDIR"), 10, ucs.yAxis);
}

template <class Settings, class Io>
void fileSmartCenter(Settings& settings, Io& io) {
  named(io, L"$KVCENTERCROSSLENGTH").string(1, settings.crossHairLength);
  named(io, L"$KVCENTERCROSSGAP").string(1, settings.crossHairGap);
  fileReal(named(io, L"$KVCENTEROVERSHOOT"), 40, settings.overshoot);
  named(io, L"$KVCENTEREXTENSIONS").boolean(290, settings.hasExtensionLines);
  // Layer and linetype go by name and not by id, so they need not exist in the drawing.
  named(io, L"$KVCENTERLAYER").string(1, settings.layerName);
  named(io, L"$KVCENTERLINETYPE").string(1, settings.linetypeName);
  named(io, L"$KVCENTERLINETYPEFILE").string(1, settings.linetypeFileName);
  fileReal(named(io, L"$KVCENTERLINETYPESCALE"), 40, settings.linetypeScale);
}

// Takes `io` by value so that callers can pass a temporary; the helpers take it by reference, so
// the status returned covers them all.
template <class Header, class Io>
Kvsys::ErrorStatus fileHeader(Header& header, Io io) {
  fileRoots(header.roots, io);
  auto& variables = header.variables;
  named(io, L"$KVSPACE").hardPointer(340, variables.currentSpace);
  named(io, L"$KVLAYER").hardPointer(340, variables.currentLayer);
  named(io, L"$KVLINETYPE").hardPointer(340, variables.currentLinetype);
  named(io, L"$KVDIMSTYLE").hardPointer(340, variables.currentDimStyle);
  fileCurrentColor(variables.currentColor, io);
  fileReal(named(io, L"$CELTSCALE"), 40, variables.currentLinetypeScale);
  named(io, L"$CELWEIGHT").int16(370, variables.currentLineWeight);
  fileUcs(variables.modelUcs, L"$UCS", io);
  fileUcs(variables.paperUcs, L"$PUCS", io);
  fileSmartCenter(variables.smartCenter, io);
  return io.status();
}

}  // namespace

Kvsys::ErrorStatus KvDbDatabaseHeader::dwgInFields(KvDbDwgFiler& filer) {
  return fileHeader(*this, DwgRecordReader(filer, Kvsys::eDamagedFile));
}

Kvsys::ErrorStatus KvDbDatabaseHeader::dwgOutFields(KvDbDwgFiler& filer) const {
  return fileHeader(*this, DwgRecordWriter(filer));
}

Kvsys::ErrorStatus KvDbDatabaseHeader::dxfInFields(KvDbDxfFiler& filer) {
  return fileHeader(*this, DxfRecordReader(filer, Kvsys::eWrongDxfGroup));
}

Kvsys::ErrorStatus KvDbDatabaseHeader::dxfOutFields(KvDbDxfFiler& filer) const {
  return fileHeader(*this, DxfRecordWriter(filer));
}
