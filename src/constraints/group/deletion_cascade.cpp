/*
 * Removes constraints and geometry from a group along with whatever loses its purpose through
 * that. remove schedules geometry by id, and removeScheduled repeats three steps until nothing is
 * scheduled: the constraints of the scheduled geometry, the geometry itself, then a search for
 * orphans. sweep comes afterwards and feeds bound geometry that is no longer in use through the
 * same steps. Work is queued as ids and looked up again at its turn, because an earlier step may
 * have removed the node. Geometry dependencies are erased at once but leave the group's list in
 * the destructor.
 */
#include "constraints/group/deletion_cascade.h"

#include <algorithm>
#include <ranges>

#include "assoc/network.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/model/connections.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "constraints/model/geometry/spline.h"
#include "constraints/model/help_parameter_impl.h"
#include "dependencies/value_dependency.h"

namespace {

// Ids are collected before a removal starts, since a node pointer does not outlive its node while
// a stale id simply finds nothing.
template <class Node>
std::vector<KvNodeId> idsOf(const KvArray<Node*>& nodes) {
  std::vector<KvNodeId> ids;
  for (const Node* const node : nodes) ids.push_back(node->nodeId());
  return ids;
}

// kNoNodeId unless the constraint is horizontal or vertical.
KvNodeId datumLineIdOf(const KvConstraintGroupNode& node) {
  if (const auto* const horizontal = impOf(KvHorizontalConstraint::cast(&node))) return horizontal->datumLineId();
  if (const auto* const vertical = impOf(KvVerticalConstraint::cast(&node))) return vertical->datumLineId();
  return kNoNodeId;
}

// An implicit point goes only with its curve. A spline is not linked to its points, which may still be needed.
bool outlastsItsConstraints(const KvDbImpAssoc2dConstraintGroup& group, const KvConstrainedGeometry& geometry) {
  if (const auto* const point = KvConstrainedImplicitPoint::cast(&geometry)) {
    return point->constrainedCurveId() != kNoNodeId;
  }
  return KvConstrainedSpline::cast(&geometry) && std::ranges::any_of(group.implicitPointsOf(geometry), [](auto* point) {
           return !constraintsOf(*point).isEmpty();
         });
}

// Clearing the owner lets the members pass as ordinary constraints at their next turn, and adding
// them to the caller's list makes the whole composite go.
void releaseMembers(const KvCompositeConstraint& composite, std::vector<KvNodeId>& memberIds) {
  KvArray<KvGeomConstraint*> members;
  composite.getOwnedConstraints(members);
  for (const KvGeomConstraint* const member : members) {
    impOf(*member)->setOwningCompositeId(kNoNodeId);
    memberIds.push_back(member->nodeId());
  }
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssoc2dConstraintGroup::deleteConstraint(KvGeomConstraint* constraint) {
  if (!holds(constraint) || constraint->isInternal()) return Kvsys::eInvalidInput;
  return deleteNodes({constraint}, {});
}

Kvsys::ErrorStatus KvDbImpAssoc2dConstraintGroup::deleteNodes(const KvArray<KvGeomConstraint*>& constraints,
                                                              const KvArray<KvConstrainedGeometry*>& geometries) {
  // The list of dependencies is complete again only when this object is destroyed, at the return.
  DeletionCascade cascade(*this);
  cascade.remove(constraints, geometries);
  cascade.sweep();
  return Kvsys::eOk;
}

DeletionCascade::DeletionCascade(KvDbImpAssoc2dConstraintGroup& group) : m_group(group) {
  for (const KvConstraintGroupNode* const node : group.nodeMap().all()) {
    // Counted once for the whole cascade, so that removing a constraint costs a decrement and not
    // a search for other users of its datum line.
    if (const KvNodeId datumLineId = datumLineIdOf(*node)) ++m_datumLineUses[datumLineId];
    const auto* const geometry = KvConstrainedGeometry::cast(node);
    // The counts are still growing here, so a datum line visited before its constraints looks
    // unused. That does no harm, as scheduleOrphans asks isOrphan again with the full counts.
    if (geometry && isOrphan(*geometry)) m_possibleOrphans.insert(node->nodeId());
  }
}

DeletionCascade::~DeletionCascade() { m_group.forgetDependencies(std::move(m_erasedDependencies)); }

void DeletionCascade::remove(const KvArray<KvGeomConstraint*>& constraints,
                             const KvArray<KvConstrainedGeometry*>& geometries) {
  for (const KvNodeId id : idsOf(geometries)) schedule(id);
  // Reads the connections of the geometry, so it must run before the constraints are removed. It
  // applies when a single geometry is deleted by itself: implicit points that implied constraints
  // tie to it go too.
  if (constraints.isEmpty() && geometries.length() == 1) scheduleTiedPoints(*geometries.first());
  removeConstraintNodes(idsOf(constraints));
  removeScheduled();
}

// Each removal can leave more geometry unused, so the next candidate is sought only after
// everything scheduled has gone.
void DeletionCascade::sweep() {
  while (const KvConstrainedGeometry* const unused = firstUnused()) {
    schedule(unused->nodeId());
    removeScheduled();
  }
}

void DeletionCascade::removeScheduled() {
  // The first pass runs even with nothing scheduled: deleting the last horizontal constraint on a
  // datum line schedules no geometry by itself, yet makes that line an orphan. Constraints go
  // before geometry because removing them unlinks them from geometry that must still exist.
  do {
    removeConstraintsOfScheduled();
    removeGeometryNodes();
    scheduleOrphans();
  } while (!m_scheduled.empty());
}

void DeletionCascade::schedule(KvNodeId geometryId) {
  if (m_scheduledSet.insert(geometryId).second) m_scheduled.push_back(geometryId);
}

void DeletionCascade::scheduleTiedPoints(const KvConstrainedGeometry& geometry) {
  for (const KvGeomConstraint* const constraint : constraintsOf(geometry)) {
    if (!constraint->isImplied()) continue;
    for (const KvConstrainedGeometry* const other : geometriesOf(*constraint)) {
      if (KvConstrainedImplicitPoint::cast(other)) schedule(other->nodeId());
    }
  }
}

// Constraints

void DeletionCascade::removeConstraintsOfScheduled() {
  // The list grows meanwhile.
  for (std::size_t i = 0; i < m_scheduled.size(); ++i) {
    // Access is by index because removing a constraint may schedule further geometry and move the
    // list's storage.
    if (const auto* const geometry = m_group.node<KvConstrainedGeometry>(m_scheduled[i])) {
      removeConstraintNodes(idsOf(constraintsOf(*geometry)));
    }
  }
}

// Takes the list by value because it grows. For example, with {T}, where T belongs to composite S
// with J and K, T is appended again and S takes its turn. S releases J, T and K, which gives {T,
// T, J, T, K}, and is removed. The second T is then removed, J follows, the third T finds no node
// and is skipped, and K goes last.
void DeletionCascade::removeConstraintNodes(std::vector<KvNodeId> ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto* constraint = m_group.node<KvGeomConstraint>(ids[i]);
    if (!constraint) continue;
    // A member cannot go alone: its composite goes first, and the member has another turn.
    if (const KvCompositeConstraint* const owner = constraint->getOwningCompositeConstraint()) {
      ids.push_back(constraint->nodeId());
      constraint = owner;
    }
    if (const auto* const composite = KvCompositeConstraint::cast(constraint)) releaseMembers(*composite, ids);
    removeConstraint(*constraint);
  }
}

void DeletionCascade::removeConstraint(const KvGeomConstraint& constraint) {
  const KvNodeId id = constraint.nodeId();
  const KvArray<KvConstrainedGeometry*> geometries = geometriesOf(constraint);
  // Must come before any unlinking, as it follows the connections that are cut below.
  noteLeaving(id, geometries);
  if (const auto* const dimensional = KvExplicitConstraint::cast(&constraint)) {
    eraseDimension(dimensional->dimDependencyId());
    eraseVariable(dimensional->valueDependencyId());
  }
  // The last constraint along a datum line makes it a candidate only; scheduleOrphans decides.
  if (const KvNodeId datumLineId = datumLineIdOf(constraint); datumLineId && --m_datumLineUses[datumLineId] == 0) {
    m_possibleOrphans.insert(datumLineId);
  }

  KvArray<KvHelpParameter*> parameters;
  constraint.getConnectedHelpParameters(parameters);
  const std::vector<KvNodeId> parameterIds = idsOf(parameters);
  for (const KvConstrainedGeometry* const geometry : geometries) {
    // A geometry is connected to the constraint and to its help parameters alike, so it is empty
    // only after all of them are out.
    bool isEmptied = false;
    impOf(*geometry)->removeConnectedNodeId(id, isEmptied);
    for (const KvNodeId parameterId : parameterIds) impOf(*geometry)->removeConnectedNodeId(parameterId, isEmptied);
    unlinkFromHelpParameters(parameterIds, geometry->nodeId());

    // A construction line is there to join two points, so losing one implied tie is enough for it
    // to go, even while the other remains.
    const bool hasLostItsPoint = constraint.isImplied() && KvConstrainedConstructionLine::cast(geometry);
    if ((isEmptied || hasLostItsPoint) && !outlastsItsConstraints(m_group, *geometry)) schedule(geometry->nodeId());
  }
  unlinkFromHelpParameters(parameterIds, id);
  // Last, because the steps above still use the constraint, and the reference is dead after this.
  m_group.removeNode(id);
}

// What may lose its use with the constraint: its geometry, where it ties one to a constrained neighbour, and whatever
// was in use through geometry that is no longer constrained.
void DeletionCascade::noteLeaving(KvNodeId constraintId, const KvArray<KvConstrainedGeometry*>& tied) {
  // Before the sweep starts there is nothing to update: firstUnused will look at all bound
  // geometry anyway.
  if (!m_inUse) return;
  // Has to be asked before forget, which changes the answer.
  if (std::ranges::any_of(tied, [&](const auto* geometry) { return m_inUse->isConstrained(geometry->nodeId()); })) {
    for (const KvConstrainedGeometry* const geometry : tied) reconsider(*geometry);
  }
  std::vector<KvNodeId> unconstrained;
  m_inUse->forget(constraintId, unconstrained);
  for (const KvNodeId geometryId : unconstrained) {
    const auto* const geometry = m_group.node<KvConstrainedGeometry>(geometryId);
    if (!geometry) continue;
    reconsider(*geometry);
    for (const auto* const point : m_group.implicitPointsOf(*geometry)) reconsider(*point);
    KvArray<KvConstrainedGeometry*> neighbours;
    geometry->getConnectedGeometries(neighbours);
    for (const KvConstrainedGeometry* const neighbour : neighbours) reconsider(*neighbour);
  }
}

void DeletionCascade::reconsider(const KvConstrainedGeometry& geometry) {
  // Geometry without a dependency is not swept. It goes when it is emptied of constraints or
  // becomes an orphan.
  if (!geometry.geomDependencyId().isNull()) m_unswept.push(geometry.nodeId());
}

void DeletionCascade::eraseDimension(KvDbObjectId dependencyId) {
  if (KvDbAssocDimDependencyBodyBase::getEraseDimensionIfDependencyIsErased()) {
    const auto dependency = openTyped<KvDbAssocDependency>(dependencyId);
    if (const auto dimension = dependency ? open(dependency->dependentOnObject(), kForWrite) : nullptr) {
      // The dependency is detached first, so that it is not notified of the erasure of a dimension
      // it is about to follow. With the setting off, the dimension stays and just the dependency
      // goes.
      dimension->removePersistentReactor(dependencyId);
      dimension->erase();
    }
  }
  if (dependencyId) m_group.removeDependency(dependencyId, /*alsoEraseIt=*/true);
}

void DeletionCascade::eraseVariable(KvDbObjectId dependencyId) {
  auto dependency = openTyped<KvDbAssocValueDependency>(dependencyId);
  if (!dependency) return;
  // The variable's id is read while the dependency is open, and the dependency is closed before it
  // is erased, since erasing needs write access that an open object would block.
  const KvDbObjectId variableId = dependency->dependentOnObject();
  dependency.close();
  m_group.removeDependency(dependencyId, /*alsoEraseIt=*/true);
  if (const auto network = open<KvDbAssocNetwork>(m_group.owningNetwork(), kForWrite)) {
    network->removeAction(variableId, /*alsoEraseIt=*/true);
  }
}

void DeletionCascade::unlinkFromHelpParameters(const std::vector<KvNodeId>& parameterIds, KvNodeId id) {
  for (const KvNodeId parameterId : parameterIds) {
    bool isEmptied = false;
    // A parameter may already have gone with an earlier unlink. Then isEmptied stays false and
    // nothing is removed twice.
    if (auto* const parameter = impOf(m_group.node<KvHelpParameter>(parameterId))) {
      parameter->removeConnectedNodeId(id, isEmptied);
    }
    if (isEmptied) m_group.removeNode(parameterId);
  }
}

// Geometry

void DeletionCascade::removeGeometryNodes() {
  // What was scheduled later goes first. removeGeometry must not call schedule, which would change
  // the list during this walk, so it notes candidates in m_possibleOrphans instead.
  for (const KvNodeId id : m_scheduled | std::views::reverse) {
    if (const auto* const geometry = m_group.node<KvConstrainedGeometry>(id)) removeGeometry(*geometry);
    m_scheduledSet.erase(id);
  }
  m_scheduled.clear();
}

void DeletionCascade::removeGeometry(const KvConstrainedGeometry& geometry) {
  const KvNodeId id = geometry.nodeId();
  eraseDependency(geometry.geomDependencyId());
  if (const KvConstrainedRigidSet* const rigidSet = geometry.getOwningRigidSet()) {
    impOf(*rigidSet)->removeMember(id);
    m_possibleOrphans.insert(rigidSet->nodeId());
  }
  // The points are found through their curve, so they are noted before its node goes. Likewise the
  // rigid set above may have lost its last member.
  for (const auto* const point : m_group.implicitPointsOf(geometry)) m_possibleOrphans.insert(point->nodeId());
  m_group.removeNode(id);
}

// As removeDependency would, but the list is left to the end: taking each of thousands out at once costs a search and a
// shift of the rest.
void DeletionCascade::eraseDependency(KvDbObjectId dependencyId) {
  if (!dependencyId || !m_group.dependencies().contains(dependencyId)) return;
  // The group's list still holds the id after the erasure, so this set is what prevents a second
  // one.
  if (m_erasedDependencies.insert(dependencyId).second) {
    KvDbImpAssocAction::eraseDependencyById(dependencyId, /*alsoEraseIt=*/true);
  }
}

void DeletionCascade::scheduleOrphans() {
  // Candidates are tested again because they were noted on suspicion: a rigid set that had three
  // members and lost one stays.
  for (const KvNodeId id : std::exchange(m_possibleOrphans, {})) {
    const auto* const geometry = m_group.node<KvConstrainedGeometry>(id);
    if (geometry && isOrphan(*geometry)) schedule(id);
  }
}

// Three kinds can be orphans: an implicit point whose curve is gone, a datum line no constraint
// refers to, and a rigid set without members. Other geometry gives false.
bool DeletionCascade::isOrphan(const KvConstrainedGeometry& geometry) const {
  if (const auto* const point = KvConstrainedImplicitPoint::cast(&geometry)) {
    return !m_group.getGroupNodePtr(point->constrainedCurveId());
  }
  if (KvConstrainedDatumLine::cast(&geometry)) {
    const auto uses = m_datumLineUses.find(geometry.nodeId());
    return uses == m_datumLineUses.end() || uses->second == 0;
  }
  const auto* const rigidSet = KvConstrainedRigidSet::cast(&geometry);
  return rigidSet && rigidSet->numOfConstrainedGeoms() == 0;
}

// The sweep. After the first look at all bound geometry it looks again only where constraints have gone.

const KvConstrainedGeometry* DeletionCascade::firstUnused() {
  if (!m_inUse) {
    m_inUse.emplace(m_group.nodeMap());
    auto bound = m_group.nodeMap().all<KvConstrainedGeometry>();
    bound.removeIf([](const KvConstrainedGeometry* geometry) { return geometry->geomDependencyId().isNull(); });
    // std::greater puts the lowest id on top, so geometry is examined in ascending order of id.
    m_unswept = Unswept(std::greater<>(), idsOf(bound));
  }
  while (!m_unswept.empty()) {
    const auto* const geometry = m_group.node<KvConstrainedGeometry>(m_unswept.top());
    m_unswept.pop();
    // Ids may be queued more than once, and those that are gone or still in use are dropped. One
    // dropped as in use is looked at again only if reconsider queues it.
    if (geometry && !m_inUse->contains(*geometry)) return geometry;
  }
  return nullptr;
}
