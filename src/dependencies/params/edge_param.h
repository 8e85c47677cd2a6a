#pragma once

#include "dependencies/params/action_param.h"

class KvDbEdgeRef;
class KvDbImpAssocEdgeActionParam;
class KvGeCurve3d;

// Refers to an edge. Of the reference, only the curve is filed; filing or comparing a ray throws eNotImplemented.
class KV_EXPORT KvDbAssocEdgeActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocEdgeActionParam, KvDbAssocActionParam);

  explicit KvDbAssocEdgeActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Keeps a copy of the reference. If a flag is set, the parent action gets a new dependency on the whole entity; the
  // status tells whether it could be attached. The order is not used.
  virtual Kvsys::ErrorStatus setEdgeRef(const KvDbEdgeRef& ref, bool isReadDependency = true,
                                        bool isWriteDependency = false, int order = 0);
  // Appends the one reference.
  virtual Kvsys::ErrorStatus getEdgeRef(KvArray<KvDbEdgeRef>& refs) const;
  // The reference becomes a copy of the curve and nothing else. The dependency stays.
  virtual Kvsys::ErrorStatus setEdgeSubentityGeometry(const KvGeCurve3d* curve);
  // Empty when there is no dependency.
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId& object) const;

  Kvsys::ErrorStatus detachDependencies() override;
  Kvsys::ErrorStatus getDependencies(bool readDependencies, bool writeDependencies,
                                     KvDbObjectIdArray& ids) const override;

  KvDbImpAssocEdgeActionParam& imp() const;
};
