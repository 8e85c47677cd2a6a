#include "constraints/group/node_map.h"

#include <gtest/gtest.h>

#include "constraints/model/geometry/point_impl.h"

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

}  // namespace
