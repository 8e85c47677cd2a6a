#pragma once

#include <functional>

#include "dependencies/params/action_param_impl.h"

class KvDbAssocDependency;

// A parameter that refers to its object through one dependency, which the action owns.
class KV_EXPORT KvDbImpAssocSingleDependencyActionParam : public KvDbImpAssocActionParam {
 public:
  using KvDbImpAssocActionParam::getObject;
  using KvDbImpAssocActionParam::setObject;
  using KvDbImpAssocActionParam::setObjectOnly;

  // After setObjectOnly it is whatever id was given there.
  KvDbObjectId dependencyId() const { return m_dependencyId; }

  // Null, and an empty compound id, when there is no dependency.
  virtual KvDbObjectId dependentOnObjectId() const;
  virtual Kvsys::ErrorStatus getObject(KvDbCompoundObjectId* object) const;
  virtual Kvsys::ErrorStatus getObject(KvDbCompoundObjectId& object) const;
  // Makes a new dependency; an earlier one stays with the action. It makes none, and that is no failure, when neither
  // flag is set or `actionId` is no action. When attaching fails, the parameter stays as it was.
  virtual Kvsys::ErrorStatus setObject(KvDbObjectId actionId, const KvDbCompoundObjectId* object, bool isRead,
                                       bool isWrite);
  virtual Kvsys::ErrorStatus setObject(KvDbObjectId actionId, const KvDbCompoundObjectId& object, bool isRead,
                                       bool isWrite);
  // When a flag is set, takes the leaf id itself for the dependency id.
  Kvsys::ErrorStatus setObjectOnly(KvDbObjectId actionId, const KvDbCompoundObjectId* object, bool isRead,
                                   bool isWrite);
  Kvsys::ErrorStatus setObjectOnly(KvDbObjectId actionId, const KvDbCompoundObjectId& object, bool isRead,
                                   bool isWrite);
  Kvsys::ErrorStatus getDependencies(bool readDependencies, bool writeDependencies, KvDbObjectIdArray& ids) const;
  // Has the action remove and erase the dependency.
  Kvsys::ErrorStatus detachDependencies(KvDbObjectId actionId);

  KV_PARAM_RECORD;
  KV_PARAM_COMPARISON;

 protected:
  // As setObject, for a dependency of any class, which `attach` ties to its object.
  Kvsys::ErrorStatus makeDependency(KvDbObjectId actionId, const KvRxClass* dependencyClass, bool isRead, bool isWrite,
                                    const std::function<Kvsys::ErrorStatus(KvDbAssocDependency&)>& attach);

 private:
  KvDbObjectId m_dependencyId;
};

// Here, since the parameters for modeler data file it as a part of their own records.
template <class Self, class Io>
void KvDbImpAssocSingleDependencyActionParam::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAssocSingleDependencyActionParam");
  io.version(0);
  io.softPointer(330, self.m_dependencyId);
}
