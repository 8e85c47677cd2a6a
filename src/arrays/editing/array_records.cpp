// The operations of the editing service that describe a whole array to the host.

#include "arrays/editing/array_access.h"
#include "arrays/editing/constraints_tools_impl.h"
#include "arrays/editing/path_fitting.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "entities/block_reference.h"

using Common = KvDbAssocArrayCommonParameters;
using Path = KvDbAssocArrayPathParameters;
using Polar = KvDbAssocArrayPolarParameters;
using Rectangular = KvDbAssocArrayRectangularParameters;

namespace {

// A single item counts as one spacing.
double extentOfItems(int count, double spacing) { return (count > 1 ? count - 1 : count) * spacing; }

template <class Record>
void describeRowsAndLevels(const Common& array, Record& record) {
  record.rows = array.rowCount();
  record.rowSpacing = array.rowSpacing();
  record.rowElevation = array.rowElevation();
  record.levels = array.levelCount();
  record.levelSpacing = array.levelSpacing();
}

void describe(const Rectangular& grid, ArrayProperties& properties) {
  properties.kind = ArrayProperties::kRectangular;
  properties.count = grid.columnCount();
  properties.spacing = grid.columnSpacing();
  properties.extent = extentOfItems(properties.count, properties.spacing);
}

void describe(const Path& path, ArrayProperties& properties) {
  // Unlike the layout, the host takes the flag for off when it is missing.
  constexpr KvDbNamedValue kMaintainZ{arrayValue::kMaintainZ.name};

  properties.kind = ArrayProperties::kPath;
  properties.count = path.itemCount();
  properties.spacing = path.itemSpacing();
  properties.method = path.method();
  properties.usableLength = usablePathLength(path);
  properties.extent = properties.method == Path::kMeasure ? extentOfItems(properties.count, properties.spacing)
                                                          : properties.usableLength;
  properties.alignItems = path.alignItems();
  properties.maintainZ = !arrayValue::isZero(path.imp().real(kMaintainZ));
  properties.polarDirection = properties.maintainZ;
  properties.fillPath = path.imp().fillPath();
  if (const auto shape = path.imp().pathShape()) properties.closed = shape->isClosed;
}

void describe(const Polar& polar, ArrayProperties& properties) {
  properties.kind = ArrayProperties::kPolar;
  properties.count = polar.itemCount();
  properties.spacing = polar.angleBetweenItems();
  properties.extent = polar.fillAngle();
  properties.rotateItems = polar.rotateItems();
  properties.polarDirection = polar.direction() == Polar::kCounterClockwise;
}

void describe(const Rectangular& grid, RectArrayGripBase& grips) {
  grips.columns = grid.columnCount();
  grips.columnSpacing = grid.columnSpacing();
  grips.axesAngle = grid.axesAngle();
}

void describe(const Path& path, PathArrayGripBase& grips) {
  grips.items = path.itemCount();
  grips.itemSpacing = path.itemSpacing();
  grips.startOffset = path.startOffset();
  grips.endOffset = path.endOffset();
  grips.alignItems = path.alignItems();
  grips.divide = path.method() == Path::kDivide;
}

// The center is still in the coordinates of the array's block.
void describe(const Polar& polar, PolarArrayGripBase& grips) {
  grips.center = polar.imp().vertex(arrayGeometry::kOrigin).value_or(KvDbVertexRef()).point();
  grips.radius = polar.radius();
  grips.reversed = polar.direction() == Polar::kClockwise ? 1 : 0;
  grips.items = polar.itemCount();
  grips.angleBetweenItems = polar.angleBetweenItems();
  grips.fillAngle = polar.fillAngle();
  grips.rotateItems = polar.rotateItems();
}

// Null for parameters of another kind.
template <class Record, class Parameters>
Record* newGripBase(const KvDbAssocArrayParameters* parameters, const KvGePoint3d& basePoint) {
  const Parameters* const array = Parameters::cast(parameters);
  if (!array) return nullptr;
  Record record;
  record.basePoint = basePoint;
  describe(*array, record);
  describeRowsAndLevels(*array, record);
  return new Record(record);
}

}  // namespace

ArrayKind ConstraintsToolsImpl::getArrayType(KvDbObjectId id) {
  const auto body = openArrayBody(id, kForRead);
  const KvDbAssocArrayParameters* const parameters = body ? body->parameters() : nullptr;
  if (Rectangular::cast(parameters)) return ArrayKind::kRectangular;
  if (Polar::cast(parameters)) return ArrayKind::kPolar;
  return Path::cast(parameters) ? ArrayKind::kPath : ArrayKind::kNone;
}

bool ConstraintsToolsImpl::getArrayProperties(KvDbObjectId id, ArrayProperties& properties) {
  return readArray<KvDbAssocArrayParameters>(id, [&](const KvDbAssocArrayParameters& parameters) {
    if (const auto* const grid = Rectangular::cast(&parameters)) describe(*grid, properties);
    if (const auto* const path = Path::cast(&parameters)) describe(*path, properties);
    if (const auto* const polar = Polar::cast(&parameters)) describe(*polar, properties);
    if (const auto* const array = Common::cast(&parameters)) describeRowsAndLevels(*array, properties);
  });
}

bool ConstraintsToolsImpl::getArrayGripBase(const KvDbEntity* entity, RectArrayGripBase*& rectangular,
                                            PolarArrayGripBase*& polar, PathArrayGripBase*& path) {
  rectangular = nullptr;
  polar = nullptr;
  path = nullptr;
  const auto body = openArrayBody(entity, kForRead);
  if (!body) return false;

  KvGePoint3d basePoint;
  getArraySourceBasePoint(entity, basePoint);
  rectangular = newGripBase<RectArrayGripBase, Rectangular>(body->parameters(), basePoint);
  polar = newGripBase<PolarArrayGripBase, Polar>(body->parameters(), basePoint);
  path = newGripBase<PathArrayGripBase, Path>(body->parameters(), basePoint);
  const KvDbBlockReference* const reference = KvDbBlockReference::cast(entity);
  if (polar && reference) polar->center.transformBy(reference->blockTransform());
  return true;
}
