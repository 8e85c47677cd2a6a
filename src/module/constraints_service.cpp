#include "module/constraints_service.h"

#include "arrays/array_body.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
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

KvDbObjectId KvRxConstraintsSvrImpl::controllingActionBody(const KvDbEntity* entity,
                                                           const KvDbItemLocator* itemLocator) {
  return KvDbAssocArrayActionBody::getControllingActionBody(entity, itemLocator);
}

bool KvRxConstraintsSvrImpl::isArrayActionBody(KvDbObjectId id) {
  return static_cast<bool>(open<KvDbAssocArrayActionBody>(id));
}

KvString KvRxConstraintsSvrImpl::arrayEditCommandName(const KvDbEntity* entity) {
  const auto body = open<KvDbAssocArrayActionBody>(controllingActionBody(entity, nullptr));
  const KvDbAssocArrayParameters* const parameters = body ? body->parameters() : nullptr;
  if (!parameters) return {};
  if (KvDbAssocArrayRectangularParameters::cast(parameters)) return L"ARRAY";
  return KvDbAssocArrayPathParameters::cast(parameters) ? L"PATHARRAY" : L"POLARARRAY";
}
