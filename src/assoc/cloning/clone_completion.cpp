#include "assoc/cloning/clone_completion.h"

#include <unordered_set>

#include "assoc/cloning/clone_context.h"
#include "assoc/network_impl.h"
#include "database/block_table.h"
#include "database/compound_object_id.h"
#include "database/dictionary.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"
#include "dynblock/dynamic_block.h"

namespace {

// Visits each source action, open for read, with its clone, which is open for write or empty. An action that is
// recorded meanwhile has its turn too.
template <class Visit>
void forEachAction(const std::vector<KvDbObjectId>& sourceIds, const KvDbIdMapping& idMapping, Visit visit) {
  for (std::size_t i = 0; i < sourceIds.size(); ++i) {
    if (const auto source = openTyped<KvDbAssocAction>(sourceIds[i])) {
      visit(*source, open<KvDbAssocAction>(idMapping.cloneOf(source.id()), kForWrite));
    }
  }
}

KvDbObjectIdArray dependenciesOf(const KvDbAssocAction& action) {
  KvDbObjectIdArray ids;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  return ids;
}

void appendToItsOwner(KvDbAssocAction& clone, KvDbIdPair pair, KvDbIdMapping& idMapping) {
  const auto owner = open(clone.ownerId(), kForWrite);
  if (!owner) return;
  pair.isOwnerXlated = false;
  clone.appendToOwner(pair, *owner, idMapping);
  pair.isOwnerXlated = true;
  idMapping.assign(pair);
}

// The new network hears of the status as of a change.
void setOwningNetworkKeepingStatus(KvDbAssocAction& action, KvDbObjectId networkId, bool isOwned) {
  const KvDbAssocStatus status = action.status();
  action.setStatus(kIsUpToDateAssocStatus);
  action.setOwningNetwork(networkId, isOwned);
  action.setStatus(status);
}

void giveOwningNetwork(KvDbAssocAction& clone) {
  if (clone.owningNetwork()) return;
  if (open<KvDbAssocNetwork>(clone.ownerId())) {
    setOwningNetworkKeepingStatus(clone, clone.ownerId(), /*isOwned=*/true);
  } else if (open<KvDbDictionary>(clone.ownerId())) {
    // A network copied by itself into a block was not listed when it was cloned; the top-level network must list
    // it, or evaluating from the top never reaches it.
    const KvDbObjectId topId =
        KvDbAssocNetwork::getInstanceFromDatabase(clone.database(), /*createIfDoesNotExist=*/true);
    if (const auto top = open<KvDbAssocNetwork>(topId, kForWrite)) {
      top->addAction(clone.objectId(), /*isOwned=*/false);
    } else {
      setOwningNetworkKeepingStatus(clone, topId, /*isOwned=*/false);
    }
  }
}

KvDbObjectId findBlockTableRecordOf(KvDbObjectId objectId) {
  std::unordered_set<KvDbObjectId> seen;
  for (auto object = open(objectId); object && seen.insert(object.id()).second; object = open(object->ownerId())) {
    if (open<KvDbBlockTableRecord>(object->ownerId())) return object->ownerId();
  }
  return kNullId;
}

KvDbObjectId findMatchingBlockParameter(KvDbObjectId blockId, KvDbObjectId sourceParameterId) {
  const auto wanted = open<KvDbBlockParameter>(sourceParameterId);
  if (!wanted || !KvDbDynBlockReference::isDynamicBlock(blockId)) return kNullId;
  for (const KvDbObjectId id : KvDbEvalGraph::getGraph(*open(blockId), kEnhancedBlockKey, kForRead)->getAllNodes()) {
    const auto parameter = open<KvDbBlockParameter>(id);
    if (parameter && parameter->isA() == wanted->isA() && parameter->name() == wanted->name()) return id;
  }
  return kNullId;
}

void redirectDependency(KvDbAssocDependency& dependency, KvDbObjectId objectId) {
  dependency.detachFromObject();
  dependency.attachToObject(KvDbCompoundObjectId(objectId));
}

// What a cloned dependency on an object of an evaluation graph is to depend on instead; null to leave it as it is.
KvDbObjectId redirectionFor(const KvDbAssocDependency& clone, KvDbObjectId targetId, const KvDbIdMapping& idMapping) {
  if (idMapping.isWithinOneDatabase()) return targetId;
  if (clone.dependentOnObject().isNull() || findBlockTableRecordOf(clone.dependentOnObject())) return kNullId;
  return findMatchingBlockParameter(idMapping.valueOf(findBlockTableRecordOf(targetId)), targetId);
}

void redirectEvalGraphDependencies(const KvDbIdMapping& idMapping, KvDbObjectId actionId,
                                   const std::set<KvDbObjectId>& objectIds) {
  const auto clone = openTyped<KvDbAssocAction>(idMapping.cloneOf(actionId));
  const auto source = clone ? openTyped<KvDbAssocAction>(actionId) : nullptr;
  if (!source || !open<KvDbBlockTableRecord>(clone->objectThatOwnsNetworkInstance())) return;

  for (const KvDbObjectId id : dependenciesOf(*source)) {
    const auto dependency = open<KvDbAssocDependency>(id);
    const auto cloned = open<KvDbAssocDependency>(idMapping.cloneOf(id), kForWrite);
    if (!dependency || !cloned || !objectIds.contains(dependency->dependentOnObject())) continue;
    if (const KvDbObjectId targetId = redirectionFor(*cloned, dependency->dependentOnObject(), idMapping)) {
      redirectDependency(*cloned, targetId);
    }
  }
}

void completeClonedActions(const KvDbAssocNetCloneCtx& context, KvDbIdMapping& idMapping) {
  forEachAction(context.appendPendingActions(), idMapping, [&](const KvDbAssocAction& source, const auto& clone) {
    if (clone) appendToItsOwner(*clone, *idMapping.compute(source.objectId()), idMapping);
  });
  forEachAction(context.clonedActions(), idMapping, [](const KvDbAssocAction&, const auto& clone) {
    if (clone) giveOwningNetwork(*clone);
  });
  for (const auto& [actionId, objectIds] : context.evalGraphDependencies()) {
    redirectEvalGraphDependencies(idMapping, actionId, objectIds);
  }
}

void markDependencies(const KvDbAssocAction& clone) {
  for (const KvDbObjectId id : dependenciesOf(clone)) {
    if (const auto dependency = open<KvDbAssocDependency>(id, kForWrite)) {
      dependency->setStatus(open(dependency->dependentOnObject()) ? kChangedNoDifferenceAssocStatus
                                                                  : kErasedAssocStatus);
    }
  }
}

}  // namespace

void completeClone(KvDbAssocNetCloneCtx& context) {
  KvDbIdMapping& idMapping = *context.idMapping();
  for (const KvDbObjectId id : context.clonedDependentOnObjects())
    relinkDependenciesOnObject(open(idMapping.cloneOf(id)).get());
  completeClonedActions(context, idMapping);
  forEachAction(context.clonedActions(), idMapping, [](const KvDbAssocAction&, const auto& clone) {
    if (clone) markDependencies(*clone);
  });
  forEachAction(context.clonedActions(), idMapping, [&](KvDbAssocAction& source, auto clone) {
    if (clone && context.hasTransform()) clone->transformActionBy(context.transform());
    clone.close();
    source.postProcessAfterDeepClone(idMapping);
  });
}

void cancelClone(KvDbAssocNetCloneCtx& context) {
  KvDbIdMapping& idMapping = *context.idMapping();
  forEachAction(context.clonedActions(), idMapping,
                [&](KvDbAssocAction& source, const auto&) { source.postProcessAfterDeepCloneCancel(idMapping); });
}
