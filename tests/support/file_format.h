#pragma once

#include <ostream>

#include "filing/file_format.h"

using FileFormat = KvDbFileFormat;

constexpr FileFormat dwgFormat(int version = KvDb::kCurrentVersion) {
  return {KvDb::kDwgFile, KvDb::KvDbDwgVersion{version}};
}
constexpr FileFormat dxfFormat(int version = KvDb::kCurrentVersion) {
  return {KvDb::kDxfFile, KvDb::KvDbDwgVersion{version}};
}

// Both formats, at the versions between which the module's records differ and at the newest.
inline constexpr FileFormat kEveryFileFormat[] = {dwgFormat(29), dwgFormat(30), dwgFormat(31), dwgFormat(33),
                                                  dxfFormat(29), dxfFormat(30), dxfFormat(31), dxfFormat(33)};
// For what does not depend on the version.
inline constexpr FileFormat kBothFileTypes[] = {dwgFormat(), dxfFormat()};

inline std::ostream& operator<<(std::ostream& out, const FileFormat& format) { return out << format.name(); }
