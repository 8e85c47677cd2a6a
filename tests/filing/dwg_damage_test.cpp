// Binary drawings of the examples: those written before there were checksums, and damage done to a new one.

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filing/drawing_file.h"
#include "filing/sample_objects.h"
#include "support/drawing.h"

namespace {

const std::filesystem::path kLegacyFiles = KV_LEGACY_FILES_FOLDER;

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

Drawing loadedFrom(const char* name, KvDb::FileType type) {
  return Drawing::loadedFrom(contentsOf(kLegacyFiles / name), type);
}

TEST(BinaryDrawings, ThoseWithoutChecksumsStillLoad) {
  for (const char* name : {"showcase.dwg", "every_class-29.dwg", "every_class-33.dwg"}) {
    SCOPED_TRACE(name);
    auto [database, format] = kvdbLoadFromBytes(contentsOf(kLegacyFiles / name), KvDb::kDwgFile);
    // The old file's own bytes are no measure here, as it was written without checksums. Instead
    // the first save is loaded and saved once more, and the two saves must be equal byte for byte.
    const std::string saved = Drawing(std::move(database)).savedBytes(format);
    EXPECT_EQ(Drawing::loadedFrom(saved, KvDb::kDwgFile).savedBytes(format), saved);
  }
  // Both were saved from one drawing. The other holds classes that only another test registers.
  EXPECT_EQ(loadedFrom("showcase.dwg", KvDb::kDwgFile).savedBytes(dxfFormat()),
            loadedFrom("showcase.dxf", KvDb::kDxfFile).savedBytes(dxfFormat()));
}

// Any drawing that loads from a damaged file is saved again and compared with the undamaged one.
TEST(BinaryDrawings, BytesChangedAtRandomNeverLoadAsAnotherDrawing) {
  const std::string whole = loadedFrom("showcase.dwg", KvDb::kDwgFile).savedBytes(dwgFormat());
  constexpr int kDamagedFiles = 300;
  // Each file gets from one to four changes, so both single and combined damage is tried. The
  // fixed seed gives the same damage on each run with the same standard library.
  constexpr int kMostChanges = 4;
  std::mt19937 random(20261229);
  std::uniform_int_distribution<std::size_t> anyPlace(0, whole.size() - 1);
  // Zero is left out because XOR with it would leave the byte as it was.
  std::uniform_int_distribution<int> anyChange(1, 255);
  std::uniform_int_distribution<int> anyCount(1, kMostChanges);

  int refused = 0;
  int loadedAsAnother = 0;
  for (int file = 0; file < kDamagedFiles; ++file) {
    std::string bytes = whole;
    // The set keeps the places distinct. Two changes to one byte could cancel each other, as 0x41
    // ^ 3 ^ 3 is 0x41 again, and the file would be undamaged.
    std::set<std::size_t> places;
    for (const int count = anyCount(random); std::ssize(places) < count;) places.insert(anyPlace(random));
    for (const std::size_t place : places) bytes[place] = static_cast<char>(bytes[place] ^ anyChange(random));

    KvDbLoadedDrawing loaded;
    const std::string error = errorOf([&] { loaded = kvdbLoadFromBytes(bytes, KvDb::kDwgFile); });
    // The assignment happens only when the load returns, so a database that is still null marks a
    // refused file.
    if (!loaded.database) {
      ++refused;
      ASSERT_TRUE(error.starts_with("byte ") && error.find('\n') == std::string::npos) << error;
      continue;
    }
    const Drawing drawing(std::move(loaded.database));
    std::string saved;
    // If the save throws, the text stays empty. It then differs from the whole drawing and counts
    // as another one.
    errorOf([&] { saved = drawing.savedBytes(loaded.format); });
    if (saved != whole) ++loadedAsAnother;
  }
  EXPECT_EQ(loadedAsAnother, 0) << "of " << kDamagedFiles << " damaged files, " << refused << " were refused";
}

}  // namespace
