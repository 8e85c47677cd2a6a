#include "annotations/lookups.h"

#include "assoc/action.h"
#include "dependencies/geom_dependency.h"
#include "entities/entity.h"

KvDbObjectPtr<KvDbAssocGeomDependency> openNthGeomDependency(const KvDbAssocAction& action, KvDb::OpenMode mode,
                                                             int n) {
  KvDbObjectIdArray dependencyIds;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
  for (const KvDbObjectId id : dependencyIds) {
    if (id.isKindOf(KvDbAssocGeomDependency::desc()) && n-- == 0) return open<KvDbAssocGeomDependency>(id, mode);
  }
  return nullptr;
}

bool isSmartCenterBody(KvDbObjectId id) {
  const auto body = open(id);
  return body && body->isKindOf(kvrxFindKvRxClass(L"ZeRiSmartCenterActionBody"));
}

KvDbObjectId smartCenterBodyOf(const KvDbEntity& entity) {
  KvDbObjectIdArray actionIds;
  KvDbAssocAction::getActionsDependentOnObject(&entity, /*readWanted=*/false, /*writeWanted=*/true, actionIds);
  for (const KvDbObjectId id : actionIds) {
    const auto action = open<KvDbAssocAction>(id);
    if (action && isSmartCenterBody(action->actionBody())) return action->actionBody();
  }
  return kNullId;
}
