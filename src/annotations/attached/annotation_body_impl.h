#pragma once

#include <memory>

#include "annotations/attached/annotation_body.h"
#include "assoc/param_based_action_body_impl.h"
#include "geometry/curve3d.h"

class KvDbAssocEdgeActionParam;
class KvDbAssocOsnapPointRefActionParam;
class KvDbEdgeRef;

class KvDbImpAssocAnnotationActionBody : public KvDbImpAssocActionBody {
 public:
  KV_FILED_FIELDS;
  bool keepsParamsInOldFiles() const override { return true; }
  // Null also for an id that is no action.
  KvDbObjectId getArrayEntity(KvDbObjectId actionId) const override;

  virtual void evaluateOverride(KvDbObjectId /*actionId*/) {}
  // Brings `ref` up to date with a segment or a circular arc and stores it in the parameter. Other kinds of curve are
  // stored as they were. eNotApplicable, and nothing is stored, for a reference without a curve.
  virtual Kvsys::ErrorStatus updateEdgeRefCurve(KvDbAssocEdgeActionParam& param, const KvGeCurve3d& curve,
                                                KvDbObjectId actionId, KvDbEdgeRef& ref);
  // The present curve of the action's first geometry dependency for index 0, and of its second for any other. `point`
  // is set only when the dependency names a vertex. eMissingObject when there is no such dependency.
  virtual Kvsys::ErrorStatus getGeomDependencyVertex(std::unique_ptr<KvGeCurve3d>& curve, KvGePoint3d& point, int index,
                                                     const KvDbAssocAction& action);
  // Carries a point over from the curve that the parameter remembers to `curve`, which it remembers from then on. The
  // point keeps its fraction of a segment, and stays at the centre or on the rim of an arc. Where it has no such place
  // it becomes `oldPoint`. A reference to a vertex takes `newPoint` as it is.
  virtual Kvsys::ErrorStatus reattachPointReference(const KvGeCurve3d& curve, KvDbObjectId paramId,
                                                    KvGePoint3d& newPoint, const KvGePoint3d& oldPoint,
                                                    KvDbObjectId actionId);

  // Works out where the first `count` definition points belong now. eMissingObject means too few parameters or
  // geometry dependencies; eInvalidInput, that a curve or a point lies beyond what a number can hold. After a failure
  // no reference has changed, but for a point beyond the numbers, which is known only once the references have
  // followed.
  Kvsys::ErrorStatus updateReferencedPoints(KvDbObjectId actionId, KvGePoint3d* newPoints, const KvGePoint3d* oldPoints,
                                            int count);
  // Fails the action when `status` says that its result lies beyond the numbers; any other status leaves it as it is.
  static void failBeyondTheNumbers(KvDbAssocAction& action, Kvsys::ErrorStatus status);

  // The dependency on the viewport if there is one, else that on the annotation.
  KvDbObjectId assocDependencyId() const { return m_dependencyId; }
  KvDbObjectId firstPointParamId() const { return m_firstPointParamId; }
  KvDbObjectId secondPointParamId() const { return m_secondPointParamId; }
  void setAssocDependencyId(KvDbObjectId dependencyId) { m_dependencyId = dependencyId; }
  void setFirstPointParamId(KvDbObjectId paramId) { m_firstPointParamId = paramId; }
  void setSecondPointParamId(KvDbObjectId paramId) { m_secondPointParamId = paramId; }

  // Both are only filed and compared.
  std::uint16_t annotationValue() const { return m_annotationValue; }
  std::uint16_t dimensionValue() const { return m_dimensionValue; }

 protected:
  KvDbImpAssocAnnotationActionBody() = default;

  // What a dimension's body files after this part: its own marker, the dimension value and the first two point
  // references.
  template <class Self, class Io>
  static void fileDimensionFields(Self& self, Io& io, const wchar_t* marker);

  KvDbObjectId m_firstPointParamId;
  KvDbObjectId m_secondPointParamId;
  KvDbObjectId m_thirdPointParamId;
  std::uint16_t m_annotationValue = 0;
  KvDbObjectId m_dependencyId;
  std::uint16_t m_dimensionValue = 0;

 private:
  Kvsys::ErrorStatus followEdge(KvDbAssocOsnapPointRefActionParam& reference, KvDbAssocEdgeActionParam& edge,
                                const KvGeCurve3d& curve, KvGePoint3d& point, KvDbObjectId actionId);

  // Files this body's part of an old file; the writer fills it first.
  mutable KvDbImpAssocParamBasedActionBody m_legacyPart{/*hasLegacyDependency=*/true};
};

// Null when there is none. Throws for an object that is no dependency.
KvDbObjectId firstWriteDependency(const KvDbObjectIdArray& dependencyIds);
// The object of the action's first write dependency; null when there is none, or no action.
KvDbObjectId getWrittenObject(KvDbObjectId actionId);
