/*
 * Checks the chain that links the dependencies on one object, and the statuses that travel along
 * it when that object is edited, erased or unerased. A dependency joins at the end of the chain
 * when it is attached and leaves it when it is detached or erased, or when its action is erased. A
 * change to the object sets the status of the dependencies in the chain, and these tell their
 * actions. Further tests damage the links, follow paths through block references, and check
 * records, comparison and loading from files.
 */
#include <cinttypes>

#include "assoc/action.h"
#include "base/registry.h"
#include "base/scope_guard.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/dependency_pe.h"
#include "dependencies/records.h"
#include "entities/line.h"
#include "support/every_file_format.h"
#include "support/follower.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Dependency = KvDbAssocDependency;

constexpr KvDbAssocStatus kUpToDate = kIsUpToDateAssocStatus;
constexpr KvDbAssocStatus kDirect = kChangedDirectlyAssocStatus;
constexpr KvDbAssocStatus kTransitive = kChangedTransitivelyAssocStatus;
constexpr KvDbAssocStatus kNoDifference = kChangedNoDifferenceAssocStatus;
constexpr KvDbAssocStatus kFailed = kFailedToEvaluateAssocStatus;
constexpr KvDbAssocStatus kErased = kErasedAssocStatus;

// Also checks the links back.
KvDbObjectIdArray chainOf(KvDbObjectId objectId) {
  KvDbObjectIdArray ids;
  // With both flags false the list is not narrowed by kind, so dependencies that only read and
  // ones that only write both appear.
  Dependency::getDependenciesOnObject(open(objectId, kForRead, kOpenErased).get(), false, false, ids);
  KvDbObjectId previous;
  // The first dependency has to link back to null and each later one to its predecessor, so every
  // use of this helper tests both directions.
  for (const KvDbObjectId id : ids)
    EXPECT_EQ(read<Dependency>(id)->prevDependencyOnObject(), std::exchange(previous, id));
  return ids;
}

void move(KvDbObjectId lineId) { edit<KvDbLine>(lineId)->transformBy(KvGeMatrix3d::translation({1, 0, 0})); }
void unerase(KvDbObjectId id) { open(id, kForWrite, kOpenErased)->erase(false); }

// Three actions on one line: A reads it, B reads and writes it, C only writes it.
struct ThreeOnALine : Drawing, testing::Test {
  // Makes a dependency that is added to no action, for tests that need just its own status or its
  // place in a chain.
  KvDbObjectId attached(const KvDbCompoundObjectId& object) {
    const KvDbObjectId id = addObject<Dependency>();
    EXPECT_EQ(edit<Dependency>(id)->attachToObject(object), Kvsys::eOk);
    return id;
  }

  KvDbObjectId target = line({0, 0, 0}, {2, 0, 0});
  KvDbObjectId actionA = addObject<KvDbAssocAction>();
  KvDbObjectId actionB = addObject<KvDbAssocAction>();
  KvDbObjectId actionC = addObject<KvDbAssocAction>();
  KvDbObjectId a = addDependency(actionA, target, Access::kRead);
  KvDbObjectId b = addDependency(actionB, target, Access::kReadWrite);
  KvDbObjectId c = addDependency(actionC, target, Access::kWrite);
};

TEST_F(ThreeOnALine, ChainAndStatusesFollowEveryEdit) {
  EXPECT_THAT(chainOf(target), ElementsAre(a, b, c));
  // A dependency that is already attached has to be detached before it can be attached again.
  EXPECT_EQ(edit<Dependency>(a)->attachToObject(target), Kvsys::eOperationFailed);

  move(target);
  EXPECT_THAT((std::array{statusOf(a), statusOf(b), statusOf(c)}), testing::Each(kDirect));
  // The action that reads the line has to be evaluated again. The one that only writes it is
  // marked as changed without a difference, because the line is its output.
  EXPECT_EQ(statusOf(actionA), kTransitive);
  EXPECT_EQ(statusOf(actionC), kNoDifference);

  // Detaching from the middle joins the neighbours a and c; a second detach has nothing to undo
  // and fails.
  EXPECT_EQ(edit<Dependency>(b)->detachFromObject(), Kvsys::eOk);
  EXPECT_EQ(edit<Dependency>(b)->detachFromObject(), Kvsys::eOperationFailed);
  EXPECT_THAT(chainOf(target), ElementsAre(a, c));
  edit(a)->erase();
  EXPECT_THAT(chainOf(target), ElementsAre(c));
  // Erasing the dependency also takes it out of its action's list, not just out of the chain.
  KvDbObjectIdArray left;
  read<KvDbAssocAction>(actionA)->getDependencies(true, true, left);
  EXPECT_THAT(left, IsEmpty());

  // The detached b no longer hears of the line and keeps the status from the move, while c becomes
  // erased.
  edit(target)->erase();
  EXPECT_EQ(statusOf(c), kErased);
  EXPECT_EQ(statusOf(b), kDirect);
  // The action is reset so that the status checked below can come only from the unerasing.
  edit<KvDbAssocAction>(actionC)->setStatus(kUpToDate);
  unerase(target);
  EXPECT_EQ(statusOf(c), kDirect);
  EXPECT_EQ(statusOf(actionC), kNoDifference);
}

TEST_F(ThreeOnALine, StatusRule) {
  const struct {
    KvDbAssocStatus old, wanted, result;
  } cases[] = {{kDirect, kTransitive, kDirect}, {kNoDifference, kDirect, kDirect},
               {kErased, kDirect, kErased},     {kParkedAssocStatus, kDirect, kParkedAssocStatus},
               {kErased, kUpToDate, kUpToDate}, {kFailed, kNoDifference, kNoDifference},
               {kDirect, kDirect, kDirect}};
  // A weaker change does not replace a stronger one: direct stays when transitive is wanted, while
  // no difference gives way to direct. Erased and parked hold out against a change, but setting up
  // to date ends even the erased status.
  for (const auto& [old, wanted, result] : cases) {
    // Writes the old status directly, because setStatus would apply the very rule under test.
    edit<Dependency>(a)->imp().writeStatus(old);
    edit<KvDbAssocAction>(actionA)->setStatus(kUpToDate);
    // Read access is enough where nothing changes.
    open<Dependency>(a, result == old ? kForRead : kForWrite)->setStatus(wanted);
    EXPECT_EQ(statusOf(a), result) << old << " then " << wanted;
    // The action hears of a status that really changed to something other than up to date. From no
    // difference to direct it becomes transitive; from direct to direct, or from erased to up to
    // date, it stays as it was.
    EXPECT_EQ(statusOf(actionA), result == old || result == kUpToDate ? kUpToDate : kTransitive);
  }
}

TEST_F(ThreeOnALine, BecomingUpToDateSendsTheHostItsNotice) {
  struct CountingService : KvDbDatabaseService {
    void noticeEvaluation(KvDbDatabase&) override { ++notices; }
    int notices = 0;
  } service;
  // The service is a local, so the old one must be back before it goes. Being declared later, this
  // guard runs first, also when the test ends early.
  const KvScopeExit restore(
      [old = kvrxSetService(kDatabaseService, &service)] { kvrxSetService(kDatabaseService, old); });
  const auto dependency = edit<Dependency>(attached(target));
  dependency->setStatus(kDirect);
  dependency->evaluate();
  // The dependency is up to date by now, so evaluating it again sends no second notice.
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kUpToDate);
  EXPECT_EQ(service.notices, 1);
}

TEST_F(ThreeOnALine, AFailedActionHearsOfTheNextEdit) {
  move(target);
  edit<KvDbAssocAction>(actionA)->setStatus(kFailed);
  edit<KvDbAssocAction>(actionB)->setStatus(kUpToDate);
  // Both dependencies are already changed directly, so this move gives them no new status to pass
  // on. The failed action is told even so, while the one set to up to date is not.
  move(target);
  EXPECT_EQ(statusOf(actionA), kTransitive);
  EXPECT_EQ(statusOf(actionB), kUpToDate);
}

TEST_F(ThreeOnALine, WhatIsNoEditGoesUnnoticed) {
  using State = KvDbDatabaseState;
  for (bool State::*flag : {&State::isLoading, &State::isBeingDestroyed, &State::isUndoing}) {
    // Raises one flag for one round and puts the old value back at its end, so the flags are
    // tested one at a time.
    const KvScopedValue raised(database().state().*flag, true);
    move(target);
    edit(target)->erase();
    unerase(target);
  }
  // This flag silences edits but not erasing: the move leaves the dependency up to date, and the
  // erasing still marks it. The first check also shows that the loop above left no trace.
  const KvScopedValue disabled(database().state().areDependencyNotificationsDisabled, true);
  move(target);
  EXPECT_EQ(statusOf(a), kUpToDate);
  edit(target)->erase();
  EXPECT_EQ(statusOf(a), kErased);
}

TEST_F(ThreeOnALine, AnErasedActionLeavesTheChainUntilItIsUnerased) {
  edit(actionA)->erase();
  EXPECT_THAT(chainOf(target), ElementsAre(b, c));
  // Unerasing attaches the dependency again as if it were new, so it comes back at the end of the
  // chain and not in its old first place.
  unerase(actionA);
  EXPECT_THAT(chainOf(target), ElementsAre(b, c, a));
  move(target);
  EXPECT_EQ(statusOf(actionA), kTransitive);
}

TEST_F(ThreeOnALine, DetachingFromAnErasedObjectIsForGood) {
  edit(target)->erase();
  // Erasing the line leaves its dependencies attached, which is how they recover when it is
  // unerased. One detached in the meantime is not picked up again and stays erased.
  edit<Dependency>(a)->detachFromObject();
  unerase(target);
  EXPECT_EQ(statusOf(a), kErased);
  EXPECT_THAT(chainOf(target), ElementsAre(b, c));
}

TEST_F(ThreeOnALine, ListsAndNotifiesByKind) {
  const auto listed = [&](bool reading, bool writing) {
    KvDbObjectIdArray ids;
    EXPECT_EQ(Dependency::getDependenciesOnObject(read(target).get(), reading, writing, ids), Kvsys::eOk);
    return ids;
  };
  EXPECT_THAT(listed(true, false), ElementsAre(a, b));
  EXPECT_THAT(listed(false, true), ElementsAre(b, c));
  EXPECT_THAT(listed(true, true), ElementsAre(a, b, c));

  // This call reaches the dependencies that read the object, so c, which only writes it, stays up
  // to date.
  Dependency::notifyDependenciesOnObject(read(target).get(), kTransitive);
  EXPECT_THAT((std::array{statusOf(a), statusOf(b), statusOf(c)}), ElementsAre(kTransitive, kTransitive, kUpToDate));
  EXPECT_EQ(statusOf(actionB), kTransitive);

  // The id starts out as a real one to show that a failed call resets it to null and does not
  // leave the old value behind.
  KvDbObjectId first = a;
  EXPECT_EQ(Dependency::getFirstDependencyOnObject(nullptr, first), Kvsys::eNullObject);
  EXPECT_EQ(Dependency::getFirstDependencyOnObject(read(actionA).get(), first), Kvsys::eMissingObject);
  EXPECT_EQ(first, kNullId);
}

TEST_F(ThreeOnALine, ALoopInTheLinksEndsTheWalk) {
  KvDbObjectIdArray expected{a, b, c};
  for (const KvDbObjectId loopStart : {a, b, c}) {
    // Points the end of the chain back into it: c to a, then the fourth dependency to b, then the
    // fifth to c. A walk has to stop at the first id it has already met, and attaching has to
    // replace the false link with the new dependency.
    edit<Dependency>(expected.last())->imp().setNextDependencyOnObject(loopStart);
    EXPECT_EQ(chainOf(target), expected);
    EXPECT_EQ(Dependency::notifyDependenciesOnObject(read(target).get(), kDirect), Kvsys::eOk);
    expected.append(attached(target));
    EXPECT_EQ(chainOf(target), expected);
  }
}

TEST_F(ThreeOnALine, AStrangerInTheChainIsReported) {
  // Puts an action where the next dependency belongs. Listing returns an error and keeps the ids
  // found up to there, while notifying and detaching throw.
  edit<Dependency>(b)->imp().setNextDependencyOnObject(actionC);
  KvDbObjectIdArray ids;
  EXPECT_EQ(Dependency::getDependenciesOnObject(read(target).get(), true, true, ids), Kvsys::eNotThatKindOfClass);
  EXPECT_THAT(ids, ElementsAre(a, b));
  EXPECT_THROW(Dependency::notifyDependenciesOnObject(read(target).get(), kDirect), KvError_NotThatKindOfClass);
  // The error names the record that stands in the chain.
  const std::string stranger =
      KvString::format(L"record ACDBASSOCACTION %" PRIX64 L" is a ZeRiAssocAction where a ZeRiAssocDependency belongs",
                       actionC.handle())
          .toUtf8();
  EXPECT_THAT([&] { edit<Dependency>(b)->detachFromObject(); },
              testing::ThrowsMessage<KvError_NotThatKindOfClass>(testing::StrEq(stranger)));
}

// Each damage in turn, audited where it is and repaired before the next, after which the damaged one is attached again,
// at the end. The chain is laid anew through the line's reactors, in its order; a dependency that the line does not
// list, as B in the last, is cut off.
TEST_F(ThreeOnALine, AnAuditLaysAChainThatLeadsToAnotherKindOfObjectAnew) {
  const auto setNext = [](KvDbObjectId id, KvDbObjectId to) {
    edit<Dependency>(id)->imp().setNextDependencyOnObject(to);
  };
  const auto setPrevious = [](KvDbObjectId id, KvDbObjectId to) {
    edit<Dependency>(id)->imp().setPrevDependencyOnObject(to);
  };
  // The expected order follows from the round before. Damaging b is repaired to a, b, c; attaching
  // b again then gives a, c, b, which is what the second round restores after c is damaged. In the
  // last round b is missing from the line's reactors, so a and c remain.
  const struct {
    KvDbObjectId damaged;
    std::function<void()> damage;
    KvDbObjectIdArray chain;
  } cases[] = {
      {b, [&] { setNext(b, actionC); }, {a, b, c}},
      {c, [&] { setPrevious(c, target); }, {a, c, b}},
      {b, [&] { setNext(b, actionC), edit(target)->removePersistentReactor(b); }, {a, c}},
  };
  for (const auto& [damaged, damage, chain] : cases) {
    damage();
    // Reporting counts the error but repairs nothing, so the first fixing audit still finds it.
    // The second one shows that the repair holds.
    for (const auto& [mode, errors, fixes] :
         {std::tuple(KvDbAuditInfo::kReportOnly, 1, 0), std::tuple(KvDbAuditInfo::kFixErrors, 1, 1),
          std::tuple(KvDbAuditInfo::kFixErrors, 0, 0)}) {
      KvDbAuditInfo audit(mode);
      edit(damaged)->audit(audit);
      ASSERT_EQ(std::pair(audit.numErrors(), audit.numFixes()), std::pair(errors, fixes)) << chain.length();
      for (const KvString& line : audit.report()) {
        EXPECT_THAT(line.toUtf8(), HasSubstr(": chain of dependencies on an object: invalid (remedy: repaired)"));
      }
    }
    EXPECT_EQ(chainOf(target), chain);
    EXPECT_EQ(Dependency::notifyDependenciesOnObject(read(target).get(), kDirect), Kvsys::eOk);
    // In the last round b is no longer in the chain, yet it still counts as attached and can be
    // detached like the others.
    EXPECT_EQ(edit<Dependency>(damaged)->detachFromObject(), Kvsys::eOk);
    EXPECT_EQ(edit<Dependency>(damaged)->attachToObject(target), Kvsys::eOk);
  }
}

TEST_F(ThreeOnALine, ACopyLeavesTheChainOfItsSourceAlone) {
  const KvDbObjectId copy = database().addKvDbObject(*read(b)->clone());
  // The copy's source stands between a and c, and detaching the copy must not join those two past
  // it.
  edit<Dependency>(copy)->detachFromObject();
  EXPECT_THAT(chainOf(target), ElementsAre(a, b, c));
}

TEST_F(ThreeOnALine, RelinkingReversesTheChainAndDropsStrays) {
  // The stray is attached to another line, although the target is made to list it as a reactor.
  // Relinking removes it from the reactors.
  const KvDbObjectId stray = attached(line({}, {1, 1, 0}));
  edit(target)->addPersistentReactor(stray);
  edit(target)->addPersistentReactor(actionA);
  // This one reaches the line through a block reference and belongs to the reference's chain.
  // Relinking keeps it as a reactor, like the action, but puts neither into the line's chain.
  const KvDbObjectId throughBlock = attached({target, {insert(block())}});

  relinkDependenciesOnObject(read(target).get());
  EXPECT_THAT(read(target)->persistentReactors(), ElementsAre(a, b, c, actionA, throughBlock));
  // Attaching after the relinking shows that the reversed chain has a proper end to go on from.
  const KvDbObjectId d = attached(target);
  EXPECT_THAT(chainOf(target), ElementsAre(c, b, a, d));
}

TEST_F(ThreeOnALine, ThroughABlockReference) {
  const KvDbObjectId blockId = block();
  const KvDbObjectId inner = addTo<KvDbLine>(blockId);
  const KvDbObjectId reference = insert(blockId);
  const KvDbCompoundObjectId path(inner, {reference});
  // A dependency on a path joins the chain of the outermost object, here the block reference, and
  // not that of the line inside the block.
  const KvDbObjectId outer = attached(path);
  const KvDbObjectId direct = attached(inner);
  EXPECT_THAT(chainOf(reference), ElementsAre(outer));
  EXPECT_THAT(chainOf(inner), ElementsAre(direct));
  EXPECT_FALSE(read<Dependency>(direct)->isDependentOnCompoundObject());

  const auto dependency = edit<Dependency>(outer);
  EXPECT_EQ(dependency->dependentOnObject(), reference);
  // Although it stands in the chain of the reference alone, the dependency has to hear of edits to
  // the line inside as well.
  for (const KvDbObjectId id : {inner, reference}) {
    edit(id)->assertWriteEnabled();
    EXPECT_EQ(dependency->status(), kDirect);
    dependency->setStatus(kUpToDate);
  }

  // Detaching also takes the dependency off the inner line's reactors. Attaching it to a plain
  // object afterwards must leave nothing of the path behind.
  dependency->detachFromObject();
  EXPECT_THAT(read(inner)->persistentReactors(), ElementsAre(direct));
  dependency->attachToObject(target);
  EXPECT_FALSE(dependency->isDependentOnCompoundObject());
  move(target);
  EXPECT_EQ(dependency->status(), kDirect);

  const auto named = makeObject<Dependency>();
  // Naming a path without attaching yields the innermost object, whereas the attached dependency
  // above names the reference.
  named->setDependentOnObject(path);
  EXPECT_EQ(named->dependentOnObject(), inner);
}

TEST_F(ThreeOnALine, AttachingCanBeRefused) {
  struct Refusing : KvDbAssocDependencyPE {
    bool acceptsDependency(const KvDbObject&, bool, bool, const KvRxClass*, const KvRxClass*) override { return false; }
  } refusing;
  KvDbLine::desc()->addX(KvDbAssocDependencyPE::desc(), &refusing);
  // The extension hangs on the class description, which outlasts this test, while the extension
  // object is a local.
  const KvScopeExit remove([] { KvDbLine::desc()->delX(KvDbAssocDependencyPE::desc()); });

  const auto dependency = edit<Dependency>(addObject<Dependency>());
  EXPECT_EQ(dependency->attachToObject(target), Kvsys::eAttachmentRefused);
  // A refused attachment must not leave the dependency among the line's reactors.
  EXPECT_THAT(read(target)->persistentReactors(), ElementsAre(a, b, c));
  edit(target)->erase();
  // The erased line gives eNotInDatabase, although the refusing extension is still registered.
  EXPECT_EQ(dependency->attachToObject(target), Kvsys::eNotInDatabase);
  EXPECT_EQ(dependency->dependentOnObjectStatus(), Kvsys::eOperationFailed);
}

TEST_F(ThreeOnALine, RecordLayout) {
  edit<Dependency>(b)->setOrder(7);
  edit<Dependency>(b)->setIsObjectStateDependent(false);
  // Gives the dependency a status other than up to date, so that the status field holds more than
  // its initial value.
  move(target);
  const Groups expected{marker(L"ZeRiAssocDependency"),
                        number(90, 2),
                        number(90, 1),
                        number(290, 1),
                        number(290, 1),
                        number(290, 0),
                        number(290, 1),
                        number(90, 7),
                        {330, target},
                        number(290, 0),
                        {330, a},
                        {330, c},
                        {360, kNullId},
                        number(90, 1)};
  EXPECT_EQ(groupsOf(*read(b)), expected);
  // DWG holds the same fields in the same order, but without the class marker, with the version in
  // 16 bits, and with an embedded empty path where DXF has a flag of 0.
  EXPECT_EQ(bytesOf(*read(b)), dwgRecord([&](auto& out) {
                                 out.int16(2);
                                 out.int32(1);
                                 for (const bool flag : {true, true, false, true}) out.boolean(flag);
                                 out.int32(7);
                                 out.softPointer(target);
                                 out.embedded(KvDbCompoundObjectId());
                                 out.softPointer(a);
                                 out.softPointer(c);
                                 out.hardOwner(kNullId);
                                 out.int32(1);
                               }).bytes());
}

TEST_F(ThreeOnALine, DamagedRecords) {
  const struct {
    int position;
    KvDxfGroup replacement;
    Kvsys::ErrorStatus status;
  } cases[] = {{0, marker(L"Other"), Kvsys::eWrongDxfGroup},
               {1, number(70, 2), Kvsys::eUnsupportedVersion},
               {1, number(90, 3), Kvsys::eUnsupportedVersion},
               {7, number(70, 0), Kvsys::eWrongDxfGroup},
               {9, number(90, 0), Kvsys::eWrongDxfGroup}};
  // The positions count the groups of the layout above: 0 is the marker, 1 the version, 7 the
  // order and 9 the flag for a path. A wrong group code at the version gives eUnsupportedVersion,
  // while elsewhere it gives eWrongDxfGroup.
  for (const auto& [position, replacement, status] : cases) {
    Groups groups = groupsOf(*read(b));
    groups[position] = replacement;
    EXPECT_EQ(readGroups(*makeObject<Dependency>(), groups), status) << position;
  }
  EXPECT_EQ(readDwg(*makeObject<Dependency>(), [](auto& out) { out.int16(1); }), Kvsys::eUnsupportedVersion);
}

TEST_F(ThreeOnALine, OnlyAFileMarksADependencyOnAnErasedObject) {
  // Taken while the line still exists, so the record itself says up to date. The undo filer
  // restores that as it is; a file filer looks at the line and marks the dependency as erased.
  const Groups groups = groupsOf(*read(b));
  edit(target)->erase();
  const auto loaded = makeObject<Dependency>();
  readGroups(*loaded, groups, KvDb::kUndoFiler);
  EXPECT_EQ(loaded->status(), kUpToDate);
  readGroups(*loaded, groups);
  EXPECT_EQ(loaded->status(), kErased);
}

TEST_F(ThreeOnALine, Comparison) {
  const auto copy = cloneOf(*read<Dependency>(b));
  EXPECT_THAT(copy->imp().compareWith(b), IsEmpty());
  // An object of another class yields this single entry and no comparison of fields.
  EXPECT_THAT(copy->imp().compareWith(actionB), ElementsAre(L"objectError"));
  copy->setOrder(1);
  EXPECT_THAT(copy->imp().compareWith(a), ElementsAre(L"bWriteDep", L"nOrder", L"Objects are different"));
  // As the second dependency of its action it has another index than c, the first of its own, so
  // nIndex is reported as well.
  const KvDbObjectId second = addDependency(actionB, actionA, Access::kReadWrite);
  EXPECT_THAT(read<Dependency>(second)->imp().compareWith(c),
              ElementsAre(L"bReadDep", L"Objects are different", L"Objects are different", L"nIndex"));
}

TEST_P(EveryFileFormat, AChainGoesOnAfterLoading) {
  Drawing drawing;
  const KvDbObjectId input = drawing.line({}, {1, 0, 0});
  const KvDbObjectId action = addFollowerAction(drawing.spaceNetwork());
  const KvDbObjectId first = addDependency(action, input, Access::kRead);
  const KvDbObjectId second = addDependency(action, input, Access::kRead);

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  // Attached after loading, the third dependency has to find the end of the loaded chain, and its
  // index has to go on from the two that were filed.
  const KvDbObjectId third = addDependency(loaded.counterpartOf(action), loaded.counterpartOf(input), Access::kRead);
  EXPECT_THAT(chainOf(loaded.counterpartOf(input)),
              ElementsAre(loaded.counterpartOf(first), loaded.counterpartOf(second), third));
  EXPECT_EQ(read<Dependency>(third)->imp().index(), 3);
  // Shows that the loaded line still notifies its dependencies, not just that the links can be
  // read.
  move(loaded.counterpartOf(input));
  EXPECT_EQ(statusOf(loaded.counterpartOf(first)), kDirect);
}

}  // namespace
