/*
 * Answers questions about a drawing's constraint groups by opening objects through their ids, and
 * reaches the solver through the model that a group holds. Groups are found in two directions:
 * down from the networks of a database, or up from an entity through its reactors to the
 * dependency and the group that owns it. Switching the module on installs the factory for solver
 * models. The calls that concern a running edit or a check go through solverModelOf, and a group
 * without such a model is treated as having no edit and nothing to object to.
 */
#include "solver/data_provider.h"

#include <algorithm>
#include <set>

#include "assoc/network.h"
#include "constraints/group/group_impl.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "solver/pre_check.h"
#include "solver/solver_model.h"
#include "subent/pers_subent_id_pe.h"

namespace {

using Group = KvDbAssoc2dConstraintGroup;
using Provider = KvDbConstraintDataProviderSd;

constexpr int kNoEdgeType = -1;

std::unique_ptr<ConstraintGroupSolver> makeSolverModel(KvDbImpAssoc2dConstraintGroup& group) {
  return std::make_unique<ConstraintGroupSolverModel>(group);
}

ConstraintGroupSolverModel* solverModelOf(const Group* group) {
  // Null for a null group, for a group without a solver model and for a model of another class, so
  // callers need a single test for all three.
  return group ? dynamic_cast<ConstraintGroupSolverModel*>(impOf(*group).solverModel()) : nullptr;
}

// A copy, since all networks share the array that they answer.
KvDbObjectIdArray actionsOf(KvDbObjectId networkId) {
  const auto network = open<KvDbAssocNetwork>(networkId);
  // An id that does not open as a network gives an empty array, which lets nested walks pass over
  // it without a test.
  return network ? network->getActions() : KvDbObjectIdArray();
}

// Whether the group depends on an entity of a model or paper space that passes the test.
template <class Test>
bool reachesSpace(const Group& group, Test test) {
  KvDbObjectIdArray dependencyIds;
  group.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencyIds);
  return std::ranges::any_of(dependencyIds, [&](KvDbObjectId id) {
    const auto dependency = open<KvDbAssocDependency>(id);
    // A step that fails hands the null id to the next one, so a missing dependency, object or
    // owner all end at the single test of the block.
    const auto object = open(dependency ? dependency->dependentOnObject() : kNullId);
    const auto block = open<KvDbBlockTableRecord>(object ? object->ownerId() : kNullId);
    if (!block) return false;
    const std::wstring_view name = block->name().view();
    // Compares prefixes because further paper spaces carry a suffix, as in *Paper_Space0. An
    // entity inside an ordinary block definition has an owner of another name and does not count.
    return (name.starts_with(L"*Model_Space") || name.starts_with(L"*Paper_Space")) && test(block.id());
  });
}

bool isInCurrentPlane(const Group& group, const KvDbDatabase& database) {
  const KvDbObjectId spaceId = database.currentSpaceId();
  const bool isModelSpace = spaceId == kvdbDatabaseService().modelSpaceId(database);
  const KvDbUcs& ucs = isModelSpace ? database.variables().modelUcs : database.variables().paperUcs;
  // The plane is compared first, as that needs no objects opened; the walk over the dependencies
  // runs just for groups that pass. Coplanar planes may differ in origin and axes.
  return group.getWorkPlane().isCoplanarTo(KvGePlane(ucs.origin, ucs.xAxis, ucs.yAxis)) &&
         reachesSpace(group, [&](KvDbObjectId id) { return id == spaceId; });
}

}  // namespace

Provider* Provider::getConstraintDataProviderSdInstance() {
  static Provider instance;
  return &instance;
}

bool Provider::isSrvInit() { return getConstraintDataProviderSdInstance()->m_isSrvInit; }

// The flag is what isSrvInit reports, while the factory is what creates solver models. Both must
// change together here and in setSrvUninit, or the reported state would no longer match what new
// groups get.
void Provider::setSrvInit() {
  getConstraintDataProviderSdInstance()->m_isSrvInit = true;
  ConstraintGroupSolver::setActiveFactory(makeSolverModel);
}

void Provider::setSrvUninit() {
  getConstraintDataProviderSdInstance()->m_isSrvInit = false;
  ConstraintGroupSolver::setActiveFactory(nullptr);
}

// Entities, dependencies and groups

Kvsys::ErrorStatus Provider::getDependenciesIn2DGroup(Group* group, const KvDbObjectIdArray*& dependencyIds) const {
  // On failure the caller's pointer is left as it was, so the status has to be looked at before
  // the array is used.
  if (!group) return Kvsys::eInvalidInput;
  dependencyIds = &impOf(*group).dependencyIds();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Provider::getConstrainedGeometryFromDepId(Group* group, KvDbObjectId dependencyId,
                                                             KvConstrainedGeometry*& geometry) const {
  if (!group || !dependencyId) return Kvsys::eInvalidInput;
  const auto dependency = open<KvDbAssocGeomDependency>(dependencyId);
  return dependency ? impOf(*group).getConstrainedGeometryByDependency(dependency.get(), geometry) : Kvsys::eNullObject;
}

Kvsys::ErrorStatus Provider::getDependenciesFromEntityId(KvDbObjectId entityId,
                                                         KvDbObjectIdArray& dependencyIds) const {
  if (!entityId) return Kvsys::eInvalidInput;
  // A null id returns before this and leaves the array untouched; an id that does not open as an
  // entity returns with it empty.
  dependencyIds.clear();
  const auto entity = open<KvDbEntity>(entityId);
  if (!entity) return Kvsys::eNullObject;
  dependencyIds = kvdbDatabaseService().persistentReactors(*entity);
  // An entity's reactors can be objects of other kinds too: a dictionary and two dependencies
  // leave just the two dependencies.
  dependencyIds.removeIf([](KvDbObjectId id) { return !open<KvDbAssocDependency>(id); });
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Provider::getAssocCons2DGroupsInNet(KvDbObjectId networkId, KvDbObjectIdArray& groupIds) const {
  if (!open<KvDbAssocNetwork>(networkId)) return Kvsys::eInvalidInput;
  // The filter below removes elements, so it must work on the copy that actionsOf returns and not
  // on the array that networks share.
  groupIds = actionsOf(networkId);
  groupIds.removeIf([](KvDbObjectId id) { return !id.isKindOf(Group::desc()); });
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Provider::getAssocConsEntsIn2DGroup(KvDbObjectId groupId, KvDbObjectIdArray& entityIds) const {
  const auto group = open<Group>(groupId);
  if (!group) return Kvsys::eInvalidInput;
  // Several dependencies of a group can be on one entity. Dependencies on a line, an arc and the
  // same line again give two ids.
  std::set<KvDbObjectId> found;
  for (const KvDbObjectId id : impOf(*group).dependencyIds()) {
    if (const auto dependency = open<KvDbAssocDependency>(id)) found.insert(dependency->dependentOnObject());
  }
  entityIds = KvDbObjectIdArray::from(found);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Provider::getConstraintEntitiesIdFromNetworkId(KvDbObjectId networkId,
                                                                  KvDbObjectIdArray& entityIds) const {
  KvDbObjectIdArray groupIds;
  // A failure returns before the caller's array is cleared, so its old contents stay.
  KV_RETURN_IF_FAILED(getAssocCons2DGroupsInNet(networkId, groupIds));
  entityIds.clear();
  for (const KvDbObjectId groupId : groupIds) {
    KvDbObjectIdArray ofGroup;
    // The status can be ignored: the array is new for each group, so a group that does not open
    // adds nothing. Duplicates are removed within a group but not between groups, so an entity
    // constrained by two groups is listed twice.
    getAssocConsEntsIn2DGroup(groupId, ofGroup);
    entityIds.appendAll(ofGroup);
  }
  return Kvsys::eOk;
}

KvDbObjectId Provider::getAssocCons2DGroup(KvDbObjectId entityId) const {
  const auto entity = open(entityId);
  if (!entity) return kNullId;
  for (const KvDbObjectId reactorId : kvdbDatabaseService().persistentReactors(*entity)) {
    const auto dependency = open<KvDbAssocDependency>(reactorId);
    // A reactor that is no dependency leads to the null id, hence to no group, and is skipped like
    // a dependency whose owner is something else.
    const auto group = open<Group>(dependency ? dependency->ownerId() : kNullId);
    if (!group) continue;
    // Only a dependency that reaches the entity through a block calls for the walk over the whole group.
    if (dependency->dependentOnObject() == entityId) return group.id();
    KvDbObjectIdArray objectIds;
    group->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/true, objectIds);
    if (objectIds.contains(entityId)) return group.id();
  }
  return kNullId;
}

int Provider::getCustomClosestSubEntType(const KvDbEntity* entity, const KvGePoint3d& point,
                                         const KvDbAssocPersSubentIdPE* extension) const {
  KvArray<KvDbSubentId> edges;
  if (!extension || extension->getAllSubentities(entity, KvDb::kEdgeSubentType, edges) != Kvsys::eOk)
    return kNoEdgeType;
  int nearestType = kNoEdgeType;
  double leastDistance = 0;
  for (const KvDbSubentId& edge : edges) {
    std::unique_ptr<KvGeCurve3d> curve;
    // One edge without a curve voids the whole answer, even if a nearer edge was already found,
    // since the missing edge might have been the nearest.
    if (extension->getEdgeSubentityGeometry(entity, edge, curve) != Kvsys::eOk || !curve) return kNoEdgeType;
    const double distance = curve->distanceTo(point);
    // The first edge is taken whatever its distance, which is why the initial 0 does no harm. The
    // strict comparison keeps the earlier of equals: distances 3, 1, 1 give the type of the second
    // edge.
    if (nearestType == kNoEdgeType || distance < leastDistance) {
      nearestType = curve->type();
      leastDistance = distance;
    }
  }
  return nearestType;
}

// The working database

KvDbObjectIdArray Provider::getAssocCons2dGroupArray(bool currentSpaceOnly) const {
  KvDbObjectIdArray groupIds;
  KvDbDatabase* const database = kvdbHostApplicationServices()->workingDatabase();
  if (!database) return groupIds;
  // Asks for the network without creating one, so that a mere query does not add objects to the
  // database.
  const KvDbObjectId topLevelId = KvDbAssocNetwork::getInstanceFromDatabase(database, /*createIfDoesNotExist=*/false);
  std::set<KvDbObjectId> seen;
  // Two levels are walked: the top-level network lists networks, and their actions include the
  // groups.
  for (const KvDbObjectId networkId : actionsOf(topLevelId)) {
    for (const KvDbObjectId actionId : actionsOf(networkId)) {
      const auto group = open<Group>(actionId);
      // An action listed in more than one network is handled once. It is marked as seen before the
      // tests below, so a group that fails them is not tested again either.
      if (!group || !seen.insert(actionId).second) continue;
      if (!currentSpaceOnly && reachesSpace(*group, [](KvDbObjectId) { return true; })) groupIds.append(actionId);
      // Returns at the first match, so with currentSpaceOnly the result has at most one id.
      // Without it the walk runs to the end and collects each group that reaches any model or
      // paper space.
      if (currentSpaceOnly && isInCurrentPlane(*group, *database)) return {actionId};
    }
  }
  return groupIds;
}

int Provider::getConstraintCount() const {
  int count = 0;
  for (const KvDbObjectId groupId : getAssocCons2dGroupArray(/*currentSpaceOnly=*/false)) {
    KvArray<KvGeomConstraint*> constraints;
    openOrThrow<Group>(groupId)->getConstraints(constraints);
    // Counts the constraints whose isInternal() equals false. For five constraints of which two
    // are internal, the group adds 3.
    count += static_cast<int>(std::ranges::count(constraints, false, &KvGeomConstraint::isInternal));
  }
  return count;
}

void Provider::reset2dGroupsData(bool fromEntities) {
  for (const KvDbObjectId groupId :
       getConstraintDataProviderSdInstance()->getAssocCons2dGroupArray(/*currentSpaceOnly=*/false)) {
    // Opened for writing because the reset changes the group's solver model. A group that has no
    // such model is passed over.
    const auto group = openTyped<Group>(groupId, kForWrite);
    if (ConstraintGroupSolverModel* const model = solverModelOf(group.get())) model->reset(fromEntities);
  }
}

// The state of the running edit

AssocConstraintHeader* Provider::getAssocConstraintHeader(KvDbObjectId groupId) const {
  // The group is open just for this expression, but the result points into its solver model, so
  // the pointer is good for as long as that model exists and not longer.
  return getAssocConstraintHeader(open<Group>(groupId).get());
}

AssocConstraintHeader* Provider::getAssocConstraintHeader(const Group* group) const {
  ConstraintGroupSolverModel* const model = solverModelOf(group);
  return model ? &model->header() : nullptr;
}

AssocConstraintHeader* Provider::getAssocConstraintHeaderModelSpace() const {
  const KvDbObjectIdArray groupIds = getAssocCons2dGroupArray(/*currentSpaceOnly=*/true);
  return groupIds.isEmpty() ? nullptr : getAssocConstraintHeader(groupIds.first());
}

bool Provider::adaptInnerHeader(KvDbObjectId groupId) const {
  AssocConstraintHeader* const header = getAssocConstraintHeader(groupId);
  // Reached when the id does not open as a group as well as when the group has no solver model.
  if (!header) return false;
  header->m_evaMode = kEvaStatic;
  header->m_entityIds.clear();
  header->m_points.clear();
  header->m_dragEntities.clear();
  header->m_tempObjects.clear();
  header->m_entityCopies.clear();
  header->m_copyEntityIds.clear();
  // Both transforms go back to identity together with the lists above, so that no movement of the
  // previous edit is carried into the next one.
  header->m_editTransform = header->m_copyTransform = KvGeMatrix3d::kIdentity;
  header->m_offset = {};
  header->m_rebuildModel = false;
  header->m_firstStep = true;
  header->m_extra = 0;
  header->m_initFlag = true;
  return true;
}

// Checks

Kvsys::ErrorStatus Provider::preCheckConstraint(const Group* group, KvGeomConstraint::GeomConstraintType type,
                                                const KvArray<KvConstrainedGeometry*>& geometries,
                                                const KvArray<KvDbFullSubentPath>& paths,
                                                const KvDbFullSubentPath& symmetryLine) const {
  if (!group) return Kvsys::eInvalidInput;
  ConstraintGroupSolverModel* const model = solverModelOf(group);
  // These cases are accepted before the operands are looked at, so even geometries that do not fit
  // the type give eOk here. Unsuitable operands are reported by checkCandidate alone.
  if (!model || type == KvGeomConstraint::kFixed) return Kvsys::eOk;
  // The checking model is a temporary built on the group's solver model and is gone when the
  // statement ends.
  return ConstraintPreCheckModel(*model).checkCandidate(type, geometries, paths, symmetryLine);
}

Kvsys::ErrorStatus Provider::preCheckConstraint2(const Group* group,
                                                 const KvArray<KvGeomConstraint*>& constraints) const {
  if (!group) return Kvsys::eInvalidInput;
  ConstraintGroupSolverModel* const model = solverModelOf(group);
  // Unlike preCheckConstraint, this makes no exception for fixed constraints: whatever is in the
  // list goes to the check.
  return model ? preCheckExisting(*model, constraints) : Kvsys::eOk;
}
