#include "commands/new_constraint.h"

#include <algorithm>
#include <memory>

#include "assoc/manager.h"
#include "assoc/status.h"
#include "constraints/group/group.h"
#include "drag/converters/static_converter.h"
#include "solver/constraint_header.h"
#include "solver/data_provider.h"

namespace commands {
namespace {

using Group = KvDbAssoc2dConstraintGroup;

const KvDbConstraintDataProviderSd& provider() {
  return *KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance();
}

KvDbObjectIdArray dependenciesOf(Group& group) {
  const KvDbObjectIdArray* ids = nullptr;
  provider().getDependenciesIn2DGroup(&group, ids);
  return ids ? *ids : KvDbObjectIdArray();
}

// The group binds a vertex of a curve through the curve's edges.
Kvsys::ErrorStatus bind(Group& group, const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry) {
  KV_RETURN_IF_FAILED(group.addConstrainedGeometry(path, geometry));
  return geometry ? Kvsys::eOk : Kvsys::eInvalidInput;
}

// The group becomes what it was before the command.
void unbindAllBut(Group& group, const KvDbObjectIdArray& keptDependencyIds) {
  for (const KvDbObjectId id : dependenciesOf(group)) {
    if (std::ranges::find(keptDependencyIds, id) == keptDependencyIds.end()) group.deleteConstrainedGeometry(id);
  }
}

Kvsys::ErrorStatus bindAndAdd(Group& group, KvGeomConstraint::GeomConstraintType type,
                              const KvArray<KvDbFullSubentPath>& paths, KvGeomConstraint*& constraint) {
  KvArray<KvConstrainedGeometry*> geometries;
  for (const KvDbFullSubentPath& path : paths) {
    KvConstrainedGeometry* geometry = nullptr;
    KV_RETURN_IF_FAILED(bind(group, path, geometry));
    geometries.append(geometry);
  }
  KV_RETURN_IF_FAILED(provider().preCheckConstraint(&group, type, geometries));
  return group.addGeometricalConstraint(type, paths, &constraint);
}

// The converter names the picked parts for the group's next evaluation, which solves the constraint.
void describe(const Group& group, KvGeomConstraint& constraint, const std::vector<Pick>& picks) {
  // Only its virtual operations can be reached from outside the module.
  std::unique_ptr<SdEvaDataConverterStatic> converter(
      static_cast<SdEvaDataConverterStatic*>(SdEvaDataConverterFactory::createInstance(kAddConstraintEditor)));
  for (const Pick& pick : picks) converter->addSubentNode(pick.path.leafId(), pick.path.subentId());
  converter->attachToHeader();
  AssocConstraintHeader* const header = provider().getAssocConstraintHeader(&group);
  if (!header || header->m_converter != converter.get()) return;
  // The header deletes it from now on.
  [[maybe_unused]] SdEvaDataConverterStatic* const handedOver = converter.release();
  header->m_constraint = &constraint;
  // The converter keeps one record for an entity, and so would the header. Each pick is found again by its entity
  // and its part together: two parts of one entity are two picks, in the order in which they were made.
  header->m_entityIds.clear();
  for (const Pick& pick : picks) {
    header->m_entityIds.append(pick.path.leafId());
    header->m_subentIds.append(pick.path.subentId());
    header->m_points.append(pick.point);
  }
}

}  // namespace

Kvsys::ErrorStatus addConstraint(KvDbObjectId groupId, KvGeomConstraint::GeomConstraintType type,
                                 const std::vector<Pick>& picks) {
  KvArray<KvDbFullSubentPath> paths;
  for (const Pick& pick : picks) paths.append(pick.path);
  // The evaluation below solves the new constraint alone, from the entities as they stand: an edit that the group has
  // not followed yet is solved first, or what it broke would stay broken.
  if (auto group = openOrThrow<Group>(groupId); isRequestStatus(group->status())) {
    group.close();
    KvDbAssocManager::evaluateTopLevelNetwork(groupId.database());
  }
  KvNodeId constraintId = kNoNodeId;
  {
    // That evaluation erases a group that it leaves with nothing to hold.
    const auto group = open<Group>(groupId, kForWrite);
    if (!group) return Kvsys::eWasErased;
    const KvDbObjectIdArray dependencyIds = dependenciesOf(*group);
    KvGeomConstraint* constraint = nullptr;
    const Kvsys::ErrorStatus status = bindAndAdd(*group, type, paths, constraint);
    if (status != Kvsys::eOk) {
      unbindAllBut(*group, dependencyIds);
      return status;
    }
    describe(*group, *constraint, picks);
    constraintId = constraint->nodeId();
  }
  KvDbAssocManager::requestToEvaluate(groupId, kChangedDirectlyAssocStatus, /*ownedActionsAlso=*/false);
  KvDbAssocManager::evaluateTopLevelNetwork(groupId.database());
  // The evaluation takes away what stands on geometry that no longer resolves, the new constraint too.
  const auto group = open<Group>(groupId);
  return group && group->getGroupNodePtr(constraintId) ? Kvsys::eOk : Kvsys::eWasErased;
}

}  // namespace commands
