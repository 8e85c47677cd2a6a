#pragma once

#include <string>

#include "database/enums.h"

// How a drawing is stored.
struct KvDbFileFormat {
  KvDb::FileType type = KvDb::kDwgFile;
  KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion;
  int maintenanceVersion = 0;

  static constexpr bool isKnownVersion(long long number) {
    return number >= KvDb::kOldestVersion && number <= KvDb::kCurrentVersion;
  }

  bool isDxf() const { return type == KvDb::kDxfFile; }
  // Such as "DWG 33", or "DWG 27.25" with a maintenance version.
  std::string name() const {
    return (isDxf() ? "DXF " : "DWG ") + std::to_string(version) +
           (maintenanceVersion != 0 ? "." + std::to_string(maintenanceVersion) : "");
  }

  bool operator==(const KvDbFileFormat&) const = default;
};
