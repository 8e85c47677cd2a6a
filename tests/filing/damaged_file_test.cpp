#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/audit_info.h"
#include "database/block_table.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/line.h"
#include "filing/containers/messages.h"
#include "filing/containers/save_plan.h"
#include "filing/drawing_file.h"
#include "filing/dwg_bytes.h"
#include "filing/sample_objects.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// No file holds a handle as large, since its seed would go beyond what a signed 64-bit number holds.
constexpr KvDbHandle kHandleLimit = 0x7FFFFFFFFFFFFFFF;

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

// In DWG the checksums are renewed after the change, so that the changed byte reaches what lies behind them.
TEST_F(DamagedFile, AnyChangedByteGivesAnErrorInOneLineOrADrawingThatWorks) {
  for (const FileFormat format : kBothFileTypes) {
    const std::string whole = m_drawing.savedBytes(format);
    const std::vector<DwgPart> parts = format.isDxf() ? std::vector<DwgPart>() : partsOf(whole);
    for (std::size_t place = 0; place < whole.size(); ++place) {
      std::string bytes = whole;
      bytes[place] = static_cast<char>(format.isDxf() || place % 2 == 0 ? bytes[place] ^ 1 : 0x7F);
      renewChecksums(bytes, parts);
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
      {"361\nA1\n", "361\n7FFFFFFFFFFFFFFF\n", 0, "record SAMPLE A0: eValueOutOfRange"},
      {"  5\nA1\n", "  5\nFFFFFFFFFFFFFFFF\n", 2, "record SAMPLE FFFFFFFFFFFFFFFF: eValueOutOfRange"},
      {"  5\nA1\n", "  5\n7FFFFFFFFFFFFFFF\n", 2, "record SAMPLE 7FFFFFFFFFFFFFFF: eValueOutOfRange"},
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

// Each case changes the bytes of one record and gives it a checksum that matches again, as if the damage had been
// there before the file was written.
TEST_F(DamagedFile, DwgErrorsNameTheRecordAndTheByte) {
  const std::string whole = m_drawing.savedBytes(dwgFormat());
  // Before a text stand the tag of its type and four bytes of length.
  const std::size_t textItem = whole.find("first") - 5;
  // The item of the sample's reference to the object that it owns: a tag, then the handle.
  const std::size_t ownedItem = whole.find(bytesOfHandle(0xA1)) - 1;
  const std::size_t secondRecord = placeOfRecord(whole, 0xA1);
  // The record begins with the item of its class index, then that of its handle.
  const std::size_t secondHandle = secondRecord + 6;
  struct Case {
    std::size_t place;
    std::string bytes;
    KvDbHandle record;
    std::string error;
  };
  const Case cases[] = {
      {textItem + 1, "\xFF\xFF\xFF\x7F", 0xA0, "byte " + std::to_string(textItem) + ", record SAMPLE A0: "},
      {ownedItem + 1, bytesOfHandle(~KvDbHandle{0}), 0xA0, "record SAMPLE A0: eValueOutOfRange"},
      {ownedItem + 1, bytesOfHandle(kHandleLimit), 0xA0, "record SAMPLE A0: eValueOutOfRange"},
      {secondHandle, bytesOfHandle(~KvDbHandle{0}), ~KvDbHandle{0}, "record SAMPLE FFFFFFFFFFFFFFFF: eValueOutOfRange"},
      {secondHandle, bytesOfHandle(kHandleLimit), kHandleLimit, "record SAMPLE 7FFFFFFFFFFFFFFF: eValueOutOfRange"},
  };
  for (const auto& [place, bytes, record, error] : cases) {
    std::string damaged = whole;
    damaged.replace(place, bytes.size(), bytes);
    renewChecksumOfRecord(damaged, record);
    EXPECT_THAT(errorOfLoading(damaged, dwgFormat()), HasSubstr(error)) << place;
  }
}

TEST_F(DamagedFile, NoHandleReachesTheLimitOfWhatFilesHold) {
  KvDbDatabase& database = m_drawing.database();
  // Its empty block in a DXF file takes a handle past the limit, as the records of the frame do.
  const KvDbObjectId dimension =
      m_drawing.add<KvDbRotatedDimension>(0.0, KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), KvGePoint3d(0, 5, 0));
  const KvDbObjectId last = database.addKvDbObject(*makeObject<SampleObject>(), kNullId, kHandleLimit - 1);
  EXPECT_EQ(statusThrownBy([&] { database.addKvDbObject(*makeObject<SampleObject>()); }), Kvsys::eValueOutOfRange);
  EXPECT_EQ(statusThrownBy([&] { database.idOfFiledHandle(kHandleLimit); }), Kvsys::eValueOutOfRange);
  EXPECT_EQ(database.handleSeed(), kHandleLimit);
  for (const FileFormat format : kBothFileTypes) {
    const Drawing loaded = Drawing::loadedFrom(m_drawing.savedBytes(format), format.type);
    EXPECT_TRUE(loaded.counterpartOf(last)) << format;
    EXPECT_TRUE(loaded.counterpartOf(dimension)) << format;
    EXPECT_EQ(loaded.database().handleSeed(), kHandleLimit) << format;
  }
}

// A DXF file gives each dimension an empty block for other programs, with a handle from the next one on, which loading
// passes over. Damage that lowers the next handle must not have a block of the drawing passed over with them.
TEST_F(DamagedFile, ABlockOfTheDrawingIsNotTakenForADimensionsEmptyBlock) {
  const KvDbObjectId block = m_drawing.block();
  m_drawing.addTo<KvDbLine>(block, KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
  const KvDbObjectId dimension =
      m_drawing.add<KvDbRotatedDimension>(0.0, KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), KvGePoint3d(0, 5, 0));
  std::string text = m_drawing.savedBytes(dxfFormat());
  const std::string seed = "$KVNEXTHANDLE\n  5\n" + filing::hexOf(m_drawing.database().handleSeed()) + '\n';
  const std::size_t place = text.find(seed);
  ASSERT_NE(place, std::string::npos);
  text.replace(place, seed.size(), "$KVNEXTHANDLE\n  5\n" + filing::hexOf(block.handle()) + '\n');

  const Drawing loaded = Drawing::loadedFrom(text, KvDb::kDxfFile);
  const auto loadedBlock = open<KvDbBlockTableRecord>(loaded.counterpartOf(block));
  ASSERT_TRUE(loadedBlock);
  EXPECT_EQ(loadedBlock->entityIds().length(), 1);
  EXPECT_TRUE(open<KvDbRotatedDimension>(loaded.counterpartOf(dimension)));
  EXPECT_EQ(loaded.savedBytes(dxfFormat()), m_drawing.savedBytes(dxfFormat()));
}

// A file whose next free handle is beyond the limit cannot come from this host: the test renews the checksums.
TEST_F(DamagedFile, ANextFreeHandleBeyondTheLimitIsRefusedWhereItStands) {
  const std::string dwg = m_drawing.savedBytes(dwgFormat());
  const std::string dxf = m_drawing.savedBytes(dxfFormat());
  // The preamble begins after the 16 bytes of the signature; before the handle's bytes stand the version's item, 3
  // bytes, the maintenance version's, 5, and the handle's tag.
  constexpr std::size_t kPreamble = 16;
  constexpr std::size_t kSeedBytes = kPreamble + 3 + 5 + 1;
  // Lines 1 to 4 open the section, 5 to 8 give the release, 9 to 16 the two versions, and 17 and 18 name the next free
  // handle, whose group begins on line 19.
  const std::string kSeedGroup = "$KVNEXTHANDLE\n  5\n";
  const std::pair<KvDbHandle, std::string> seeds[] = {{kHandleLimit + 1, "8000000000000000"},
                                                      {~KvDbHandle{0}, "FFFFFFFFFFFFFFFF"}};
  for (const auto& [seed, hexadecimal] : seeds) {
    std::string damagedDwg = dwg;
    damagedDwg.replace(kSeedBytes, sizeof seed, bytesOfHandle(seed));
    renewChecksums(damagedDwg, partsOf(dwg));
    EXPECT_THAT(errorOfLoading(damagedDwg, dwgFormat()), HasSubstr("byte 16: the next free handle: eValueOutOfRange"));

    std::string damagedDxf = dxf;
    const std::size_t value = dxf.find(kSeedGroup) + kSeedGroup.size();
    damagedDxf.replace(value, dxf.find('\n', value) - value, hexadecimal);
    EXPECT_THAT(errorOfLoading(damagedDxf, dxfFormat()),
                HasSubstr("line 19, section HEADER: the next free handle: eValueOutOfRange"));
  }
}

TEST_F(DamagedFile, ADwgPartThatDoesNotMatchItsChecksumIsNamedWithTheByteWhereItBegins) {
  const std::string whole = m_drawing.savedBytes(dwgFormat());
  const auto records = std::to_string(m_drawing.database().objectIds().size());
  // The signature takes 16 bytes, the version, the maintenance version and the next handle 3 + 5 + 9 and their
  // checksum 5. The header's block begins with its tag and its length.
  constexpr std::size_t kHeader = 38;
  constexpr std::size_t kHeaderFields = kHeader + 5;
  const auto sample = std::to_string(placeOfRecord(whole, 0xA0));
  // The sample and the object that it owns come before the line, the last record.
  const auto sampleNumber = std::to_string(m_drawing.database().objectIds().size() - 2);
  const std::pair<std::size_t, std::string> cases[] = {
      {17, "byte 16: the preamble"},  // the version, 33, reads 32
      {kHeaderFields, "byte 38: the header"},
      {whole.find("first"), "byte " + sample + ": record " + sampleNumber + " of " + records},
      {whole.size() - 1, ": record " + records + " of " + records},
  };
  for (const auto& [place, part] : cases) {
    std::string damaged = whole;
    damaged[place] ^= 1;
    KvDbLoadedDrawing loaded;
    const std::string error = errorOf([&] { loaded = kvdbLoadFromBytes(damaged, KvDb::kDwgFile); });
    EXPECT_THAT(error, HasSubstr(part + " is damaged: its checksum does not match")) << place;
    EXPECT_FALSE(loaded.database);
  }
}

// The signature of a file without checksums is that of a new file without " 2".
TEST_F(DamagedFile, ADwgFileMadeToLookOlderIsRefused) {
  const std::string whole = m_drawing.savedBytes(dwgFormat());
  ASSERT_TRUE(whole.starts_with("Kv drawing 2\r\n\x1A\n"));
  // In place, the old signature leaves two bytes before the first item. Without them, a checksum stands where the old
  // layout has the header, after 14 + 3 + 5 + 9 bytes.
  EXPECT_THAT(errorOfLoading(std::string(whole).replace(10, 4, "\r\n\x1A\n"), dwgFormat()),
              HasSubstr("byte 14: the file version is cut short or damaged"));
  EXPECT_THAT(errorOfLoading(std::string(whole).erase(10, 2), dwgFormat()),
              HasSubstr("byte 31: the header is cut short or damaged"));
}

TEST_F(DamagedFile, TextThatIsNoUtf8IsReadAsReplacementCharacters) {
  // A surrogate, then an over-long form of U+007F, the second byte of which starts no character by itself.
  const std::string notUtf8 = "\xED\xA0\x80\xC1\xBF";
  const std::string replacements = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
  for (const FileFormat format : kBothFileTypes) {
    std::string bytes = m_drawing.savedBytes(format);
    bytes.replace(bytes.find("first"), notUtf8.size(), notUtf8);
    if (!format.isDxf()) renewChecksumOfRecord(bytes, 0xA0);
    const Drawing loaded = Drawing::loadedFrom(bytes, format.type);
    EXPECT_EQ(read<SampleObject>(loaded.database().idOfHandle(0xA0))->values.text, std::wstring(5, L'\uFFFD'));
    const std::string saved = loaded.savedBytes(format);
    EXPECT_THAT(saved, HasSubstr(replacements)) << format;
    EXPECT_THAT(saved, Not(HasSubstr(notUtf8.substr(0, 3)))) << format;
  }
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

// What new entities and center marks take from the header, and the planes that points are given in.
TEST_F(DamagedFile, AHeaderValueThatIsNoNumberIsRefused) {
  const std::string whole = m_drawing.savedBytes(dxfFormat());
  for (const char* const name :
       {"$CELTSCALE", "$UCSORG", "$PUCSYDIR", "$KVCENTEROVERSHOOT", "$KVCENTERLINETYPESCALE"}) {
    SCOPED_TRACE(name);
    // The value of the name's first group.
    const std::size_t valueAt = whole.find('\n', whole.find('\n', whole.find(std::string(name) + "\n")) + 1) + 1;
    std::string bytes = whole;
    bytes.replace(valueAt, whole.find('\n', valueAt) - valueAt, "nan");
    EXPECT_THAT(errorOfLoading(bytes, dxfFormat()), HasSubstr("header"));
  }
  m_drawing.database().variables().currentLinetypeScale = NAN;
  for (const FileFormat format : kBothFileTypes) {
    EXPECT_THAT(errorOf([&] { kvdbSaveToBytes(m_drawing.database(), format); }), HasSubstr("header"));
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
