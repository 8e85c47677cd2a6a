#pragma once

#include "dependencies/geom_dependency_impl.h"

// Appends the segment of the axis that a dependency names, carried out of the blocks on its path. eOperationFailed for
// no dependency or one on something else, eWasErased when the entity is, eMissingObject when it has no extension.
inline Kvsys::ErrorStatus SdConsFunction_getAxisSubentGeometry(const KvDbImpAssocGeomDependency* dependency,
                                                               KvGeOwnedCurves& curves) {
  return dependency ? dependency->getAxisSubentityGeometry(curves) : Kvsys::eOperationFailed;
}
