// Copying an array: as an array in a deep clone, or as plain entities by exploding it.

#include <unordered_map>

#include "arrays/array_body_impl.h"
#include "arrays/modify/modify_body.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "database/cloning/deep_clone.h"
#include "database/draw_order.h"
#include "database/host_services.h"
#include "dependencies/params/edge_param.h"

namespace {

// A copy of the path and a copy of the array have to do with each other only when both were made.
Kvsys::ErrorStatus separateFromUncopiedPartner(const KvDbAssocAction& action, const KvDbAssocAction& clone,
                                               KvDbObjectId arrayEntityId, const KvDbIdMapping& idMap) {
  const auto param = open(action.paramAtName(arrayGeometry::kRowProfile));
  if (param && !KvDbAssocEdgeActionParam::cast(param.get())) return Kvsys::eKeyNotFound;
  const auto dependency = dependencyOfParam(param.id());
  const KvDbObjectId clonedDependencyId = idMap.cloneOf(dependency.id());
  if (clonedDependencyId.isNull()) return Kvsys::eOk;

  KvDbCompoundObjectId path;
  dependency->getDependentOnCompoundObject(path);
  if (const auto clonedPath = open<KvDbEntity>(idMap.cloneOf(path.leafId()), kForWrite)) {
    if (idMap.cloneOf(arrayEntityId).isNull()) clonedPath->removePersistentReactor(clonedDependencyId);
  } else if (const auto clonedParam =
                 open<KvDbAssocEdgeActionParam>(clone.paramAtName(arrayGeometry::kRowProfile), kForWrite)) {
    clonedParam->detachDependencies();
  }
  return Kvsys::eOk;
}

// What the items of one array show, looked up once for each modification.
class ShownEntities {
 public:
  explicit ShownEntities(const KvDbAssocArrayActionBody& array) : m_array(array) {}

  const KvDbObjectIdArray& of(const KvDbAssocArrayItem& item) {
    const auto [entry, isNew] = m_byModifyBody.try_emplace(item.imp().modifyBodyId());
    if (isNew) {
      const auto modification = openTyped<KvDbAssocArrayModifyActionBody>(entry->first);
      entry->second = modification ? modification->getSourceEntities() : m_array.getSourceEntities();
    }
    return entry->second;
  }

 private:
  const KvDbAssocArrayActionBody& m_array;
  std::unordered_map<KvDbObjectId, KvDbObjectIdArray> m_byModifyBody;
};

Kvsys::ErrorStatus copyIntoSpace(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& transform,
                                 KvDbObjectId spaceId, KvDbObjectIdArray& newIds) {
  KvDbIdMapping idMap(*spaceId.database(), KvDb::kExplodeContext);
  KV_RETURN_IF_FAILED(kvdbDeepCloneObjects(entityIds, spaceId, idMap));
  for (const KvDbObjectId id : entityIds) {
    if (const auto copy = open<KvDbEntity>(idMap.cloneOf(id), kForWrite)) {
      newIds.append(copy.id());
      copy->transformBy(transform);
    }
  }
  return Kvsys::eOk;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body,
                                                                                  KvDbIdMapping& idMap,
                                                                                  KvDbObjectIdArray& objectIds) {
  if (idMap.cloneOf(getArrayEntity(body.parentAction()))) {
    appendBlocksOf(*openOrThrow<KvDbAssocAction>(body.parentAction()), objectIds);
    objectIds.append(body.parentAction());
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::postProcessAfterDeepClone(KvDbObjectId actionId,
                                                                          KvDbIdMapping& idMap) const {
  const auto action = open<KvDbAssocAction>(actionId);
  if (!action) return Kvsys::eKeyNotFound;
  if (!idMap.cloneOf(actionId).isValid()) return Kvsys::eOk;
  const auto clone = open<KvDbAssocAction>(idMap.cloneOf(actionId), kForWrite);
  const auto clonedBody = openTyped<KvDbAssocArrayActionBody>(clone ? clone->actionBody() : kNullId, kForWrite);
  if (!clonedBody) return Kvsys::eKeyNotFound;

  if (clonedBody->imp().parametersImp()) clonedBody->parameters()->setOwner(*clonedBody);
  for (const KvDbObjectId id : kvdbDatabaseService().persistentReactors(*clone)) clone->removePersistentReactor(id);
  if (KvDbAssocArrayPathParameters::cast(m_parameters.get())) {
    KV_RETURN_IF_FAILED(separateFromUncopiedPartner(*action, *clone, getArrayEntity(actionId), idMap));
  }
  return readWriteDependencyOf(*action) ? Kvsys::eOk : Kvsys::eKeyNotFound;
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::explode(KvDbEntity* entity, KvDbObjectIdArray& newIds) {
  const auto body = open<KvDbAssocArrayActionBody>(getControllingActionBody(entity));
  if (!body || !body->imp().parametersImp()) return Kvsys::eInvalidInput;
  newIds.clear();
  const auto arrayEntity = openOrThrow<KvDbBlockReference>(body->getArrayEntity(), kForWrite);
  const auto space = openOrThrow<KvDbBlockTableRecord>(arrayEntity->ownerId());

  ShownEntities shown(*body);
  const KvGeMatrix3d originShift = originShiftOf(*body->parameters());
  for (const auto& item : body->imp().parametersImp()->items()) {
    if (item->isErased()) continue;
    const KvGeMatrix3d transform = body->getTransform() * item->imp().transform() * originShift;
    KV_RETURN_IF_FAILED(copyIntoSpace(shown.of(*item), transform, space.id(), newIds));
  }
  KV_RETURN_IF_FAILED(arrayEntity->erase());
  return KvDbSortentsTable::of(*space)->moveAbove(newIds, arrayEntity.id());
}
