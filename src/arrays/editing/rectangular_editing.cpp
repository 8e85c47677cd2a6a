// The operations of the editing service that only rectangular arrays have.

#include "arrays/editing/array_access.h"
#include "arrays/editing/constraints_tools_impl.h"
#include "arrays/parameters/rectangular_parameters.h"

using Rectangular = KvDbAssocArrayRectangularParameters;

namespace {

// clang-format off
void readRectProperty(const Rectangular& grid, int mask, int& integer, double& real) {
  // One call reads one property. Counts go to integer, spacings, elevation and angle to real, and
  // the output that does not fit the property keeps the caller's value, as both do for an unlisted
  // selection.
  switch (selectedProperty(mask)) {
    case kRectColumnCount:   integer = grid.columnCount(); break;
    case kRectColumnSpacing: real = grid.columnSpacing(); break;
    case kRectRowCount:      integer = grid.rowCount(); break;
    case kRectRowSpacing:    real = grid.rowSpacing(); break;
    case kRectLevelCount:    integer = grid.levelCount(); break;
    case kRectLevelSpacing:  real = grid.levelSpacing(); break;
    case kRectRowElevation:  real = grid.rowElevation(); break;
    case kRectAxesAngle:     real = grid.axesAngle(); break;
    default:                 break;
  }
}

Kvsys::ErrorStatus writeRectProperty(Rectangular& grid, int mask, int integer, double real) {
  // The properties of a grid do not limit one another: no length or angle has to be filled, so a
  // new count leaves the spacing alone and the other way round. This is why no refitting is needed
  // here, unlike for path and polar arrays.
  switch (selectedProperty(mask)) {
    case kRectColumnCount:   return grid.setColumnCount(integer);
    case kRectColumnSpacing: return grid.setColumnSpacing(real);
    case kRectRowCount:      return grid.setRowCount(integer);
    case kRectRowSpacing:    return grid.setRowSpacing(real);
    case kRectLevelCount:    return grid.setLevelCount(integer);
    case kRectLevelSpacing:  return grid.setLevelSpacing(real);
    case kRectRowElevation:  return grid.setRowElevation(real);
    case kRectAxesAngle:     return grid.setAxesAngle(real);
    // Nothing is written for an unlisted selection, yet the status is a success.
    default:                 return Kvsys::eOk;
  }
}
// clang-format on

}  // namespace

bool ConstraintsToolsImpl::getRectArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) {
  return readArray<Rectangular>(id, [&](const Rectangular& grid) { readRectProperty(grid, mask, integer, real); });
}

bool ConstraintsToolsImpl::setRectArrayProperty(KvDbObjectId id, int mask, int integer, double real) {
  // Only the argument that matches mask is used, so the caller may pass anything for the other
  // one.
  return editArray<Rectangular>(id, [&](Rectangular& grid) { return writeRectProperty(grid, mask, integer, real); });
}
