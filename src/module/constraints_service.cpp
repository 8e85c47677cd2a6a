#include "module/constraints_service.h"

#include "assoc/action_body_impl.h"

KV_DEFINE_RX_CLASS(KvRxConstraintsSvrImpl, rx::abstract(L"KvRxConstraintsSvrImpl"));

Kvsys::ErrorStatus KvRxConstraintsSvrImpl::notifyDependentObjectCloned(KvDbAssocActionBody& body,
                                                                       const KvDbAssocDependency& dependency,
                                                                       const KvDbObject& source,
                                                                       const KvDbObject& clone) {
  body.assertReadEnabled();
  KvDbImpAssocActionBody* const imp = KvDbImpAssocActionBody::getImpObject(&body);
  return imp ? imp->dependentObjectClonedOverride(body, dependency, source, clone) : Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvRxConstraintsSvrImpl::addObjectsToDeepClone(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                                 KvDbObjectIdArray& additionalIds) {
  body.assertReadEnabled();
  KvDbImpAssocActionBody* const imp = KvDbImpAssocActionBody::getImpObject(&body);
  return imp ? imp->addMoreObjectsToDeepCloneOverride(body, idMap, additionalIds) : Kvsys::eNotImplemented;
}
