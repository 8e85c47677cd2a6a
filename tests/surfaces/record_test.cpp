/*
 * Checks how surface action bodies are written to groups, read back, cloned and compared. The
 * kKinds table pairs each class with the record layout expected of it, and one test takes every
 * row through filling, reading and cloning. The other tests hand two bodies to compare and look at
 * the kinds of difference that come back. Each test declares its Drawing first, so the drawing
 * outlives the bodies made after it.
 */
#include <algorithm>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/action_body_impl.h"
#include "support/printers.h"
#include "support/surface_action.h"
#include "surfaces/surface_kinds.h"

namespace {

using testing::ElementsAre;

struct Kind {
  KvRxClassRow* row;
  // Follows kSurfaceGroups in the expected layout.
  std::string ownGroups;
  // False where a clone comes back with 0 in the last group although reading the groups directly
  // keeps its value.
  bool keepsOwnGroupsInDwg;
};

// The layout strings end in a space because layoutOf adds one after each group, so they join
// without a separator. They must stand above kKinds, whose initializers concatenate them: within
// one file, initialization follows the order of definition.
const std::string kSurfaceGroups = "ZeRiAssocActionBody 90 ZeRiAssocSurfaceActionBody 90 330 290 90 290 70 ";
const std::string kPath = "ZeRiAssocPathBasedSurfaceActionBody 90 ";
// Shared by the offset, edge chamfer and edge fillet rows, whose records have the same layout.
const std::string kOffset = "ZeRiAssocOffsetSurfaceActionBody 90 290 ";

const Kind kKinds[] = {
    {&KvDbAssocExtrudedSurfaceActionBody::rxRow, kPath + "ZeRiAssocExtrudedSurfaceActionBody 90 ", true},
    {&KvDbAssocPlaneSurfaceActionBody::rxRow, kPath + "ZeRiAssocPlaneSurfaceActionBody 90 ", false},
    {&KvDbAssocSweptSurfaceActionBody::rxRow, kPath + "ZeRiAssocSweptSurfaceActionBody 90 ", false},
    {&KvDbAssocLoftedSurfaceActionBody::rxRow, kPath + "ZeRiAssocLoftedSurfaceActionBody 90 ", false},
    {&KvDbAssocNetworkSurfaceActionBody::rxRow, kPath + "ZeRiAssocNetworkSurfaceActionBody 90 ", false},
    {&KvDbAssocPatchSurfaceActionBody::rxRow, kPath + "ZeRiAssocPatchSurfaceActionBody 90 ", false},
    {&KvDbAssocRevolvedSurfaceActionBody::rxRow, kPath + "ZeRiAssocRevolvedSurfaceActionBody 90 290 ", true},
    {&KvDbAssocExtendSurfaceActionBody::rxRow, kPath + "ZeRiAssocExtendSurfaceActionBody 90 280 ", true},
    {&KvDbAssocTrimSurfaceActionBody::rxRow, kPath + "ZeRiAssocTrimSurfaceActionBody 90 290 290 40 ", true},
    {&KvDbAssocBlendSurfaceActionBody::rxRow, kPath + "ZeRiAssocBlendSurfaceActionBody 90 290 291 292 72 293 294 73 ",
     true},
    {&KvDbAssocFilletSurfaceActionBody::rxRow, "ZeRiAssocFilletSurfaceActionBody 90 70 10 10 ", true},
    {&KvDbAssocOffsetSurfaceActionBody::rxRow, kOffset, true},
    {&KvDbAssocEdgeChamferActionBody::rxRow, kOffset, true},
    {&KvDbAssocEdgeFilletActionBody::rxRow, kOffset, true},
};

std::string layoutOf(const std::vector<KvDxfGroup>& groups) {
  std::string layout;
  for (const KvDxfGroup& group : groups)
    layout += (group.code == 100 ? group.asString().toUtf8() : std::to_string(group.code)) + " ";
  return layout;
}

// Every field after the body's version gets a value that is not its default.
std::vector<KvDxfGroup> filledIn(std::vector<KvDxfGroup> groups) {
  // Index 0 is the first class marker and index 1 its version, so filling begins at 2. An integer
  // below code 290 gets its own index, such as 6 for the 90 group at index 6, so two fields that
  // trade places show up as a mismatch.
  for (std::int64_t i = 2; i < std::ssize(groups); ++i) {
    KvDxfGroup& group = groups[i];
    if (std::holds_alternative<std::int64_t>(group.value)) group.value = group.code >= 290 ? 1 : i;
    if (group.code == 40) group.value = 2.5;
    if (group.code == 10) group.value = KvGePoint2d(i, -i);
  }
  return groups;
}

KvDifferences compare(const KvDbAssocActionBody& a, const KvDbAssocActionBody& b) {
  return KvDbImpAssocActionBody::getImpObject(&a)->compareWith(KvDbImpAssocActionBody::getImpObject(&b),
                                                               KvDb::kCurrentVersion);
}

TEST(SurfaceRecords, HaveTheirLayoutAndKeepEveryField) {
  const Drawing drawing;
  for (const auto& [row, ownGroups, keepsOwnGroupsInDwg] : kKinds) {
    SCOPED_TRACE(KvString(row->ownName).toUtf8());
    // Has to be asked before registerClass, after which the descriptor exists for every row.
    const bool isRegisteredOnRequest = !row->descriptor();
    EXPECT_EQ(isRegisteredOnRequest, KvString(row->ownName).view().starts_with(L"KvDbAssocEdge"));
    row->registerClass();
    {
      // The inner block lets go of the body before unregisterClass removes its class.
      const auto body = createObject(row->descriptor());
      std::vector<KvDxfGroup> groups = filledIn(bodyGroupsOf(*body));
      EXPECT_EQ(layoutOf(groups), kSurfaceGroups + ownGroups);
      ASSERT_EQ(readBodyGroups(*body, groups), Kvsys::eOk);
      EXPECT_EQ(bodyGroupsOf(*body), groups);

      // A clone goes through the DWG record.
      if (!keepsOwnGroupsInDwg) groups.back().value = std::int64_t{0};
      EXPECT_EQ(bodyGroupsOf(*body->clone()), groups);

      // A last code of 90 turns into 91, which does not belong at that place, so the whole read is
      // refused.
      ++groups.back().code;
      EXPECT_EQ(readBodyGroups(*body, groups), Kvsys::eUnsupportedVersion);
    }
    if (isRegisteredOnRequest) row->unregisterClass();
  }
}

TEST(SurfaceRecords, ComparisonNamesEachDifference) {
  const Drawing drawing;
  KvDbAssocLoftedSurfaceActionBody plain, filled;
  readBodyGroups(filled, filledIn(bodyGroupsOf(filled)));
  using namespace difference;
  // filledIn changes seven groups of a lofted body, at indices 3, 5, 6, 7, 8, 10 and 12, and the
  // list has seven entries.
  EXPECT_THAT(compare(plain, filled),
              ElementsAre(kParameters, kParameters, kNotError, kParameters, kNotError, kNotError, kNotError));
  EXPECT_TRUE(compare(filled, filled).isEmpty());
  // Bodies of different classes yield one entry, without a list of their fields.
  EXPECT_THAT(compare(plain, KvDbAssocOffsetSurfaceActionBody()), ElementsAre(kObjects));
}

TEST(SurfaceRecords, OutputDependenciesOfDifferentClassesDiffer) {
  Drawing drawing;
  const KvDbObjectId lineA = drawing.line({0, 0, 0}, {1, 0, 0}), lineB = drawing.line({0, 0, 0}, {2, 0, 0});
  const auto naming = [](KvDbObjectId id) {
    auto body = std::make_unique<KvDbAssocExtrudedSurfaceActionBody>();
    std::vector<KvDxfGroup> groups = bodyGroupsOf(*body);
    // Finds the first 330 group, the one that names the output dependency. The layout has a 330
    // group, so the search succeeds.
    std::ranges::find(groups, 330, &KvDxfGroup::code)->value = id;
    EXPECT_EQ(readBodyGroups(*body, groups), Kvsys::eOk);
    return body;
  };
  using namespace difference;
  // Two different lines count as equal because their classes match; a line and a block do not.
  EXPECT_TRUE(compare(*naming(lineA), *naming(lineB)).isEmpty());
  EXPECT_THAT(compare(*naming(lineA), *naming(drawing.modelSpace())), ElementsAre(kObjects));
}

}  // namespace
