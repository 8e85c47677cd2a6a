/*
 * Recomputes the item count or the item spacing of a path array when its method, count, spacing,
 * fill flag or offsets change. With the divide method the count leads and the spacing follows from
 * the length; with the measure method the spacing leads and the length limits the count.
 * updatePathLayout picks the helper for one change, while setPathMethod switches the method with
 * values from the caller's ArrayProperties. Both take the length from usablePathLength after the
 * method is set, since the method decides whether the end offset counts.
 */
#include "arrays/editing/path_fitting.h"

#include <limits>

#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"

using namespace arrayValue;
using Path = KvDbAssocArrayPathParameters;

namespace {

// Moves x away from zero by the tolerance before cutting, so that a quotient which rounding left a
// hair below 3 still gives 3, and one a hair above -3 gives -3.
double integerPartWithTolerance(double x) { return std::trunc(x + std::copysign(kTolerance, x)); }

// The items on a path that is so many spacings long; nothing when no int holds that, as for a spacing of 0.
std::optional<int> itemsOnPath(double steps, bool isClosed) {
  // The negated comparison also catches NaN, as from 0 / 0, which a plain >= would let through to
  // the cast.
  if (!(std::abs(steps) < std::numeric_limits<int>::max())) return std::nullopt;
  // An open path has an item at both ends: 4.7 steps hold 5 items, but 4 on a closed path. Less
  // than one step on a closed path gives 0.
  return static_cast<int>(steps) + (isClosed ? 0 : 1);
}

int stepsBetweenItems(const Path& path, bool isClosed) {
  return KvDbImpAssocArrayPathParameters::stepCount(std::max(path.itemCount(), 1), isClosed);
}

// The count stays when not even one item fits.
void fillWithItems(Path& path, double steps) {
  if (const auto count = itemsOnPath(steps, isPathClosed(path))) path.setItemCount(*count);
}

Kvsys::ErrorStatus setCountAndSpacing(Path& path, int count, double spacing) {
  // The count goes first, so a refused count leaves the spacing as it was.
  KV_RETURN_IF_FAILED(path.setItemCount(count));
  return path.setItemSpacing(spacing);
}

Kvsys::ErrorStatus changeMethod(Path& path, int method, int& outcome) {
  const double oldSpacing = path.itemSpacing();
  KV_RETURN_IF_FAILED(path.setMethod(static_cast<Path::Method>(method)));
  // Must follow setMethod: with length 100 and offsets 10 and 20, 70 is usable when divided but 90
  // when measured.
  const double usable = usablePathLength(path);
  const auto shape = path.imp().pathShape();
  const bool isFilled = path.imp().fillPath();

  if (method == Path::kDivide) {
    path.setItemSpacing(usable / stepsBetweenItems(path, /*isClosed=*/!shape || shape->isClosed));
    // The new method is kept and the call succeeds; outcome alone tells that the offsets leave no
    // length.
    if (isZero(usable)) outcome = isFilled ? kFilledPathUsedUp : kPathTooShort;
    return Kvsys::eOk;
  }
  if (isFilled) {
    // The 2 remains only if the next line finds no count, as with an old spacing of 0.
    if (path.itemCount() == 1) path.setItemCount(2);
    fillWithItems(path, usable / std::abs(oldSpacing));
  }
  // A spacing of 0 cannot measure a path, so the whole curve length replaces it when there is a
  // curve.
  path.setItemSpacing(shape && isZero(oldSpacing) ? shape->length : oldSpacing);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus changeFillPath(Path& path, bool fill, double length) {
  if (fill) {
    const double spacing = path.itemSpacing();
    // With length 100, a spacing of 120 leaves one item, and a spacing of 30 gives 4 on an open
    // path or 3 on a closed one.
    if (spacing > length) {
      path.setItemCount(1);
    } else {
      fillWithItems(path, length / spacing);
    }
  }
  return path.imp().setFillPath(fill);
}

Kvsys::ErrorStatus changeDividedCount(Path& path, int count, double length) {
  // The test of count comes first and keeps a 0 out of the division.
  const bool hasRoom = count >= 1 && length / count > kTolerance;
  return hasRoom ? setCountAndSpacing(path, count, length / count) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus changeMeasuredCount(Path& path, int count, double length) {
  const double spacing = path.itemSpacing();
  const bool isClosed = isPathClosed(path);
  const auto most = itemsOnPath(length / std::abs(spacing), isClosed);
  // A filled path derives its count from the spacing, so a count given by hand is refused. For
  // length 100 and spacing 30 an open path takes at most 4 items; a spacing of 0 gives no limit
  // and is refused too.
  if (path.imp().fillPath() || !most || count < 1 || count > *most) return Kvsys::eInvalidInput;
  return length >= (isClosed ? count : count - 1) * spacing ? path.setItemCount(count) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus changeMeasuredSpacing(Path& path, double spacing, double length, int& outcome) {
  const auto shape = path.imp().pathShape();
  const bool isClosed = shape && shape->isClosed;
  const double usable = shape ? std::max(0.0, length) : 0;

  if (!path.imp().fillPath()) {
    // Without filling, the count stays and the spacing gives way: 5 items on an open path of 100
    // need 4 steps, so a wanted 30 becomes 25. A single item on an open path has no step that
    // could overrun.
    const int steps = stepsBetweenItems(path, isClosed);
    const bool overruns = steps * spacing > usable && (isClosed || path.itemCount() > 1);
    return path.setItemSpacing(overruns ? usable / steps : spacing);
  }
  if (isClosed && spacing > length && path.itemCount() > 1) outcome = kPathTooShort;
  // A closed path of 100 with spacing 120 gives 0 here, which the next line raises to one item.
  const auto count = itemsOnPath(integerPartWithTolerance(usable / spacing), isClosed);
  return count ? setCountAndSpacing(path, *count == 0 ? 1 : *count, spacing) : Kvsys::eInvalidInput;
}

}  // namespace

double usablePathLength(const Path& path) {
  const auto shape = path.imp().pathShape();
  // Five items at spacing 10 make a path of 40.
  const double length = shape ? shape->length : (path.itemCount() - 1.0) * path.itemSpacing();
  const double endOffset = path.method() == Path::kMeasure ? 0 : path.endOffset();
  return std::max(0.0, length - path.startOffset() - endOffset);
}

bool isPathClosed(const Path& path) {
  const KvDbEdgeRef edge = path.path();
  return edge.curve() && edge.curve()->isClosed();
}

Kvsys::ErrorStatus setPathArrayOffset(Path& path, bool isStart, double offset) {
  // The end offset does not shorten a measured path, so the pair is checked only for the other
  // method. With length 100 and another offset of 40, an offset of 60 leaves nothing and is
  // refused.
  if (path.method() != Path::kMeasure) {
    const auto shape = path.imp().pathShape();
    const double otherOffset = isStart ? path.endOffset() : path.startOffset();
    if ((shape ? shape->length : 0) - (otherOffset + offset) <= kTolerance) return Kvsys::eInvalidInput;
  }
  return isStart ? path.setStartOffset(offset) : path.setEndOffset(offset);
}

Kvsys::ErrorStatus setPathMethod(Path& path, int method, ArrayProperties& properties) {
  KV_RETURN_IF_FAILED(path.setMethod(static_cast<Path::Method>(method)));
  const double usable = usablePathLength(path);
  if (method == Path::kDivide) {
    path.setItemSpacing(usable / stepsBetweenItems(path, properties.closed));
    return Kvsys::eOk;
  }
  if (properties.fillPath) {
    // Both no result and 0 end as 0, and then the caller's own count is written instead.
    const int count = itemsOnPath(usable / std::abs(properties.spacing), isPathClosed(path)).value_or(0);
    if (count > 0) properties.count = count;
    path.setItemCount(properties.count);
  }
  // When the given spacing is 0 and there is no curve either, the stored spacing stays.
  if (!isZero(properties.spacing)) {
    path.setItemSpacing(properties.spacing);
  } else if (const auto shape = path.imp().pathShape()) {
    path.setItemSpacing(shape->length);
  }
  path.imp().setFillPath(properties.fillPath);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus updatePathLayout(Path& path, int change, int value, double spacing, double length, int& outcome) {
  // length is the caller's value and serves all changes but that of the method, which measures the
  // path itself.
  const bool isDivided = path.imp().isDivided();
  switch (change) {
    case kPathMethodChanged: return changeMethod(path, value, outcome);
    case kPathItemCountChanged:
      return isDivided ? changeDividedCount(path, value, length) : changeMeasuredCount(path, value, length);
    case kPathItemSpacingChanged:
      // A divided path derives its spacing from the count, so it cannot be set directly.
      return isDivided ? Kvsys::eInvalidInput : changeMeasuredSpacing(path, spacing, length, outcome);
    case kPathFillPathChanged: return changeFillPath(path, value == 1, length);
    default: return Kvsys::eInvalidInput;
  }
}
