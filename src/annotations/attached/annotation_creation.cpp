#include "annotations/attached/annotation_creation.h"

#include <vector>

#include "annotations/attached/annotation_body.h"
#include "annotations/attached/references.h"
#include "assoc/network.h"
#include "database/block_table.h"
#include "database/compound_object_id.h"
#include "database/database.h"
#include "database/geometry_service.h"
#include "dependencies/geom_dependency.h"
#include "entities/entity.h"

namespace {

struct MadeReference {
  KvDbObjectPtr<KvDbAssocGeomDependency> dependency;
  KvDb::SubentType subentType = KvDb::kNullSubentType;
};

Kvsys::ErrorStatus dependOn(KvDbObjectId objectId, bool isWrite, KvDbAssocAnnotationActionBody& body) {
  const auto dependency = makeObject<KvDbAssocDependency>();
  body.database()->addKvDbObject(*dependency);
  dependency->setIsReadDependency(true);
  dependency->setIsWriteDependency(isWrite);
  KV_RETURN_IF_FAILED(dependency->attachToObject(objectId));
  body.setAssocDependencyId(dependency.id());
  return body.addDependency(dependency.id());
}

Kvsys::ErrorStatus tieToGeometry(KvDbAssocAnnotationActionBody& body, KvDbObjectId annotationId,
                                 std::span<const AnnotationReference> references, KvDbObjectId viewportId) {
  const KvDbObjectId actionId = body.parentAction();
  std::vector<MadeReference> made(references.size());
  for (int i = 0; i < std::ssize(references); ++i) {
    const auto& [path, refId] = references[i];
    if (!refId) continue;
    KV_RETURN_IF_FAILED(addGeomDependencyForReference(path, actionId, refId, made[i].dependency, made[i].subentType));
  }
  KV_RETURN_IF_FAILED(dependOn(annotationId, /*isWrite=*/true, body));
  if (viewportId) KV_RETURN_IF_FAILED(dependOn(viewportId, /*isWrite=*/false, body));

  KvDbObjectId previousId;
  for (int i = 0; i < std::ssize(references); ++i) {
    if (!made[i].dependency) continue;
    const KvDbObjectId paramId =
        addPointReferenceParam(actionId, references[i].refId, *made[i].dependency, previousId, made[i].subentType, i);
    if (i == 0) {
      body.setFirstPointParamId(paramId);
    } else {
      body.setSecondPointParamId(paramId);
    }
  }
  return Kvsys::eOk;
}

}  // namespace

Kvsys::ErrorStatus postAnnotation(KvDbObjectPtr<KvDbEntity> annotation, KvDbBlockTableRecord& space,
                                  const KvRxClass* bodyClass, std::span<const AnnotationReference> references,
                                  KvDbObjectId viewportId, KvDbObjectId& bodyId) {
  const KvDbObjectId networkId =
      KvDbAssocNetwork::getInstanceFromObject(space.objectId(), /*createIfDoesNotExist=*/true);
  KvDbObjectId actionId;
  if (KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, networkId, actionId, bodyId) !=
      Kvsys::eOk) {
    return Kvsys::eInvalidInput;
  }
  const auto body = openTyped<KvDbAssocAnnotationActionBody>(bodyId, kForWrite);
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!body || !action) return Kvsys::eNullObject;
  KV_RETURN_IF_FAILED(action->setActionBody(bodyId));

  const KvDbObjectId annotationId = kvdbGeometryService().appendEntity(space, *annotation);
  // Closed now, so that its dependency does not take its making for an edit.
  annotation.close();
  return tieToGeometry(*body, annotationId, references, viewportId);
}
