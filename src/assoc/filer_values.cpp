/*
 * Converts the current DXF group to the number type that the caller names, and takes strings from
 * a DWG filer, where a missing string becomes an exception.
 */
#include "assoc/filer_values.h"

#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"

namespace {

template <class Integer>
Integer currentInteger(const KvDbDxfFiler& filer) {
  // The cast checks no range: 65535 would become -1 as a 16-bit signed value, and as a bool
  // whatever is not 0 is true.
  return static_cast<Integer>(filer.currentGroup().asInteger());
}

}  // namespace

std::int32_t dxfReadInt32(const KvDbDxfFiler& filer) { return currentInteger<std::int32_t>(filer); }
bool dxfReadBool(const KvDbDxfFiler& filer) { return currentInteger<bool>(filer); }
std::int8_t dxfReadInt8(const KvDbDxfFiler& filer) { return currentInteger<std::int8_t>(filer); }
std::uint32_t readDxfUInt32(const KvDbDxfFiler& filer) { return currentInteger<std::uint32_t>(filer); }
std::int16_t readDxfInt16(const KvDbDxfFiler& filer) { return currentInteger<std::int16_t>(filer); }
double readDxfDouble(const KvDbDxfFiler& filer) { return filer.currentGroup().asDouble(); }

KvString dwgReadString(KvDbDwgFiler& filer) {
  std::optional<KvString> text = filer.read<KvString>();
  // kvThrow must not return, since the next line dereferences the text.
  if (!text) kvThrow(filer.atEnd() ? Kvsys::eEndOfData : Kvsys::eWrongItemType);
  return std::move(*text);
}
