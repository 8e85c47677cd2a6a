/*
 * Gives a geometry dependency its public face over an implementation object that holds the
 * persistent id and the cached geometry. Plain getters and setters assert read or write access and
 * then forward. The methods that resolve or mirror the id open the entity here and pass it to the
 * id, getting their read assertion from persistentSubentId().
 */
#include "database/host_services.h"
#include "dependencies/geom_dependency_impl.h"
#include "entities/entity.h"
#include "subent/pers_subent_id.h"

KV_DEFINE_RX_CLASS(KvDbAssocGeomDependency,
                   rx::filed(L"ZeRiAssocGeomDependency", L"ACDBASSOCGEOMDEPENDENCY", {.dwg = 27, .maintenance = 6}));

// The base is kept from making its own implementation object because imp() casts to
// KvDbImpAssocGeomDependency without a check. Whoever passes the other value must set an object of
// that class, or of one derived from it, before any method uses imp().
KvDbAssocGeomDependency::KvDbAssocGeomDependency(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocDependency(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocGeomDependency>());
}

KvDbImpAssocGeomDependency& KvDbAssocGeomDependency::imp() const {
  return static_cast<KvDbImpAssocGeomDependency&>(*impObject());
}

const KvDbAssocPersSubentId* KvDbAssocGeomDependency::persistentSubentId() const {
  assertReadEnabled();
  return imp().persistentSubentId();
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::setSubentity(const KvDbSubentId& subentId) {
  assertWriteEnabled();
  return imp().setSubentity(subentId);
}

KvDb::SubentType KvDbAssocGeomDependency::subentType() const {
  assertReadEnabled();
  return imp().subentType();
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::getTransientSubentIds(KvArray<KvDbSubentId>& subentIds) const {
  // Both halves are needed: the id says which part is meant, the entity is what it gets resolved
  // against.
  if (!persistentSubentId() || !imp().entityId()) return Kvsys::eNullObject;
  return persistentSubentId()->getTransientSubentIds(openTyped<KvDbEntity>(imp().entityId()).get(),
                                                     kvdbHostApplicationServices()->workingDatabase(), subentIds);
}

int KvDbAssocGeomDependency::transientSubentCount() const {
  if (!persistentSubentId()) return 0;
  // Most ids count 1 without looking at the entity, but an erased one has no parts.
  const auto entity = openTyped<KvDbEntity>(imp().entityId());
  return entity ? persistentSubentId()->transientSubentCount(entity.get(), nullptr) : 0;
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::dependentOnObjectMirrored() {
  if (!persistentSubentId() || !isAttachedToObject()) return Kvsys::eNullObject;
  return imp().persistentSubentId()->mirror(openTyped<KvDbEntity>(dependentOnObject()).get(), nullptr);
}

bool KvDbAssocGeomDependency::isCachingSubentityGeometry() const {
  assertReadEnabled();
  return imp().isCachingSubentityGeometry();
}

void KvDbAssocGeomDependency::setCachingSubentityGeometry(bool isCaching) {
  assertWriteEnabled();
  imp().setCachingSubentityGeometry(isCaching);
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::getVertexSubentityGeometry(KvGePoint3dArray& points) const {
  // subentType() has already asserted read access, so the cached point is read without a second
  // assertion.
  if (subentType() != KvDb::kVertexSubentType) return Kvsys::eOperationFailed;
  points.append(imp().cachedPoint());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::setVertexSubentityGeometry(const KvGePoint3dArray& points) {
  assertWriteEnabled();
  // The empty array is turned away before first() is reached.
  return points.isEmpty() ? Kvsys::eOperationFailed : imp().cacheVertex(points.first());
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::getEdgeSubentityGeometry(KvGeOwnedCurves& curves) const {
  assertReadEnabled();
  return imp().getEdgeSubentityGeometry(curves);
}

Kvsys::ErrorStatus KvDbAssocGeomDependency::setEdgeSubentityGeometry(const KvArray<const KvGeCurve3d*>& curves) {
  assertWriteEnabled();
  // An empty array is passed on as null, which cacheEdge refuses with eOperationFailed.
  return imp().cacheEdge(curves.isEmpty() ? nullptr : curves.first());
}
