#pragma once

#include "annotations/center/center_body.h"
#include "assoc/param_based_action_body_impl.h"
#include "dependencies/geom_dependency.h"
#include "geometry/curve3d.h"

// Its record is that of KvDbImpAssocActionBody.
class KvDbImpSmartCenterActionBodyBase : public KvDbImpAssocActionBody {
 public:
  // A copy of the block reference gets a block and an action of its own.
  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                       KvDbObjectIdArray& objectIds) override;

  // As getArrayEntity, but null for an id that is no action.
  KvDbObjectId outputOf(KvDbObjectId actionId) const;
};

class KvDbImpSmartCenterActionBody : public KvDbImpSmartCenterActionBodyBase {
 public:
  using ParametersPtr = KvSmartPtr<KvDbSmartCenterCommonParameters>;

  // The parameters are not filed: reading gives the body fresh ones, and composing fills in from them the values that
  // the action lacks.
  KV_FILED_FIELDS;
  bool keepsParamsInOldFiles() const override { return true; }
  void composeForLoad(KvDbObject& body, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) override;

  virtual void evaluateOverride(KvDbObjectId /*actionId*/) {}
  virtual Kvsys::ErrorStatus queryEdgePersSubentIdPE(KvDbEntity* entity, const KvDbSubentId& subentId, int index,
                                                     const KvDbSmartCenterActionBody& body);

  ParametersPtr parameters() const { return m_parameters; }
  ParametersPtr& parameters() { return m_parameters; }

 protected:
  KvDbImpSmartCenterActionBody() = default;

  virtual ParametersPtr defaultParameters() const = 0;

  // The present curve of the dependency's edge; eOperationFailed when it is no Curve.
  template <class Curve>
  static Kvsys::ErrorStatus getCurveOf(const KvDbAssocGeomDependency& dependency, Curve& curve) {
    KvGeOwnedCurves curves;
    KV_RETURN_IF_FAILED(dependency.getEdgeSubentityGeometry(curves));
    const Curve* const found = curves.isEmpty() ? nullptr : curves.first()->template as<Curve>();
    if (!found) return Kvsys::eOperationFailed;
    curve = *found;
    return Kvsys::eOk;
  }

 private:
  ParametersPtr m_parameters;
  // Files the action's parameters in an old file; the writer fills it first.
  mutable KvDbImpAssocParamBasedActionBody m_legacyPart;
};
