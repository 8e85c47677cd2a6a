#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/audit_info.h"
#include "database/dictionary.h"
#include "support/drawing.h"
#include "support/file_format.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string nameOf(KvDbObjectId id) { return kvDbGetObjectName(*open(id, kForRead, kOpenErased)).toUtf8(); }

std::string line(KvDbObjectId id, const std::string& fault, const std::string& remedy = "erased") {
  return nameOf(id) + ": owner: " + fault + " (remedy: " + remedy + ")";
}

std::vector<std::string> reportOf(const KvDbAuditInfo& auditInfo) {
  std::vector<std::string> lines;
  for (const KvString& text : auditInfo.report()) lines.push_back(text.toUtf8());
  return lines;
}

// An object given to another that is then erased, one that it holds and one that it only owns, and a dictionary with
// an entry that stay.
struct LostOwner : testing::Test {
  Drawing drawing;
  KvDbObjectId kept = drawing.addObject<KvDbDictionary>();
  KvDbObjectId keptEntry = edit<KvDbDictionary>(kept)->setAt(L"entry", *makeObject<KvDbDictionary>());
  KvDbObjectId gone = drawing.addObject<KvDbDictionary>();
  KvDbObjectId lost = drawing.addObject<KvDbDictionary>();
  KvDbObjectId lostEntry = edit<KvDbDictionary>(lost)->setAt(L"entry", *makeObject<KvDbDictionary>());
  KvDbObjectId lostOwned = drawing.addObject<KvDbDictionary>();

  LostOwner() {
    edit(lost)->setOwnerId(gone);
    edit(lostOwned)->setOwnerId(lost);
    edit(gone)->erase();
  }
};

TEST_F(LostOwner, AnAuditReportsWhatHasLostItsOwnerAndFixingErasesIt) {
  KvDbAuditInfo reported;
  drawing.database().audit(reported);
  EXPECT_THAT(reportOf(reported), ElementsAre(line(lost, "erased"), line(lostEntry, "without an owner itself"),
                                              line(lostOwned, "without an owner itself")));
  EXPECT_EQ(reported.numErrors(), 3);
  EXPECT_EQ(reported.numFixes(), 0);
  EXPECT_TRUE(lost.isValid() && lostEntry.isValid() && lostOwned.isValid());

  KvDbAuditInfo fixed(KvDbAuditInfo::kFixErrors);
  drawing.database().audit(fixed);
  EXPECT_EQ(fixed.numErrors(), 3);
  EXPECT_EQ(fixed.numFixes(), 3);
  EXPECT_TRUE(lost.isErased() && lostEntry.isErased() && lostOwned.isErased());
  EXPECT_TRUE(kept.isValid() && keptEntry.isValid());
  EXPECT_THAT(drawing.objectsWithoutOwner(), IsEmpty());

  KvDbAuditInfo again(KvDbAuditInfo::kFixErrors);
  drawing.database().audit(again);
  EXPECT_EQ(again.numErrors(), 0);
}

// The erased owner is not saved: the file names one that it does not hold.
TEST_F(LostOwner, AFileThatHoldsThemIsMendedByTheAudit) {
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    Drawing loaded = drawing.savedAndLoaded(format);
    const KvDbObjectId lostThere = loaded.counterpartOf(lost);
    KvDbAuditInfo auditInfo(KvDbAuditInfo::kFixErrors);
    loaded.database().audit(auditInfo);
    EXPECT_THAT(reportOf(auditInfo), ElementsAre(line(lostThere, "missing"), testing::_, testing::_));
    EXPECT_EQ(auditInfo.numFixes(), 3);
    EXPECT_THAT(loaded.savedAndLoaded(format).objectsWithoutOwner(), IsEmpty());
  }
}

// A line that model space lists, and an entry of a dictionary with an entry of its own, named as theirs an object that
// is then erased: in the file, an owner that it does not hold, as a damaged file may name.
struct StrayOwner : testing::Test {
  Drawing drawing;
  KvDbObjectId strayLine = drawing.line({0, 0, 0}, {10, 0, 0});
  KvDbObjectId dictionary = drawing.addObject<KvDbDictionary>();
  KvDbObjectId strayEntry = edit<KvDbDictionary>(dictionary)->setAt(L"entry", *makeObject<KvDbDictionary>());
  KvDbObjectId innerEntry = edit<KvDbDictionary>(strayEntry)->setAt(L"inner", *makeObject<KvDbDictionary>());
  KvDbObjectId gone = drawing.addObject<KvDbDictionary>();

  StrayOwner() {
    edit(strayLine)->setOwnerId(gone);
    edit(strayEntry)->setOwnerId(gone);
    edit(gone)->erase();
  }
};

// In the drawing where it happened, or in one that it saved.
void expectGivenBack(Drawing& drawing, const StrayOwner& made, const std::string& fault) {
  const KvDbObjectId lineId = drawing.counterpartOf(made.strayLine);
  const KvDbObjectId entryId = drawing.counterpartOf(made.strayEntry);
  const KvDbObjectId dictionary = drawing.counterpartOf(made.dictionary);
  KvDbAuditInfo reported;
  drawing.database().audit(reported);
  EXPECT_THAT(reportOf(reported), ElementsAre(line(lineId, fault, "given back to " + nameOf(drawing.modelSpace())),
                                              line(entryId, fault, "given back to " + nameOf(dictionary))));
  EXPECT_EQ(reported.numFixes(), 0);

  KvDbAuditInfo fixed(KvDbAuditInfo::kFixErrors);
  drawing.database().audit(fixed);
  EXPECT_EQ(fixed.numErrors(), 2);
  EXPECT_EQ(fixed.numFixes(), 2);
  EXPECT_EQ(read(lineId)->ownerId(), drawing.modelSpace());
  EXPECT_EQ(read(entryId)->ownerId(), dictionary);
  EXPECT_TRUE(drawing.counterpartOf(made.innerEntry).isValid());
  EXPECT_THAT(drawing.objectsWithoutOwner(), IsEmpty());
}

TEST_F(StrayOwner, AnAuditGivesWhatASoundObjectStillListsBackToIt) {
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    Drawing loaded = drawing.savedAndLoaded(format);
    expectGivenBack(loaded, *this, "missing");
  }
  expectGivenBack(drawing, *this, "erased");
}

// A plain reading: climb the owners until the top, an erased owner, an object that every drawing has or one above it,
// or as many steps as there are objects.
bool isWithoutOwner(const KvDbDatabase& database, KvDbObjectId id) {
  const std::size_t steps = database.objectIds().size();
  std::vector<KvDbObjectId> held;
  for (KvDbObjectId root : database.rootIds()) {
    for (std::size_t step = 0; step <= steps && root.isValid(); ++step) {
      held.push_back(root);
      root = read(root)->ownerId();
    }
  }
  for (std::size_t step = 0; step <= steps; ++step) {
    if (std::ranges::count(held, id) > 0) return false;
    id = read(id)->ownerId();
    if (id.isNull()) return false;
    if (id.isErased()) return true;
  }
  return false;
}

TEST(Database, FindsTheObjectsWithoutOwnerAsAPlainClimbDoes) {
  std::mt19937 random(28);
  for (int round = 0; round < 200; ++round) {
    Drawing drawing;
    std::vector<KvDbObjectId> ids(std::uniform_int_distribution<std::size_t>(1, 40)(random));
    for (KvDbObjectId& id : ids) id = drawing.addObject<KvDbDictionary>();
    const auto anyOf = [&] { return ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)]; };
    for (const KvDbObjectId id : ids) {
      edit(id)->setOwnerId(std::bernoulli_distribution(0.9)(random) ? anyOf() : kNullId);
    }
    if (std::bernoulli_distribution(0.5)(random)) edit(drawing.modelSpace())->setOwnerId(anyOf());
    for (const KvDbObjectId id : ids) {
      if (std::bernoulli_distribution(0.1)(random)) edit(id)->erase();
    }
    std::vector<KvDbObjectId> expected;
    for (const KvDbObjectId id : drawing.database().objectIds()) {
      if (isWithoutOwner(drawing.database(), id)) expected.push_back(id);
    }
    ASSERT_EQ(drawing.database().objectsWithoutOwner(), expected) << "round " << round;
  }
}

}  // namespace
