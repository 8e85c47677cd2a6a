// The operations of the editing service that only polar arrays have. All angles are in degrees.

#include "arrays/editing/array_access.h"
#include "arrays/editing/constraints_tools_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/polar_parameters.h"

using Polar = KvDbAssocArrayPolarParameters;

namespace {

constexpr double kFullCircle = 360;

// The tolerance works on both sides, so a sum of steps that rounding left slightly under or over
// 360 still counts as closed.
bool isFullCircle(double angle) { return std::abs(angle - kFullCircle) < arrayValue::kTolerance; }

// From 0 to 360. A full circle stays one, also when rounding has made it a little more.
double withinOneTurn(double angle) {
  // Rounding down with floor also brings negative angles into range: 370 becomes 10, -90 becomes
  // 270 and 720 becomes 0.
  return isFullCircle(angle) ? angle : angle - std::floor(angle / kFullCircle) * kFullCircle;
}

// Used after withinOneTurn, so that 0 and whole turns such as 720 mean a full circle and not an
// empty one.
double fullCircleIfZero(double angle) { return angle == 0 ? kFullCircle : angle; }

// A full circle has a last step back to the first item.
double angleBetweenItemsOver(double fillAngle, int count) {
  // Six items on 360 stand 60 apart, and four items on 180 also stand 60 apart, since an open arc
  // has one step fewer than items. Fewer than two items have no step, and the early answer keeps 0
  // out of the division.
  return count < 2 ? fillAngle : fillAngle / (isFullCircle(fillAngle) ? count : count - 1);
}

// Writes the two angles that have to agree. If the first is refused, the fill angle stays as it
// was.
Kvsys::ErrorStatus setPolarArrayAngles(Polar& polar, double angleBetweenItems, double fillAngle) {
  KV_RETURN_IF_FAILED(polar.setAngleBetweenItems(angleBetweenItems));
  return polar.setFillAngle(fillAngle);
}

Kvsys::ErrorStatus changeItemCount(Polar& polar, int count) {
  KV_RETURN_IF_FAILED(polar.setItemCount(count));
  // The fill angle is kept and the step adapts: on 180 degrees, going from 4 to 7 items changes
  // the angle from 60 to 30. The stored fill angle is wrapped only for this calculation and not
  // written back.
  return polar.setAngleBetweenItems(angleBetweenItemsOver(withinOneTurn(polar.fillAngle()), count));
}

Kvsys::ErrorStatus changeAngleBetweenItems(Polar& polar, double wanted) {
  const int count = polar.itemCount();
  // A negative angle is not wrapped and keeps its sign: -30 with 4 items gives a fill angle of
  // -90. Zero becomes 360, which for several items ends in the even spread below.
  const double angle = fullCircleIfZero(wanted < 0 ? wanted : withinOneTurn(wanted));
  // A single item has no neighbour, so the one angle serves as both values.
  if (count < 2) return setPolarArrayAngles(polar, angle, angle);
  const double fillAngle = (count - 1) * angle;
  // More than a turn is cut to an even full circle: 5 items at 100 would span 400, so they are set
  // to 72 on 360.
  if (fillAngle > kFullCircle) return setPolarArrayAngles(polar, kFullCircle / count, kFullCircle);
  // The last item would cover the first.
  if (isFullCircle(fillAngle)) return Kvsys::eInvalidInput;
  return setPolarArrayAngles(polar, angle, fillAngle);
}

Kvsys::ErrorStatus changeFillAngle(Polar& polar, double wanted) {
  const double fillAngle = fullCircleIfZero(withinOneTurn(wanted));
  // An angle that changes nothing is refused, and the comparison is made after wrapping: 450 is
  // refused when 90 is stored. Otherwise 450 with 4 items gives a fill angle of 90 and steps of
  // 30.
  if (fillAngle == polar.fillAngle()) return Kvsys::eInvalidInput;
  return setPolarArrayAngles(polar, angleBetweenItemsOver(fillAngle, polar.itemCount()), fillAngle);
}

// clang-format off
void readPolarProperty(const Polar& polar, int mask, int& integer, double& real) {
  // Fills integer or real according to the property, and neither for one that is not listed. The
  // direction is handed out as its enum number, which writePolarProperty takes back in the same
  // form.
  switch (selectedProperty(mask)) {
    case kPolarItemCount:         integer = polar.itemCount(); break;
    case kPolarRowCount:          integer = polar.rowCount(); break;
    case kPolarRowSpacing:        real = polar.rowSpacing(); break;
    case kPolarLevelCount:        integer = polar.levelCount(); break;
    case kPolarLevelSpacing:      real = polar.levelSpacing(); break;
    case kPolarRowElevation:      real = polar.rowElevation(); break;
    case kPolarDirection:         integer = polar.direction(); break;
    case kPolarAngleBetweenItems: real = polar.angleBetweenItems(); break;
    case kPolarFillAngle:         real = polar.fillAngle(); break;
    case kPolarRotateItems:       integer = polar.rotateItems(); break;
    case kPolarRadius:            real = polar.radius(); break;
    default:                      break;
  }
}

Kvsys::ErrorStatus writePolarProperty(Polar& polar, int mask, int integer, double real) {
  // Item count, angle between items and fill angle depend on each other, so these three go through
  // the change functions. The remaining properties are independent and are written directly.
  switch (selectedProperty(mask)) {
    case kPolarItemCount:         return changeItemCount(polar, integer);
    case kPolarRowCount:          return polar.setRowCount(integer);
    case kPolarRowSpacing:        return polar.setRowSpacing(real);
    case kPolarLevelCount:        return polar.setLevelCount(integer);
    case kPolarLevelSpacing:      return polar.setLevelSpacing(real);
    case kPolarRowElevation:      return polar.setRowElevation(real);
    case kPolarDirection:         return polar.setDirection(static_cast<Polar::Direction>(integer));
    case kPolarAngleBetweenItems: return changeAngleBetweenItems(polar, real);
    case kPolarFillAngle:         return changeFillAngle(polar, real);
    case kPolarRotateItems:       return polar.setRotateItems(integer != 0);
    case kPolarRadius:            return polar.setRadius(real);
    // An unlisted selection leaves the array alone and reports success.
    default:                      return Kvsys::eOk;
  }
}
// clang-format on

}  // namespace

bool ConstraintsToolsImpl::getPolarArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) {
  return readArray<Polar>(id, [&](const Polar& polar) { readPolarProperty(polar, mask, integer, real); });
}

bool ConstraintsToolsImpl::setPolarArrayProperty(KvDbObjectId id, int mask, int integer, double real) {
  return editArray<Polar>(id, [&](Polar& polar) { return writePolarProperty(polar, mask, integer, real); });
}

bool ConstraintsToolsImpl::setPolarArrayNoRotateItems(KvDbObjectId id, bool noRotate) {
  // The stored flag has the opposite sense: noRotate true stores false.
  return editArray<Polar>(id, [&](Polar& polar) { return polar.setRotateItems(!noRotate); });
}

bool ConstraintsToolsImpl::setPolarArrayDirectionReversed(KvDbObjectId id, bool reversed) {
  // Counterclockwise is the direction that counts as not reversed.
  const Polar::Direction direction = reversed ? Polar::kClockwise : Polar::kCounterClockwise;
  return editArray<Polar>(id, [&](Polar& polar) { return polar.setDirection(direction); });
}

bool ConstraintsToolsImpl::setPolarArrayFillAngle(KvDbObjectId id, double degrees) {
  // Passes the angle on as given, with no wrapping into one turn and no new angle between items.
  // Setting kPolarFillAngle through setPolarArrayProperty does both.
  return editArray<Polar>(id, [&](Polar& polar) { return polar.setFillAngle(degrees); });
}
