#include "support/surface_action.h"

#include <algorithm>

#include "assoc/action_body_impl.h"
#include "support/follower.h"
#include "surfaces/surface_values.h"

static KvDbImpAssocActionBody& bodyImpOf(const KvDbObject& body) {
  return *KvDbImpAssocActionBody::getImpObject(KvDbAssocActionBody::cast(&body));
}

std::vector<KvDxfGroup> bodyGroupsOf(const KvDbObject& body, KvDb::KvDbDwgVersion version) {
  KvDbDxfFiler filer(KvDb::kFileFiler, body.database(), version);
  bodyImpOf(body).dxfOutFields(filer);
  return filer.groups();
}

Kvsys::ErrorStatus readBodyGroups(KvDbObject& body, std::vector<KvDxfGroup> groups) {
  KvDbDxfFiler filer(KvDb::kFileFiler, body.database());
  filer.setGroups(std::move(groups));
  return bodyImpOf(body).dxfInFields(filer);
}

KvDbObjectId addSurfaceAction(Drawing& drawing, const KvRxClass* bodyClass, KvDbObjectId outputId,
                              const KvDbObjectIdArray& inputIds, SurfaceValues values) {
  KvDbObjectId actionId, bodyId;
  KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, drawing.spaceNetwork(), actionId, bodyId);
  const auto action = edit<KvDbAssocAction>(actionId);
  action->setActionBody(bodyId);
  action->setStatus(kChangedDirectlyAssocStatus);
  for (const auto& [name, value] : values) SurfaceValue<double>(name).set(*action, value, {}, {});

  const auto body = edit(bodyId);
  std::vector<KvDxfGroup> groups = bodyGroupsOf(*body);
  std::ranges::find(groups, 330, &KvDxfGroup::code)->value = addDependency(actionId, outputId, Access::kWrite);
  readBodyGroups(*body, groups);
  for (const KvDbObjectId id : inputIds) addDependency(actionId, id, Access::kRead);
  return actionId;
}
