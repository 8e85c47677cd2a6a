/*
 * Feeds hand-written DXF text to the loader and checks how it tells a file of another program from
 * a damaged file of this host. The texts are put together from group pairs, with a varying header
 * in front of the same single line entity. Both kinds are refused, but with different messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filing/drawing_file.h"
#include "filing/sample_objects.h"
#include "support/drawing.h"

namespace {

using testing::HasSubstr;

// Short drawings as other programs write them, each a group code line and a value line.
std::string dxfOf(std::initializer_list<std::pair<int, const char*>> groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// Starts directly with its entities and has no HEADER section, so by itself it is the first of the
// refused cases.
const std::string kLineOnly = dxfOf({{0, "SECTION"},
                                     {2, "ENTITIES"},
                                     {0, "LINE"},
                                     {8, "0"},
                                     {10, "0"},
                                     {20, "0"},
                                     {30, "0"},
                                     {11, "1"},
                                     {21, "1"},
                                     {31, "0"},
                                     {0, "ENDSEC"},
                                     {0, "EOF"}});

std::string withHeader(std::initializer_list<std::pair<int, const char*>> variables) {
  return dxfOf({{0, "SECTION"}, {2, "HEADER"}}) + dxfOf(variables) + dxfOf({{0, "ENDSEC"}}) + kLineOnly;
}

TEST(OtherProgramsFile, IsRefusedWithAMessageThatSaysSo) {
  // The third case shows that the right release, AC1032, is not enough for a file to count as the
  // host's own.
  const std::pair<const char*, std::string> cases[] = {
      {"no header", kLineOnly},
      {"an older release", withHeader({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$INSBASE"}, {10, "0"}, {20, "0"}})},
      {"the host's release", withHeader({{9, "$ACADVER"}, {1, "AC1032"}, {9, "$ACADMAINTVER"}, {70, "105"}})},
      {"no release", withHeader({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {30, "0"}})},
      {"an empty header", withHeader({})},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_THAT(errorOf([&] { kvdbLoadFromBytes(text, KvDb::kDxfFile); }),
                HasSubstr("another program wrote this DXF file; this host reads only the DXF files that it writes"))
        << what;
  }
}

TEST(OtherProgramsFile, TheHostsOwnFileOfAnotherReleaseIsDamaged) {
  std::string text = Drawing().savedBytes(dxfFormat());
  // Both names have six characters, so no other byte moves. The text must contain AC1032, as
  // replacing at npos throws std::out_of_range.
  text.replace(text.find("AC1032"), 6, "AC1027");
  EXPECT_THAT(errorOf([&] { kvdbLoadFromBytes(text, KvDb::kDxfFile); }),
              HasSubstr("line 7, section HEADER: release AC1027 is not the one that this host writes"));
}

}  // namespace
