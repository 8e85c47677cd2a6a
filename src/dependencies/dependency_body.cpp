/*
 * Passes a dependency body's questions on to the dependency that owns it, so the body keeps no
 * copy of the action, object or status. Each call opens the parent afresh: the queries for read,
 * with a neutral answer when it does not open, and setStatus for write. The body's own part of the
 * record is just a marker and a version.
 */
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_body_impl.h"
#include "dependencies/own_fields.h"

KV_DEFINE_RX_CLASS(KvDbAssocDependencyBody, rx::abstract(L"ZeRiAssocDependencyBody"));

KvDbAssocDependencyBody::KvDbAssocDependencyBody(KvDbAssocCreateImpObject createImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbAssocDependencyBodyImpl>());
}

KvDbObjectId KvDbAssocDependencyBody::owningAction() const {
  const auto parent = openTyped<KvDbAssocDependency>(parentDependency());
  return parent ? parent->owningAction() : kNullId;
}

KvDbObjectId KvDbAssocDependencyBody::dependentOnObject() const {
  assertReadEnabled();
  const auto parent = openTyped<KvDbAssocDependency>(parentDependency());
  return parent ? parent->dependentOnObject() : kNullId;
}

KvDbAssocStatus KvDbAssocDependencyBody::status() const {
  const auto parent = openTyped<KvDbAssocDependency>(parentDependency());
  return parent ? parent->status() : kIsUpToDateAssocStatus;
}

bool KvDbAssocDependencyBody::isActionEvaluationInProgress() const {
  const auto parent = openTyped<KvDbAssocDependency>(parentDependency());
  return parent && parent->isActionEvaluationInProgress();
}

KvDbAssocEvaluationCallback* KvDbAssocDependencyBody::currentEvaluationCallback() const {
  const auto parent = openTyped<KvDbAssocDependency>(parentDependency());
  return parent ? parent->currentEvaluationCallback() : nullptr;
}

// Uses open where the queries use openTyped, so an owner of another kind gives an error code here.
// The parent's own rule still decides: a request that is too weak returns eOk and changes nothing.
Kvsys::ErrorStatus KvDbAssocDependencyBody::setStatus(KvDbAssocStatus newStatus, bool notifyOwningAction) {
  const auto parent = open<KvDbAssocDependency>(parentDependency(), kForWrite);
  return parent ? parent->setStatus(newStatus, notifyOwningAction) : Kvsys::eOwnerNotDependency;
}

template <class Self, class Io>
void KvDbAssocDependencyBodyImpl::fileFields(Self&, Io& io) {
  io.marker(L"ZeRiAssocDependencyBody");
  io.version(1);
}

KV_DEFINE_DERIVED_OBJECT_FILING(KvDbAssocDependencyBodyImpl, KvDbImpObject);
