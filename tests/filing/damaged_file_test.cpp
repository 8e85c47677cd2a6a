#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/audit_info.h"
#include "filing/containers/save_plan.h"
#include "filing/drawing_file.h"
#include "filing/sample_objects.h"
#include "support/drawing.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

class DamagedFile : public testing::Test {
 protected:
  DamagedFile() {
    KvDbDatabase& database = m_drawing.database();
    const auto first = makeObject<SampleObject>(SampleValues{2.5, L"first", 77, {1, 2, 3}, {0xAB}});
    database.addKvDbObject(*first, kNullId, 0xA0);
    first->ownedId = database.addKvDbObject(*makeObject<SampleObject>(), first.id(), 0xA1);
    m_drawing.line({0, 0, 0}, {1, 1, 0});
  }

  static std::string errorOfLoading(std::string_view bytes, FileFormat format) {
    return errorOf([&] { kvdbLoadFromBytes(bytes, format.type); });
  }

  SampleClasses m_classes;
  Drawing m_drawing;
};

TEST_F(DamagedFile, EveryTruncationIsAnErrorThatNamesThePlace) {
  for (const FileFormat format : kBothFileTypes) {
    const std::string whole = m_drawing.savedBytes(format);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      // A copy of the exact size, so that the sanitizers see a read past its end.
      const std::vector<char> part(whole.begin(), whole.begin() + size);
      const std::string error = errorOfLoading({part.data(), size}, format);
      ASSERT_TRUE(error.starts_with(format.isDxf() ? "line " : "byte ")) << format << ", " << size << ": " << error;
    }
    EXPECT_THAT(errorOfLoading(whole + "0\nEOF\n", format), HasSubstr("the file goes on after"));
  }
}

TEST_F(DamagedFile, AnyChangedByteGivesAnErrorInOneLineOrADrawingThatWorks) {
  for (const FileFormat format : kBothFileTypes) {
    const std::string whole = m_drawing.savedBytes(format);
    for (std::size_t place = 0; place < whole.size(); ++place) {
      std::string bytes = whole;
      bytes[place] = static_cast<char>(format.isDxf() || place % 2 == 0 ? bytes[place] ^ 1 : 0x7F);
      KvDbLoadedDrawing loaded;
      const std::string error = errorOf([&] { loaded = kvdbLoadFromBytes(bytes, format.type); });
      ASSERT_EQ(error.find('\n'), std::string::npos);
      if (!loaded.database) continue;
      KvDbAuditInfo auditInfo(KvDbAuditInfo::kFixErrors);
      loaded.database->audit(auditInfo);
      ASSERT_EQ(errorOfLoading(kvdbSaveToBytes(*loaded.database, loaded.format), format), "") << place;
    }
  }
}

TEST_F(DamagedFile, DxfErrorsNameTheRecordAndTheLine) {
  struct Case {
    std::string from, to;
    // `linesOn` counts from the first line of `from`.
    int linesOn;
    std::string error;
  };
  const Case cases[] = {
      {" 40\n2.5\n", " 40\nwide\n", 0, "record SAMPLE A0: group 40 needs a real number, not \"wide\""},
      {" 40\n2.5\n", " 40\n1e999\n", 0, "record SAMPLE A0: group 40 needs a real number"},
      {" 40\n2.5\n", " 41\n2.5\n", 0, "record SAMPLE A0: a field is missing"},
      {" 40\n2.5\n", " 85\n2.5\n", 0, "record SAMPLE A0: there is no group 85"},
      {" 40\n2.5\n", "\x1B[2J\n2.5\n", 0, "record SAMPLE A0: \"?[2J\" is not a group code"},
      {" 40\n2.5\n", " 70\n70000\n", 0, "record SAMPLE A0: group 70 needs an integer of its width"},
      {"160\n77\n", "160\n99999999999999999999\n", 0, "record SAMPLE A0: group 160 needs an integer"},
      {" 20\n2\n 30\n3\n", "", 0, "record SAMPLE A0: the point in group 10 has no y"},
      {"310\nAB\n", "310\nABC\n", 0, "record SAMPLE A0: group 310 needs pairs of hexadecimal digits"},
      {"361\nA1\n", "361\nA1\n 90\n1\n", 2, "record SAMPLE A0: it goes on after its last field"},
      {"361\nA1\n", "361\nFFFFFFFFFFFFFFFF\n", 0, "record SAMPLE A0: eValueOutOfRange"},
      {"  5\nA1\n", "  5\nA0\n", 2, "record SAMPLE A0: another record has its handle"},
      {"  5\nA1\n", "  5\n0\n", 2, "record SAMPLE 0: it has no handle"},
      {"  5\nA1\n", "", 0, "record SAMPLE: expected a handle"},
      {"  5\nA0\n330\n0\n", "  5\nA0\n330\nA1\n", 2, "record SAMPLE A0: its owners own each other"},
      {"  5\nA1\n330\nA0\n", "  5\nA1\n330\nA1\n", 2, "record SAMPLE A1: its owners own each other"},
      {" 90\n33\n", " 90\n34\n", 0, "section HEADER: file version 34 is not supported"},
  };
  const std::string whole = m_drawing.savedBytes(dxfFormat());
  for (const auto& [from, to, linesOn, error] : cases) {
    const std::size_t place = whole.find(from);
    ASSERT_NE(place, std::string::npos) << from;
    const auto line = 1 + std::count(whole.begin(), whole.begin() + place, '\n') + linesOn;
    EXPECT_THAT(errorOfLoading(std::string(whole).replace(place, from.size(), to), dxfFormat()),
                HasSubstr("line " + std::to_string(line) + ", " + error));
  }
}

TEST_F(DamagedFile, DwgErrorsNameTheRecordAndTheByte) {
  std::string bytes = m_drawing.savedBytes(dwgFormat());
  // Before a text stand the tag of its type and four bytes of length.
  const std::size_t item = bytes.find("first") - 5;
  bytes.replace(item + 1, 4, "\xFF\xFF\xFF\x7F");
  EXPECT_THAT(errorOfLoading(bytes, dwgFormat()), HasSubstr("byte " + std::to_string(item) + ", record SAMPLE A0: "));
}

TEST_F(DamagedFile, ARootOfTheWrongClassIsRefused) {
  KvDbDatabase& database = m_drawing.database();
  database.header().roots.namedObjectsDictionary = m_drawing.modelSpace();
  for (const FileFormat format : kBothFileTypes) {
    EXPECT_THAT(errorOf([&] { kvdbSaveToBytes(database, format); }), HasSubstr("every drawing has"));
    // The writers alone still write it, as a damaged file would have it.
    const filing::SavePlan plan(database, format);
    const std::string bytes = format.isDxf() ? filing::writeDxf(plan) : filing::writeDwg(plan);
    EXPECT_THAT(errorOfLoading(bytes, format), ContainsRegex("header: .* of the wrong class"));
  }
}

TEST_F(DamagedFile, AnObjectThatClaimsARootDoesNotTakeItAlongWhenErased) {
  KvDbDatabase& database = m_drawing.database();
  auto claimant = makeObject<SampleObject>();
  database.addKvDbObject(*claimant);
  claimant->ownedId = database.blockTableId();
  claimant->erase();
  claimant.close();
  EXPECT_FALSE(database.blockTableId().isErased());
  EXPECT_FALSE(m_drawing.modelSpace().isErased());
  for (const FileFormat format : kBothFileTypes) EXPECT_EQ(errorOfLoading(m_drawing.savedBytes(format), format), "");
}

TEST_F(DamagedFile, CommentsAndOtherLineEndsAreNoDamage) {
  const std::string whole = m_drawing.savedBytes(dxfFormat());
  std::string edited;
  int lines = 0;
  for (const char character : whole) {
    edited += character != '\n' ? std::string(1, character) : ++lines % 2 == 1 ? "\r\n" : "\r\n999\r\na note\r\n";
  }
  EXPECT_EQ(Drawing::loadedFrom(edited, KvDb::kDxfFile).savedBytes(dxfFormat()), whole);
}

}  // namespace
