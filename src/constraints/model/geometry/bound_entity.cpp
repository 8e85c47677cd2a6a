/*
 * Resolves a dependency id to the leaf entity of its compound path and to the combined transform
 * of the block references above that leaf. Both start from the same path lookup.
 */
#include "constraints/model/geometry/bound_entity.h"

#include "database/compound_object_id.h"
#include "dependencies/geom_dependency.h"
#include "entities/block_reference.h"

namespace {

// Empty when the id names no geometry dependency.
KvDbCompoundObjectId boundObject(KvDbObjectId dependencyId) {
  KvDbCompoundObjectId object;
  if (const auto dependency = openGeomDependency(dependencyId)) dependency->getDependentOnCompoundObject(object);
  return object;
}

}  // namespace

KvDbObjectPtr<KvDbAssocGeomDependency> openGeomDependency(KvDbObjectId dependencyId) {
  return open<KvDbAssocGeomDependency>(dependencyId);
}

KvDbObjectPtr<KvDbEntity> openDependencyEntity(KvDbObjectId dependencyId) {
  return open<KvDbEntity>(boundObject(dependencyId).leafId());
}

Kvsys::ErrorStatus getDependencyBlockTransform(KvDbObjectId dependencyId, KvGeMatrix3d& transform) {
  transform = KvGeMatrix3d::kIdentity;
  for (const KvDbObjectId referenceId : boundObject(dependencyId).path()) {
    const auto reference = openTyped<KvDbBlockReference>(referenceId);
    if (!reference) return Kvsys::eNullObject;
    // For references A and B in path order the result is A * B, so B acts on a leaf point first.
    // After a failure the transform holds a partial product.
    transform.postMultBy(reference->blockTransform());
  }
  return Kvsys::eOk;
}
