#pragma once

// Finding the parts of an annotation's action.

#include "database/object_ptr.h"

class KvDbAssocAction;
class KvDbAssocGeomDependency;
class KvDbEntity;

// Counts from 0 among the action's read dependencies; empty when there are too few.
KvDbObjectPtr<KvDbAssocGeomDependency> openNthGeomDependency(const KvDbAssocAction& action, KvDb::OpenMode mode, int n);

// Whether the id names the body of a center mark or a center line.
bool isSmartCenterBody(KvDbObjectId id);
// The body of that kind whose action writes the entity, or null.
KvDbObjectId smartCenterBodyOf(const KvDbEntity& entity);
