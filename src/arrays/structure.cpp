#include "arrays/structure.h"

#include "arrays/parameters/item.h"
#include "database/compound_object_id.h"
#include "database/database.h"
#include "database/geometry_service.h"
#include "database/host_services.h"
#include "dependencies/params/action_param.h"

namespace {

bool reads(Access access) { return access != Access::kWrite; }
bool writes(Access access) { return access != Access::kRead; }

// With a class, only a dependency on an object of that class counts.
KvDbObjectPtr<KvDbAssocDependency> firstDependencyOf(const KvDbAssocAction& action, Access access,
                                                     const KvRxClass* objectClass = nullptr) {
  KvDbObjectIdArray ids;
  action.getDependencies(reads(access), writes(access), ids);
  for (const KvDbObjectId id : ids) {
    auto dependency = openTyped<KvDbAssocDependency>(id, kForWrite);
    if (dependency && dependency->isReadDependency() == reads(access) &&
        dependency->isWriteDependency() == writes(access) &&
        (!objectClass || dependency->dependentOnObject().isKindOf(objectClass))) {
      return dependency;
    }
  }
  return nullptr;
}

}  // namespace

Kvsys::ErrorStatus addDependencyOn(KvDbObjectId objectId, Access access, KvDbAssocAction& action, int order) {
  const auto dependency = makeObject<KvDbAssocDependency>();
  action.database()->addKvDbObject(*dependency);
  dependency->setIsReadDependency(reads(access));
  dependency->setIsWriteDependency(writes(access));
  dependency->setOrder(order);
  KV_RETURN_IF_FAILED(dependency->attachToObject(objectId));
  return action.addDependency(dependency.id());
}

KvDbObjectPtr<KvDbAssocDependency> readWriteDependencyOf(const KvDbAssocAction& action) {
  return firstDependencyOf(action, Access::kReadAndWrite);
}

KvDbObjectPtr<KvDbAssocDependency> sourceDependencyOf(const KvDbAssocAction& action) {
  return firstDependencyOf(action, Access::kRead, KvDbBlockTableRecord::desc());
}

KvDbObjectPtr<KvDbAssocDependency> arrayBlockDependencyOf(const KvDbAssocAction& action) {
  return firstDependencyOf(action, Access::kWrite);
}

KvDbObjectPtr<KvDbAssocDependency> dependencyOfParam(KvDbObjectId paramId) {
  KvDbObjectIdArray ids;
  if (const auto param = open<KvDbAssocActionParam>(paramId)) {
    param->getDependencies(/*readDependencies=*/true, /*writeDependencies=*/false, ids);
  }
  return open<KvDbAssocDependency>(ids.length() == 1 ? ids.first() : kNullId, kForWrite);
}

KvDbObjectPtr<KvDbBlockTableRecord> newAnonymousBlock(KvDbDatabase& database) {
  auto block = makeObject<KvDbBlockTableRecord>(anonymousBlockStr);
  kvdbDatabaseService().addObject(database, *block, database.blockTableId());
  return block;
}

void addToBlockTable(KvDbBlockTableRecord& block) {
  openOrThrow<KvDbBlockTable>(block.database()->blockTableId(), kForWrite)->add(block);
}

void transformEntities(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& transform) {
  for (const KvDbObjectId id : entityIds) {
    if (const auto entity = openTyped<KvDbEntity>(id, kForWrite)) entity->transformBy(transform);
  }
}

void moveAlongOwnAxes(KvDbObjectId referenceId, const KvGeVector3d& offset) {
  if (const auto reference = openTyped<KvDbBlockReference>(referenceId, kForWrite)) {
    reference->transformBy(KvGeMatrix3d::translation(reference->blockTransform() * offset));
  }
}

KvDbObjectPtr<KvDbBlockReference> addItemReference(KvDbAssocArrayItem& item, KvDbBlockTableRecord& arrayBlock,
                                                   KvDbObjectId sourceBlockId, KvDbObjectId layerId) {
  const KvDbDatabase& database = *arrayBlock.database();
  auto reference = makeObject<KvDbBlockReference>(KvGePoint3d::kOrigin, sourceBlockId);
  reference->setProperties({.layerId = layerId,
                            .linetypeId = database.byBlockLinetype(),
                            .materialId = kvdbDatabaseService().byBlockMaterialId(database),
                            .color = KvCmColor(KvCmColor::kByBlock),
                            .transparency = KvCmTransparency(KvCmTransparency::kByBlock),
                            .lineWeight = KvDb::kLnWtByBlock,
                            .plotStyleName = KvDb::kPlotStyleNameByBlock});
  item.setEntityProvider(kvdbGeometryService().appendEntity(arrayBlock, *reference));
  return reference;
}

void showInItem(const KvDbAssocArrayItem& item, KvDbObjectId blockId) {
  if (const auto reference = openTyped<KvDbBlockReference>(item.entityProvider(), kForWrite)) {
    reference->setBlockTableRecord(blockId);
  }
}

void appendBlocksOf(const KvDbAssocAction& action, KvDbObjectIdArray& objectIds) {
  KvDbObjectIdArray dependedOn;
  action.getDependentObjects(/*readWanted=*/true, /*writeWanted=*/true, dependedOn);
  for (const KvDbObjectId id : dependedOn) {
    if (open<KvDbBlockTableRecord>(id)) objectIds.append(id);
  }
}
