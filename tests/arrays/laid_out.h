/*
 * Lays out array parameters and hands a test the items, their positions or one item's transform,
 * with a matcher that takes the expected place as a point and an angle in degrees.
 */
#pragma once

// Array parameters by themselves, without an array around them.

#include "arrays/parameters/item_impl.h"
#include "arrays/parameters/parameters_impl.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of the locator.
inline void PrintTo(const KvDbItemLocator& locator, std::ostream* out) {
  *out << '[' << locator.item() << ',' << locator.row() << ',' << locator.level() << ']';
}

inline KvArray<KvDbAssocArrayItem*> laidOut(const KvDbAssocArrayParameters& parameters) {
  KvArray<KvDbAssocArrayItem*> items;
  EXPECT_EQ(parameters.getItems(items), Kvsys::eOk);
  return items;
}

inline std::vector<KvGePoint3d> laidOutPositions(const KvDbAssocArrayParameters& parameters) {
  std::vector<KvGePoint3d> positions;
  for (const KvDbAssocArrayItem* item : laidOut(parameters)) positions.push_back(item->imp().transform().origin());
  return positions;
}

inline KvGeMatrix3d laidOutTransform(const KvDbAssocArrayParameters& parameters, const KvDbItemLocator& locator) {
  // Laying out first lets the answer follow setters called just before. The items themselves are
  // not needed.
  laidOut(parameters);
  KvGePoint3d position;
  KvGeMatrix3d transform;
  EXPECT_EQ(parameters.getItemPosition(locator, position, transform), Kvsys::eOk);
  // The two outputs must agree on the place.
  EXPECT_EQ(position, transform.origin());
  return transform;
}

// Matches a transform that turns about the world's z axis and then moves to a point.
inline auto IsPlacedAt(const KvGePoint3d& position, double degrees = 0) {
  // The arc cosine of 0 is a quarter turn, so 270 degrees become three of them.
  const double angle = degrees / 90 * std::acos(0.0);
  return IsNear(KvGeMatrix3d::rotation(angle, KvGeVector3d::kZAxis).setTranslation(position.asVector()));
}
