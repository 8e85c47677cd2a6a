#include "assoc/action.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/own_fields.h"
#include "dependencies/params/single_dependency_param_impl.h"

namespace {

using SingleDependency = KvDbImpAssocSingleDependencyActionParam;

template <class Read>
Kvsys::ErrorStatus readAsSingleDependency(const KvDbImpAssocActionParam& imp, const KvDbObject& param, Read read) {
  param.assertReadEnabled();
  const auto* const single = dynamic_cast<const SingleDependency*>(&imp);
  return single ? read(*single) : Kvsys::eNotImplemented;
}

template <class Write>
Kvsys::ErrorStatus writeAsSingleDependency(KvDbImpAssocActionParam& imp, KvDbObject& param, Write write) {
  param.assertWriteEnabled();
  auto* const single = dynamic_cast<SingleDependency*>(&imp);
  return single ? write(*single) : Kvsys::eNotImplemented;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocActionParam::getObject(const KvDbObject& param, KvDbCompoundObjectId& object) const {
  return readAsSingleDependency(*this, param, [&](auto& single) { return single.getObject(object); });
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::getObject(const KvDbObject& param, KvDbCompoundObjectId* object) const {
  return readAsSingleDependency(*this, param, [&](auto& single) { return single.getObject(object); });
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::setObject(KvDbObject& param, const KvDbCompoundObjectId& object,
                                                      bool isRead, bool isWrite, int /*order*/) {
  return setObject(param, &object, isRead, isWrite);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::setObject(KvDbObject& param, const KvDbCompoundObjectId* object,
                                                      bool isRead, bool isWrite) {
  return writeAsSingleDependency(
      *this, param, [&](auto& single) { return single.setObject(param.ownerId(), object, isRead, isWrite); });
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::setObjectOnly(KvDbObject& param, const KvDbCompoundObjectId& object,
                                                          bool isRead, bool isWrite) {
  return setObjectOnly(param, &object, isRead, isWrite);
}

Kvsys::ErrorStatus KvDbImpAssocActionParam::setObjectOnly(KvDbObject& param, const KvDbCompoundObjectId* object,
                                                          bool isRead, bool isWrite) {
  return writeAsSingleDependency(
      *this, param, [&](auto& single) { return single.setObjectOnly(param.ownerId(), object, isRead, isWrite); });
}

KvDbObjectId SingleDependency::dependentOnObjectId() const {
  const auto dependency = open<KvDbAssocDependency>(m_dependencyId);
  return dependency ? dependency->dependentOnObject() : kNullId;
}

Kvsys::ErrorStatus SingleDependency::getObject(KvDbCompoundObjectId* object) const {
  return object ? getObject(*object) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus SingleDependency::getObject(KvDbCompoundObjectId& object) const {
  object.setEmpty();
  const auto dependency = open<KvDbAssocDependency>(m_dependencyId);
  return dependency ? dependency->getDependentOnCompoundObject(object) : Kvsys::eOk;
}

Kvsys::ErrorStatus SingleDependency::setObject(KvDbObjectId actionId, const KvDbCompoundObjectId* object, bool isRead,
                                               bool isWrite) {
  return object ? setObject(actionId, *object, isRead, isWrite) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus SingleDependency::setObject(KvDbObjectId actionId, const KvDbCompoundObjectId& object, bool isRead,
                                               bool isWrite) {
  return makeDependency(actionId, KvDbAssocDependency::desc(), isRead, isWrite,
                        [&](KvDbAssocDependency& dependency) { return dependency.attachToObject(object); });
}

Kvsys::ErrorStatus SingleDependency::makeDependency(
    KvDbObjectId actionId, const KvRxClass* dependencyClass, bool isRead, bool isWrite,
    const std::function<Kvsys::ErrorStatus(KvDbAssocDependency&)>& attach) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action || !(isRead || isWrite)) return Kvsys::eOk;

  const auto dependency = createObject<KvDbAssocDependency>(dependencyClass);
  action->database()->addKvDbObject(*dependency);
  dependency->setIsReadDependency(isRead);
  dependency->setIsWriteDependency(isWrite);
  Kvsys::ErrorStatus status = attach(*dependency);
  if (status == Kvsys::eOk) status = action->addDependency(dependency.id(), /*setThisActionAsOwningAction=*/true);
  if (status == Kvsys::eOk) {
    m_dependencyId = dependency.id();
  } else {
    dependency->erase();
  }
  return status;
}

Kvsys::ErrorStatus SingleDependency::setObjectOnly(KvDbObjectId actionId, const KvDbCompoundObjectId* object,
                                                   bool isRead, bool isWrite) {
  return object ? setObjectOnly(actionId, *object, isRead, isWrite) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus SingleDependency::setObjectOnly(KvDbObjectId, const KvDbCompoundObjectId& object, bool isRead,
                                                   bool isWrite) {
  if (isRead || isWrite) m_dependencyId = object.leafId();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus SingleDependency::getDependencies(bool readDependencies, bool writeDependencies,
                                                     KvDbObjectIdArray& ids) const {
  const auto dependency = open<KvDbAssocDependency>(m_dependencyId);
  if (dependency && dependency->imp().isReadOrWrite(readDependencies, writeDependencies)) ids.append(m_dependencyId);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus SingleDependency::detachDependencies(KvDbObjectId actionId) {
  if (const auto action = openTyped<KvDbAssocAction>(actionId, kForWrite)) {
    action->removeDependency(std::exchange(m_dependencyId, kNullId), /*alsoEraseIt=*/true);
  }
  return Kvsys::eOk;
}

KV_DEFINE_PARAM_RECORD(SingleDependency, KvDbImpAssocActionParam);

KvDifferences SingleDependency::compareWith(const KvDbImpAssocActionParam* other, KvDb::KvDbDwgVersion version) const {
  return compareAs<SingleDependency>(other, [&](const auto& same) {
    KvDifferences differences = KvDbImpAssocActionParam::compareWith(other, version);
    compareClasses(differences, m_dependencyId, same.m_dependencyId);
    return differences;
  });
}
