#pragma once

#include "database/osnap_mode.h"
#include "dependencies/params/action_param.h"

class KvDbEdgeRef;
class KvDbImpAssocCompoundActionParam;
class KvDbImpAssocOsnapPointRefActionParam;

// A parameter that owns other parameters.
class KV_EXPORT KvDbAssocCompoundActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocCompoundActionParam, KvDbAssocActionParam);

  explicit KvDbAssocCompoundActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  int paramCount() const { return ownedParams().length(); }
  const KvDbObjectIdArray& ownedParams() const;
  // Null for an index out of range.
  KvDbObjectId paramAtIndex(int index) const;
  // Both throw for a child that does not open as a parameter. The array holds until the next look-up by name.
  const KvDbObjectIdArray& paramsAtName(const KvString& name) const;
  KvDbObjectId paramAtName(const KvString& name, int index = 0) const;

  // Lists the id, unless it is listed, and tells its place. The caller sets the child's owner.
  Kvsys::ErrorStatus addParam(KvDbObjectId paramId, int& index);
  // eInvalidInput for an id that is no child.
  Kvsys::ErrorStatus removeParam(KvDbObjectId paramId, bool alsoEraseIt);
  virtual Kvsys::ErrorStatus removeAllParams(bool alsoEraseThem);

  KvDbImpAssocCompoundActionParam& imp() const;
};

// A point that follows from its children.
class KV_EXPORT KvDbAssocPointRefActionParam : public KvDbAssocCompoundActionParam {
 public:
  KV_RX_CLASS(KvDbAssocPointRefActionParam, KvDbAssocCompoundActionParam);

  explicit KvDbAssocPointRefActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);
};

// A point that an object snap picks on its vertex or edge child.
class KV_EXPORT KvDbAssocOsnapPointRefActionParam : public KvDbAssocPointRefActionParam {
 public:
  KV_RX_CLASS(KvDbAssocOsnapPointRefActionParam, KvDbAssocPointRefActionParam);

  explicit KvDbAssocOsnapPointRefActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  void setOsnapMode(KvDb::OsnapMode mode);
  void setParam(double param);

  KvDbImpAssocOsnapPointRefActionParam& imp() const;
};

// A path, whose children are its edges.
class KV_EXPORT KvDbAssocPathActionParam : public KvDbAssocCompoundActionParam {
 public:
  KV_RX_CLASS(KvDbAssocPathActionParam, KvDbAssocCompoundActionParam);

  explicit KvDbAssocPathActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Not supported: work on the children.
  virtual Kvsys::ErrorStatus setEdgeRefArray(const KvArray<KvDbEdgeRef>&, int /*order*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus updateEdgeRef(int /*index*/, const KvDbEdgeRef&) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus getEdgeRefArray(KvArray<KvArray<KvDbEdgeRef>>&) const { return Kvsys::eNotImplemented; }
};
