/*
 * Pins the number that KvDxfCode::_getType gives for a sample of group codes, including 0 for 1072
 * and -9999, so that a renumbering of the types fails here.
 */
#include "filing/dxf_code.h"

#include <gtest/gtest.h>

TEST(DxfCode, TypeClassesHaveTheNumbersThatModulesRelyOn) {
  const std::pair<int, int> typeOfCode[] = {{2, 1},    {1, 2},    {290, 3},  {280, 4},  {70, 5},   {90, 6},
                                            {40, 7},   {50, 8},   {10, 9},   {5009, 9}, {310, 10}, {8, 11},
                                            {5, 12},   {320, 13}, {330, 14}, {340, 15}, {350, 16}, {360, 17},
                                            {1071, 6}, {1072, 0}, {-9999, 0}};
  for (const auto& [code, type] : typeOfCode) EXPECT_EQ(KvDxfCode::_getType(code), type) << code;
}
