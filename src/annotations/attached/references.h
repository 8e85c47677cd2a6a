#pragma once

// What ties the definition points of an annotation to geometry. With these a client can also put together the action of
// an ordinate or an angular dimension: for each point a geometry dependency, then a point reference parameter.

#include <memory>

#include "database/object_ptr.h"
#include "database/subent_id.h"

class KvDbAssocGeomDependency;
class KvDbBlockReference;
class KvGeCurve3d;
class KvGePoint3d;

// Gives the action a read dependency on the edge at the end of `path`, which is the entity's only edge when the path
// has no sub-entity. `refId` is the path's first object, or the body of the center mark or center line that the path
// leads into; only then is `subentType` set. After a failure, also that of finding the edge, the action is as it was.
Kvsys::ErrorStatus addGeomDependencyForReference(const KvDbFullSubentPath& path, KvDbObjectId actionId,
                                                 KvDbObjectId refId, KvDbObjectPtr<KvDbAssocGeomDependency>& dependency,
                                                 KvDb::SubentType& subentType);

// The point reference parameter of definition point `index`, made if it is missing; null when it cannot be. A new child
// is bound to the dependency and remembers its present curve. `previousParamId` links the parameters: start with null.
KvDbObjectId addPointReferenceParam(KvDbObjectId actionId, KvDbObjectId refId,
                                    const KvDbAssocGeomDependency& dependency, KvDbObjectId& previousParamId,
                                    KvDb::SubentType subentType, int index);

// The viewport that a plain, read-only dependency of the action depends on, or null.
KvDbObjectId findViewportOfAction(KvDbObjectId actionId);

enum PlaceOnLine : int { kAtLineStart = 1, kAtLineEnd = 2, kWithinLine = 3 };
// The first line of the reference's block that is shown at the point. Without one: null, and `where` stays.
KvDbObjectId findBlockLineAtPoint(const KvDbBlockReference& reference, const KvGePoint3d& point, PlaceOnLine& where);

// The present curve of the dependency as the annotation sees it, which is through its action's viewport for geometry in
// the model space. `vertex` is set only when the dependency names one.
Kvsys::ErrorStatus getReferencedGeometry(const KvDbAssocGeomDependency& dependency, std::unique_ptr<KvGeCurve3d>& curve,
                                         KvGePoint3d& vertex);

// Whether a point reference can keep a curve of this kind.
bool canBeRemembered(const KvGeCurve3d& curve);
