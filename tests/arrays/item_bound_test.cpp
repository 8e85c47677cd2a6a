// An array whose counts, each of them allowed, multiply to more items than any drawing holds.

#include "arrays/drawn_array.h"
#include "database/audit_info.h"
#include "support/file_format.h"
#include "support/geometry_matchers.h"

namespace {

using testing::HasSubstr;

// Two arrays, of which the grid has been given 32767 columns and 32767 rows, about 10^9 items, and is not yet
// evaluated.
struct HugeCounts : testing::Test {
  HugeCounts() {
    grid.as<Rectangular>().setColumnCount(32767);
    grid.as<Rectangular>().setRowCount(32767);
  }

  Drawing drawing;
  DrawnArray grid = DrawnArray::grid(drawing);
  DrawnArray ring = DrawnArray::ring(drawing);
  const std::vector<KvGePoint3d> gridItems = grid.positions();
};

TEST_F(HugeCounts, TheArrayFailsToEvaluateAndTheRestOfTheDrawingStaysAsItWas) {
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

}  // namespace
