#pragma once

#include <array>

#include "annotations/center/center_body_impl.h"
#include "annotations/center/line_body.h"
#include "geometry/line3d.h"

class KvDbImpCenterLineActionBody : public KvDbImpSmartCenterActionBody {
 public:
  enum DirectionFlag : int { kTowardsStart = 0, kTowardsEnd = 1 };
  using Segments = std::array<KvGeLineSeg3d, 2>;

  static Kvsys::ErrorStatus createInstanceWithEnds(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                   const KvArray<int>& ends, KvDbObjectId& centerLineId,
                                                   KvDbObjectId& actionBodyId);
  static Kvsys::ErrorStatus createInstanceComputingEnds(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                        KvDbObjectId& centerLineId, KvDbObjectId& actionBodyId);

  // The action fails when the block's first entity is no line. It keeps its status, and nothing changes, when the flags
  // or the inputs cannot be read.
  void evaluateOverride(KvDbObjectId actionId) override;

  static Kvsys::ErrorStatus getEdgeRefDirectionEnding(const KvDbAssocAction& action, KvArray<int>& ends);
  static Kvsys::ErrorStatus setEdgeRefDirectionEnding(KvDbAssocAction& action, const KvArray<int>& ends);
  static Kvsys::ErrorStatus getInputLineSegment(KvGeLineSeg3d& segment, bool second, KvDbObjectId actionId);
  // Nothing unless both can be had.
  static std::optional<Segments> inputSegments(KvDbObjectId actionId);

 protected:
  ParametersPtr defaultParameters() const override { return makeCounted<KvDbSmartCenterLineParameters>(); }

 private:
  struct Creation;

  // All but the values and the line, which finishCreation adds.
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& inputEdges, Creation& creation,
                                           KvDbObjectId& actionBodyId);
  static Kvsys::ErrorStatus finishCreation(const KvArray<int>& ends, Creation& creation, KvDbObjectId& centerLineId);
};
