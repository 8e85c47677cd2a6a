#pragma once

// Naming the edge that an annotation reads, shared by center marks and lines and by the references of attached
// annotations.

#include "base/error_status.h"
#include "database/subent_id.h"

class KvDbAssocAction;
class KvDbAssocActionBody;
class KvDbAssocGeomDependency;
class KvDbEntity;

// Gives the dependency a persistent id for `edge` of `entity`, which must be open for write. A null `edge` names the
// entity's one curve and leaves `number` alone; otherwise `number` becomes the edge's number, or the new tag of an edge
// of a solid or a surface. eInvalidInput for an index beyond an int.
Kvsys::ErrorStatus nameEdge(KvDbAssocGeomDependency& dependency, KvDbEntity& entity, const KvDbSubentId& edge,
                            const KvDbAssocAction& action, int& number);

// Tells the modeler of a solid or a surface the tag that nameEdge gave its edge. eOk for other entities, for a null
// `edge` and for a tag that the modeler knows already.
Kvsys::ErrorStatus registerEdgeWithModeler(KvDbEntity* entity, const KvDbSubentId& edge, int tag,
                                           const KvDbAssocActionBody* body);
