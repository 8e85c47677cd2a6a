// The two hint points of a fillet surface in a DXF drawing, as this host writes them and as earlier ones did.

#include <gtest/gtest.h>

#include "assoc/action.h"
#include "modeler/surfaces.h"
#include "support/file_format.h"
#include "support/surface_action.h"
#include "surfaces/surface_kinds.h"

namespace {

// The fillet's own part of its record, hint points (9, 0.5) and (6, 4), up to the next object.
const std::string kFiled = "ZeRiAssocFilletSurfaceActionBody\n 90\n0\n 70\n0\n 10\n9\n 20\n0.5\n 10\n6\n 20\n4\n  0\n";
// The same as earlier versions of this host wrote it, with a z after each point.
const std::string kFiledWithZ =
    "ZeRiAssocFilletSurfaceActionBody\n 90\n0\n 70\n0\n 10\n9\n 20\n0.5\n 30\n0\n 10\n6\n 20\n4\n 30\n0\n  0\n";

std::string savedFillet() {
  Drawing drawing;
  const KvDbObjectId action =
      addSurfaceAction(drawing, KvDbAssocFilletSurfaceActionBody::desc(), drawing.add<KvDbSurface>(), {});
  const auto body = edit(read<KvDbAssocAction>(action)->actionBody());
  std::vector<KvDxfGroup> groups = bodyGroupsOf(*body);
  groups.end()[-2].value = KvGePoint2d(9, 0.5);
  groups.end()[-1].value = KvGePoint2d(6, 4);
  EXPECT_EQ(readBodyGroups(*body, groups), Kvsys::eOk);
  return drawing.savedBytes(dxfFormat());
}

TEST(FilletHints, AreFiledAsPointsInThePlaneAndReadAlsoWithTheZOfEarlierFiles) {
  const std::string saved = savedFillet();
  const std::size_t record = saved.find(kFiled);
  ASSERT_NE(record, std::string::npos) << saved.substr(saved.rfind("ZeRiAssocFilletSurfaceActionBody"), 120);

  std::string earlier = saved;
  earlier.replace(record, kFiled.size(), kFiledWithZ);
  // Read and written again, it is what this host writes.
  EXPECT_EQ(Drawing::loadedFrom(earlier, KvDb::kDxfFile).savedBytes(dxfFormat()), saved);
}

}  // namespace
