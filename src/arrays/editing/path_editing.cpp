// The operations of the editing service that only path arrays have.

#include "arrays/editing/array_access.h"
#include "arrays/editing/constraints_tools_impl.h"
#include "arrays/editing/path_fitting.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"

using Path = KvDbAssocArrayPathParameters;

namespace {

// clang-format off
void readPathProperty(const Path& path, int mask, int& integer, double& real) {
  // Writes one of the two outputs at most: kPathRowCount sets integer and leaves real alone. A
  // selection that is not listed changes neither, so callers should initialize both.
  switch (selectedProperty(mask)) {
    case kPathItemCount:    integer = path.itemCount(); break;
    case kPathItemSpacing:  real = path.itemSpacing(); break;
    case kPathRowCount:     integer = path.rowCount(); break;
    case kPathRowSpacing:   real = path.rowSpacing(); break;
    case kPathLevelCount:   integer = path.levelCount(); break;
    case kPathLevelSpacing: real = path.levelSpacing(); break;
    case kPathRowElevation: real = path.rowElevation(); break;
    case kPathMethod:       integer = path.method(); break;
    case kPathStartOffset:  real = path.startOffset(); break;
    case kPathEndOffset:    real = path.endOffset(); break;
    case kPathFillPath:     integer = path.imp().fillPath(); break;
    case kPathAlignItems:   integer = path.alignItems(); break;
    default:                break;
  }
}

// Count and spacing are written as given, without fitting them to the path; updatePathArrayLayout
// is the operation that does the fitting. A selection that is not listed writes nothing and still
// counts as success.
Kvsys::ErrorStatus writePathProperty(Path& path, int mask, int integer, double real) {
  switch (selectedProperty(mask)) {
    case kPathItemCount:    return path.setItemCount(integer);
    case kPathItemSpacing:  return path.setItemSpacing(real);
    case kPathRowCount:     return path.setRowCount(integer);
    case kPathRowSpacing:   return path.setRowSpacing(real);
    case kPathLevelCount:   return path.setLevelCount(integer);
    case kPathLevelSpacing: return path.setLevelSpacing(real);
    case kPathRowElevation: return path.setRowElevation(real);
    // The number is cast without a range check here, so refusing an unknown method is left to
    // setMethod.
    case kPathMethod:       return path.setMethod(static_cast<Path::Method>(integer));
    // Offsets take the checked way, because on a path that is not measured the two together must
    // leave some length for the items.
    case kPathStartOffset:  return setPathArrayOffset(path, /*isStart=*/true, real);
    case kPathEndOffset:    return setPathArrayOffset(path, /*isStart=*/false, real);
    // Only the flag changes and the item count stays. A change of kPathFillPathChanged in
    // updatePathArrayLayout refits the count as well.
    case kPathFillPath:     return path.imp().setFillPath(integer != 0);
    case kPathAlignItems:   return path.setAlignItems(integer != 0);
    default:                return Kvsys::eOk;
  }
}
// clang-format on

}  // namespace

bool ConstraintsToolsImpl::getPathArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) {
  return readArray<Path>(id, [&](const Path& path) { readPathProperty(path, mask, integer, real); });
}

bool ConstraintsToolsImpl::setPathArrayProperty(KvDbObjectId id, int mask, int integer, double real) {
  return editArray<Path>(id, [&](Path& path) { return writePathProperty(path, mask, integer, real); });
}

bool ConstraintsToolsImpl::setPathArrayNoAlignItems(KvDbObjectId id, bool noAlign) {
  return editArray<Path>(id, [&](Path& path) { return path.setAlignItems(!noAlign); });
}

bool ConstraintsToolsImpl::setPathArrayNoMaintainZ(KvDbObjectId id, bool noMaintainZ) {
  // The setting is kept as a real number and with the opposite sense: noMaintainZ true stores 0.0,
  // false stores 1.0.
  return editArray<Path>(
      id, [&](Path& path) { return path.imp().setValue(arrayValue::kMaintainZ, noMaintainZ ? 0.0 : 1.0); });
}

bool ConstraintsToolsImpl::setPathArrayFillPath(KvDbObjectId id, bool fill) {
  return editArray<Path>(id, [&](Path& path) { return path.imp().setFillPath(fill); });
}

bool ConstraintsToolsImpl::setPathArrayMethod(KvDbObjectId id, int method, ArrayProperties& properties) {
  return editArray<Path>(id, [&](Path& path) { return setPathMethod(path, method, properties); });
}

bool ConstraintsToolsImpl::updatePathArrayLayout(KvDbObjectId id, int change, int value, double spacing, double length,
                                                 int& outcome) {
  // Set before the array is looked up, so the caller reads a defined value even when the edit
  // fails early or the id leads to no path array.
  outcome = kPathLayoutFits;
  return editArray<Path>(id,
                         [&](Path& path) { return updatePathLayout(path, change, value, spacing, length, outcome); });
}

double ConstraintsToolsImpl::getPathArrayUsableLength(KvDbObjectId id) {
  // The status of the call below is dropped, so this 0 is the answer when nothing could be read.
  double length = 0;
  getPathArrayUsableLengthOf(id, length);
  return length;
}

bool ConstraintsToolsImpl::getPathArrayUsableLengthOf(KvDbObjectId id, double& length) {
  // length is assigned only inside the lambda, so it keeps the caller's value when no path array
  // is found.
  return readArray<Path>(id, [&](const Path& path) { length = usablePathLength(path); });
}

bool ConstraintsToolsImpl::getPathArrayLength(KvDbObjectId id, double& length, bool& closed) {
  // Without a curve the length is the one that the items span, and closed is false.
  return readArray<Path>(id, [&](const Path& path) {
    length = usablePathLength(path);
    closed = isPathClosed(path);
  });
}

KvDbEdgeRef ConstraintsToolsImpl::getPathArrayCurve(KvDbObjectId id) {
  // Stays an empty reference when there is no path array, so callers have to test its curve before
  // using it.
  KvDbEdgeRef curve;
  readArray<Path>(id, [&](const Path& path) { curve = path.path(); });
  return curve;
}

bool ConstraintsToolsImpl::getArrayRowAndLevelCount(KvDbObjectId bodyId, int& rows, int& levels) {
  // bodyId is opened directly as an action body, such as getControllingActionBody returns. The
  // body stays open until both counts are read, because path is a plain pointer to its parameters.
  // For another kind of array the cast gives null, and rows and levels stay untouched.
  const auto body = open<KvDbAssocArrayActionBody>(bodyId);
  const Path* const path = body ? Path::cast(body->parameters()) : nullptr;
  if (!path) return false;
  rows = path->rowCount();
  levels = path->levelCount();
  return true;
}
