/*
 * Takes a drawing from memory to bytes or a file and back, and tells the editor reactors about it.
 * Saving checks the version and the root objects, sends the event, lets the objects decompose,
 * builds a SavePlan and hands that to the writer for the format. Loading runs the reader first and
 * sends its event afterwards. The file variants wrap the byte variants' work and put the path
 * before any error message.
 */
#include "filing/drawing_file.h"

#include "database/events.h"
#include "filing/containers/container_reader.h"
#include "filing/containers/save_plan.h"
#include "filing/containers/whole_file.h"

namespace {

void decomposeObjects(KvDbDatabase& database, KvDbFileFormat format) {
  for (const KvDbObjectId id : database.objectIds()) {
    filing::runInContext([&] { return "object " + filing::hexOf(id.handle()); },
                         [&] {
                           const auto object = open(id, kForWrite);
                           if (object) object->decomposeForSave(format.type, format.version);
                           // The status is constant, so a failure gets the object's handle in
                           // front only when it is thrown as a KvError.
                           return Kvsys::eOk;
                         });
  }
}

std::string save(KvDbDatabase& database, KvDbFileFormat format, const KvString& fileName) {
  // This test and the next precede the event, so reactors do not hear of a save that is refused
  // here.
  if (!KvDbFileFormat::isKnownVersion(format.version)) {
    throw KvError(Kvsys::eUnsupportedVersion, format.name() + " is not supported");
  }
  // Such a drawing would not read again.
  if (!database.hasSoundRoots()) {
    throw KvError(Kvsys::eWasErased, "an object that every drawing has is erased or missing");
  }
  kvrxNotifyEvent([&](KvEditorReactor& reactor) {
    format.isDxf() ? reactor.beginDxfOut(database) : reactor.beginSave(database, fileName);
  });
  // Must come before the plan, which lists ids and classes once: an object added or erased while
  // decomposing would otherwise be missed.
  decomposeObjects(database, format);
  const filing::SavePlan plan(database, format);
  return format.isDxf() ? filing::writeDxf(plan) : filing::writeDwg(plan);
}

template <class Operation>
auto namingTheFile(const char* failure, const std::filesystem::path& path, Operation operation) {
  try {
    return operation();
  } catch (const KvError& error) {
    throw KvError(error.status(), failure + path.string() + ": " + error.what());
  }
}

}  // namespace

// There is no file, so beginSave gets an empty name.
std::string kvdbSaveToBytes(KvDbDatabase& database, KvDbFileFormat format) { return save(database, format, {}); }

void kvdbSaveToFile(KvDbDatabase& database, const std::filesystem::path& path, KvDbFileFormat format) {
  // The save is an argument and so finishes before replaceWholeFile starts; if it throws, the disk
  // has not been touched.
  namingTheFile("cannot write ", path,
                [&] { filing::replaceWholeFile(path, save(database, format, KvString::fromUtf8(path.string()))); });
}

KvDbLoadedDrawing kvdbLoadFromBytes(std::string_view bytes, KvDb::FileType type) {
  const bool isDxf = type == KvDb::kDxfFile;
  KvDbLoadedDrawing drawing = (isDxf ? filing::makeDxfReader(bytes) : filing::makeDwgReader(bytes))->load();
  // Reached only when loading succeeded, so reactors get a database that has been read completely.
  kvrxNotifyEvent([&](KvEditorReactor& reactor) {
    isDxf ? reactor.dxfInComplete(*drawing.database) : reactor.initialDwgFileOpenComplete(*drawing.database);
  });
  return drawing;
}

KvDbLoadedDrawing kvdbLoadFromFile(const std::filesystem::path& path, KvDb::FileType type) {
  // The string is a temporary that lives until kvdbLoadFromBytes returns, which keeps the reader's
  // view of it valid.
  return namingTheFile("cannot read ", path, [&] { return kvdbLoadFromBytes(filing::readWholeFile(path), type); });
}

std::optional<KvDb::FileType> kvdbFileTypeOf(const std::filesystem::path& path) {
  // Only the last extension counts: "a.dwg.bak" gives ".bak" and so no type.
  const KvString extension = KvString::fromUtf8(path.extension().string());
  if (extension.equalsNoCase(L".dwg")) return KvDb::kDwgFile;
  if (extension.equalsNoCase(L".dxf")) return KvDb::kDxfFile;
  return std::nullopt;
}
