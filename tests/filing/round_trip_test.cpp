/*
 * Saves drawings and loads them again to check that values, references and the order of events
 * survive, and that a save which cannot succeed is refused without harm to the file on disk. The
 * sample objects write what happens to them into one static log, which the event reactor here
 * shares, so a single list shows the order across the database and its objects. The fixture
 * registers the sample classes for the length of a test.
 */
#include <bit>
#include <cfloat>
#include <csignal>

#include <gmock/gmock.h>
#include <sys/resource.h>

#include "base/scope_guard.h"
#include "database/events.h"
#include "entities/line.h"
#include "filing/drawing_file.h"
#include "filing/sample_objects.h"
#include "support/drawing.h"
#include "support/every_file_format.h"
#include "support/printers.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// The classes stand before the drawing, so they are registered before it exists and unregistered
// after it is destroyed.
class Files : public testing::Test {
 protected:
  SampleClasses m_classes;
  Drawing m_drawing;
};

TEST_F(Files, ValuesComeBackExactly) {
  // The values sit at the limits: the smallest and largest 64-bit integers, negative zero, the
  // smallest subnormal, infinity, and texts that look like caret escapes or the end of a section.
  // The length 10 is needed because the literal holds a null character, at which the string would
  // otherwise end after seven characters.
  const SampleValues samples[] = {
      {0.1 + 0.2, L"Höhe Ω 図 \U0001F4D0", INT64_MIN, {1.0 / 3, -1e-300, 1e300}, {0, 10, 255}},
      {-0.0, L"  two\nlines\r", INT64_MAX},
      {DBL_TRUE_MIN, std::wstring(L"^J ^ ^^\0\t^", 10)},
      {-DBL_MAX, L"ENDSEC"},
      {HUGE_VAL, L""},
  };
  for (const FileFormat format : kBothFileTypes) {
    for (const SampleValues& values : samples) {
      const KvDbObjectId id = m_drawing.addObject<SampleObject>(values);
      const Drawing loaded = m_drawing.savedAndLoaded(format);
      const SampleValues back = read<SampleObject>(loaded.counterpartOf(id))->values;
      EXPECT_EQ(back, values) << format << ": " << back.text.toUtf8();
      // Comparing with == takes -0.0 and 0.0 as equal, so the bits are compared as well to catch a
      // lost sign.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back.real), std::bit_cast<std::uint64_t>(values.real));
    }
  }
}

TEST_F(Files, OnlyAReferenceWithoutARecordLooksErased) {
  Drawing other;
  const KvDbObjectId forward = m_drawing.addObject<SampleObject>();
  const KvDbObjectId dangling = m_drawing.addObject<SampleObject>();
  const KvDbObjectId foreign = m_drawing.addObject<SampleObject>();
  const KvDbObjectId erased = m_drawing.addObject<SampleObject>();
  const KvDbObjectId lastErased = m_drawing.addObject<SampleObject>();
  // The first object refers to one that was added after it, so its friend may not have been read
  // yet when its own fields are.
  edit<SampleObject>(forward)->friendId = foreign;
  edit<SampleObject>(dangling)->friendId = erased;
  edit<SampleObject>(foreign)->friendId = other.modelSpace();
  edit(erased)->erase();
  edit(lastErased)->erase();

  for (const FileFormat format : kBothFileTypes) {
    Drawing loaded = m_drawing.savedAndLoaded(format);
    EXPECT_EQ(read<SampleObject>(loaded.counterpartOf(forward))->friendId, loaded.counterpartOf(foreign));
    EXPECT_FALSE(read<SampleObject>(loaded.counterpartOf(forward))->sawErasedFriend);
    EXPECT_TRUE(read<SampleObject>(loaded.counterpartOf(dangling))->sawErasedFriend);
    // The friend was in another database, for which this file has no record, so the reference
    // comes back null.
    EXPECT_EQ(read<SampleObject>(loaded.counterpartOf(foreign))->friendId, kNullId);
    // The last object added was erased, so the highest handle has no object after loading. The
    // file must still carry the point from which handles go on.
    EXPECT_GT(loaded.addObject<SampleObject>().handle(), lastErased.handle()) << "no handle is used twice";
  }
}

struct EventLog : KvEditorReactor {
  EventLog() { kvrxEvent()->addReactor(this); }
  ~EventLog() override { kvrxEvent()->removeReactor(this); }

  void beginSave(KvDbDatabase& database, const KvString&) override { note("begin DWG", database); }
  void beginDxfOut(KvDbDatabase& database) override { note("begin DXF", database); }
  void initialDwgFileOpenComplete(KvDbDatabase& database) override { note("end DWG", database); }
  void dxfInComplete(KvDbDatabase& database) override { note("end DXF", database); }
  static void note(const std::string& event, const KvDbDatabase& database) {
    SampleObject::log.push_back(event + (database.state().isLoading ? " while loading" : ""));
  }
};

TEST_P(EveryFileFormat, TheStepsComeInOrderAndReadingIsNoModification) {
  const SampleClasses classes;
  Drawing drawing;
  const KvDbObjectId line = drawing.line({0, 0, 0}, {1, 0, 0});
  // As a persistent reactor of the line, the sample object logs "modified" whenever the line tells
  // it of a change.
  edit(line)->addPersistentReactor(drawing.addObject<SampleObject>());
  const EventLog events;
  const Drawing loaded = drawing.savedAndLoaded(GetParam());

  const std::string type = GetParam().isDxf() ? "DXF" : "DWG";
  const std::string version = std::to_string(GetParam().version);
  EXPECT_THAT(SampleObject::log,
              ElementsAre("begin " + type, "decompose " + version, "write " + version, "read " + version,
                          "compose " + version + " while loading", "end " + type));
  // A real change after loading is logged, which proves that the reactor came back and that its
  // silence before was no accident.
  edit<KvDbLine>(loaded.counterpartOf(line))->setEndPoint({2, 0, 0});
  EXPECT_EQ(SampleObject::log.back(), "modified");
}

TEST_F(Files, WhatCouldNotBeReadBackIsNotWritten) {
  const KvDbObjectId id = m_drawing.addObject<SampleObject>();
  // Each group has a value that does not suit its code, such as a fraction under the integer code
  // 90, or 1 << 16 = 65536 under 70, which holds 16 bits. A group 0 among the fields would begin a
  // new record.
  for (const KvDxfGroup& group : std::vector<KvDxfGroup>{
           {90, 0.5}, {70, std::int64_t{1} << 16}, {10, 0.5}, {40, KvString(L"x")}, {0, KvString(L"LINE")}, {85, id}}) {
    edit<SampleObject>(id)->extraGroups = {group};
    EXPECT_THAT(errorOf([&] { m_drawing.savedBytes(dxfFormat()); }),
                HasSubstr(": group " + std::to_string(group.code) + " cannot carry"));
  }
  EXPECT_EQ(errorOf([&] { m_drawing.savedBytes(dwgFormat(34)); }), "DWG 34 is not supported");

  // The local class has no KV_RX_CLASS of its own, so there is nothing by which a file could name
  // it.
  struct Abstract : KvDbObject {};
  m_drawing.addObject<Abstract>();
  EXPECT_THAT(errorOf([&] { m_drawing.savedBytes(dwgFormat()); }), HasSubstr("is not registered for filing"));
}

TEST_F(Files, SavingReplacesTheFileBehindALinkAndKeepsItsPermissions) {
  const TemporaryFolder folder;
  const FileFormat format{KvDb::kDwgFile, KvDb::kVersion27, 25};
  folder.write("plan.dwg", "old");
  fs::permissions(folder / "plan.dwg", fs::perms::owner_read | fs::perms::owner_write);
  // The target is relative, so it is looked up in the folder of the link. Loading through plan.dwg
  // afterwards shows that the save reached the file behind the link.
  fs::create_symlink("plan.dwg", folder / "link.dwg");
  kvdbSaveToFile(m_drawing.database(), folder / "link.dwg", format);

  EXPECT_EQ(kvdbLoadFromFile(folder / "plan.dwg", KvDb::kDwgFile).format, format);
  EXPECT_EQ(fs::status(folder / "plan.dwg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(errorOf([&] { kvdbLoadFromFile(folder.path(), KvDb::kDwgFile); }), HasSubstr("not a regular file"));
}

TEST_F(Files, ASaveThatFailsHalfWayLeavesTheOldFileAndNoOther) {
  const TemporaryFolder folder;
  folder.write("plan.dxf", "old");
  std::string error;
  {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops to 100 bytes. The hard limit stays, as an ordinary process could
    // not raise it again.
    const rlimit tiny{100, usual.rlim_max};
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG instead,
    // which gives the message "File too large".
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    // Restores the limit and the handler at the end of the block, before the checks below, and
    // also if something throws.
    const KvScopeExit restore([&] {
      setrlimit(RLIMIT_FSIZE, &usual);
      std::signal(SIGXFSZ, handler);
    });
    error = errorOf([&] { kvdbSaveToFile(m_drawing.database(), folder / "plan.dxf", dxfFormat()); });
  }
  EXPECT_THAT(error, HasSubstr("plan.dxf: File too large"));
  EXPECT_EQ(folder.contentsOf("plan.dxf"), "old");
  // The one entry left is plan.dxf itself, so no partly written file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
