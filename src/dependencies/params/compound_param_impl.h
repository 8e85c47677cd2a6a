#pragma once

#include "dependencies/params/action_param_impl.h"
#include "dependencies/params/compound_param.h"

// The values and links in these classes that have no setter are only kept, filed and compared.
class KV_EXPORT KvDbImpAssocCompoundActionParam : public KvDbImpAssocActionParam {
 public:
  KvDbImpAssocCompoundActionParam() = default;

  const KvDbObjectIdArray& children() const { return m_children; }
  // Unlike the public look-ups, these pass over a child that does not open as a parameter.
  KvDbObjectIdArray paramsAtName(const KvString& name) const;
  KvDbObjectId paramAtName(const KvString& name, int index) const;
  // Makes a child of that class in the database of `databaseObject`, owned by `owner`, which is this parameter.
  // When there is a child number `index` of that name already, `newParam` becomes that, with eAlreadyExists.
  Kvsys::ErrorStatus addChildParam(KvDbObjectId databaseObject, KvDbObjectId owner, const KvString& name,
                                   const KvRxClass* paramClass, KvDbObjectId referenceObject, KvDbObjectId& newParam,
                                   int index);
  KvDbObjectId referenceObjectId() const { return m_referenceObjectId; }

  // A child that was given to the parameter's owner, as a point that follows an edit gives its first child to the
  // action, is listed here and owned there: it goes with this parameter and comes back with it.
  Kvsys::ErrorStatus subErase(KvDbObject& param, bool erasing) override;

  KV_PARAM_RECORD;
  KV_PARAM_COMPARISON;

 protected:
  explicit KvDbImpAssocCompoundActionParam(bool filesPointReference) : m_filesPointReference(filesPointReference) {}

 private:
  friend class KvDbAssocCompoundActionParam;

  std::uint16_t m_compoundValue = 0;
  std::uint16_t m_pointValue = 0;
  std::uint16_t m_linkFlag = 0;
  KvDbObjectIdArray m_children;
  KvDbObjectIdArray m_nameMatches;
  bool m_filesPointReference = false;
  KvDbObjectId m_referenceObjectId;
  KvDbObjectId m_firstLinkId;
  std::uint16_t m_linkValue = 0;
  KvDbObjectId m_secondLinkId;
  // Not filed: the children that this parameter erased, to be un-erased with it.
  KvDbObjectIdArray m_childrenErasedWithIt;
};

class KV_EXPORT KvDbImpAssocPointRefActionParam : public KvDbImpAssocCompoundActionParam {
 public:
  using KvDbImpAssocCompoundActionParam::KvDbImpAssocCompoundActionParam;
};

class KV_EXPORT KvDbImpAssocOsnapPointRefActionParam : public KvDbImpAssocPointRefActionParam {
 public:
  KvDbImpAssocOsnapPointRefActionParam() : KvDbImpAssocPointRefActionParam(/*filesPointReference=*/true) {}

  KvDb::OsnapMode osnapMode() const { return m_osnapMode; }
  void setOsnapMode(KvDb::OsnapMode mode) { m_osnapMode = mode; }
  double param() const { return m_param; }
  void setParam(double param) { m_param = param; }

  KV_PARAM_RECORD;
  // Compares the names only.
  KV_PARAM_COMPARISON;

 private:
  std::int32_t m_osnapValue = 0;
  KvDb::OsnapMode m_osnapMode = KvDb::kOsModeNone;
  double m_param = -1;
};

class KV_EXPORT KvDbImpAssocPathActionParam : public KvDbImpAssocCompoundActionParam {
 public:
  KV_PARAM_RECORD;
  // Finds no difference to a parameter that is no path.
  KV_PARAM_COMPARISON;

 private:
  std::int32_t m_pathValue = 0;
};
