#include "entities/line.h"
#include "support/drawing.h"
#include "support/every_file_format.h"

TEST_P(EveryFileFormat, LinesSurvive) {
  Drawing drawing;
  const KvDbObjectId line = drawing.line({0.1, 2, 3}, {4, 5, 6});
  drawing.insert(drawing.block(L"Part"));
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  EXPECT_EQ(read<KvDbLine>(loaded.counterpartOf(line))->startPoint(), KvGePoint3d(0.1, 2, 3));
  EXPECT_EQ(loaded.savedBytes(GetParam()), drawing.savedBytes(GetParam()));
}
