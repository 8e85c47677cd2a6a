// Keeping a modification's items on its substitute block, and ending it when there is nothing left to modify.

#include "arrays/modify/modify_body_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "dependencies/geom_dependency.h"
#include "subent/pers_subent_id.h"
#include "subent/pers_subent_id_pe.h"

namespace {

// The block can outlive the array's last reference, so a block that still opens is also asked for
// its references.
bool isArrayGone(const KvDbAssocDependency& arrayBlockDependency) {
  const auto arrayBlock = openTyped<KvDbBlockTableRecord>(arrayBlockDependency.dependentOnObject());
  return arrayBlockDependency.status() == kErasedAssocStatus || !arrayBlock ||
         arrayBlock->getBlockReferenceIds().isEmpty();
}

void endModification(KvDbAssocAction& action) {
  // The substitute block is found through a dependency, so it has to be erased before the
  // dependencies are. It may be gone already.
  if (const auto substituteBlock = open(objectOf(sourceDependencyOf(action)), kForWrite)) substituteBlock->erase();
  action.removeAllDependencies(/*alsoEraseThem=*/true);
  action.setStatus(kErasedAssocStatus, /*notifyOwningNetwork=*/false);
}

// The origin for a vertex that has no simple id.
KvGePoint3d vertexOf(const KvDbAssocGeomDependency& dependency) {
  const auto entity = open<KvDbEntity>(dependency.dependentOnObject());
  const auto* const extension = entity ? extensionOf<KvDbAssocPersSubentIdPE>(entity.get()) : nullptr;
  if (!extension) kvThrow(Kvsys::eNullObject);
  KvGePoint3d point;
  if (const auto* const id = KvDbAssocSimplePersSubentId::cast(dependency.persistentSubentId())) {
    extension->getVertexSubentityGeometry(entity.get(), id->subentId(entity.get()), point);
  }
  // When the id is not a simple one, the point is still the origin, and restoreSrcPosition then
  // moves nothing.
  return point;
}

}  // namespace

void KvDbImpAssocArrayModifyActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
  const auto body = open<KvDbAssocArrayActionBody>(action->actionBody());
  // Loading leaves the parameters without an owner, and getItems below fails without one.
  if (body && parameters()) parameters()->setOwner(*body);
  const auto arrayBlockDependency = readWriteDependencyOf(*action);
  if (!arrayBlockDependency) return;

  // The order of the two checks matters. With the array gone, no items are left to restore; with
  // just the substitutes gone, the array's items must get their source block back before the
  // action ends.
  if (isArrayGone(*arrayBlockDependency)) return endModification(*action);
  if (!getSourceBTR(actionId)) {
    giveItemsBack(*action);
    return endModification(*action);
  }
  // Runs before the items are shown, so that they get the substitutes in their corrected position.
  restoreSrcPosition(*action);

  KvArray<KvDbAssocArrayItem*> items;
  if (parameters()->getItems(items) != Kvsys::eOk) {
    action->setStatus(kFailedToEvaluateAssocStatus);
    return;
  }
  // Empty when newer modifications have claimed the items or the array no longer has them.
  if (items.isEmpty()) return endModification(*action);
  // getItems did this in silence; what depends on an item's reference is to hear of it.
  const KvDbObjectId substituteBlockId = getArraySourceBTR(actionId);
  for (const KvDbAssocArrayItem* const item : items) showInItem(*item, substituteBlockId);
  action->setStatus(kIsUpToDateAssocStatus);
}

// Keeps the base point at the origin of the substitute block. If an edit takes its vertex from (0,
// 0, 0) to (3, 0, 0), all the substitutes move by (-3, 0, 0).
void KvDbImpAssocArrayModifyActionBody::restoreSrcPosition(KvDbAssocAction& action) const {
  const auto dependency =
      dependencyOfParam(action.paramAtName(arrayGeometry::kBasePoint)).as<KvDbAssocGeomDependency>();
  if (!dependency) return;
  if (dependency->status() == kChangedDirectlyAssocStatus) {
    transformEntities(getSourceEntities(action.objectId()), translationToOrigin(vertexOf(*dependency)));
    dependency->setStatus(kIsUpToDateAssocStatus, /*notifyOwningAction=*/false);
  } else if (dependency->status() == kErasedAssocStatus) {
    // Without its vertex the base point has nothing to follow. The substitutes stay where they
    // are, and later evaluations return above.
    action.removeDependency(dependency.id(), /*alsoEraseIt=*/true);
  }
}

void KvDbImpAssocArrayModifyActionBody::giveItemsBack(const KvDbAssocAction& action) const {
  const auto array = modifiedArray(action.objectId());
  if (!array) return;
  const KvDbObjectId sourceBlockId = array->getArraySourceBTR();
  for (const auto& [locator, place] : m_overridden) {
    KvDbAssocArrayItem* const item = array->imp().getItemAt(locator);
    // An item that names another body now belongs to that one and keeps its block. A duplicate
    // locator also stops here the second time, because its id was cleared the first time.
    if (!item || item->imp().modifyBodyId() != action.actionBody()) continue;
    item->imp().setModifyBodyId(kNullId);
    showInItem(*item, sourceBlockId);
  }
}
