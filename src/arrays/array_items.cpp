// Finding an array, its parts and its items, and editing single items.

#include "arrays/array_body_impl.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/structure.h"
#include "database/host_services.h"

KvDbObjectId KvDbImpAssocArrayActionBody::getControllingActionBody(const KvDbEntity* entity, const KvDbItemLocator*) {
  if (!entity) return kNullId;
  for (const KvDbObjectId reactorId : kvdbDatabaseService().persistentReactors(*entity)) {
    const auto dependency = open<KvDbAssocDependency>(reactorId);
    const auto action = open<KvDbAssocAction>(dependency ? dependency->owningAction() : kNullId);
    if (!action || !action->actionBody().isKindOf(KvDbAssocArrayActionBody::desc())) continue;
    KvDbObjectIdArray writtenIds;
    action->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, writtenIds);
    if (writtenIds.contains(entity->objectId())) return action->actionBody();
  }
  return kNullId;
}

KvDbObjectId KvDbImpAssocArrayActionBody::getArrayEntity(KvDbObjectId actionId) const {
  const auto action = open<KvDbAssocAction>(actionId);
  return action ? objectOf(readWriteDependencyOf(*action)) : kNullId;
}

KvDbObjectId KvDbImpAssocArrayActionBody::getArraySourceBTR(KvDbObjectId actionId) const {
  const auto action = open<KvDbAssocAction>(actionId);
  return action && m_parameters ? objectOf(sourceDependencyOf(*action)) : kNullId;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::getItem(KvSmartPtr<KvDbAssocArrayItem>& item,
                                                        const KvDbItemLocator& locator) const {
  return parametersImp() ? parametersImp()->getItemAt(locator, item) : Kvsys::eNoOwningAction;
}

KvDbAssocArrayItem* KvDbImpAssocArrayActionBody::getItemAt(const KvDbItemLocator& locator) const {
  KvSmartPtr<KvDbAssocArrayItem> item;
  return getItem(item, locator) == Kvsys::eOk ? item.get() : nullptr;
}

KvDbAssocArrayItem* KvDbImpAssocArrayActionBody::getItemAt(const KvDbItemLocator& locator, KvDbFullSubentPath& path,
                                                           KvDbObjectId arrayEntityId) const {
  KvDbAssocArrayItem* const item = getItemAt(locator);
  if (!item) return nullptr;
  if (const auto entity = open<KvDbBlockReference>(arrayEntityId)) {
    path.objectIds() = {entity->ownerId(), arrayEntityId, item->entityProvider()};
  } else {
    path.objectIds() = {arrayEntityId};
  }
  return item;
}

KvDbAssocArrayItem* KvDbImpAssocArrayActionBody::getItemAt(const KvDbFullSubentPath& path) const {
  if (!parametersImp() || path.leafId().isNull()) return nullptr;
  return m_itemsByReference.find(parametersImp()->items(), path.leafId());
}

void KvDbImpAssocArrayActionBody::getItems(KvArray<KvDbItemLocator>& locators, bool skipErased) const {
  if (!parametersImp()) return;
  for (const auto& item : parametersImp()->items()) {
    if (!skipErased || !item->isErased()) locators.append(item->locator());
  }
}

bool KvDbImpAssocArrayActionBody::controlsItem(const KvDbItemLocator& locator) const {
  const KvDbAssocArrayItem* const item = getItemAt(locator);
  return item && item->imp().modifyBodyId().isNull();
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::deleteItem(const KvDbItemLocator& locator, bool erase) {
  KvSmartPtr<KvDbAssocArrayItem> item;
  KV_RETURN_IF_FAILED(getItem(item, locator));
  return item ? item->setErased(erase) : Kvsys::eIndexOutOfRange;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::transformItemBy(const KvDbItemLocator& locator,
                                                                const KvGeMatrix3d& transform) {
  KvSmartPtr<KvDbAssocArrayItem> item;
  KV_RETURN_IF_FAILED(getItem(item, locator));
  return item ? item->transformBy(transform) : Kvsys::eIndexOutOfRange;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::resetArrayItems(KvDbObjectId arrayEntityId,
                                                                const KvArray<KvDbItemLocator>& locators,
                                                                bool resetAll) {
  const auto entity = open<KvDbEntity>(arrayEntityId);
  const auto body = open<KvDbAssocArrayActionBody>(getControllingActionBody(entity.get()), kForWrite);
  if (!body) return Kvsys::eInvalidInput;
  body->assertWriteEnabled();

  KvArray<KvDbItemLocator> all;
  if (resetAll) body->getItems(all, /*skipErased=*/false);
  for (const KvDbItemLocator& locator : resetAll ? all : locators) {
    if (KvDbAssocArrayItem* const item = body->imp().getItemAt(locator)) item->imp().reset();
  }
  return Kvsys::eOk;
}
