// A modification's items, its record, and how it is made and copied.

#include "arrays/modify/modify_body_impl.h"
#include "arrays/modify/modify_parameters.h"
#include "arrays/parameters/array_filing.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "assoc/cloning/clone_context.h"
#include "assoc/record_filing.h"
#include "database/cloning/deep_clone.h"
#include "database/host_services.h"
#include "dependencies/params/vertex_param.h"

KV_DEFINE_RX_CLASS(KvDbAssocArrayModifyActionBody,
                   rx::filed(L"ZeRiAssocArrayModifyActionBody", L"ACDBASSOCARRAYMODIFYACTIONBODY",
                             {.dwg = 27, .maintenance = 6}));

namespace {

// Breaks the link on both sides: the body drops the locator and the item drops the id. When no
// body opens for the item's id, nothing changes.
void takeFromModification(KvDbImpAssocArrayItem& item) {
  const auto body = openTyped<KvDbAssocArrayModifyActionBody>(item.modifyBodyId(), kForWrite);
  if (!body) return;
  body->assertWriteEnabled();
  body->imp().removeOverridenItem(item.locator());
  item.setModifyBodyId(kNullId);
}

// Two modifications that list one item would take it from each other in every evaluation, so the newer one wins.
void claimItems(const KvArray<KvDbItemLocator>& locators, KvDbAssocArrayActionBody& array, KvDbObjectId bodyId) {
  array.assertWriteEnabled();
  for (const KvDbItemLocator& locator : locators) {
    KvDbAssocArrayItem* const item = array.imp().getItemAt(locator);
    // A locator without an item in the array is passed over. The test on the id matters for a list
    // with duplicates, such as A, A: the first A gives the item bodyId, and at the second,
    // takeFromModification would otherwise open the new body and erase both entries of A from it.
    if (!item || item->imp().modifyBodyId() == bodyId) continue;
    // This needs the old id, which leads to the older modification, so it comes before the id is
    // overwritten.
    takeFromModification(item->imp());
    item->imp().setModifyBodyId(bodyId);
  }
}

// It follows the base point only when that is a vertex of one of the substitutes.
Kvsys::ErrorStatus addBasePointParam(KvDbAssocAction& action, const KvDbVertexRef& basePoint,
                                     const KvDbIdMapping& idMap) {
  KvDbObjectId paramId;
  int index = 0;
  KV_RETURN_IF_FAILED(action.addParam(arrayGeometry::kBasePoint, KvDbAssocVertexActionParam::desc(), paramId, index));
  // createInstance removes the originals in the end, so the parameter has to refer to the copy. An
  // entity that was not cloned has no copy in idMap, and a bare point has no subentity; both leave
  // the parameter without a vertex and count as success.
  const KvDbObjectId copyId = idMap.cloneOf(basePoint.entity().topId());
  if (copyId.isNull() || basePoint.subentId().isNull()) return Kvsys::eOk;
  return openOrThrow<KvDbAssocVertexActionParam>(paramId, kForWrite)
      ->setVertexRef(KvDbVertexRef(copyId, basePoint.subentId(), basePoint.point()));
}

// Fills idMap with the pairs of original and copy as it clones. addBasePointParam looks the copy
// of the base point's entity up there, so it has to run later.
Kvsys::ErrorStatus makeSubstituteBlock(const KvDbObjectIdArray& entityIds, const KvGePoint3d& basePoint,
                                       KvDbIdMapping& idMap, KvDbObjectId& blockId) {
  const auto block = newAnonymousBlock(idMap.destDb());
  addToBlockTable(*block);
  blockId = block.id();
  KV_RETURN_IF_FAILED(kvdbDeepCloneObjects(entityIds, blockId, idMap));
  // With the base point at (10, 5, 0), a copied point at (12, 5, 0) ends up at (2, 0, 0). The
  // originals do not move.
  transformEntities(block->entityIds(), translationToOrigin(basePoint));
  return Kvsys::eOk;
}

}  // namespace

// Withdraws the item from its modification as well as clearing its own changes. The block that its
// reference shows is not switched here.
void KvDbImpAssocArrayItem::reset() {
  m_isErased = false;
  m_relativeTransform = KvGeMatrix3d::kIdentity;
  takeFromModification(*this);
}

// The base class is told to create no implementation object, so that one of the derived type can
// be set here.
KvDbAssocArrayModifyActionBody::KvDbAssocArrayModifyActionBody(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocArrayActionBody(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocArrayModifyActionBody>());
}

// The cast is unchecked. A body constructed with kAssocDoNotCreateImpObject must be given an
// implementation object of this type before the first call.
KvDbImpAssocArrayModifyActionBody& KvDbAssocArrayModifyActionBody::imp() const {
  return static_cast<KvDbImpAssocArrayModifyActionBody&>(*impObject());
}

Kvsys::ErrorStatus KvDbAssocArrayModifyActionBody::createInstance(KvDbObjectId arrayEntityId,
                                                                  const KvArray<KvDbItemLocator>& locators,
                                                                  const KvDbObjectIdArray& substituteEntities,
                                                                  const KvDbVertexRef& basePoint,
                                                                  KvDbObjectId& bodyId) {
  return KvDbImpAssocArrayModifyActionBody::createInstance(arrayEntityId, locators, substituteEntities, basePoint,
                                                           bodyId);
}

Kvsys::ErrorStatus KvDbAssocArrayModifyActionBody::getOverridenItems(KvArray<KvDbItemLocator>& locators) const {
  assertReadEnabled();
  locators = imp().getOverridenItems();
  return Kvsys::eOk;
}

// Replaces just the list and leaves the ids in the array's items alone. createInstance sets those
// through claimItems, and an evaluation through getItems of the parameters.
Kvsys::ErrorStatus KvDbAssocArrayModifyActionBody::setOverridenItems(const KvArray<KvDbItemLocator>& locators) {
  assertWriteEnabled();
  imp().setOverridenItems(locators);
  return Kvsys::eOk;
}

// The map is ordered by locator, so the list is rebuilt by sorting on the stored places. Setting
// C, A, C stores A with 1 and C with 0 and 2, and the sort gives C, A, C again. Once A is removed,
// the places 0 and 2 remain; the gap does no harm, because just their order counts.
KvArray<KvDbItemLocator> KvDbImpAssocArrayModifyActionBody::getOverridenItems() const {
  std::vector<std::pair<KvDbItemLocator, int>> entries(m_overridden.begin(), m_overridden.end());
  std::ranges::sort(entries, {}, [](const auto& entry) { return entry.second; });
  KvArray<KvDbItemLocator> locators;
  for (const auto& [locator, place] : entries) locators.append(locator);
  return locators;
}

void KvDbImpAssocArrayModifyActionBody::setOverridenItems(const KvArray<KvDbItemLocator>& locators) {
  m_overridden.clear();
  for (int place = 0; place < locators.length(); ++place) m_overridden.emplace(locators[place], place);
}

// Gets from the modification to the array through the block they share. The action's read-write
// dependency leads to the array block, and among the reactors of that block, a dependency that
// writes without reading belongs to the array's own action. Those of modifications also read, so
// the search passes them by. A step that finds nothing leads to an empty result.
KvDbObjectPtr<KvDbAssocArrayActionBody> KvDbImpAssocArrayModifyActionBody::modifiedArray(KvDbObjectId actionId) {
  const auto action = openTyped<KvDbAssocAction>(actionId);
  const auto arrayBlock = open<KvDbBlockTableRecord>(action ? objectOf(readWriteDependencyOf(*action)) : kNullId);
  if (!arrayBlock) return nullptr;
  const auto writer = open(arrayBlock->findPersistentReactor([](KvDbObjectId id) {
    const auto dependency = open<KvDbAssocDependency>(id);
    return dependency && !dependency->isReadDependency();
  }));
  const auto arrayAction = openTyped<KvDbAssocAction>(writer ? writer->ownerId() : kNullId);
  const auto body = openTyped<KvDbAssocArrayActionBody>(arrayAction ? arrayAction->actionBody() : kNullId);
  // In a damaged file a modification might pass for its own array.
  return KvDbAssocArrayModifyActionBody::cast(body.get()) ? nullptr : body;
}

KvDbObjectId KvDbImpAssocArrayModifyActionBody::getArrayEntity(KvDbObjectId actionId) const {
  const auto array = modifiedArray(actionId);
  return array ? array->getArrayEntity() : kNullId;
}

Kvsys::ErrorStatus KvDbImpAssocArrayModifyActionBody::createInstance(KvDbObjectId arrayEntityId,
                                                                     const KvArray<KvDbItemLocator>& locators,
                                                                     const KvDbObjectIdArray& substituteEntities,
                                                                     const KvDbVertexRef& basePoint,
                                                                     KvDbObjectId& bodyId) {
  // The input is checked before the first object is made. The first substitute also decides the
  // database, so the list must not be empty beyond this point.
  if (substituteEntities.isEmpty()) return Kvsys::eInvalidInput;
  KvDbDatabase* const database = substituteEntities.first().database();
  if (!database) return Kvsys::eNoDatabase;
  const auto entity = open<KvDbEntity>(arrayEntityId);
  // Open for writing, because claimItems asserts that before it changes the array's items.
  const auto array = open<KvDbAssocArrayActionBody>(getControllingActionBody(entity.get()), kForWrite);
  const auto arrayAction = open<KvDbAssocAction>(array ? array->parentAction() : kNullId);
  const KvDbObjectId arrayBlockId = arrayAction ? objectOf(arrayBlockDependencyOf(*arrayAction)) : kNullId;
  if (!open<KvDbBlockTableRecord>(arrayBlockId) || arrayBlockId.database() != database) return Kvsys::eInvalidInput;

  KvDbIdMapping idMap(*database);
  KvDbObjectId substituteBlockId, actionId;
  KV_RETURN_IF_FAILED(makeSubstituteBlock(substituteEntities, basePoint.point(), idMap, substituteBlockId));
  KV_RETURN_IF_FAILED(createActionAndActionBodyAndPostToDatabase(KvDbAssocArrayModifyActionBody::desc(),
                                                                 arrayAction->ownerId(), actionId, bodyId));
  const auto action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
  const auto body = openOrThrow<KvDbAssocArrayModifyActionBody>(bodyId, kForWrite);
  body->imp().setDbAssocArrayParameters(makeCounted<KvDbAssocArrayModifyParameters>());
  // getItems starts from this owner to reach the array, and returns eNotInDatabase without it.
  body->parameters()->setOwner(*body);
  body->setOverridenItems(locators);
  action->setActionBody(bodyId);
  // The kind of access tells the two blocks apart from now on: the array block is looked up as the
  // one that is read and written, the substitute block as the source.
  KV_RETURN_IF_FAILED(addDependencyOn(arrayBlockId, Access::kReadAndWrite, *action));
  KV_RETURN_IF_FAILED(addDependencyOn(substituteBlockId, Access::kRead, *action));
  KV_RETURN_IF_FAILED(addBasePointParam(*action, basePoint, idMap));

  // Items change hands and originals disappear only after the steps above that can return early,
  // so a failure there leaves older modifications their items and the drawing its entities.
  claimItems(locators, *array, bodyId);
  for (const KvDbObjectId id : substituteEntities) removeSourceEntity(id);
  return action->setStatus(kChangedDirectlyAssocStatus);
}

Kvsys::ErrorStatus KvDbImpAssocArrayModifyActionBody::addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body,
                                                                                        KvDbIdMapping& idMap,
                                                                                        KvDbObjectIdArray& objectIds) {
  // A modification is copied only along with the reference of its array. If that has no clone in
  // idMap, there is nothing to add.
  const auto clonedEntity = openTyped<KvDbBlockReference>(idMap.cloneOf(getArrayEntity(body.parentAction())));
  if (!clonedEntity) return Kvsys::eOk;
  const auto action = openOrThrow<KvDbAssocAction>(body.parentAction());
  const auto space = open<KvDbBlockTableRecord>(clonedEntity->ownerId());
  // The action may have been cloned already in this operation, and must not get a second clone.
  if (space && idMap.cloneOf(action.id()).isNull()) cloneObjectForIdMapping(idMap, *action, space.get());
  appendBlocksOf(*action, objectIds);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbImpAssocArrayModifyActionBody::fileFields(Self& self, Io& io) {
  std::int16_t version = 0;  // any is read
  // Writing keeps the order of the list but not the stored places: entries with places 0 and 2 are
  // read back with 0 and 1.
  KvArray<KvDbItemLocator> locators = self.getOverridenItems();
  filePartOf<KvDbImpAssocArrayActionBody>(self, io);
  io.marker(L"ZeRiAssocArrayModifyActionBody");
  io.int16(70, version);
  io.list(90, locators, [&](auto& locator) { fileLocator(io, locator); });
  if constexpr (Io::kIsReading) self.setOverridenItems(locators);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocArrayModifyActionBody);
