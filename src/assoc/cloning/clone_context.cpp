#include "assoc/cloning/clone_context.h"

#include <ranges>

#include "assoc/network_impl.h"
#include "database/database.h"
#include "database/host_services.h"
#include "dependencies/value_dependency.h"

KV_DEFINE_RX_CLASS(KvDbAssocNetCloneCtx, rx::creatable(L"KvDbAssocNetCloneCtx"));

namespace {

// Null for any other action, and for an anonymous variable.
const KvString* variableNameOf(const KvDbObjectPtr<KvDbAssocAction>& action) {
  return action && !impOf(*action).isAnonymousVariable() ? impOf(*action).variableName() : nullptr;
}

// Records the variable and those that it reads, directly or not.
void addSourceNames(VariableNameRegistry& registry, KvDbObjectId variableId) {
  for (std::vector pending{variableId}; !pending.empty();) {
    const auto variable = open<KvDbAssocAction>(pending.back());
    pending.pop_back();
    const KvString* const name = variableNameOf(variable);
    if (!name || !registry.addSourceName(*name)) continue;

    KvDbObjectIdArray dependencyIds;
    variable->getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencyIds);
    for (const KvDbObjectId id : dependencyIds | std::views::reverse) {
      const auto dependency = open<KvDbAssocValueDependency>(id);
      if (dependency && dependency->isA() == KvDbAssocValueDependency::desc())
        pending.push_back(dependency->dependentOnObject());
    }
  }
}

}  // namespace

void KvDbAssocNetCloneCtx::recordClonedAction(const KvDbObject& sourceAction) {
  auto pair = m_idMapping ? m_idMapping->compute(sourceAction.objectId()) : std::nullopt;
  if (!pair) return;
  if (!std::exchange(pair->isOwnerXlated, true)) {
    m_idMapping->assign(*pair);
    m_appendPendingActions.push_back(pair->key);
  }
  m_clonedActions.push_back(pair->key);
}

bool KvDbAssocNetCloneCtx::setTransform(const KvGeMatrix3d& matrix) {
  m_transform = matrix;
  return hasTransform();
}

VariableNameRegistry& KvDbAssocNetCloneCtx::nameRegistryForNetwork(const KvDbAssocNetwork& network) {
  const auto [entry, isNew] = m_nameRegistries.try_emplace(network.objectId());
  VariableNameRegistry& registry = entry->second;
  if (!isNew) return registry;

  for (const KvDbObjectId id : KvDbObjectIdArray(network.getActions())) {
    if (const KvString* const name = variableNameOf(open<KvDbAssocAction>(id))) registry.addPresentName(*name);
  }
  const KvDbObjectId holderId = network.objectThatOwnsNetworkInstance();
  for (const KvDbObjectId id : m_appendPendingActions) {
    const auto clone = open(m_idMapping->cloneOf(id));
    if (clone && (clone->ownerId() == network.objectId() || clone->ownerId() == holderId)) addSourceNames(registry, id);
  }
  return registry;
}

KvSmartPtr<KvDbAssocNetCloneCtx> findNetCloneCtx(const KvDbDatabase* database) {
  if (!database) return nullptr;
  for (const auto& reactor : database->objectReactors() | std::views::reverse) {
    if (reactor->isA() == KvDbAssocNetCloneCtx::desc()) return KvSmartPtr(KvDbAssocNetCloneCtx::cast(reactor.get()));
  }
  return nullptr;
}

void attachNetCloneCtx(KvDbIdMapping& idMapping) {
  kvdbAddObjectReactor(idMapping.destDb(), makeCounted<KvDbAssocNetCloneCtx>(&idMapping).get());
}

bool detachNetCloneCtx(KvDbDatabase& database) {
  const auto context = findNetCloneCtx(&database);
  if (context) kvdbRemoveObjectReactor(database, context.get());
  return bool(context);
}

bool cloneObjectForIdMapping(KvDbIdMapping& idMapping, const KvDbObject& object, KvDbObject* owner) {
  KvDbDatabaseService& host = kvdbDatabaseService();
  return bool(idMapping.isWithinOneDatabase() ? host.deepClone(object, idMapping, owner, /*isPrimary=*/true)
                                              : host.wblockClone(object, idMapping, owner, /*isPrimary=*/true));
}
