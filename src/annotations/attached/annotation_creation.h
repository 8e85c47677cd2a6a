#pragma once

#include <span>

#include "database/object_ptr.h"
#include "database/subent_id.h"

class KvDbBlockTableRecord;
class KvDbEntity;

// What one definition point of a new annotation is to follow. See addGeomDependencyForReference.
struct AnnotationReference {
  KvDbFullSubentPath path;
  KvDbObjectId refId;  // null for a point that follows nothing
};

// Appends a new annotation to the space, and makes an action with a body of the class that keeps its first one or two
// points on the references. The viewport may be null. What was made before a failure stays.
Kvsys::ErrorStatus postAnnotation(KvDbObjectPtr<KvDbEntity> annotation, KvDbBlockTableRecord& space,
                                  const KvRxClass* bodyClass, std::span<const AnnotationReference> references,
                                  KvDbObjectId viewportId, KvDbObjectId& bodyId);
