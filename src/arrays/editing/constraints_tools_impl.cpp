// The operations of the editing service that are the same for every kind of array.

#include "arrays/editing/constraints_tools_impl.h"

#include "arrays/editing/array_access.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/common_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "assoc/manager.h"
#include "assoc/network.h"

using Common = KvDbAssocArrayCommonParameters;

KV_DEFINE_RX_CLASS(ConstraintsToolsImpl, rx::creatable(L"ConstraintsToolsImpl"));

bool ConstraintsToolsImpl::isAssocNetworkClass(const KvRxClass* rxClass) { return rxClass == KvDbAssocNetwork::desc(); }

// An entity counts as an array when an array body can be opened from it. The body is opened only
// for this test and released before the function returns.
bool ConstraintsToolsImpl::isAssociativeArray(const KvDbEntity* entity) {
  return static_cast<bool>(openArrayBody(entity, kForRead));
}

bool ConstraintsToolsImpl::hasControllingActionBody(const KvDbEntity* entity) {
  return !getControllingActionBody(entity).isNull();
}

// A null id stands for an entity without a controlling action body, and hasControllingActionBody
// tests for just that.
KvDbObjectId ConstraintsToolsImpl::getControllingActionBody(const KvDbEntity* entity) {
  return KvDbAssocArrayActionBody::getControllingActionBody(entity, nullptr);
}

// A null database gives false before the manager is asked.
bool ConstraintsToolsImpl::evaluateTopLevelNetwork(KvDbDatabase* database) {
  return database && KvDbAssocManager::evaluateTopLevelNetwork(database);
}

// Writes the stored count without the refitting that the specific operations do: for a polar array
// changeItemCount also derives a new angle between items, and for a path array
// updatePathArrayLayout checks the count against the length.
bool ConstraintsToolsImpl::setArrayItemCount(KvDbObjectId id, int count) {
  return editArray<Common>(id, [&](Common& array) { return array.imp().setCount(arrayValue::kItems, count); });
}

bool ConstraintsToolsImpl::setArrayItemSpacing(KvDbObjectId id, double spacing) {
  return editArray<Common>(id, [&](Common& array) {
    // In a polar array the step between items is an angle, so spacing is taken as degrees there,
    // while the other kinds store it under kItemSpacing. No fill angle is written here, unlike in
    // changeAngleBetweenItems.
    auto* const polar = KvDbAssocArrayPolarParameters::cast(&array);
    return polar ? polar->setAngleBetweenItems(spacing) : array.imp().setValue(arrayValue::kItemSpacing, spacing);
  });
}

bool ConstraintsToolsImpl::setArrayRowCount(KvDbObjectId id, int count) {
  return editArray<Common>(id, [&](Common& array) { return array.setRowCount(count); });
}

bool ConstraintsToolsImpl::setArrayRowSpacing(KvDbObjectId id, double spacing) {
  return editArray<Common>(id, [&](Common& array) { return array.setRowSpacing(spacing); });
}

bool ConstraintsToolsImpl::setArrayRowElevation(KvDbObjectId id, double elevation) {
  return editArray<Common>(id, [&](Common& array) { return array.setRowElevation(elevation); });
}

bool ConstraintsToolsImpl::setArrayLevelCount(KvDbObjectId id, int count) {
  return editArray<Common>(id, [&](Common& array) { return array.setLevelCount(count); });
}

bool ConstraintsToolsImpl::setArrayLevelSpacing(KvDbObjectId id, double spacing) {
  return editArray<Common>(id, [&](Common& array) { return array.setLevelSpacing(spacing); });
}

bool ConstraintsToolsImpl::getArraySourceBasePoint(const KvDbEntity* entity, KvGePoint3d& point) {
  const auto body = openArrayBody(entity, kForRead);
  KvDbVertexRef vertex;
  return body && body->getSourceBasePoint(vertex, point) == Kvsys::eOk;
}

bool ConstraintsToolsImpl::setArraySourceBasePoint(const KvDbEntity* entity, const KvGePoint3d& point) {
  // The base point is set on the body and not on the parameters, so this does not go through
  // editArray and has to mark the array and start the evaluation itself. A refused point returns
  // before that step.
  const auto body = openArrayBody(entity, kForWrite);
  if (!body || body->setSourceBasePoint(KvDbVertexRef(point)) != Kvsys::eOk) return false;
  markArrayChangedAndEvaluate(body->database(), body->parentAction());
  return true;
}

bool ConstraintsToolsImpl::getArrayGeomParam(const KvDbEntity* entity, const KvString& name, KvDbGeomRef*& geomRef) {
  // Cleared first, because the result is judged by this pointer alone: without an array, or
  // without a geometry of that name, it stays null and the answer is false.
  geomRef = nullptr;
  KvDbObjectId paramId;
  readArray<Common>(entity, [&](const Common& array) { array.getGeomParam(name, geomRef, paramId); });
  return geomRef != nullptr;
}

bool ConstraintsToolsImpl::setArrayGeomParam(const KvDbEntity* entity, const KvString& name,
                                             const KvDbGeomRef* geomRef) {
  KvDbObjectId paramId;
  return editArray<Common>(entity, [&](Common& array) { return array.setGeomParam(name, geomRef, paramId); });
}
