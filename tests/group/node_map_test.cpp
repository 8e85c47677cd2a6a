#include "constraints/group/node_map.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "constraints/model/geometry/point_impl.h"
#include "support/started_module.h"

namespace {

KvSmartPtr<KvConstraintGroupNode> pointWithId(KvNodeId id) {
  auto point = makeCounted<KvConstrainedPoint>();
  impOf(*point)->setNodeId(id);
  return point;
}

// Ids from a file may lie far beyond the others.
TEST(ConstraintNodeMap, FindsNodesWhateverTheirIds) {
  ConstraintNodeMap map;
  constexpr KvNodeId kFar = 5'000'000;
  for (const KvNodeId id : {KvNodeId{3}, kFar, KvNodeId{1}, KvNodeId{2}, kFar + 1}) {
    EXPECT_TRUE(map.insert(pointWithId(id)));
  }
  EXPECT_FALSE(map.insert(pointWithId(kFar)));
  for (const KvNodeId id : {KvNodeId{1}, KvNodeId{2}, KvNodeId{3}, kFar, kFar + 1}) {
    ASSERT_TRUE(map.find(id)) << id;
    EXPECT_EQ(map.find(id)->nodeId(), id);
  }
  for (const KvNodeId id : {kNoNodeId, KvNodeId{4}, KvNodeId{1024}, kFar - 1}) EXPECT_FALSE(map.contains(id)) << id;

  map.erase(2);
  map.erase(kFar);
  EXPECT_FALSE(map.find(2) || map.find(kFar));
  EXPECT_TRUE(map.insert(pointWithId(2)));
  EXPECT_TRUE(map.insert(pointWithId(kFar)));
  EXPECT_EQ(map.size(), 5);
  EXPECT_EQ(map.find(kFar)->nodeId(), kFar);

  map.clear();
  EXPECT_FALSE(map.find(1) || map.find(kFar + 1));
}

// The walk goes by the vector while no id is far, and by the tree otherwise; both in ascending order.
TEST(ConstraintNodeMap, ListsNodesInOrderOfId) {
  startedModule();  // for the classes that the list is filtered by
  constexpr KvNodeId kFar = 5'000'000;
  const struct {
    std::vector<KvNodeId> inserted;
    std::vector<KvNodeId> listed;
  } cases[] = {
      {{7, 2, 5, 1}, {1, 2, 5, 7}},
      {{kFar, 7, 2, kFar + 3, 1}, {1, 2, 7, kFar, kFar + 3}},
  };
  for (const auto& [inserted, listed] : cases) {
    ConstraintNodeMap map;
    for (const KvNodeId id : inserted) ASSERT_TRUE(map.insert(pointWithId(id)));
    map.erase(inserted.front());
    std::vector<KvNodeId> expected = listed;
    std::erase(expected, inserted.front());
    std::vector<KvNodeId> ids;
    for (const KvConstraintGroupNode* const node : map.all()) ids.push_back(node->nodeId());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(map.all<KvConstrainedPoint>().length(), std::ssize(expected));
  }
}

// Whoever points at nodes without a reference of its own holds the map, so that a node taken out meanwhile stays.
TEST(ConstraintNodeMap, KeepsTheNodesThatLeaveItWhileHeld) {
  const std::function<void(ConstraintNodeMap&)> removals[] = {
      [](ConstraintNodeMap& map) { map.erase(4); },
      [](ConstraintNodeMap& map) { map.clear(); },
  };
  for (const auto& remove : removals) {
    ConstraintNodeMap map;
    const KvSmartPtr<KvConstraintGroupNode> node = pointWithId(4);
    ASSERT_TRUE(map.insert(node));
    map.hold();
    map.hold();
    remove(map);
    EXPECT_FALSE(map.contains(4));
    EXPECT_EQ(kvrxNumRefs(node.get()), 2);
    map.endHold();
    EXPECT_EQ(kvrxNumRefs(node.get()), 2);
    map.endHold();
    EXPECT_EQ(kvrxNumRefs(node.get()), 1);

    // Without a hold, nothing is kept.
    ASSERT_TRUE(map.insert(node));
    remove(map);
    EXPECT_EQ(kvrxNumRefs(node.get()), 1);
  }
}

}  // namespace
