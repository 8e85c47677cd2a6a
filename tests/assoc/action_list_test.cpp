// A network's list of actions against a plain vector, through long runs of appends and removals: the places of the
// entries are kept apart from the entries, and are moved and numbered anew as gaps close.

#include "assoc/action_list.h"

#include <algorithm>
#include <random>

#include <gmock/gmock.h>

#include "support/drawing.h"

namespace {

using Entries = std::vector<ActionList::Entry>;

std::vector<KvDbObjectId> idsOf(const Entries& entries) {
  std::vector<KvDbObjectId> ids;
  for (const ActionList::Entry& entry : entries) ids.push_back(entry.id);
  return ids;
}

// Compares ids, size and ownership flags, then each place. The assertions leave just this function
// when they fail, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void expectSame(const ActionList& list, const Entries& model) {
  const KvDbObjectIdArray ids = list.ids();
  ASSERT_EQ(std::vector<KvDbObjectId>(ids.begin(), ids.end()), idsOf(model));
  ASSERT_EQ(list.size(), std::ssize(model));
  const Entries entries = list.entries();
  for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(entries[i].isOwned, model[i].isOwned) << i;
  // Runs one place beyond either end, where idAt must answer the null id instead of failing.
  for (int i = -1; i <= list.size(); ++i) {
    ASSERT_EQ(list.idAt(i), i >= 0 && i < std::ssize(model) ? model[i].id : kNullId) << i;
  }
}

TEST(ActionList, KeepsTheOrderOfAPlainListThroughAppendsAndRemovals) {
  Drawing drawing;
  std::vector<KvDbObjectId> ids;
  for (int i = 0; i < 300; ++i) ids.push_back(drawing.line({0, 0, 0}, {1.0 + i, 0, 0}));

  for (unsigned seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // The generator is seeded with the loop's number, so a failing seed reported by the trace can
    // be run again.
    const auto anyId = [&] { return ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)]; };
    ActionList list;
    Entries model;
    // An entry that stays at the front while many come and go after it.
    if (seed % 2 == 0) {
      list.put({ids.front(), true});
      model.push_back({ids.front(), true});
    }
    for (int step = 0; step < 3000; ++step) {
      // Even seeds walk through ids[1] to ids[299] in turn and never touch ids[0], which stays in
      // front. The 3000 steps make ten full rounds of 299 and ten steps more. Odd seeds draw from
      // all ids.
      const KvDbObjectId id = seed % 2 == 0 ? ids[1 + step % (ids.size() - 1)] : anyId();
      const auto listed = std::ranges::find(model, id, &ActionList::Entry::id);
      const bool isOwned = step % 3 == 0;
      // Under odd seeds one absent id in three is not added and falls through to the removal
      // below, which must then answer false.
      if (listed == model.end() && (seed % 2 == 0 || random() % 3 != 0)) {
        list.put({id, isOwned});
        model.push_back({id, isOwned});
      } else if (listed != model.end() && random() % 4 == 0) {
        // Putting a listed id again keeps its place and changes just the flag, so the model is
        // altered where it stands.
        list.put({id, isOwned});
        listed->isOwned = isOwned;
      } else {
        ASSERT_EQ(list.remove(id), listed != model.end());
        std::erase_if(model, [&](const ActionList::Entry& entry) { return entry.id == id; });
      }
      ASSERT_EQ(list.contains(id), std::ranges::find(model, id, &ActionList::Entry::id) != model.end());
      // The full comparison visits each entry, so it runs at intervals, while the cheap membership
      // check runs at each step.
      if (step % 97 == 0) {
        ASSERT_NO_FATAL_FAILURE(expectSame(list, model));
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(list, model));
  }
}

TEST(ActionList, ALoadedListKeepsItsDuplicatesUntilTheirIdIsRemoved) {
  Drawing drawing;
  const KvDbObjectId a = drawing.line({0, 0, 0}, {1, 0, 0});
  const KvDbObjectId b = drawing.line({0, 0, 0}, {2, 0, 0});
  ActionList list;
  // Unlike put, assign takes the entries as they come, with repeated ids and a null id among them.
  list.assign({{a, true}, {b, false}, {kNullId, false}, {a, false}, {b, true}});
  EXPECT_EQ(list.size(), 5);
  EXPECT_EQ(list.idAt(3), a);

  // One call takes out both entries of a, at places 0 and 3. The second b thereby moves from place
  // 4 to 2, and a second call finds nothing.
  EXPECT_TRUE(list.remove(a));
  EXPECT_FALSE(list.remove(a));
  EXPECT_THAT(idsOf(list.entries()), testing::ElementsAre(b, kNullId, b));
  EXPECT_EQ(list.idAt(2), b);
  list.put({a, true});
  EXPECT_THAT(idsOf(list.entries()), testing::ElementsAre(b, kNullId, b, a));
}

}  // namespace
