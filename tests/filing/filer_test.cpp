/*
 * Checks which version the two kinds of filer report, and how each tells that its data has run
 * out: the binary one returns an empty optional, the DXF one throws a status. Both are written and
 * then read back in place, without a drawing.
 */
#include <gtest/gtest.h>

#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "support/printers.h"

namespace {

TEST(Filer, OnlyAFileFilerHasTheVersionOfItsFile) {
  const std::pair<KvDb::FilerType, KvDb::KvDbDwgVersion> cases[] = {
      {KvDb::kFileFiler, KvDb::kVersion29},           {KvDb::kCopyFiler, KvDb::kCurrentVersion},
      {KvDb::kUndoFiler, KvDb::kCurrentVersion},      {KvDb::kIdXlateFiler, KvDb::kCurrentVersion},
      {KvDb::kDeepCloneFiler, KvDb::kCurrentVersion},
  };
  // Each filer is given version 29, so the copy, undo, translation and clone filers must disregard
  // it and report the current version.
  for (const auto& [type, expected] : cases) {
    EXPECT_EQ(KvDbDwgFilerUtil::dwgVersion(KvDbDwgFiler(type, nullptr, KvDb::kVersion29)), expected) << type;
    EXPECT_EQ(KvDbDwgFilerUtil::dwgVersion(KvDbDxfFiler(type, nullptr, KvDb::kVersion29)), expected) << type;
  }
}

TEST(Filer, TheEndOfTheDataIsAFailure) {
  KvDbDwgFiler dwg(KvDb::kFileFiler);
  dwg.write<std::int32_t>(7);
  EXPECT_EQ(dwg.read<std::int32_t>(), 7);
  EXPECT_EQ(dwg.read<std::int32_t>(), std::nullopt);

  KvDbDxfFiler dxf(KvDb::kFileFiler);
  dxf.write({90, std::int64_t{7}});
  dxf.write({40, 2.5});
  EXPECT_EQ(dxf.nextGroup(), 90);
  // The group pushed back is the next one read, so 90 comes twice before 40.
  dxf.pushBackGroup();
  EXPECT_EQ(dxf.nextGroup(), 90);
  EXPECT_EQ(dxf.currentGroup().asInteger(), 7);
  EXPECT_EQ(dxf.nextGroup(), 40);
  EXPECT_EQ(dxf.currentGroup().asDouble(), 2.5);
  EXPECT_EQ(statusThrownBy([&] { dxf.nextGroup(); }), Kvsys::eEndOfData);
}

}  // namespace
