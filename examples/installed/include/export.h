#pragma once

// What this program gives to others: the drawing, which kvhost and other programs open.

#include <filesystem>

#include <KvDbConstraints/filing/drawing_file.h>

inline void exportDrawing(KvDbDatabase& database, const std::filesystem::path& path) {
  kvdbSaveToFile(database, path, {KvDb::kDxfFile, KvDb::kCurrentVersion});
}
