/*
 * Sorts entities by the constraint group that holds them and gets those groups evaluated, with
 * each group's header looked up in the shared solver data provider whenever it is asked for.
 */
#include "commands/edited_groups.h"

#include <algorithm>

#include "assoc/manager.h"
#include "solver/data_provider.h"

namespace commands {
namespace {

const KvDbConstraintDataProviderSd& provider() {
  return *KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance();
}

}  // namespace

AssocConstraintHeader& EditedGroup::header() const {
  AssocConstraintHeader* const header = provider().getAssocConstraintHeader(groupId);
  if (!header) kvThrow(Kvsys::eNullObject);
  return *header;
}

// Groups stand in the order of their first entity: if G holds a and c and H holds b, then a, b, c
// gives G with a, c and H with b. A group without a header is left out, as header() would throw
// for it.
std::vector<EditedGroup> groupsOf(const KvDbObjectIdArray& entityIds) {
  std::vector<EditedGroup> groups;
  for (const KvDbObjectId id : entityIds) {
    const KvDbObjectId groupId = provider().getAssocCons2DGroup(id);
    const auto known = std::ranges::find(groups, groupId, &EditedGroup::groupId);
    if (known != groups.end()) {
      known->entityIds.append(id);
    } else if (provider().getAssocConstraintHeader(groupId)) {
      groups.push_back({groupId, {id}});
    }
  }
  return groups;
}

void evaluate(const std::vector<EditedGroup>& groups) {
  if (groups.empty()) return;
  for (const EditedGroup& group : groups) {
    KvDbAssocManager::requestToEvaluate(group.groupId, kChangedDirectlyAssocStatus, /*ownedActionsAlso=*/false);
  }
  KvDbAssocManager::evaluateTopLevelNetwork(groups.front().groupId.database());
}

}  // namespace commands
