/*
 * Finds the geometry dependencies of an action, the viewport behind one, and the kind of a body,
 * by opening ids as the wanted class.
 */
#include "annotations/lookups.h"

#include "annotations/center/center_body.h"
#include "assoc/action.h"
#include "dependencies/geom_dependency.h"
#include "entities/viewport.h"

KvDbObjectPtr<KvDbAssocGeomDependency> openNthGeomDependency(const KvDbAssocAction& action, KvDb::OpenMode mode,
                                                             int n) {
  KvDbObjectIdArray dependencyIds;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
  for (const KvDbObjectId id : dependencyIds) {
    // Only geometry dependencies count down n: for n = 1 the first lowers it to 0 and the second
    // is opened. A negative n finds nothing.
    if (id.isKindOf(KvDbAssocGeomDependency::desc()) && n-- == 0) return open<KvDbAssocGeomDependency>(id, mode);
  }
  return nullptr;
}

KvDbObjectPtr<KvDbViewport> viewportOfGeomDependency(const KvDbAssocGeomDependency& dependency) {
  return open<KvDbViewport>(dependency.dependentOnObject());
}

bool isSmartCenterBody(KvDbObjectId id) { return bool(open<KvDbSmartCenterActionBody>(id)); }
