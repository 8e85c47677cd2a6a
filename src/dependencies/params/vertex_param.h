#pragma once

#include "dependencies/params/action_param.h"

class KvDbImpAssocVertexActionParam;
class KvDbVertexRef;
class KvGePoint3d;

// Refers to a vertex. Of the reference, only the point is filed.
class KV_EXPORT KvDbAssocVertexActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocVertexActionParam, KvDbAssocActionParam);

  explicit KvDbAssocVertexActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Keeps a copy of the reference. If a flag is set and the reference was derived from a sub-entity, the parent action
  // gets a new geometry dependency on that; the status tells whether it could be made. The order is not used.
  virtual Kvsys::ErrorStatus setVertexRef(const KvDbVertexRef& ref, bool isReadDependency = true,
                                          bool isWriteDependency = false, int order = 0);
  // Appends the one reference.
  virtual Kvsys::ErrorStatus getVertexRef(KvArray<KvDbVertexRef>& refs) const;
  Kvsys::ErrorStatus getVertexRef(KvDbVertexRef& ref) const;
  Kvsys::ErrorStatus getDependencies(bool readDependencies, bool writeDependencies,
                                     KvDbObjectIdArray& ids) const override;

  // Not supported.
  virtual Kvsys::ErrorStatus setVertexSubentityGeometry(const KvGePoint3d&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId&) const { return Kvsys::eNotImplemented; }

  KvDbImpAssocVertexActionParam& imp() const;
};
