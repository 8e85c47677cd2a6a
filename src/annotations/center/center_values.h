#pragma once

// The value parameters of center marks and center lines, and their reading and writing on an action.

#include <optional>

#include "base/array.h"
#include "database/eval_variant.h"

class KvDbAssocAction;

namespace CenterValues {

using Name = const wchar_t*;

inline constexpr Name kCenterDepId = L"CenterDepId";
inline constexpr Name kSubentLineType = L"SubentLineType";
inline constexpr Name kSubentLineWeight = L"SubentLineWeight";
inline constexpr Name kSubentLinetypeScale = L"SubentLinetypeScale";
inline constexpr Name kCachedAssociateStatus = L"CachedAssociateStatus";
inline constexpr Name kAssociationToBeBroken = L"AssociationToBeBroken";

// One of a mark's four extension lines. It leaves the centre along an axis of the block, 0 for x and 1 for y.
struct Side {
  Name extension;
  Name overshoot;
  Name visibility;
  int axis;
  double sign;
};
inline constexpr Side kLeft{L"HorizontalStartExtension", L"HorizontalStartOvershoot", L"eLeftLine_visibility", 0, -1};
inline constexpr Side kRight{L"HorizontalEndExtension", L"HorizontalEndOvershoot", L"eRightLine_visibility", 0, 1};
inline constexpr Side kBottom{L"VerticalStartExtension", L"VerticalStartOvershoot", L"eBottomLine_visibility", 1, -1};
inline constexpr Side kTop{L"VerticalEndExtension", L"VerticalEndOvershoot", L"eTopLine_visibility", 1, 1};
inline constexpr Side kSides[] = {kLeft, kRight, kBottom, kTop};
inline constexpr double kShown = 1;
inline constexpr double kHidden = 0;

inline constexpr Name kCrossHairLength = L"CrossHairLengthExpression";
inline constexpr Name kCrossHairGap = L"CrossHairGapExpression";
inline constexpr Name kCachedCircleRadius = L"CachedCircleRadius";
inline constexpr Name kCachedRotation = L"CachedRotation";

inline constexpr Name kStartExtLength = L"StartExtLength";
inline constexpr Name kEndExtLength = L"EndExtLength";
inline constexpr Name kStartOvershoot = L"StartOvershoot";
inline constexpr Name kEndOvershoot = L"EndOvershoot";
inline constexpr Name kEdgeRefDirectionEnding = L"EdgeRefDirectionEnding";
inline constexpr Name kCachedCenterLineLength = L"CachedCenterLineLength";
inline constexpr Name kCachedCenterLineDirection[] = {L"CachedCenterLineDirectionX", L"CachedCenterLineDirectionY",
                                                      L"CachedCenterLineDirectionZ"};

// What a missing value reads as.
inline constexpr int kMissingNumber = -1;
inline constexpr const wchar_t* kMissingExpression = L"-1";

// Marks the action as changed, and tells its network.
Kvsys::ErrorStatus set(KvDbAssocAction& action, const KvString& name, const KvDbEvalVariant& value);
// Leaves the action's status as it is.
Kvsys::ErrorStatus setQuietly(KvDbAssocAction& action, const KvString& name, const KvArray<KvDbEvalVariant>& values);

// The first value. These throw eInvalidIndex for a parameter that exists but holds none.
std::optional<KvDbEvalVariant> find(const KvDbAssocAction& action, const KvString& name);
double real(const KvDbAssocAction& action, const KvString& name);
KvString text(const KvDbAssocAction& action, const KvString& name, const KvString& whenMissing = {});

}  // namespace CenterValues
