/*
 * Saves a drawing to bytes in memory and loads a second one from them, without touching the
 * original.
 */
#include "filing/drawing_file.h"
#include "support/drawing.h"
#include "support/started_module.h"

std::string Drawing::savedBytes(FileFormat format) const { return kvdbSaveToBytes(*m_database, format); }

Drawing Drawing::loadedFrom(std::string_view bytes, KvDb::FileType type) {
  // The constructor also starts the module, but only after the bytes have been read.
  startedModule();
  return Drawing(kvdbLoadFromBytes(bytes, type).database);
}

Drawing Drawing::savedAndLoaded(FileFormat format) const { return loadedFrom(savedBytes(format), format.type); }
