// Networks in files and under audit, and the module reactor that evaluates them around files and commands.

#include <gmock/gmock.h>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/command_stack.h"
#include "base/registry.h"
#include "base/scope_guard.h"
#include "database/assoc_action_module.h"
#include "database/audit_info.h"
#include "database/compound_object_id.h"
#include "database/dictionary.h"
#include "database/eval_variant.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"
#include "entities/line.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "support/every_file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/small_stack.h"
#include "support/started_module.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Groups = std::vector<KvDxfGroup>;

// Where the network's own part of a record begins. recordOf returns the groups of the base classes
// too, and the tests search for this marker to skip them.
const KvDxfGroup kMarker{100, KvString(L"ZeRiAssocNetwork")};
KvDxfGroup number(std::int64_t value) { return {90, value}; }

// Takes the id from the original drawing. counterpartOf finds the matching line, so the same check
// works for a loaded copy and for the drawing itself.
KvGePoint3d endOf(const Drawing& drawing, KvDbObjectId lineId) {
  return read<KvDbLine>(drawing.counterpartOf(lineId))->endPoint();
}

Groups recordOf(KvDbObjectId id) {
  KvDbDxfFiler filer(KvDb::kFileFiler, id.database());
  read(id)->dxfOutFields(filer);
  return filer.groups();
}

// Has the network read its own record with `part` in the place of the network's part.
Kvsys::ErrorStatus readPart(KvDbObjectId id, const Groups& part, KvDb::FilerType type = KvDb::kFileFiler) {
  Groups record = recordOf(id);
  // The groups before the marker are kept, because dxfInFields reads the whole object and would
  // not get as far as the network's part without them.
  record.erase(std::ranges::find(record, kMarker), record.end());
  record.insert(record.end(), part.begin(), part.end());
  KvDbDxfFiler filer(type, id.database());
  filer.setGroups(record);
  return edit(id)->dxfInFields(filer);
}

TEST_P(EveryFileFormat, FollowersKeepTheirValuesAndKeepFollowing) {
  FollowerChain drawing;
  KvString expression, evaluator, message;
  edit<KvDbAssocAction>(drawing.a)->setValueParam(L"Len", 2.5, expression, evaluator, message, /*silentMode=*/true);
  drawing.evaluate();
  Drawing loaded = drawing.savedAndLoaded(GetParam());

  KvDbEvalVariant value;
  read<KvDbAssocAction>(loaded.counterpartOf(drawing.a))->getValueParam(L"Len", value, expression, evaluator);
  EXPECT_EQ(value.toDouble(), 2.5);
  // Reading a file with everything up to date leaves nothing to evaluate. The edit that follows
  // shows that the dependencies were read in working order.
  EXPECT_FALSE(loaded.evaluate());
  edit<KvDbLine>(loaded.counterpartOf(drawing.l1))->setEndPoint({20, 0, 0});
  EXPECT_TRUE(loaded.evaluate());
  EXPECT_THAT(endOf(loaded, drawing.l3), IsAt(20, 20, 0));

  // The top-level network only refers to the other, which owns its actions.
  edit(loaded.counterpartOf(drawing.top))->erase();
  // An owned object goes with its owner, a referenced one stays. Erasing the lower network next
  // does take its action along.
  EXPECT_FALSE(loaded.counterpartOf(drawing.network).isErased());
  edit(loaded.counterpartOf(drawing.network))->erase();
  EXPECT_TRUE(loaded.counterpartOf(drawing.a).isErased());
}

class NetworkFiling : public testing::Test, protected FollowerChain {};

TEST_F(NetworkFiling, TheRecordListsOwnedAndReferencedActionsAndThoseToEvaluate) {
  const KvDbObjectId c = addObject<KvDbAssocAction>();
  // Referenced rather than owned, so the record must list it with code 330, a DXF pointer, instead
  // of 360, which stands for ownership.
  edit<KvDbAssocNetwork>(network)->addAction(c, /*isOwned=*/false);
  stretchTo(20);

  const Groups record = recordOf(network);
  // After the marker, the third number announces three actions: two owned and one referenced. The
  // next number announces one action to evaluate, which is a reference although the network owns
  // it.
  EXPECT_EQ(Groups(std::ranges::find(record, kMarker), record.end()),
            (Groups{kMarker, number(0), number(3), number(3), {360, b}, {360, a}, {330, c}, number(1), {330, a}}));
}

TEST_F(NetworkFiling, DamagedRecordsAreRefused) {
  // In turn: no marker, a negative count of actions, a count far beyond the groups that follow,
  // and an action to evaluate given as owned instead of as a reference.
  const Groups damaged[] = {
      {number(0), number(0), number(0), number(0)},
      {kMarker, number(0), number(0), number(-1), number(0)},
      {kMarker, number(0), number(0), number(2'000'000'000), {360, a}},
      {kMarker, number(0), number(0), number(0), number(1), {360, a}},
  };
  // The loop variable refers into the array, so the difference of the addresses prints the index
  // of the failing case.
  for (const Groups& part : damaged) EXPECT_EQ(readPart(network, part), Kvsys::eWrongDxfGroup) << &part - damaged;
  // An action with code 331 is refused by an exception instead of a returned status, hence the
  // different check.
  EXPECT_EQ(statusThrownBy([&] {
              readPart(network, {kMarker, number(0), number(0), number(1), {331, a}});
            }),
            Kvsys::eWrongDxfGroup);

  KvDbDwgFiler filer(KvDb::kFileFiler, &database());
  read(top)->dwgOutFields(filer);
  // One byte short at the end is enough for the binary record to be refused.
  filer.setBytes(filer.bytes().substr(0, filer.bytes().size() - 1));
  EXPECT_EQ(edit(top)->dwgInFields(filer), Kvsys::eWrongDxfGroup);
}

TEST_F(NetworkFiling, ReadingReplacesTheListsAndOnlyAFileLosesItsNullIds) {
  const Groups part = {kMarker, number(7), number(2), number(2), {330, kNullId}, {360, a}, number(0)};
  // Read back for undo, the list keeps its null id in place; read as from a file, the same groups
  // yield a list without it.
  ASSERT_EQ(readPart(network, part, KvDb::kUndoFiler), Kvsys::eOk);
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActions(), ElementsAre(kNullId, a));
  ASSERT_EQ(readPart(network, part), Kvsys::eOk);
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActions(), ElementsAre(a));
  // The last group is the count of actions to evaluate, 0, so the one before it is the last action
  // listed.
  EXPECT_EQ(recordOf(network).end()[-2], (KvDxfGroup{360, a}));
}

TEST_F(NetworkFiling, StatusesThatDisagreeInAFileAreRaisedBeforeTheFirstEvaluation) {
  // One action is listed but up to date; then it is unlisted as well, and only its dependency knows.
  stretchTo(20);
  for (const KvDbObjectId id : {a, network, top}) {
    // Without the notification, the network goes on listing A although A says it is up to date.
    // This is the disagreement that the file carries.
    edit<KvDbAssocAction>(id)->setStatus(kIsUpToDateAssocStatus, /*notifyOwningNetwork=*/false);
  }
  // The top-level network has lost track too, and contains itself.
  readPart(top, {kMarker, number(0), number(1), number(2), {330, top}, {330, network}, number(0)});
  for (const bool isListed : {true, false}) {
    // In the second round, the network's list of actions to evaluate is emptied as well, so
    // neither a status nor a list points to A any longer.
    if (!isListed) readPart(network, {kMarker, number(0), number(2), number(2), {360, b}, {360, a}, number(0)});
    Drawing loaded = savedAndLoaded(dwgFormat());
    EXPECT_TRUE(loaded.evaluate());
    EXPECT_THAT(endOf(loaded, l3), IsAt(20, 20, 0));
    // The raised statuses must settle completely, in spite of the top-level network that contains
    // itself.
    EXPECT_FALSE(loaded.evaluate());
  }
}

// Networks of a file may be nested more than a thousand deep. After reading, their statuses are checked before the
// first evaluation, which here finds nothing to do.
TEST(NestedNetworks, MoreThanAThousandDeepAreCheckedAfterReadingAndKeptWhole) {
  constexpr int kDepth = 1200;
  Drawing drawing;
  // Entry i is owned by entry i - 1, starting from the network of model space. The loop near the
  // end checks this relation at depths 1, 600 and 1200.
  std::vector<KvDbObjectId> chain = {drawing.spaceNetwork()};
  for (int i = 0; i < kDepth; ++i) {
    const KvDbObjectId nested = drawing.addObject<KvDbAssocNetwork>();
    ASSERT_EQ(edit<KvDbAssocNetwork>(chain.back())->addAction(nested, /*isOwned=*/true), Kvsys::eOk);
    chain.push_back(nested);
  }
  drawing.evaluate();
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    const std::string bytes = drawing.savedBytes(format);
    // The file is written on the normal stack; reading, checking and evaluating are what has to
    // manage with a small one, so none of them may use stack for each level.
    onSmallStack([&] {
      try {
        Drawing loaded = Drawing::loadedFrom(bytes, format.type);
        EXPECT_FALSE(loaded.evaluate());
        for (const int i : {1, kDepth / 2, kDepth}) {
          EXPECT_EQ(read<KvDbAssocAction>(loaded.counterpartOf(chain[i]))->owningNetwork(),
                    loaded.counterpartOf(chain[i - 1]));
        }
      } catch (const KvError& error) {
        // A KvError is reported as a failure inside the callback, instead of leaving the function
        // that runs on the small stack.
        ADD_FAILURE() << error.what();
      }
    });
  }
}

TEST_F(NetworkFiling, AuditReportsABadListOnceAndDropsDeadIdsEvenWithoutFixing) {
  const KvDbObjectId dead = addObject<KvDbAssocAction>();
  edit(dead)->erase();
  // Read as for undo, because reading from a file would drop the null id. The list of actions to
  // evaluate gets a duplicate, a null id and an erased action.
  readPart(network,
           {kMarker,
            number(0),
            number(3),
            number(3),
            {360, b},
            {360, dead},
            {360, a},
            number(4),
            {330, a},
            {330, dead},
            {330, kNullId},
            {330, a}},
           KvDb::kUndoFiler);
  const auto holder = edit<KvDbAssocNetwork>(network);

  KvDbAuditInfo report(KvDbAuditInfo::kReportOnly);
  holder->audit(report);
  EXPECT_EQ(std::pair(report.numErrors(), report.numFixes()), std::pair(1, 0));
  // Just reporting, the audit already takes the erased action off both lists. The null id and the
  // duplicate stay, and the status is untouched.
  EXPECT_THAT(holder->getActions(), ElementsAre(b, a));
  EXPECT_THAT(holder->getActionsToEvaluate(), ElementsAre(a, kNullId, a));
  EXPECT_EQ(holder->status(), kIsUpToDateAssocStatus);

  KvDbAuditInfo repair(KvDbAuditInfo::kFixErrors);
  // The second run with the same audit info must find nothing, so the totals remain at one error
  // and one fix.
  for (int i = 0; i < 2; ++i) holder->audit(repair);
  EXPECT_EQ(std::pair(repair.numErrors(), repair.numFixes()), std::pair(1, 1));
  EXPECT_THAT(holder->getActionsToEvaluate(), ElementsAre(a));
  // The repaired network has something to evaluate again and has passed that on to the network
  // above it.
  EXPECT_EQ(statusOf(top), kChangedDirectlyAssocStatus);
}

// A line among the actions, and among those to evaluate: each evaluation of the network would stop on it. Without
// fixing, the list of actions to evaluate is reported as well, since the network is not changed.
TEST_F(NetworkFiling, AnAuditTakesAnotherKindOfObjectOffTheListsAndTheNetworkIsEvaluatedAgain) {
  readPart(network, {kMarker, number(0), number(3), number(3), {360, b}, {360, l1}, {360, a}, number(1), {330, l1}});
  // The reporting run must come first, since the other one removes the line from the lists.
  for (const auto& [mode, errors, fixes] :
       {std::tuple(KvDbAuditInfo::kReportOnly, 2, 0), std::tuple(KvDbAuditInfo::kFixErrors, 1, 1)}) {
    KvDbAuditInfo audit(mode);
    edit(network)->audit(audit);
    ASSERT_EQ(std::pair(audit.numErrors(), audit.numFixes()), std::pair(errors, fixes));
    EXPECT_THAT(audit.report().at(0).toUtf8(), HasSubstr(": object listed as an action: invalid (remedy: removed)"));
  }
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActions(), ElementsAre(b, a));
  EXPECT_THAT(read<KvDbAssocNetwork>(network)->getActionsToEvaluate(), IsEmpty());

  stretchTo(20);
  EXPECT_TRUE(evaluate());
  EXPECT_EQ(read<KvDbLine>(l3)->endPoint().x, 20);
}

// The dependency of A on L1 is owned by L3: A hears of no change of L1, and its evaluation stops at that dependency. A
// takes it back.
TEST_F(NetworkFiling, AnAuditGivesADependencyWhoseOwnerIsAnotherKindOfObjectBackToItsAction) {
  KvDbObjectIdArray onL1;
  KvDbAssocDependency::getDependenciesOnObject(read(l1).get(), false, false, onL1);
  // The single dependency on L1 is the one through which A reads it; the rest of the test relies
  // on having that one.
  ASSERT_EQ(onL1.length(), 1);
  edit(onL1.first())->setOwnerId(l3);
  for (const auto mode : {KvDbAuditInfo::kReportOnly, KvDbAuditInfo::kFixErrors}) {
    KvDbAuditInfo audit(mode);
    database().audit(audit);
    // Each run uses a new audit info. The first leaves the owner as it is, so the second finds the
    // same error again and repairs it.
    ASSERT_EQ(std::pair(audit.numErrors(), audit.numFixes()), std::pair(1, audit.fixErrors() ? 1 : 0));
    EXPECT_THAT(audit.report().at(0).toUtf8(), HasSubstr(": owning action: invalid (remedy: repaired)"));
  }
  EXPECT_EQ(read(onL1.first())->ownerId(), a);

  stretchTo(20);
  EXPECT_TRUE(evaluate());
  EXPECT_EQ(read<KvDbLine>(l3)->endPoint().x, 20);
  EXPECT_EQ(statusOf(top), kIsUpToDateAssocStatus);
}

// B also reads L1, through a dependency that it lists as not its own and that the extension dictionary of L3 keeps.
TEST_F(NetworkFiling, AnAuditLeavesTheOwnerOfADependencyThatAnActionListsAsNotItsOwn) {
  const KvDbObjectId dictionary = edit(l3)->createExtensionDictionary();
  const KvDbObjectId kept = edit<KvDbDictionary>(dictionary)->setAt(L"KEPT", *makeObject<KvDbAssocDependency>());
  edit<KvDbAssocDependency>(kept)->setIsWriteDependency(false);
  ASSERT_EQ(edit<KvDbAssocDependency>(kept)->attachToObject(KvDbCompoundObjectId(l1)), Kvsys::eOk);
  // B lists the dependency without becoming its owner, which remains the dictionary.
  ASSERT_EQ(edit<KvDbAssocAction>(b)->addDependency(kept, /*setThisActionAsOwningAction=*/false), Kvsys::eOk);

  KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
  database().audit(audit);
  // An owner that is not an action is in order here, so the fixing audit has neither an error to
  // report nor anything to change.
  EXPECT_THAT(audit.report(), IsEmpty());
  EXPECT_EQ(read(kept)->ownerId(), dictionary);
  stretchTo(20);
  EXPECT_TRUE(evaluate());
  EXPECT_EQ(read<KvDbLine>(l3)->endPoint().x, 20);
}

// Works on the one started module instead of a module of its own. The destructor therefore turns
// the reactor off, even after a failed assertion, so that later tests do not run with it.
class ModuleReactorTest : public testing::Test, protected FollowerChain {
 protected:
  ~ModuleReactorTest() override { module.setModuleReactorOn(false); }

  // Stretches L1 within a command and lets the command end as told. Whether L3 has followed
  // afterwards shows whether the reactor was at work.
  void stretchInCommand(double x, KvEdCommandContext* context, KvEdCommandStack::Outcome outcome) {
    kvedCommandStack()->execute(L"STRETCH", context, [&] {
      stretchTo(x);
      return outcome;
    });
  }

  KvDbAssocActionModule& module = *typedCast<KvDbAssocActionModule>(&startedModule());
};

TEST_F(ModuleReactorTest, EvaluatesAfterReadingAndBeforeWritingWhileItIsOn) {
  for (double x = 10; const FileFormat format : kBothFileTypes) {
    module.setModuleReactorOn(false);
    stretchTo(++x);
    const std::string bytes = savedBytes(format);
    // The file was written with the reactor off, so L3 still ends where the last evaluation left
    // it: at 10 in the first round, where x is 11, and at 11 in the second, where x is 12.
    EXPECT_THAT(endOf(loadedFrom(bytes, format.type), l3), IsAt(x - 1, 20, 0));

    module.setModuleReactorOn(true);
    // The same bytes, read with the reactor on, come out evaluated.
    EXPECT_THAT(endOf(loadedFrom(bytes, format.type), l3), IsAt(x, 20, 0));
    // Saving brings the open drawing itself up to date. The next round needs this too, since it
    // expects L3 to be exactly one behind.
    savedBytes(format);
    EXPECT_THAT(endOf(*this, l3), IsAt(x, 20, 0));
  }
}

TEST_F(ModuleReactorTest, EvaluatesTheDrawingOfACommandHoweverItEnds) {
  module.setModuleReactorOn(true);
  KvEdCommandContext context(&database());
  for (double x = 10;
       const auto outcome : {KvEdCommandStack::kEnded, KvEdCommandStack::kCancelled, KvEdCommandStack::kFailed}) {
    // Takes x through 11, 12 and 13; a cancelled or failed command is followed by an evaluation
    // just as a completed one is.
    stretchInCommand(++x, &context, outcome);
    EXPECT_THAT(endOf(*this, l3), IsAt(x, 20, 0));
  }

  // Only a command without a context falls back on the working database.
  kvdbHostApplicationServices()->setWorkingDatabase(&database());
  // This context is made from the command stack, not from a drawing. The working database must not
  // step in for it, so L3 remains at 13.
  KvEdCommandContext foreign(kvedCommandStack());
  stretchInCommand(20, &foreign, KvEdCommandStack::kEnded);
  EXPECT_THAT(endOf(*this, l3), IsAt(13, 20, 0));
  kvedCommandStack()->execute(L"LIST", nullptr, [&] {
    // Checked inside the body of the command: L3 has caught up by the time the body runs, not just
    // at the end.
    EXPECT_THAT(endOf(*this, l3), IsAt(20, 20, 0));
    return KvEdCommandStack::kEnded;
  });
}

TEST_F(ModuleReactorTest, IsTheOneThatFreeFunctionsInstallAndRemove) {
  KvEdCommandContext context(&database());
  // Removing with nothing installed must do no harm, and two installations count as one: a single
  // removal below turns the reactor off.
  removeModuleReactor();
  installModuleReactor();
  installModuleReactor();
  EXPECT_TRUE(module.isModuleReactorOn());
  stretchInCommand(11, &context, KvEdCommandStack::kEnded);
  EXPECT_THAT(endOf(*this, l3), IsAt(11, 20, 0));

  removeModuleReactor();
  EXPECT_FALSE(module.isModuleReactorOn());
  stretchInCommand(12, &context, KvEdCommandStack::kEnded);
  EXPECT_THAT(endOf(*this, l3), IsAt(11, 20, 0));

  // Switched on through the module and then installed as well, it is still one reactor, and one
  // removal is again enough.
  module.setModuleReactorOn(true);
  installModuleReactor();
  removeModuleReactor();
  EXPECT_FALSE(module.isModuleReactorOn());
  stretchInCommand(13, &context, KvEdCommandStack::kEnded);
  EXPECT_THAT(endOf(*this, l3), IsAt(11, 20, 0));
}

TEST_F(ModuleReactorTest, DoesWithoutACommandStack) {
  KvRxObject* const commands = kvrxSysRegistry()->remove(kCommandStackKey);
  // Puts the command stack back however the test ends, as the registry is shared with other tests.
  const KvScopeExit putBack([&] { kvrxSysRegistry()->atPut(kCommandStackKey, commands); });
  module.setModuleReactorOn(true);
  stretchTo(20);
  savedBytes(dwgFormat());
  // Turned off while the stack is still missing, so switching is covered in both directions.
  module.setModuleReactorOn(false);
  EXPECT_THAT(endOf(*this, l3), IsAt(20, 20, 0));
}

}  // namespace
