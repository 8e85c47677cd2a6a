#pragma once

// Saving and loading drawings. Every failure is a KvError whose message is one line for a person to read; for a damaged
// file it names the record and the place.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "database/database.h"
#include "filing/file_format.h"

struct KvDbLoadedDrawing {
  std::unique_ptr<KvDbDatabase> database;
  KvDbFileFormat format;
};

// Sends `beginSave` or `beginDxfOut`, has every object decompose itself and writes those that are not erased. A drawing
// that holds proxies can be saved only in the format that they came from.
std::string kvdbSaveToBytes(KvDbDatabase& database, KvDbFileFormat format);
// The file is replaced in one step, when all of it is written: a failure leaves the old one.
void kvdbSaveToFile(KvDbDatabase& database, const std::filesystem::path& path, KvDbFileFormat format);

// Reads every record, has every object compose itself and sends `initialDwgFileOpenComplete` or `dxfInComplete`. The
// record of a class that is not registered becomes a proxy.
KvDbLoadedDrawing kvdbLoadFromBytes(std::string_view bytes, KvDb::FileType type);
KvDbLoadedDrawing kvdbLoadFromFile(const std::filesystem::path& path, KvDb::FileType type);

// By the extension, ".dwg" or ".dxf" in any case.
std::optional<KvDb::FileType> kvdbFileTypeOf(const std::filesystem::path& path);
