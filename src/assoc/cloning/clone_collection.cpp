#include "assoc/cloning/clone_collection.h"

#include <algorithm>
#include <unordered_set>

#include "assoc/cloning/clone_context.h"
#include "assoc/network.h"
#include "database/block_table.h"
#include "database/cloning/long_transaction.h"
#include "database/database.h"
#include "database/host_services.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"
#include "entities/entity.h"

namespace {

KvDbObjectIdArray actionsInNetworkOf(KvDbObjectId objectId) {
  const auto network =
      open<KvDbAssocNetwork>(KvDbAssocNetwork::getInstanceFromObject(objectId, /*createIfDoesNotExist=*/false));
  return network ? network->getActions() : KvDbObjectIdArray();
}

void cloneActionsInNetworkOf(KvDbObjectId objectId, KvDbObject* newOwner, KvDbIdMapping& idMapping) {
  for (const KvDbObjectId id : actionsInNetworkOf(objectId)) {
    if (const auto action = open(id)) cloneObjectForIdMapping(idMapping, *action, newOwner);
  }
}

bool takesInWholeDrawing(KvDb::DeepCloneContext context) {
  return context == KvDb::kBindContext || context == KvDb::kInsertContext || context == KvDb::kReferenceInsertContext ||
         context == KvDb::kInsertCopyContext;
}

bool isReferenceEdit(const KvDbIdMapping& idMapping) {
  const KvApLongTransactionManager* const manager = kvapLongTransactionManagerPtr();
  return manager &&
         (manager->isInLongTransaction(idMapping.origDb()) || manager->isInLongTransaction(idMapping.destDb()));
}

// The block that the clone of an entity has gone into, or null.
KvDbObjectId blockOfClone(const KvDbIdMapping& idMapping, KvDbObjectId sourceId) {
  const auto source = open(sourceId);
  const auto clone = open<KvDbEntity>(idMapping.cloneOf(sourceId));
  if (!source || !clone) return kNullId;
  KvDbObjectId ownerId = clone->ownerId();
  if (clone->isKvDbObjectIdsInFlux()) {
    if (const KvDbObjectId translated = idMapping.valueOf(ownerId ? ownerId : source->ownerId())) ownerId = translated;
  }
  return open<KvDbBlockTableRecord>(ownerId).id();
}

// The first block that has received something which the action reads, or null.
KvDbObjectId findEntityCloneOwner(const KvDbIdMapping& idMapping, const KvDbAssocAction& action) {
  KvDbObjectIdArray dependencyIds;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
  for (const KvDbObjectId id : dependencyIds) {
    const auto dependency = openTyped<KvDbAssocDependency>(id);
    if (!dependency) continue;
    if (const KvDbObjectId blockId = blockOfClone(idMapping, dependency->imp().dependentOnCompoundObject().topId()))
      return blockId;
  }
  return kNullId;
}

class DeepCloneActionCollector {
 public:
  explicit DeepCloneActionCollector(KvDbIdMapping& idMapping) : m_idMapping(idMapping) {}

  void collectClonedActions() {
    // The working set of a reference edit must not grow actions of its own.
    const bool takesDependentActions = !isReferenceEdit(m_idMapping);
    for (KvDbIdMappingIter pairs(m_idMapping); !pairs.done(); pairs.next()) {
      const KvDbIdPair pair = pairs.pair();
      if (!pair.isCloned) continue;
      if (pair.key.isKindOf(KvDbAssocAction::desc())) add(pair.key);
      if (takesDependentActions) addActionsDependingOnObject(pair.key);
    }
  }

  void cloneMoreObjects() {
    while (!m_pending.empty()) {
      m_seen = {};
      for (const KvDbObjectId id : std::exchange(m_pending, {})) {
        if (const auto action = open<KvDbAssocAction>(id)) cloneObjectsWantedBy(*action);
      }
    }
  }

 private:
  void add(KvDbObjectId actionId) {
    if (m_seen.insert(actionId).second) m_pending.push_back(actionId);
  }

  void addActionsDependingOnObject(KvDbObjectId objectId) {
    const auto object = open(objectId);
    if (!object) return;
    for (const KvDbObjectId id : dependencyChainOf(*object)) add(open(id)->ownerId());
  }

  void cloneObjectsWantedBy(KvDbAssocAction& action) {
    KvDbObjectIdArray wantedIds;
    action.addMoreObjectsToDeepClone(m_idMapping, wantedIds);
    m_entityOwnerId = kNullId;
    for (const KvDbObjectId id : wantedIds) {
      if (!cloneAdditionalObject(id, action)) continue;
      if (id.isKindOf(KvDbAssocAction::desc())) add(id);
      if (id.isKindOf(KvDbBlockTableRecord::desc())) {
        for (const KvDbObjectId actionId : actionsInNetworkOf(id)) {
          if (m_idMapping.cloneOf(actionId)) add(actionId);
        }
      }
      addActionsDependingOnObject(id);
    }
  }

  bool cloneAdditionalObject(KvDbObjectId id, const KvDbAssocAction& requester) {
    const auto object = m_idMapping.cloneOf(id) ? nullptr : open(id);
    return object && cloneObjectForIdMapping(m_idMapping, *object, open(ownerForClone(*object, requester)).get());
  }

  KvDbObjectId ownerForClone(const KvDbObject& object, const KvDbAssocAction& requester) {
    if (KvDbBlockTableRecord::cast(&object)) return m_idMapping.destDb().blockTableId();
    if (!KvDbAssocAction::cast(&object) && !KvDbEntity::cast(&object)) return kNullId;
    if (KvDbAssocAction::cast(&object) && &object != &requester) {
      const auto requesterClone = open(m_idMapping.valueOf(requester.objectId()));
      if (requesterClone && requesterClone->ownerId().isValid()) return requesterClone->ownerId();
    }
    if (m_entityOwnerId.isNull()) m_entityOwnerId = findEntityCloneOwner(m_idMapping, requester);
    return m_entityOwnerId;
  }

  KvDbIdMapping& m_idMapping;
  std::vector<KvDbObjectId> m_pending;
  std::unordered_set<KvDbObjectId> m_seen;  // of this pass
  KvDbObjectId m_entityOwnerId;             // for the action that is being asked
};

}  // namespace

void cloneNetworkOfObject(KvDbIdMapping& idMapping, const KvDbObject& sourceObject) {
  if (const auto clone = open(idMapping.valueOf(sourceObject.objectId()))) {
    cloneActionsInNetworkOf(sourceObject.objectId(), clone.get(), idMapping);
  }
}

void cloneModelSpaceNetwork(KvDbIdMapping& idMapping) {
  if (!takesInWholeDrawing(idMapping.deepCloneContext())) return;
  const KvDbObjectId sourceSpaceId = kvdbDatabaseService().modelSpaceId(idMapping.origDb());
  const auto pair = idMapping.compute(sourceSpaceId);
  const auto owner = open(pair ? pair->value : kvdbDatabaseService().modelSpaceId(idMapping.destDb()));
  cloneActionsInNetworkOf(sourceSpaceId, owner.get(), idMapping);
}

void cloneWhatActionsAskFor(KvDbIdMapping& idMapping) {
  DeepCloneActionCollector collector(idMapping);
  collector.collectClonedActions();
  collector.cloneMoreObjects();
}
