#pragma once

#include <cstdlib>

#include "database/enums.h"

// The version in which the examples save their drawings: the newest, unless KV_FILE_VERSION names another, as the test
// does that has an outside reader open the drawings at each end of the range. A version that cannot be saved fails the
// save.
inline KvDb::KvDbDwgVersion savedVersion() {
  const char* const named = std::getenv("KV_FILE_VERSION");
  return named ? KvDb::KvDbDwgVersion(std::strtol(named, nullptr, 10)) : KvDb::kCurrentVersion;
}
