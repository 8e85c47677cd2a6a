#pragma once

// The value and geometry parameters of rectangular, polar and path arrays.

#include <cmath>

#include "arrays/parameters/parameters_impl.h"
#include "geometry/angle.h"

namespace arrayValue {

// Of every kind. "Items" counts the columns of a rectangular array.
inline constexpr KvDbNamedValue kItems{L"Items"};
inline constexpr KvDbNamedValue kRows{L"Rows"};
inline constexpr KvDbNamedValue kLevels{L"Levels"};
inline constexpr KvDbNamedValue kItemSpacing{L"ItemSpacing", KvValue::kDistance};
inline constexpr KvDbNamedValue kRowSpacing{L"RowSpacing", KvValue::kDistance};
inline constexpr KvDbNamedValue kRowElevation{L"RowElevation", KvValue::kDistance};
inline constexpr KvDbNamedValue kLevelSpacing{L"LevelSpacing", KvValue::kDistance};
inline constexpr KvDbNamedValue kAlignItems{.name = L"AlignItems", .whenMissing = 1};

// Rectangular
inline constexpr KvDbNamedValue kAxesAngle{L"AxesAngle", KvValue::kAngle};

// Polar
inline constexpr KvDbNamedValue kAngleBetweenItems{kItemSpacing.name, KvValue::kAngle};
inline constexpr KvDbNamedValue kFillAngle{L"FillAngle", KvValue::kAngle};
inline constexpr KvDbNamedValue kStartAngle{L"StartAngle", KvValue::kAngle};
inline constexpr KvDbNamedValue kRadius{L"Radius", KvValue::kDistance};
inline constexpr KvDbNamedValue kDirection{.name = L"Direction", .whenMissing = 1};

// Path. "FillPath" and "MaintainZ" are flags that are stored as reals.
inline constexpr KvDbNamedValue kMethod{.name = L"Method", .whenMissing = 1};
inline constexpr KvDbNamedValue kStartOffset{L"StartOffset", KvValue::kDistance};
inline constexpr KvDbNamedValue kEndOffset{L"EndOffset", KvValue::kDistance};
inline constexpr KvDbNamedValue kPathDirection{.name = L"PathDirection", .whenMissing = 1};
inline constexpr KvDbNamedValue kFillPath{.name = L"FillPath", .unitType = KvValue::kDistance, .whenMissing = 1};
inline constexpr KvDbNamedValue kMaintainZ{.name = L"MaintainZ", .whenMissing = 1};
inline constexpr KvDbNamedValue kTangentOrientationAngle{L"TangentOrientationAngle"};
inline constexpr KvDbNamedValue kOrientation{L"Orientation"};

// Lengths, angles and real flags of at most this size count as zero.
inline constexpr double kTolerance = 1e-10;
inline bool isZero(double value) { return std::abs(value) <= kTolerance; }

inline constexpr int kMaxCount = 32767;
constexpr bool isValidCount(double count) { return count >= 1 && count <= kMaxCount; }

// The most items that one array may have, however its counts multiply. An item, with its two transforms and a block
// reference of its own, takes about 1 KB in memory, and half as much again while it is saved in DXF, so an array of
// more would take the host near 1 GB: no real drawing has one, and a damaged drawing that asks for one must not take
// the host down.
inline constexpr std::int64_t kMaxItemTotal = std::int64_t{1} << 19;

// Angles are stored in radians; the public operations take and give degrees.
constexpr double toRadians(double degrees) { return degrees * KvGe::kPi / 180; }
constexpr double toDegrees(double radians) { return radians * 180 / KvGe::kPi; }

}  // namespace arrayValue

namespace arrayGeometry {

// Vertices. The normal is stored as a point.
inline constexpr const wchar_t* kOrigin = L"Origin";
inline constexpr const wchar_t* kBaseNormal = L"BaseNormal";
inline constexpr const wchar_t* kBasePoint = L"basePoint";
// An edge: the path of a path array, or a line along the columns of a rectangular one.
inline constexpr const wchar_t* kRowProfile = L"RowProfile";

}  // namespace arrayGeometry
