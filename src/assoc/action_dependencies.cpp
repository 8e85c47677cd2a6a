// An action's list of dependencies, and the way back from an object to the actions that depend on it.

#include "assoc/action_body_impl.h"
#include "assoc/action_impl.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"

namespace {

// Appends to a list the ids that it does not hold yet. A short list is searched; a long one gets a hash set.
class UniqueAppender {
 public:
  explicit UniqueAppender(KvDbObjectIdArray& ids) : m_ids(ids) {}

  void append(KvDbObjectId id) {
    if (isHeld(id)) return;
    m_ids.append(id);
    if (!m_held.empty()) m_held.insert(id);
  }

 private:
  static constexpr int kLongestSearched = 16;

  bool isHeld(KvDbObjectId id) {
    if (m_held.empty() && m_ids.length() <= kLongestSearched) return m_ids.contains(id);
    if (m_held.empty()) m_held.insert(m_ids.begin(), m_ids.end());
    return m_held.contains(id);
  }

  KvDbObjectIdArray& m_ids;
  std::unordered_set<KvDbObjectId> m_held;
};

// Empty unless the id opens as a dependency of a wanted kind.
KvDbObjectPtr<KvDbAssocDependency> openIfWanted(KvDbObjectId id, bool readWanted, bool writeWanted) {
  auto dependency = open<KvDbAssocDependency>(id);
  if (!dependency) return nullptr;
  const bool isWanted =
      (readWanted && dependency->isReadDependency()) || (writeWanted && dependency->isWriteDependency());
  return isWanted ? dependency : nullptr;
}

bool isChangedAction(const KvDbAssocAction* action) { return action && isRequestStatus(impOf(*action).status()); }

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocAction::getDependencies(bool readWanted, bool writeWanted,
                                                       KvDbObjectIdArray& dependencyIds) const {
  for (const KvDbObjectId id : m_dependencies.ids()) {
    if (openIfWanted(id, readWanted, writeWanted)) dependencyIds.append(id);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::getDependentObjects(bool readWanted, bool writeWanted,
                                                           KvDbObjectIdArray& objectIds) const {
  UniqueAppender objects(objectIds);
  for (const KvDbObjectId id : dependencyIds()) {
    if (const auto dependency = openIfWanted(id, readWanted, writeWanted)) {
      objects.append(dependency->dependentOnObject());
    }
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::addDependency(KvDbObjectId dependencyId, bool setThisActionAsOwningAction,
                                                     KvDbAssocAction& action) {
  if (m_dependencies.contains(dependencyId)) return Kvsys::eOk;
  const auto dependency =
      openTyped<KvDbAssocDependency>(dependencyId, setThisActionAsOwningAction ? kForWrite : kForRead);
  if (!dependency) return Kvsys::eOperationFailed;

  m_dependencies.append(dependencyId, setThisActionAsOwningAction);
  if (setThisActionAsOwningAction) {
    dependency->setOwningAction(action.objectId());
    dependency->setIsDelegatingToOwningAction(true);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::removeDependency(KvDbObjectId dependencyId, bool alsoEraseIt) {
  if (!m_dependencies.remove(dependencyId)) return Kvsys::eOperationFailed;
  eraseDependencyById(dependencyId, alsoEraseIt);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocAction::removeAllDependencies(bool alsoEraseThem) {
  for (const KvDbObjectId id : KvDbObjectIdArray(dependencyIds())) eraseDependencyById(id, alsoEraseThem);
  m_dependencies.clear();
  return Kvsys::eOk;
}

void KvDbImpAssocAction::eraseDependencyById(KvDbObjectId dependencyId, bool alsoEraseIt) {
  const auto dependency = open<KvDbAssocDependency>(dependencyId, kForWrite);
  if (!dependency) return;
  dependency->setOwningAction(kNullId);
  if (!alsoEraseIt) return;
  dependency->setStatus(kErasedAssocStatus, /*notifyOwningAction=*/false);
  dependency->imp().detachForErase(*dependency);
  dependency->erase();
}

bool KvDbImpAssocAction::doesObjectHaveActiveActions(const KvDbObject& object, KvDbObjectId excludedActionId) {
  if (isChangedAction(KvDbAssocAction::cast(&object))) return true;
  for (const KvDbObjectId id : checkedDependencyChainOf(object)) {
    const auto dependency = openOrThrow<KvDbAssocDependency>(id);
    if (dependency->isWriteDependency() && dependency->ownerId() != excludedActionId &&
        isChangedAction(openTyped<KvDbAssocAction>(dependency->ownerId()).get()) &&
        actionHoldsUpReaders(dependency->ownerId())) {
      return true;
    }
  }
  return false;
}

Kvsys::ErrorStatus KvDbAssocAction::getActionsDependentOnObject(const KvDbObject* object, bool readWanted,
                                                                bool writeWanted, KvDbObjectIdArray& actionIds) {
  KvDbObjectIdArray dependencyIds;
  KvDbAssocDependency::getDependenciesOnObject(object, readWanted, writeWanted, dependencyIds);
  UniqueAppender actions(actionIds);
  for (const KvDbObjectId id : dependencyIds) {
    const KvDbObjectId ownerId = openOrThrow<KvDbAssocDependency>(id)->ownerId();
    if (open<KvDbAssocAction>(ownerId)) actions.append(ownerId);
  }
  return Kvsys::eOk;
}
