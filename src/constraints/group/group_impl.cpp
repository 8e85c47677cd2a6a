/*
 * Numbers the nodes of a group and takes them in and out of its map, hands them out by kind, and
 * moves the group's plane. Requests to delete constraints or geometry are first turned into lists
 * of nodes from the map, and then go to deleteNodes in a single call. That call may free any node,
 * so pointers gathered before it must not be followed afterwards. The deletions leave the group's
 * status to the caller.
 */
#include "constraints/group/group_impl.h"

#include "constraints/model/geometry/geometry.h"
#include "constraints/model/help_parameter.h"
#include "constraints/model/node_impl.h"
#include "dependencies/geom_dependency.h"
#include "geometry/scale3d.h"

using GroupImp = KvDbImpAssoc2dConstraintGroup;

// The solver model is made in the body, when the members that the factory can reach through this
// object are constructed. Without a factory it stays null until runSolverModel makes it.
GroupImp::KvDbImpAssoc2dConstraintGroup(const KvGePlane& workPlane)
    : KvDbImpAssocAction(kOmitsDependencyList), m_workPlane(workPlane) {
  if (const auto factory = ConstraintGroupSolver::activeFactory()) m_solverModel = factory(*this);
}

GroupImp::~KvDbImpAssoc2dConstraintGroup() = default;

void GroupImp::getImplicitPointsOf(KvNodeId curveId, KvArray<KvConstrainedImplicitPoint*>& points) const {
  m_nodeMap.appendImplicitPointsOf(curveId, points);
}

KvArray<KvConstrainedImplicitPoint*> GroupImp::implicitPointsOf(const KvConstrainedGeometry& geometry) const {
  KvArray<KvConstrainedImplicitPoint*> points;
  if (KvConstrainedCurve::cast(&geometry)) getImplicitPointsOf(geometry.nodeId(), points);
  return points;
}

Kvsys::ErrorStatus GroupImp::getConstrainedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const {
  m_nodeMap.appendAll(geometries);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus GroupImp::getConstraints(KvArray<KvGeomConstraint*>& constraints) const {
  m_nodeMap.appendAll(constraints);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus GroupImp::getHelpParameters(KvArray<KvHelpParameter*>& parameters) const {
  m_nodeMap.appendAll(parameters);
  return Kvsys::eOk;
}

// The counter moves before it is used, so after 7 the node gets 8. A node without an
// implementation is refused before that and uses up no id.
Kvsys::ErrorStatus GroupImp::addNode(KvSmartPtr<KvConstraintGroupNode> node, KvDbObjectId groupId) {
  KvImpConstraintGroupNode* const imp = impOf(node.get());
  if (!imp) return Kvsys::eNotApplicable;
  imp->setNodeId(++m_lastNodeId);
  if (groupId) imp->setOwningConstraintGroupId(groupId);
  // The counter may also have run over and come round to kNoNodeId, which no node may have.
  if (m_lastNodeId == kNoNodeId || !m_nodeMap.insert(std::move(node))) kvThrow(Kvsys::eDuplicateKey);
  return Kvsys::eOk;
}

void GroupImp::removeNode(KvNodeId id) {
  const KvConstraintGroupNode* const node = m_nodeMap.find(id);
  if (!node) return;
  // The model is told first, since erasing may free the node that it is handed.
  if (m_solverModel) m_solverModel->nodeLeaving(*node);
  m_nodeMap.erase(id);
}

Kvsys::ErrorStatus GroupImp::transformActionBy(KvDbAssocAction& group, const KvGeMatrix3d& transform) {
  // removeScale takes the scale out of this copy and returns it. Doubling all sizes thus costs
  // only the explicit constraints, a plain move or rotation costs none, and a matrix that is still
  // skewed without its scale costs every constraint that is not internal.
  KvGeMatrix3d unscaled = transform;
  const bool keepsSizes = KvGeScale3d::removeScale(unscaled).isEqualTo(KvGeScale3d::kIdentity);
  if (!unscaled.isUniScaledOrtho()) {
    deleteEachConstraint(m_nodeMap.all<KvGeomConstraint>());
  } else if (!keepsSizes) {
    const auto dimensional = m_nodeMap.all<KvExplicitConstraint>();
    deleteEachConstraint({dimensional.begin(), dimensional.end()});
  }
  m_workPlane.transformBy(unscaled);
  setStatus(group, kChangedDirectlyAssocStatus);
  return Kvsys::eOk;
}

bool GroupImp::deleteEachConstraint(KvArray<KvGeomConstraint*> constraints) {
  constraints.removeIf([](const KvGeomConstraint* constraint) { return constraint->isInternal(); });
  if (!constraints.isEmpty()) deleteNodes(constraints, {});
  // The pointers may dangle by now, so only the length of the list is looked at.
  return !constraints.isEmpty();
}

Kvsys::ErrorStatus GroupImp::deleteConstrainedGeometry(KvDbObjectId geomDependencyId) {
  KvConstrainedGeometry* const geometry = m_nodeMap.boundTo(open<KvDbAssocGeomDependency>(geomDependencyId).id());
  return geometry ? deleteNodes({}, {geometry}) : Kvsys::eNullObject;
}

Kvsys::ErrorStatus GroupImp::deleteConstrainedGeometriesOfDependencies(const KvDbObjectIdArray& dependencyIds) {
  KvArray<KvConstrainedGeometry*> geometries;
  for (const KvDbObjectId id : dependencyIds) {
    if (KvConstrainedGeometry* const geometry = m_nodeMap.lastBoundTo(id)) geometries.append(geometry);
  }
  return deleteNodes({}, geometries);
}

void GroupImp::forgetDependencies(std::unordered_set<KvDbObjectId> dependencyIds) {
  if (dependencyIds.empty()) return;
  const AssocDependencyList& listed = dependencies();
  AssocDependencyList kept;
  for (int i = 0; i < listed.length(); ++i) {
    // Erasing the id from the set as it is met makes it count once: forgetting A in the list A, B,
    // A leaves B, A. The rest keep their order and ownership.
    if (!dependencyIds.erase(listed.ids()[i])) kept.append(listed.ids()[i], listed.isOwnedAt(i));
  }
  editDependencies() = kept;
}

void GroupImp::setStatusAfterDeletion(KvDbAssocAction& group) {
  setStatus(group, m_nodeMap.isEmpty() ? kErasedAssocStatus : kChangedDirectlyAssocStatus);
}

void GroupImp::geometryReplacedByReferenceEdit(KvDbAssocAction& group, KvDbObjectId dependencyId) {
  // Goes through the group object, whose method also sets the status, which the one of this class
  // does not.
  static_cast<KvDbAssoc2dConstraintGroup&>(group).deleteConstrainedGeometry(dependencyId);
}
