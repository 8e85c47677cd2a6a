/*
 * Gives callers one object through which they query and edit associative arrays, named by an
 * object id or an entity. An operation finds the array's parameters anew from that argument, so
 * nothing has to be called beforehand and no result is cached between calls. Operations on rows,
 * levels and items work on the parameters that all kinds share, while those with Path, Polar or
 * Rect in their name work on one kind. Most answers come back through reference arguments, with
 * the bool telling whether the call succeeded.
 */
#pragma once

#include "database/constraints_tools.h"

// The module's array-editing service. It keeps no state.
class ConstraintsToolsImpl : public ConstraintsTools {
 public:
  KV_RX_CLASS(ConstraintsToolsImpl, ConstraintsTools);

  // The flags named No are the opposite of what is stored: true here switches the alignment off.
  bool setPathArrayNoAlignItems(KvDbObjectId id, bool noAlign) override;
  bool setPathArrayNoMaintainZ(KvDbObjectId id, bool noMaintainZ) override;
  bool setPolarArrayNoRotateItems(KvDbObjectId id, bool noRotate) override;
  bool setPolarArrayDirectionReversed(KvDbObjectId id, bool reversed) override;
  // properties goes both ways: it supplies spacing, fill flag and closedness, and its count is
  // overwritten when a filled path is measured anew.
  bool setPathArrayMethod(KvDbObjectId id, int method, ArrayProperties& properties) override;
  // Gives 0 when there is no path array to read; getPathArrayUsableLengthOf can tell that from a
  // path whose offsets leave nothing.
  double getPathArrayUsableLength(KvDbObjectId id) override;
  bool getArrayProperties(KvDbObjectId id, ArrayProperties& properties) override;
  bool setArrayItemCount(KvDbObjectId id, int count) override;
  bool setArrayItemSpacing(KvDbObjectId id, double spacing) override;
  bool setPolarArrayFillAngle(KvDbObjectId id, double degrees) override;
  bool setArrayRowCount(KvDbObjectId id, int count) override;
  bool setArrayRowSpacing(KvDbObjectId id, double spacing) override;
  bool setArrayRowElevation(KvDbObjectId id, double elevation) override;
  bool setArrayLevelCount(KvDbObjectId id, int count) override;
  bool setArrayLevelSpacing(KvDbObjectId id, double spacing) override;
  bool getPathArrayLength(KvDbObjectId id, double& length, bool& closed) override;
  bool setPathArrayFillPath(KvDbObjectId id, bool fill) override;
  bool isAssocNetworkClass(const KvRxClass* rxClass) override;
  bool isAssociativeArray(const KvDbEntity* entity) override;
  bool hasControllingActionBody(const KvDbEntity* entity) override;
  KvDbObjectId getControllingActionBody(const KvDbEntity* entity) override;
  bool evaluateTopLevelNetwork(KvDbDatabase* database) override;
  // Takes the id of the action body itself, and succeeds for path arrays only.
  bool getArrayRowAndLevelCount(KvDbObjectId bodyId, int& rows, int& levels) override;
  ArrayKind getArrayType(KvDbObjectId id) override;
  KvDbEdgeRef getPathArrayCurve(KvDbObjectId id) override;
  bool getArrayGripBase(const KvDbEntity* entity, RectArrayGripBase*& rectangular, PolarArrayGripBase*& polar,
                        PathArrayGripBase*& path) override;
  bool getArraySourceBasePoint(const KvDbEntity* entity, KvGePoint3d& point) override;
  bool setArraySourceBasePoint(const KvDbEntity* entity, const KvGePoint3d& point) override;
  // mask selects the property, and the property decides whether integer or real carries the value;
  // the other one is left as it was.
  bool getRectArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) override;
  bool setRectArrayProperty(KvDbObjectId id, int mask, int integer, double real) override;
  bool getPathArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) override;
  bool setPathArrayProperty(KvDbObjectId id, int mask, int integer, double real) override;
  bool getPathArrayUsableLengthOf(KvDbObjectId id, double& length) override;
  // outcome can report a path that is too short although the call succeeds, so both have to be
  // looked at.
  bool updatePathArrayLayout(KvDbObjectId id, int change, int value, double spacing, double length,
                             int& outcome) override;
  bool getPolarArrayProperties(KvDbObjectId id, int mask, int& integer, double& real) override;
  bool setPolarArrayProperty(KvDbObjectId id, int mask, int integer, double real) override;
  bool getArrayGeomParam(const KvDbEntity* entity, const KvString& name, KvDbGeomRef*& geomRef) override;
  bool setArrayGeomParam(const KvDbEntity* entity, const KvString& name, const KvDbGeomRef* geomRef) override;
};
