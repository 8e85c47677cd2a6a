/*
 * Declares the implementation behind the vertex parameter, which adds a stored vertex reference to
 * the single dependency of its base class.
 */
#pragma once

#include "database/geom_ref.h"
#include "dependencies/params/single_dependency_param_impl.h"
#include "dependencies/params/vertex_param.h"

class KV_EXPORT KvDbImpAssocVertexActionParam : public KvDbImpAssocSingleDependencyActionParam {
 public:
  virtual Kvsys::ErrorStatus setVertexRef(const KvDbVertexRef& ref, bool isRead, bool isWrite, int order,
                                          KvDbObjectId actionId);
  Kvsys::ErrorStatus getVertexRef(KvArray<KvDbVertexRef>& refs) const;
  Kvsys::ErrorStatus getVertexRef(KvDbVertexRef& ref) const;

  KV_PARAM_RECORD;

 private:
  /* Set even when no dependency gets made, so it can hold a reference while dependencyId() is
     null. */
  KvDbVertexRef m_vertexRef;
};
