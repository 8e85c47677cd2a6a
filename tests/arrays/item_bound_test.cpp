// An array whose counts, each of them allowed, multiply to more items than any drawing holds.

#include "arrays/drawn_array.h"
#include "base/registry.h"
#include "base/scope_guard.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "support/file_format.h"
#include "support/geometry_matchers.h"

namespace {

using testing::HasSubstr;

// Two arrays, of which the grid has been given as many columns as rows, and is not yet evaluated.
struct HugeCounts : testing::TestWithParam<int> {
  HugeCounts() {
    grid.as<Rectangular>().setColumnCount(GetParam());
    grid.as<Rectangular>().setRowCount(GetParam());
  }

  Drawing drawing;
  DrawnArray grid = DrawnArray::grid(drawing);
  DrawnArray ring = DrawnArray::ring(drawing);
  const std::vector<KvGePoint3d> gridItems = grid.positions();
};

TEST_P(HugeCounts, TheArrayFailsToEvaluateAndTheRestOfTheDrawingStaysAsItWas) {
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    Drawing loaded = Drawing::loadedFrom(drawing.savedBytes(format), format.type);
    const DrawnArray loadedGrid = grid.in(loaded), loadedRing = ring.in(loaded);
    loadedRing.as<Polar>().setItemCount(8);
    // A scale that the evaluation would take into the spacings and the source.
    loadedGrid.entity()->transformBy(KvGeMatrix3d::scaling(2));
    ASSERT_TRUE(isRequestStatus(loadedGrid.status()));

    KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
    loaded.database().audit(audit);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 0);
    ASSERT_EQ(audit.report().size(), 1U);
    EXPECT_THAT(audit.report().front().toUtf8(), HasSubstr("item count of an associative array"));

    loaded.evaluate();
    EXPECT_EQ(loadedGrid.status(), kFailedToEvaluateAssocStatus);
    EXPECT_THAT(loadedGrid.positions(), AreAt(gridItems));
    EXPECT_EQ(loadedGrid.body()->parameters()->imp().items().length(), 12);
    EXPECT_THAT(loadedGrid.sourceLine()->endPoint(), IsAt(1, 0.5, 0));
    // The other array is evaluated as ever.
    EXPECT_EQ(loadedRing.status(), kIsUpToDateAssocStatus);
    EXPECT_EQ(loadedRing.references().length(), 8);
    EXPECT_THAT(loadedRing.positions().front(), IsAt(10, 0, 0));
  }
}

// The largest counts, about 10^9 items; and 725 x 725 = 525625 items, which would take the host near 1 GB.
INSTANTIATE_TEST_SUITE_P(, HugeCounts, testing::Values(32767, 725));

// The host's own messages are numbered in a table of its own, which has no text for an array's item count.
TEST(HugeCountsReport, NamesTheItemCountOnAHostWithOtherMessages) {
  struct Host : KvDbDatabaseService {
    KvString messageText(const KvDbDatabase&, KvDbMessage message) override {
      return KvString::format(L"message %d", static_cast<int>(message));
    }
  } host;
  KvRxObject* const usual = kvrxSetService(kDatabaseService, &host);
  const KvScopeExit restore([&] { kvrxSetService(kDatabaseService, usual); });
  Drawing drawing;
  const DrawnArray grid = DrawnArray::grid(drawing);
  grid.as<Rectangular>().setColumnCount(32767);
  grid.as<Rectangular>().setRowCount(32767);

  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  drawing.database().audit(audit);
  ASSERT_EQ(audit.report().size(), 1U);
  EXPECT_THAT(audit.report().front().toUtf8(), HasSubstr(": item count of an associative array: message 3192 "));
}

}  // namespace
