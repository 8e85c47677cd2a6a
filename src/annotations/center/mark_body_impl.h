#pragma once

#include "annotations/center/center_body_impl.h"
#include "annotations/center/mark_body.h"
#include "geometry/arc3d.h"

class KvDbBlockTableRecord;
class KvDbLine;

class KvDbImpCenterMarkActionBody : public KvDbImpSmartCenterActionBody {
 public:
  // The block holds the horizontal and the vertical cross-hair, then the extension lines of CenterValues::kSides.
  static constexpr int kCrossHairCount = 2;
  static constexpr int kLineCount = 6;

  static Kvsys::ErrorStatus createInstance(const KvDbFullSubentPath& edgePath, KvDbObjectId& centerMarkId,
                                           KvDbObjectId& actionBodyId);

  // The action fails when one of the block's first six entities is no line. Missing lines are made again.
  void evaluateOverride(KvDbObjectId actionId) override;

  double rotation(KvDbObjectId actionId) const;
  Kvsys::ErrorStatus setRotation(double angle, KvDbObjectId actionId);
  Kvsys::ErrorStatus setCenter(const KvGePoint3d& point, KvDbObjectId actionId);

  // The left line's value counts for all four. They are visible when any of the values is missing.
  static KvDb::Visibility getExtensionLinesVisibility(const KvDbAssocAction& action);
  // Writes the value as it is kept, 1 shown and 0 hidden, for each of the four lines, the missing ones too. Each value
  // written marks the action as changed; the status is that of the left line's value.
  static Kvsys::ErrorStatus setExtensionLinesVisibility(KvDbAssocAction& action, std::int32_t value);
  // eMissingObject without an entity or a dependency, eOperationFailed for another kind of curve.
  static Kvsys::ErrorStatus arcOfGeomDependency(KvGeCircArc3d& arc, const KvDbAssocGeomDependency* dependency);
  static Kvsys::ErrorStatus arcOfAction(KvGeCircArc3d& arc, KvDbObjectId actionId);

  // Adds a new line to the block, with the properties of the line of that index.
  static void appendLine(KvDbBlockTableRecord& block, KvDbLine& line, int index, const KvDbAssocAction& action);

 protected:
  ParametersPtr defaultParameters() const override { return makeCounted<KvDbSmartCenterMarkParameters>(); }
};
