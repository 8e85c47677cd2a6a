#pragma once

#include "database/geom_ref.h"
#include "dependencies/params/edge_param.h"
#include "dependencies/params/single_dependency_param_impl.h"

class KV_EXPORT KvDbImpAssocEdgeActionParam : public KvDbImpAssocSingleDependencyActionParam {
 public:
  using KvDbImpAssocSingleDependencyActionParam::getObject;
  using KvDbImpAssocSingleDependencyActionParam::setObject;

  const KvDbEdgeRef& edgeRef() const { return m_edgeRef; }
  Kvsys::ErrorStatus getEdgeRef(KvArray<KvDbEdgeRef>& refs) const;
  Kvsys::ErrorStatus setEdgeRef(const KvDbEdgeRef& ref, bool isRead, bool isWrite, int order, KvDbObjectId actionId);
  Kvsys::ErrorStatus setEdgeSubentityGeometry(const KvGeCurve3d* curve);
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId& object) const { return getObject(object); }

  // Not supported; the form that takes a reference is.
  Kvsys::ErrorStatus getObject(KvDbCompoundObjectId*) const override { return Kvsys::eNotImplemented; }
  // As setObjectOnly: callers pass the id of a dependency that they made themselves.
  Kvsys::ErrorStatus setObject(KvDbObjectId actionId, const KvDbCompoundObjectId& object, bool isRead,
                               bool isWrite) override;

  // An array that follows a curve is evaluated anew after loading.
  void composeForLoad(KvDbObject& param, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) override;
  KV_PARAM_RECORD;
  KV_PARAM_COMPARISON;

 private:
  KvDbEdgeRef m_edgeRef;
  KvDbObjectId m_secondaryObjectId;  // only ever comes from a file
};
