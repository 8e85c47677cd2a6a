/*
 * Checks how objects are opened, changed, erased and replaced, and which reactors hear of it in
 * which order. Small reactors write letters to a string or run an action given by the test, and
 * the string is then compared as a whole. A change is announced when write access is first
 * asserted, and modified follows when the last write open ends, so many tests do no more than
 * touch an object. Reactors are declared before the drawing they watch, because its destruction
 * still sends goodbye.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "base/smart_ptr.h"
#include "database/dictionary.h"
#include "database/object_reactor.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

// Writes a letter for each notification: <opened for modify, >modified, x erased, u un-erased, . goodbye.
struct Log : KvDbObjectReactor {
  void openedForModify(const KvDbObject&) override { text += '<'; }
  void modified(const KvDbObject&) override { text += '>'; }
  void erased(const KvDbObject&, bool erasing) override { text += erasing ? 'x' : 'u'; }
  void goodbye(const KvDbObject&) override { text += '.'; }
  std::string text;
};

// Runs the given action when the watched object has been modified.
struct Transient : KvDbObjectReactor {
  explicit Transient(std::function<void()> action) : onModified(std::move(action)) {}
  void modified(const KvDbObject&) override {
    const auto action = onModified;  // it may delete this reactor
    action();
  }
  std::function<void()> onModified;
};

// Changes whenever what it watches changes.
struct Follower : KvDbObject {
  void modified(const KvDbObject&) override {
    // This makes the follower itself modified, so its own reactors are told in turn and changes
    // can run down a chain.
    assertWriteEnabled();
    if (onModified) onModified();
  }
  // A status other than eOk refuses the erasing.
  Kvsys::ErrorStatus subErase(bool) override { return onErase ? onErase() : Kvsys::eOk; }
  std::function<void()> onModified;
  std::function<Kvsys::ErrorStatus()> onErase;
};

// The pointer is a temporary that closes at the end of the statement, so the notifications have
// gone out when this returns.
void touch(KvDbObjectId id) { edit(id)->assertWriteEnabled(); }
// The open ends on return while the reference stays usable, which gives a test the object without
// any access to it.
Follower& follower(KvDbObjectId id) { return static_cast<Follower&>(*read(id)); }

TEST(Object, NestedOpensNotifyWhenTheLastWriteOpenEnds) {
  // r and w open, ) closes the newest open, ! asserts write access, ^ upgrades and v downgrades the newest open.
  // The log shows each step, followed by the notifications that it caused.
  const std::pair<std::string, std::string> cases[] = {
      {"w)", "w)"},           {"w!!)", "w!<!)>"},       {"ww!))", "ww!<))>"},
      {"rw!))", "rw!<)>)"},   {"wr!))", "wr!<))>"},     {"r^!v)", "r^!<v>)"},
      {"ww!v))", "ww!<v))>"}, {"w!v^!)", "w!<v>^!<)>"}, {"w!)w)", "w!<)>w)"},
  };
  for (const auto& [steps, expected] : cases) {
    Log log;
    Drawing drawing;
    const KvDbObjectId id = drawing.addObject<KvDbDictionary>();
    // A transient reactor needs only read access, so attaching it leaves no trace in the log.
    read(id)->addReactor(&log);
    std::vector<KvDbObjectPtr<KvDbObject>> opens;
    for (const char step : steps) {
      // Written before the step is carried out, so that what it causes comes after it: in "rw!))"
      // the first ) ends the write open and gives ")>", though the reader is still open.
      log.text += step;
      if (step == 'r' || step == 'w') {
        opens.push_back(open(id, step == 'w' ? kForWrite : kForRead));
        // Nested opens share one object; none of them works on a copy.
        ASSERT_EQ(opens.back().get(), opens.front().get()) << steps;
      }
      if (step == '!') opens.back()->assertWriteEnabled();
      if (step == '^') opens.back().upgradeOpen();
      if (step == 'v') opens.back().downgradeOpen();
      if (step == ')') opens.pop_back();
    }
    EXPECT_EQ(log.text, expected);
  }
}

TEST(Object, AccessIsCheckedAndBadIdsDoNotOpen) {
  Drawing drawing;
  const KvDbObjectId id = drawing.addObject<Follower>();
  EXPECT_EQ(statusThrownBy([&] { read(id)->assertWriteEnabled(); }), Kvsys::eNotOpenForWrite);
  EXPECT_EQ(statusThrownBy([&] { read(id)->erase(); }), Kvsys::eNotOpenForWrite);
  // The open inside follower() has already ended.
  EXPECT_EQ(statusThrownBy([&] { follower(id).assertReadEnabled(); }), Kvsys::eNotOpenForRead);
  EXPECT_FALSE(open<KvDbDictionary>(id));
  // On a live object of another class openTyped throws, where open gives null. Once the object is
  // erased, below, openTyped gives null as well.
  EXPECT_THROW((void)openTyped<KvDbDictionary>(id), KvError_NotThatKindOfClass);

  edit(id)->erase();
  EXPECT_FALSE(open(kNullId) || open(id) || openTyped<KvDbDictionary>(id));
  EXPECT_TRUE(open(id, kForRead, kOpenErased));
  EXPECT_EQ(statusThrownBy([&] { (void)openOrThrow(id); }), Kvsys::eWasErased);
}

// In the first round 1 takes R off before its turn and adds L, which has to wait for the next
// round: "1P", then "PL".
TEST(Object, ReactorsAreCalledInOrderAndMayChangeTheList) {
  std::string calls;
  Transient late([&] { calls += 'L'; });
  Transient removed([&] { calls += 'R'; });
  Drawing drawing;
  const KvDbObjectId id = drawing.addObject<Follower>(), persistent = drawing.addObject<Follower>();
  follower(persistent).onModified = [&] { calls += 'P'; };
  Transient* once = nullptr;
  // The action needs the reactor's own address to remove and delete it, hence the pointer declared
  // beforehand and captured by reference.
  once = new Transient([&] {
    calls += '1';
    read(id)->removeReactor(&removed);
    read(id)->addReactor(&late);
    read(id)->removeReactor(once);
    delete once;
  });
  read(id)->addReactor(once);
  read(id)->addReactor(&removed);
  edit(id)->addPersistentReactor(persistent);
  // Adding it again changes nothing: P is called once in a round.
  edit(id)->addPersistentReactor(persistent);
  // Attaching reactors does not count as a modification.
  EXPECT_EQ(calls, "");

  touch(id);
  touch(id);
  EXPECT_EQ(calls, "1PPL");

  const KvScopedValue checkingIn(drawing.database().state().isCheckingIn, true);
  // With the flag set it does count, even though the reactor is already there, so P and L are
  // called once more.
  edit(id)->addPersistentReactor(persistent);
  EXPECT_EQ(calls, "1PPLPL");
}

// A reactor on the database that acts when an object is first written.
struct DatabaseReactor : KvDbObjectReactor {
  explicit DatabaseReactor(std::function<void()> action) : onOpenedForModify(std::move(action)) {}
  void openedForModify(const KvDbObject&) override {
    const auto action = onOpenedForModify;  // it may release this reactor
    action();
  }
  std::function<void()> onOpenedForModify;
};

// The first touch calls A, which removes itself and B and adds D; C still gets its turn and D
// waits, giving "AC". The second touch adds "CD".
TEST(Database, ItsReactorsMayAddAndRemoveReactorsMeanwhile) {
  std::string calls;
  Drawing drawing;
  KvDbDatabase& database = drawing.database();
  const KvDbObjectId id = drawing.addObject<Follower>();
  // Only the database holds these, so that removing one releases it.
  KvDbObjectReactor* const first = makeCounted<DatabaseReactor>([] {}).detach();
  KvDbObjectReactor* const second = makeCounted<DatabaseReactor>([&] { calls += 'B'; }).detach();
  KvDbObjectReactor* const third = makeCounted<DatabaseReactor>([&] { calls += 'C'; }).detach();
  const auto added = makeCounted<DatabaseReactor>([&] { calls += 'D'; });
  // Set only now, because the action names reactors that did not exist when the first was made.
  static_cast<DatabaseReactor*>(first)->onOpenedForModify = [&] {
    calls += 'A';
    kvdbRemoveObjectReactor(database, first);
    kvdbRemoveObjectReactor(database, second);
    kvdbAddObjectReactor(database, added.get());
  };
  for (KvDbObjectReactor* const reactor : {first, second, third}) {
    kvdbAddObjectReactor(database, reactor);
    // Gives up the reference from creation, which leaves the one that the database took.
    kvrxRelease(reactor);
  }

  touch(id);
  EXPECT_EQ(calls, "AC");
  touch(id);
  EXPECT_EQ(calls, "ACCD");
  EXPECT_EQ(database.objectReactors().size(), 2);
}

// Leaves the database's list when it goes, and counts its going.
struct LeavingReactor : KvDbObjectReactor {
  LeavingReactor(KvDbDatabase& database, int& departures) : home(database), gone(departures) {}
  ~LeavingReactor() override {
    // Runs while the database is letting go of its reactors, so the list is asked to change in the
    // middle of its own release.
    kvdbRemoveObjectReactor(home, this);
    ++gone;
  }
  KvDbDatabase& home;
  int& gone;
};

TEST(Database, AReactorThatItReleasesMayLeaveTheList) {
  int departures = 0;
  auto database = std::make_unique<KvDbDatabase>();
  for (int i = 0; i < 3; ++i) {
    // The counted pointer is a temporary, so afterwards only the database keeps the reactor alive.
    kvdbAddObjectReactor(*database, makeCounted<LeavingReactor>(*database, departures).get());
  }
  ASSERT_EQ(database->objectReactors().size(), 3);
  database.reset();
  EXPECT_EQ(departures, 3);
}

TEST(Object, ManyReactorsKeepTheirOrderThroughRemovals) {
  Drawing drawing;
  const auto object = edit(drawing.addObject<Follower>());
  KvDbObjectIdArray expected;
  for (int i = 0; i < 200; ++i) {
    // append returns the index of the new id, which is read back at once.
    object->addPersistentReactor(expected[expected.append(drawing.addObject<Follower>())]);
    // Every fourth round only adds, so the list grows to 50 reactors over the 200 rounds.
    if (i % 4 == 0) continue;
    // Picks from changing places: in round 1 it is 7 % 2 = 1, the newest, and in round 2 it is 14
    // % 2 = 0, the oldest.
    const KvDbObjectId doomed = expected[i * 7 % expected.length()];
    object->removePersistentReactor(doomed);
    expected.remove(doomed);
    ASSERT_FALSE(object->hasPersistentReactor(doomed));
    ASSERT_EQ(object->persistentReactors(), expected);
  }
}

// Each follower modifies itself when its predecessor changes. Nested calls would go 100000 deep,
// so the notifications have to be worked off without recursion.
TEST(Object, ALongCascadeEndsBeforeTheCloseReturns) {
  Log log;
  Drawing drawing;
  const KvDbObjectId first = drawing.addObject<Follower>();
  KvDbObjectId last = first;
  for (int i = 0; i < 100000; ++i) {
    const KvDbObjectId next = drawing.addObject<Follower>();
    // exchange moves last on to the new follower and yields the one before it, to which the new
    // one is attached.
    edit(std::exchange(last, next))->addPersistentReactor(next);
  }
  read(last)->addReactor(&log);
  touch(first);
  // The change has reached the far end of the chain by the time touch returns.
  EXPECT_EQ(log.text, "<>");
}

// The exception must neither leave touch nor keep the log, which stands behind the thrower, from
// being called. Its status is kept in the database.
TEST(Object, AThrowingReactorIsRecordedAndTheOthersAreCalled) {
  Log log;
  Transient thrower([] { kvThrow(Kvsys::eOperationFailed); });
  KvDbDatabase database;
  read(database.namedObjectsDictionaryId())->addReactor(&thrower);
  read(database.namedObjectsDictionaryId())->addReactor(&log);
  touch(database.namedObjectsDictionaryId());
  EXPECT_EQ(log.text, "<>");
  EXPECT_THAT(database.reactorFailures(), testing::ElementsAre(Kvsys::eOperationFailed));
}

TEST(Object, ErasingTakesTheOwnedAlongAndUnerasingBringsThemBack) {
  Log log;
  {
    Drawing drawing;
    const KvDbObjectId owner = drawing.addObject<KvDbDictionary>();
    const KvDbObjectId child = edit<KvDbDictionary>(owner)->setAt(L"child", *makeObject<Follower>());
    const KvDbObjectId goneBefore = edit<KvDbDictionary>(owner)->setAt(L"gone", *makeObject<Follower>());
    const KvDbObjectId grandchild = edit(child)->createExtensionDictionary();
    // Erased on its own before the owner, so bringing the owner back must leave it erased.
    edit(goneBefore)->erase();
    read(child)->addReactor(&log);

    edit(owner)->erase();
    EXPECT_TRUE(child.isErased() && grandchild.isErased());
    open(owner, kForWrite, kOpenErased)->erase(false);
    EXPECT_TRUE(child.isValid() && grandchild.isValid() && goneBefore.isErased());

    follower(child).onErase = [] { return Kvsys::eNotApplicable; };
    EXPECT_EQ(edit(child)->erase(), Kvsys::eNotApplicable);
    // The child erases its owner from within its own erasing, and the owner in turn takes the
    // child along. This has to end well and report the child's erasing once.
    follower(child).onErase = [&] { return edit(owner)->erase(); };
    EXPECT_EQ(edit(child)->erase(), Kvsys::eOk);
    EXPECT_TRUE(owner.isErased() && child.isErased());
  }
  // Erased with the owner, brought back, erased again through the callback, and goodbye when the
  // drawing goes. The refused attempt leaves no letter.
  EXPECT_EQ(log.text, "xux.");
}

TEST(Object, ASuccessorTakesOverIdOwnerReactorsAndDictionary) {
  Log log;
  Drawing drawing;
  const KvDbObjectId owner = drawing.database().namedObjectsDictionaryId();
  const KvDbObjectId id = edit<KvDbDictionary>(owner)->setAt(L"key", *makeObject<Follower>());
  const KvDbObjectId dictionary = edit(id)->createExtensionDictionary();
  read(id)->addReactor(&log);

  const auto old = edit(id);
  EXPECT_EQ(old->handOverTo(*makeObject<KvDbDictionary>()), Kvsys::eOk);
  // To the reactor the exchange looks like a modification, with neither an erasing nor a goodbye.
  EXPECT_EQ(log.text, "<>");
  // The old object is still open but no longer has a place in the database.
  EXPECT_EQ(old.id(), kNullId);
  EXPECT_EQ(read<KvDbDictionary>(id)->ownerId(), owner);
  EXPECT_EQ(read(id)->extensionDictionary(), dictionary);
}

TEST(Dictionary, KeysIgnoreCaseAndOnlyAnEmptyExtensionDictionaryIsReleased) {
  Drawing drawing;
  const auto object = edit(drawing.addObject<Follower>());
  const auto dictionary = edit<KvDbDictionary>(object->createExtensionDictionary());
  const KvDbObjectId replaced = dictionary->setAt(L"Key", *makeObject<Follower>());
  // The same key in another case, so this replaces the first entry and erases it.
  const KvDbObjectId entry = dictionary->setAt(L"KEY", *makeObject<Follower>());
  EXPECT_TRUE(replaced.isErased());
  EXPECT_EQ(dictionary->getAt(L"key"), entry);
  EXPECT_FALSE(object->releaseExtensionDictionary());

  // Removing by id takes the entry out of the dictionary without erasing it, as the last check
  // shows.
  EXPECT_EQ(dictionary->remove(entry), Kvsys::eOk);
  EXPECT_EQ(dictionary->remove(L"key"), Kvsys::eKeyNotFound);
  // Now that it is empty the dictionary is let go, and erased with it.
  EXPECT_TRUE(object->releaseExtensionDictionary());
  EXPECT_TRUE(dictionary->isErased() && entry.isValid());
}

TEST(Database, HandlesAreFoundWhereverTheyLie) {
  KvDbDatabase database;
  const KvDbObjectId far = database.addKvDbObject(*makeObject<Follower>(), kNullId, 1ULL << 40);
  EXPECT_EQ(database.idOfHandle(1ULL << 40), far);
  // The next free handle follows the highest one in use, even after a wide gap.
  EXPECT_EQ(database.addKvDbObject(*makeObject<Follower>()).handle(), (1ULL << 40) + 1);
  EXPECT_EQ(statusThrownBy([&] { database.addKvDbObject(*makeObject<Follower>(), kNullId, far.handle()); }),
            Kvsys::eDuplicateKey);
  EXPECT_EQ(database.idOfHandle(999), kNullId);
  // For a handle that no object has, idOfHandle gives null, while this gives an id that counts as
  // erased.
  EXPECT_TRUE(database.idOfFiledHandle(999).isErased());
}

}  // namespace
