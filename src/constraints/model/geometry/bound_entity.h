#pragma once

#include "database/object_ptr.h"

// From the id of a geometry dependency to the entity that it binds. Everything is opened for read.

class KvDbAssocGeomDependency;
class KvDbEntity;
class KvGeMatrix3d;

// Empty for an object of another class.
KvDbObjectPtr<KvDbAssocGeomDependency> openGeomDependency(KvDbObjectId dependencyId);

// The leaf of the dependency's path; empty when it is erased.
KvDbObjectPtr<KvDbEntity> openDependencyEntity(KvDbObjectId dependencyId);

// From the leaf's coordinates to the world's; the identity without a dependency. eNullObject when a block reference on
// the path does not open. Throws KvError_NotThatKindOfClass for anything else on the path.
Kvsys::ErrorStatus getDependencyBlockTransform(KvDbObjectId dependencyId, KvGeMatrix3d& transform);
