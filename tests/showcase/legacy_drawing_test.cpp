// Drawings that this host wrote before its DXF records took the layouts that outside readers know: they load, and
// nothing of them is lost on the way through a DXF file of today.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/drawing.h"
#include "support/file_format.h"
#include "support/started_module.h"
#include "surfaces/surface_kinds.h"

namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

KvDb::FileType typeOf(const std::filesystem::path& path) {
  return path.extension() == ".dwg" ? KvDb::kDwgFile : KvDb::kDxfFile;
}

// The version is in the name of a drawing that holds every class; the examples' drawings are of the newest.
int versionOf(const std::filesystem::path& path) {
  const std::string name = path.stem().string();
  const std::size_t dash = name.rfind('-');
  return dash == std::string::npos ? KvDb::kCurrentVersion : std::stoi(name.substr(dash + 1));
}

class LegacyDrawing : public testing::TestWithParam<const char*> {
 protected:
  LegacyDrawing() {
    startedModule();
    // A drawing that holds every class has bodies of edge chamfers and fillets, which are registered only on demand.
    KvDbAssocEdgeChamferActionBody::rxInit();
    KvDbAssocEdgeFilletActionBody::rxInit();
  }
  ~LegacyDrawing() override {
    KvDbAssocEdgeFilletActionBody::rxRow.unregisterClass();
    KvDbAssocEdgeChamferActionBody::rxRow.unregisterClass();
  }

  const std::filesystem::path path = std::filesystem::path(KV_LEGACY_FOLDER) / GetParam();
};

// The DWG records kept their layout, so a drawing's DWG bytes show every field of every object.
TEST_P(LegacyDrawing, KeepsEveryFieldThroughADxfFileOfToday) {
  const int version = versionOf(path);
  const Drawing legacy = Drawing::loadedFrom(contentsOf(path), typeOf(path));
  const std::string dxf = legacy.savedBytes(dxfFormat(version));
  const Drawing again = Drawing::loadedFrom(dxf, KvDb::kDxfFile);
  EXPECT_TRUE(again.savedBytes(dwgFormat(version)) == legacy.savedBytes(dwgFormat(version)));
  EXPECT_TRUE(again.savedBytes(dxfFormat(version)) == dxf);
}

INSTANTIATE_TEST_SUITE_P(, LegacyDrawing,
                         testing::Values("every_class-29.dxf", "every_class-33.dxf", "every_class-29.dwg",
                                         "every_class-33.dwg", "showcase.dxf", "showcase.dwg", "three_arrays.dxf",
                                         "annotated_plate.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& character : name) {
                             if (!std::isalnum(static_cast<unsigned char>(character))) character = '_';
                           }
                           return name;
                         });

}  // namespace
