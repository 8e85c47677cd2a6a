// The host given a small drawing whose array asks for about 10^9 items.

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "arrays/drawn_array.h"
#include "support/file_format.h"
#include "support/temporary_folder.h"

namespace {

using testing::HasSubstr;

TEST(HugeArray, IsReportedAndFailsWhileTheHostGoesOn) {
  Drawing drawing;
  const DrawnArray grid = DrawnArray::grid(drawing);
  // With the rows below this makes 32767 * 32767 = 1073676289 items, a product that still fits a
  // signed 32-bit integer.
  grid.as<Rectangular>().setColumnCount(32767);
  grid.as<Rectangular>().setRowCount(32767);
  const TemporaryFolder folder;
  folder.write("in.dxf", drawing.savedBytes(dxfFormat()));

  // The leading space separates the arguments, and the single quotes keep a folder name with
  // spaces in one shell word.
  const auto quoted = [&](const std::string& name) { return " '" + (folder / name).string() + "'"; };
  std::ostringstream command;
  command << "'" << KVHOST_PROGRAM << "' --audit" << quoted("in.dxf") << quoted("out.dxf") << " >" << quoted("out")
          << " 2>" << quoted("err");
  const int result = std::system(command.str().c_str());
  // std::system returns a wait status, which has to be unpacked to get the exit code. If the shell
  // reports a host killed by a signal, that code is above 128, so the check for 1 fails too.
  ASSERT_TRUE(WIFEXITED(result)) << result;
  EXPECT_EQ(WEXITSTATUS(result), 1);
  EXPECT_THAT(folder.contentsOf("out"), HasSubstr("audit:    1 found, 0 repaired"));
  EXPECT_THAT(folder.contentsOf("out"), HasSubstr("item count of an associative array"));
  EXPECT_THAT(folder.contentsOf("err"), HasSubstr("evaluation failed for ZeRiAssocAction"));

  // Despite the exit code of 1 the drawing has been written, with the failure kept in the action's
  // status.
  const Drawing written = Drawing::loadedFrom(folder.contentsOf("out.dxf"), KvDb::kDxfFile);
  EXPECT_EQ(grid.in(written).status(), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(grid.in(written).references().length(), 12);
}

}  // namespace
