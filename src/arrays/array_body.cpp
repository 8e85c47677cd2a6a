/*
 * Forwards the calls on an array body to its implementation object. The implementation does not
 * know its action, so calls that need the array entity or the source block pass the parent action
 * along. Most members go through readImp or writeImp, which assert the access first; the static
 * ones need no open body and go straight to the implementation class.
 */
#include "arrays/array_body_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocArrayActionBody,
                   rx::filed(L"ZeRiAssocArrayActionBody", L"ACDBASSOCARRAYACTIONBODY", {.dwg = 27, .maintenance = 6}));

// The base is told to create no implementation, because this class needs its own derived one. A
// body made without one must be given it before any forwarding call.
KvDbAssocArrayActionBody::KvDbAssocArrayActionBody(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocParamBasedActionBody(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocArrayActionBody>());
}

// The cast is unchecked and the pointer is dereferenced, so the implementation must be present and
// of this class, as the constructor sets it.
KvDbImpAssocArrayActionBody& KvDbAssocArrayActionBody::imp() const {
  return static_cast<KvDbImpAssocArrayActionBody&>(*impObject());
}

KvDbImpAssocArrayActionBody& KvDbAssocArrayActionBody::readImp() const {
  assertReadEnabled();
  return imp();
}

// Every change to the implementation's data made through this class should start here, so that the
// write access is asserted before anything is altered.
KvDbImpAssocArrayActionBody& KvDbAssocArrayActionBody::writeImp() {
  assertWriteEnabled();
  return imp();
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::createInstance(const KvDbObjectIdArray& sourceEntities,
                                                            const KvDbVertexRef& basePoint,
                                                            const KvDbAssocArrayParameters* parameters,
                                                            KvDbObjectId& arrayId, KvDbObjectId& bodyId) {
  // The constness is dropped because the new body keeps these very parameters and adjusts their
  // spacings; the caller's object changes with them.
  const KvSmartPtr counted(const_cast<KvDbAssocArrayParameters*>(parameters));
  return KvDbImpAssocArrayActionBody::createInstance(sourceEntities, basePoint, counted, arrayId, bodyId);
}

KvDbObjectId KvDbAssocArrayActionBody::getControllingActionBody(const KvDbEntity* entity,
                                                                const KvDbItemLocator* locator) {
  return KvDbImpAssocArrayActionBody::getControllingActionBody(entity, locator);
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::explode(KvDbEntity* entity, KvDbObjectIdArray& newIds) {
  return KvDbImpAssocArrayActionBody::explode(entity, newIds);
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::resetArrayItems(KvDbObjectId arrayEntityId,
                                                             const KvArray<KvDbItemLocator>& locators, bool resetAll) {
  return KvDbImpAssocArrayActionBody::resetArrayItems(arrayEntityId, locators, resetAll);
}

KvDbObjectId KvDbAssocArrayActionBody::getArrayEntity() const { return readImp().getArrayEntity(parentAction()); }

// The stored matrix is overwritten: after a move by 5 and another by 5, getTransform answers a
// move by 5, not 10. It touches only the body's copy, not the array entity.
Kvsys::ErrorStatus KvDbAssocArrayActionBody::transformBy(const KvGeMatrix3d& transform) {
  writeImp().transformBy(transform);
  return Kvsys::eOk;
}

KvGeMatrix3d KvDbAssocArrayActionBody::getTransform() const { return readImp().getTransform(); }

// Uses imp() and so asserts no read access. The pointer is borrowed from the body, which keeps its
// own reference.
const KvDbAssocArrayParameters* KvDbAssocArrayActionBody::parameters() const { return imp().parameters().get(); }

// Changes made through this pointer bypass writeImp, so no write access is asserted for them.
KvDbAssocArrayParameters* KvDbAssocArrayActionBody::parameters() { return imp().parameters().get(); }

void KvDbAssocArrayActionBody::getItems(KvArray<KvDbItemLocator>& locators, bool skipErased) const {
  readImp().getItems(locators, skipErased);
}

const KvDbAssocArrayItem* KvDbAssocArrayActionBody::getItemAt(const KvDbItemLocator& locator) const {
  return readImp().getItemAt(locator);
}

// The implementation cannot find the array entity by itself, so its id is looked up here for the
// path.
const KvDbAssocArrayItem* KvDbAssocArrayActionBody::getItemAt(const KvDbItemLocator& locator,
                                                              KvDbFullSubentPath& path) const {
  return readImp().getItemAt(locator, path, getArrayEntity());
}

const KvDbAssocArrayItem* KvDbAssocArrayActionBody::getItemAt(const KvDbFullSubentPath& path) const {
  return readImp().getItemAt(path);
}

// Write access is asserted even when the locator turns out to name no item.
Kvsys::ErrorStatus KvDbAssocArrayActionBody::deleteItem(const KvDbItemLocator& locator, bool erase) {
  return writeImp().deleteItem(locator, erase);
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::transformItemBy(const KvDbItemLocator& locator,
                                                             const KvGeMatrix3d& transform) {
  return writeImp().transformItemBy(locator, transform);
}

KvDbObjectId KvDbAssocArrayActionBody::getArraySourceBTR() const { return readImp().getArraySourceBTR(parentAction()); }

KvDbObjectIdArray KvDbAssocArrayActionBody::getSourceEntities() const {
  return readImp().getSourceEntities(parentAction());
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::addSourceEntity(KvDbObjectId entityId, const KvGePoint3d& basePoint) {
  return writeImp().addSourceEntity(entityId, basePoint, parentAction());
}

// No action is passed, since the implementation works from the entity's id alone.
Kvsys::ErrorStatus KvDbAssocArrayActionBody::removeSourceEntity(KvDbObjectId entityId) {
  return writeImp().removeSourceEntity(entityId);
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::getSourceBasePoint(KvDbVertexRef& basePoint, KvGePoint3d& position) const {
  return readImp().getSourceBasePoint(basePoint, position, parentAction());
}

Kvsys::ErrorStatus KvDbAssocArrayActionBody::setSourceBasePoint(const KvDbVertexRef& basePoint) {
  return writeImp().setSourceBasePoint(basePoint, parentAction());
}

void KvDbAssocArrayActionBody::evaluateOverride() { writeImp().evaluateOverride(parentAction()); }

// The implementation's method is const and works from the action and the id map, so this goes
// through imp() without asserting write access.
Kvsys::ErrorStatus KvDbAssocArrayActionBody::postProcessAfterDeepCloneOverride(KvDbIdMapping& idMap) {
  return imp().postProcessAfterDeepClone(parentAction(), idMap);
}
