/*
 * Maps a DXF group code to the kind of value it carries. A list of code ranges is spread at
 * compile time into an array with one entry per code, so that a lookup is one bounds check and one
 * index. Codes outside the array fall to a comparison with the point code of KvDbEvalVariant.
 */
#include "filing/dxf_code.h"

#include <array>

#include "database/eval_variant.h"

namespace {

using enum KvDxfCode::Type;

struct CodeRange {
  int first;
  int last;
  KvDxfCode::Type type;
};

// Kept in ascending order without overlaps: the last row sets the size of the table below, here
// 1071 + 1 = 1072 entries.
constexpr CodeRange kRanges[] = {
    {0, 0, kName},
    {1, 1, kString},
    {2, 2, kName},
    {3, 4, kString},
    {5, 5, kHandle},
    {6, 7, kName},
    {8, 8, kLayerName},
    {9, 9, kName},
    {10, 18, kPoint},
    {19, 49, kDouble},
    {50, 59, kAngle},
    {60, 79, kInteger16},
    {90, 99, kInteger32},
    {100, 102, kString},
    {105, 105, kHandle},
    {110, 112, kPoint},
    {113, 149, kDouble},
    {160, 169, kInteger64},
    {170, 179, kInteger16},
    {210, 219, kPoint},
    {220, 239, kDouble},
    {270, 279, kInteger16},
    {280, 289, kInteger8},
    {290, 299, kBool},
    {300, 309, kString},
    {310, 319, kBinaryChunk},
    {320, 329, kObjectId},
    {330, 339, kSoftPointerId},
    {340, 349, kHardPointerId},
    {350, 359, kSoftOwnerId},
    {360, 369, kHardOwnerId},
    {370, 389, kInteger16},
    {390, 399, kHardPointerId},
    {400, 409, kInteger16},
    {410, 419, kString},
    {420, 429, kInteger32},
    {430, 439, kString},
    {440, 459, kInteger32},
    {460, 469, kDouble},
    {470, 479, kString},
    {480, 481, kHardPointerId},
    {999, 1002, kString},
    {1003, 1003, kLayerName},
    {1004, 1004, kBinaryChunk},
    {1005, 1005, kHandle},
    {1010, 1013, kPoint},
    {1014, 1059, kDouble},
    {1060, 1070, kInteger16},
    {1071, 1071, kInteger32},
};

constexpr auto kTypeOfCode = [] {
  // Zeroed entries are kUnknown, which is why that value must stay 0; codes in the gaps, such as
  // 80 to 89, keep it.
  std::array<KvDxfCode::Type, std::end(kRanges)[-1].last + 1> types{};
  for (const auto& [first, last, type] : kRanges) {
    for (int code = first; code <= last; ++code) types[code] = type;
  }
  return types;
}();

}  // namespace

KvDxfCode::Type KvDxfCode::_getType(int code) {
  // The signed size keeps a negative code from passing the comparison or reaching the index.
  if (code >= 0 && code < std::ssize(kTypeOfCode)) return kTypeOfCode[code];
  return code == KvDbEvalVariant::kPointCode ? kPoint : kUnknown;
}
