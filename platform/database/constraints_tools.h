#pragma once

// How the host reads and edits associative arrays without knowing the classes of the module that makes them.
// All angles are in degrees.

#include "base/rx_object.h"
#include "database/geom_ref.h"

class KvDbDatabase;

enum class ArrayKind : int { kRectangular = 0, kPolar = 1, kPath = 2, kNone = 3 };

// A field that means nothing for the kind of array is left as the caller set it.
struct ArrayProperties {
  // Numbered differently from ArrayKind.
  enum Kind : int { kRectangular = 0, kPath = 1, kPolar = 2 };

  Kind kind = kRectangular;
  // Of the columns or items. For a polar array the spacing is an angle, and the extent the fill angle.
  int count = 0;
  double spacing = 0;
  double extent = 0;
  int rows = 0;
  double rowSpacing = 0;
  double rowElevation = 0;
  int levels = 0;
  double levelSpacing = 0;
  // Path
  bool alignItems = false;
  bool maintainZ = false;
  // Polar. The direction is true for counterclockwise; a path array repeats maintainZ in it.
  bool rotateItems = false;
  bool polarDirection = false;
  // Path. The method is 0 to divide it and 1 to measure along it.
  int method = 0;
  bool fillPath = false;
  bool closed = false;
  double usableLength = 0;
};

// What the host needs to place the grips of an array. Points are in the coordinates of the array entity's space.

struct RectArrayGripBase {
  KvGePoint3d basePoint;
  int columns = 0;
  int rows = 0;
  int levels = 0;
  double columnSpacing = 0;
  double rowSpacing = 0;
  double levelSpacing = 0;
  double rowElevation = 0;
  double axesAngle = 0;
};

struct PathArrayGripBase {
  KvGePoint3d basePoint;
  int items = 0;
  int rows = 0;
  int levels = 0;
  double itemSpacing = 0;
  double rowSpacing = 0;
  double levelSpacing = 0;
  double startOffset = 0;
  double endOffset = 0;
  double rowElevation = 0;
  bool alignItems = false;
  bool divide = false;
};

struct PolarArrayGripBase {
  KvGePoint3d basePoint;
  KvGePoint3d center;
  double radius = 0;
  // 1 for clockwise, else 0.
  double reversed = 0;
  int items = 0;
  int rows = 0;
  int levels = 0;
  // The host's own; the module does not fill it.
  double reserved = 0;
  double rowSpacing = 0;
  double levelSpacing = 0;
  double angleBetweenItems = 0;
  double fillAngle = 0;
  double rowElevation = 0;
  bool rotateItems = false;
};

// Selects one property: of the bits that the kind of array knows, the lowest counts. Counts, flags, the direction and
// the method travel in the integer argument, all else in the real one.
enum ArrayPropertyMask : int {
  kRectColumnCount = 0x2,
  kRectColumnSpacing = 0x4,
  kRectRowCount = 0x8,
  kRectRowSpacing = 0x10,
  kRectLevelCount = 0x20,
  kRectLevelSpacing = 0x40,
  kRectRowElevation = 0x80,
  kRectAxesAngle = 0x100,

  kPolarItemCount = 0x2,
  kPolarRowCount = 0x4,
  kPolarRowSpacing = 0x8,
  kPolarLevelCount = 0x10,
  kPolarLevelSpacing = 0x20,
  kPolarRowElevation = 0x40,
  kPolarDirection = 0x80,
  kPolarAngleBetweenItems = 0x100,
  kPolarFillAngle = 0x200,
  kPolarRotateItems = 0x400,
  kPolarRadius = 0x800,

  kPathItemCount = 0x2,
  kPathItemSpacing = 0x4,
  kPathRowCount = 0x8,
  kPathRowSpacing = 0x10,
  kPathLevelCount = 0x20,
  kPathLevelSpacing = 0x40,
  kPathRowElevation = 0x80,
  kPathMethod = 0x100,
  kPathStartOffset = 0x200,
  kPathEndOffset = 0x400,
  kPathFillPath = 0x800,
  kPathAlignItems = 0x1000,
};

// What the user changed. The method, the count and fill path (1 for on) come in `value`, the spacing in `spacing`.
enum PathLayoutChange : int {
  kPathMethodChanged = 0,
  kPathItemCountChanged = 1,
  kPathItemSpacingChanged = 2,
  kPathFillPathChanged = 3,
};

// What the host may want to tell the user about a change that was made.
enum PathLayoutOutcome : int {
  kPathLayoutFits = 0,
  // Nothing is left to divide of a path that is to be filled.
  kFilledPathUsedUp = 1,
  // Nothing is left to divide of any other path, or the spacing is longer than a closed one.
  kPathTooShort = 2,
};

// The protocol extension of entities through which arrays are edited. `id` and `entity` name the block reference that
// shows an array. An operation answers false when that is no array of the kind in its name, or a value is refused.
// A setter that answers true has also evaluated the drawing.
class ConstraintsTools : public KvRxObject {
 public:
  KV_RX_CLASS(ConstraintsTools, KvRxObject);

  virtual bool setPathArrayNoAlignItems(KvDbObjectId id, bool noAlign) = 0;
  virtual bool setPathArrayNoMaintainZ(KvDbObjectId id, bool noMaintainZ) = 0;
  virtual bool setPolarArrayNoRotateItems(KvDbObjectId id, bool noRotate) = 0;
  virtual bool setPolarArrayDirectionReversed(KvDbObjectId id, bool reversed) = 0;
  // Fits count and spacing to the method. It reads `closed`, `fillPath`, `spacing` and `count`, and updates the last.
  virtual bool setPathArrayMethod(KvDbObjectId id, int method, ArrayProperties& properties) = 0;
  // What the offsets leave of the path; a measured path ignores its end offset. 0 for anything but a path array.
  virtual double getPathArrayUsableLength(KvDbObjectId id) = 0;
  virtual bool getArrayProperties(KvDbObjectId id, ArrayProperties& properties) = 0;
  // These three change one value each and fit no other to it. The spacing of a polar array is an angle.
  virtual bool setArrayItemCount(KvDbObjectId id, int count) = 0;
  virtual bool setArrayItemSpacing(KvDbObjectId id, double spacing) = 0;
  virtual bool setPolarArrayFillAngle(KvDbObjectId id, double degrees) = 0;
  virtual bool setArrayRowCount(KvDbObjectId id, int count) = 0;
  virtual bool setArrayRowSpacing(KvDbObjectId id, double spacing) = 0;
  virtual bool setArrayRowElevation(KvDbObjectId id, double elevation) = 0;
  virtual bool setArrayLevelCount(KvDbObjectId id, int count) = 0;
  virtual bool setArrayLevelSpacing(KvDbObjectId id, double spacing) = 0;
  // The usable length.
  virtual bool getPathArrayLength(KvDbObjectId id, double& length, bool& closed) = 0;
  virtual bool setPathArrayFillPath(KvDbObjectId id, bool fill) = 0;
  // False for a derived class.
  virtual bool isAssocNetworkClass(const KvRxClass* rxClass) = 0;
  virtual bool isAssociativeArray(const KvDbEntity* entity) = 0;
  virtual bool hasControllingActionBody(const KvDbEntity* entity) = 0;
  virtual KvDbObjectId getControllingActionBody(const KvDbEntity* entity) = 0;
  // Answers whether there was anything to evaluate.
  virtual bool evaluateTopLevelNetwork(KvDbDatabase* database) = 0;
  // Only for the body of a path array.
  virtual bool getArrayRowAndLevelCount(KvDbObjectId bodyId, int& rows, int& levels) = 0;
  virtual ArrayKind getArrayType(KvDbObjectId id) = 0;
  // Empty for anything but a path array.
  virtual KvDbEdgeRef getPathArrayCurve(KvDbObjectId id) = 0;
  // Makes the record of the array's kind, which the caller deletes. The other pointers become null.
  virtual bool getArrayGripBase(const KvDbEntity* entity, RectArrayGripBase*& rectangular, PolarArrayGripBase*& polar,
                                PathArrayGripBase*& path) = 0;
  virtual bool getArraySourceBasePoint(const KvDbEntity* entity, KvGePoint3d& point) = 0;
  virtual bool setArraySourceBasePoint(const KvDbEntity* entity, const KvGePoint3d& point) = 0;
  // See ArrayPropertyMask. A mask without a known bit selects nothing, which is no failure.
  virtual bool getRectArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) = 0;
  virtual bool setRectArrayProperty(KvDbObjectId id, int mask, int integer, double real) = 0;
  virtual bool getPathArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) = 0;
  virtual bool setPathArrayProperty(KvDbObjectId id, int mask, int integer, double real) = 0;
  virtual bool getPathArrayUsableLengthOf(KvDbObjectId id, double& length) = 0;
  // Makes a PathLayoutChange and fits count and spacing to the usable `length`. `outcome` is a PathLayoutOutcome.
  virtual bool updatePathArrayLayout(KvDbObjectId id, int change, int value, double spacing, double length,
                                     int& outcome) = 0;
  virtual bool getPolarArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) = 0;
  // Keeps the count, the angle between the items and the fill angle in step. The present fill angle is refused.
  virtual bool setPolarArrayProperty(KvDbObjectId id, int mask, int integer, double real) = 0;
  // A new reference that the caller gives up with kvrxDestroy; null when the answer is false.
  virtual bool getArrayGeomParam(const KvDbEntity* entity, const KvString& name, KvDbGeomRef*& geomRef) = 0;
  virtual bool setArrayGeomParam(const KvDbEntity* entity, const KvString& name, const KvDbGeomRef* geomRef) = 0;
};
