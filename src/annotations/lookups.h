#pragma once

// Finding the parts of an annotation's action.

#include "database/object_ptr.h"

class KvDbAssocAction;
class KvDbAssocGeomDependency;
class KvDbViewport;

// Counts from 0 among the action's read dependencies; empty when there are too few.
KvDbObjectPtr<KvDbAssocGeomDependency> openNthGeomDependency(const KvDbAssocAction& action, KvDb::OpenMode mode, int n);
// The viewport through which the dependency sees its geometry; empty when there is none.
KvDbObjectPtr<KvDbViewport> viewportOfGeomDependency(const KvDbAssocGeomDependency& dependency);

// Whether the id names the body of a center mark or a center line.
bool isSmartCenterBody(KvDbObjectId id);
