/*
 * Keeps a block's constraints out of the way while clones of its objects are edited in place.
 * Check-out takes the dependencies off origins and clones, hides the constraint dimensions and
 * watches the clones whose origins had dependencies. Check-in shows the dimensions, puts the
 * dependencies back, tells the actions of changed geometry and evaluates. The maps from clone to
 * origin and from origin to dependencies carry the state from one notification to the next, and a
 * KvError or an abort ends in putAllBack.
 */
#include "assoc/cloning/reference_edit.h"

#include "assoc/action_impl.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "database/block_table.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "entities/dimensions/dimension.h"

KV_DEFINE_RX_CLASS(KvDbAssocNetworkObjectModificationReactor,
                   rx::creatable(L"KvDbAssocNetworkObjectModificationReactor"));

namespace {

KvDbObjectPtr<KvDbDimension> openConstraintDimension(KvDbObjectId id, KvDb::OpenMode mode) {
  auto dimension = open<KvDbDimension>(id, mode);
  return dimension && dimension->isConstraintObject() ? std::move(dimension) : nullptr;
}

void setConstraintDimensionsVisible(KvDbObjectId blockId, bool visible) {
  const auto block = open<KvDbBlockTableRecord>(blockId);
  if (!block) return;
  for (const KvDbObjectId id : block->entityIds()) {
    if (const auto dimension = openConstraintDimension(id, kForWrite)) {
      dimension->setVisibility(visible ? KvDb::kVisible : KvDb::kInvisible);
    }
  }
}

// Persistent reactors that do not open as dependencies stay on the object, which must be open for
// write.
KvDbObjectIdArray takeDependenciesOff(KvDbObject& object) {
  KvDbObjectIdArray ids = kvdbDatabaseService().persistentReactors(object);
  ids.removeIf([](KvDbObjectId id) { return !open<KvDbAssocDependency>(id); });
  for (const KvDbObjectId id : ids) object.removePersistentReactor(id);
  return ids;
}

}  // namespace

KvDbAssocNetworkObjectModificationReactor::~KvDbAssocNetworkObjectModificationReactor() {
  for (const KvDbObjectId id : m_watchedIds) {
    // An erase during undo does not take the id out of the set, so erased objects are opened as
    // well.
    if (const auto object = open(id, kForRead, kOpenErased)) object->removeReactor(this);
  }
}

void KvDbAssocNetworkObjectModificationReactor::watch(const KvDbObject& object) {
  object.addReactor(this);
  m_watchedIds.insert(object.objectId());
}

void KvDbAssocNetworkObjectModificationReactor::erased(const KvDbObject& object, bool erasing) {
  if (!erasing || object.isUndoing()) return;
  m_changedIds.insert(object.objectId());
  m_watchedIds.erase(object.objectId());
  object.removeReactor(this);
}

void KvDbAssocNetworkObjectModificationReactor::modified(const KvDbObject& object) {
  if (!object.isUndoing()) m_changedIds.insert(object.objectId());
}

using LongTransactionReactor = LmDbAssocNetworkLongTransactionReactor;

// The host cannot take an error from a notification; what matters is that the block does not stay disconnected.
template <class Step>
void LongTransactionReactor::orPutAllBack(const KvDbLongTransaction& transaction, Step step) {
  try {
    step();
  } catch (const KvError&) {
    putAllBack(transaction);
  }
}

void LongTransactionReactor::beginCheckOut(KvDbLongTransaction&, KvDbObjectIdArray& originIds) {
  // The array is the caller's own, so the constraint dimensions leave it there too. endCheckOut is
  // given no list and needs the copy.
  originIds.removeIf([](KvDbObjectId id) { return bool(openConstraintDimension(id, kForRead)); });
  m_originIds = originIds;
}

void LongTransactionReactor::endCheckOut(KvDbLongTransaction& transaction) {
  const KvDbObjectIdArray originIds = std::exchange(m_originIds, {});
  if (originIds.isEmpty()) return;
  orPutAllBack(transaction, [&] {
    // Without a network the reactor stays null, and by that beginCheckIn knows that there is
    // nothing to do.
    if (KvDbAssocNetwork::getInstanceFromObject(transaction.originBlock(), /*createIfDoesNotExist=*/false).isNull())
      return;
    // Made before the hiding, because putAllBack shows the dimensions again only when there is a
    // reactor.
    m_modificationReactor = std::make_unique<KvDbAssocNetworkObjectModificationReactor>();
    setConstraintDimensionsVisible(transaction.originBlock(), false);
    for (const KvDbObjectId id : originIds) {
      if (const auto pair = transaction.activeIdMap().compute(id)) takeOut(id, pair->value);
    }
  });
}

void LongTransactionReactor::takeOut(KvDbObjectId originId, KvDbObjectId cloneId) {
  const auto origin = open(originId, kForWrite);
  if (!origin) return;
  // An origin without dependencies gets no entry, and the test for watching below relies on that.
  if (KvDbObjectIdArray taken = takeDependenciesOff(*origin); !taken.isEmpty())
    m_dependenciesOfOrigin[originId] = std::move(taken);
  m_originOfClone[cloneId] = originId;

  const auto clone = open(cloneId, kForWrite);
  if (!clone) return;
  takeDependenciesOff(*clone);
  // So each watched clone has an entry in both maps, which the at() calls for changed ids need.
  if (m_dependenciesOfOrigin.contains(originId)) m_modificationReactor->watch(*clone);
}

void LongTransactionReactor::beginCheckIn(KvDbLongTransaction& transaction) {
  if (!m_modificationReactor) return;
  orPutAllBack(transaction, [&] {
    setConstraintDimensionsVisible(transaction.originBlock(), true);
    // The ids are copied before the old reactor is destroyed at the end of this statement. From
    // here on putAllBack leaves the dimensions alone, as they are visible already.
    m_changedIds = std::exchange(m_modificationReactor, nullptr)->changedIds();
    // The host is about to erase these origins, and their dependencies must hear of it.
    for (const KvDbObjectId id : m_changedIds) {
      // The entry stays in the map, so endCheckIn comes to this origin again and passes over it if
      // it no longer opens.
      if (id.isErased()) restoreDependencies(m_originOfClone.at(id));
    }
  });
}

void LongTransactionReactor::endCheckIn(KvDbLongTransaction& transaction) {
  const bool hadDependencies = !m_dependenciesOfOrigin.empty();
  orPutAllBack(transaction, [&] {
    // During a check-in this modifies each origin, which is how its dependencies learn of the edit.
    for (const auto& [originId, dependencyIds] : m_dependenciesOfOrigin) restoreDependencies(originId);
    for (const KvDbObjectId id : m_changedIds) dropChangedGeometry(m_originOfClone.at(id));
    // Cleared before the evaluation, so that an error from there does not make putAllBack add the
    // dependencies a second time.
    m_dependenciesOfOrigin.clear();
    m_originOfClone.clear();
    m_changedIds.clear();
    if (hadDependencies) KvDbAssocManager::evaluateTopLevelNetwork(transaction.originBlock().database());
  });
}

void LongTransactionReactor::abortLongTransaction(KvDbLongTransaction& transaction) { putAllBack(transaction); }

void LongTransactionReactor::restoreDependencies(KvDbObjectId originId) const {
  const auto origin = open(originId, kForWrite);
  if (!origin) return;
  for (const KvDbObjectId id : m_dependenciesOfOrigin.at(originId)) {
    if (!id.isErased()) origin->addPersistentReactor(id);
  }
}

// Goes by the status that the dependencies got when their origin was modified, so it must run
// after restoreDependencies.
void LongTransactionReactor::dropChangedGeometry(KvDbObjectId originId) const {
  for (const KvDbObjectId id : m_dependenciesOfOrigin.at(originId)) {
    const auto dependency = open<KvDbAssocGeomDependency>(id);
    if (!dependency || dependency->status() != kChangedDirectlyAssocStatus) continue;
    if (const auto action = open<KvDbAssocAction>(dependency->ownerId(), kForWrite)) {
      impOf(*action).geometryReplacedByReferenceEdit(*action, id);
    }
  }
}

void LongTransactionReactor::putAllBack(const KvDbLongTransaction& transaction) {
  for (const auto& [originId, dependencyIds] : m_dependenciesOfOrigin) restoreDependencies(originId);
  m_dependenciesOfOrigin.clear();
  m_originOfClone.clear();
  m_changedIds.clear();
  // The reactor is destroyed, and the watching ends, before the dimensions are modified.
  if (std::exchange(m_modificationReactor, nullptr)) setConstraintDimensionsVisible(transaction.originBlock(), true);
}
