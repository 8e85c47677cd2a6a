#include <algorithm>
#include <optional>

#include "base/scope_guard.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/group/deletion_cascade.h"
#include "constraints/model/action_pe.h"
#include "constraints/model/geometry/geometry_impl.h"
#include "database/compound_object_id.h"
#include "database/ownership.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/value_dependency.h"
#include "entities/entity.h"
#include "entities/polyline.h"
#include "geometry/ex_interface.h"
#include "subent/polyline_pe.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;

enum class DependencyKind { kOther, kGeometry, kValue, kDimension };

DependencyKind classifyDependency(const KvDbAssocDependency& dependency) {
  if (dependency.isA() == KvDbAssocGeomDependency::desc()) return DependencyKind::kGeometry;
  if (dependency.isA() == KvDbAssocValueDependency::desc()) return DependencyKind::kValue;
  const auto dimensionBody = open<KvDbAssocDimDependencyBodyBase>(dependency.dependencyBody());
  return dimensionBody ? DependencyKind::kDimension : DependencyKind::kOther;
}

// Every evaluation asks this of each dependency of the group, so it copies nothing, and the sub-entity ids go into a
// list that the caller keeps.
bool dependencyStillResolves(const KvDbAssocDependency& dependency, KvArray<KvDbSubentId>& subentIds) {
  if (dependency.status() == kErasedAssocStatus) return false;
  const KvDbImpAssocDependency& imp = dependency.imp();
  const auto isGone = [](KvDbObjectId id) { return !open(id) || kvdbIsEffectivelyErased(id); };
  if (imp.isDependentOnCompoundObject()) {
    if (std::ranges::any_of(imp.compoundObjectId().fullPath(), isGone)) return false;
  } else if (imp.dependentOnObject().isNull() || isGone(imp.dependentOnObject())) {
    return false;
  }

  const auto* const geomDependency = KvDbAssocGeomDependency::cast(&dependency);
  subentIds.clear();
  return !geomDependency || geomDependency->getTransientSubentIds(subentIds) == Kvsys::eOk;
}

bool differsFromEntity(const KvConstrainedGeometry& stored, const KvGePlane& workPlane) {
  const auto fresh = createCounted<KvConstrainedGeometry>(stored.isA());
  KvConstrainedGeometryImpl* const imp = impOf(fresh.get());
  return !imp ||
         imp->readFromDatabaseEntity(stored.geomDependencyId(), GeExInterface::worldToPlane(workPlane)) != Kvsys::eOk ||
         impOf(stored)->isNotEqual(imp);
}

bool differsFromCachedValue(const KvDbAssocValueDependency& dependency) {
  KvDbEvalVariant current;
  KvDbEvalVariant cached;
  return dependency.getDependentOnObjectValue(current) != Kvsys::eOk ||
         dependency.getCachedValue(cached) != Kvsys::eOk || current != cached;
}

bool needsWriteBack(const KvDbAssocDependency& dependency, const ConstraintNodeMap& nodes) {
  switch (classifyDependency(dependency)) {
    case DependencyKind::kGeometry: {
      const KvConstrainedGeometryImpl* const geometry = impOf(nodes.boundTo(dependency.objectId()));
      return geometry && geometry->isChanged();
    }
    case DependencyKind::kDimension: return true;
    default: return dependency.status() != kIsUpToDateAssocStatus;
  }
}

// Deletes what stands on each dependency that it is given, and sweeps after each, as a deletion of its own would. A
// geometry that a sweep would have taken quietly must not go through its own dependency instead, which takes the
// implicit points tied to it along, also those of curves that stay. One cascade serves them all, so that erasing many
// entities costs no more than a survey of the group.
class UnresolvedDropper {
 public:
  explicit UnresolvedDropper(GroupImp& group) : m_group(group) {}

  void drop(const KvDbAssocDependency& dependency) {
    if (KvDbAssocGeomDependency::cast(&dependency)) {
      if (auto* const geometry = m_group.nodeMap().boundTo(dependency.objectId())) removeAndSweep({}, {geometry});
      return;
    }
    for (auto [user, end] = dimensionalUsers().equal_range(dependency.objectId()); user != end; ++user) {
      auto* const constraint = m_group.node<KvGeomConstraint>(user->second);
      if (constraint && !constraint->isInternal()) removeAndSweep({constraint}, {});
    }
  }

 private:
  using Users = std::multimap<KvDbObjectId, KvNodeId>;

  void removeAndSweep(const KvArray<KvGeomConstraint*>& constraints,
                      const KvArray<KvConstrainedGeometry*>& geometries) {
    DeletionCascade& cascade = m_cascade ? *m_cascade : m_cascade.emplace(m_group);
    cascade.remove(constraints, geometries);
    cascade.sweep();
  }

  const Users& dimensionalUsers() {
    if (m_users) return *m_users;
    m_users.emplace();
    for (const KvExplicitConstraint* const constraint : m_group.nodeMap().all<KvExplicitConstraint>()) {
      m_users->emplace(constraint->dimDependencyId(), constraint->nodeId());
      m_users->emplace(constraint->valueDependencyId(), constraint->nodeId());
    }
    return *m_users;
  }

  GroupImp& m_group;
  // Both walk the whole group, so they are made on first use.
  std::optional<DeletionCascade> m_cascade;
  std::optional<Users> m_users;
};

const KvDbAssocEdgePersSubentId* segmentIdOf(const KvDbAssocDependency& dependency) {
  const auto* const geomDependency = KvDbAssocGeomDependency::cast(&dependency);
  return geomDependency ? KvDbAssocEdgePersSubentId::cast(geomDependency->persistentSubentId()) : nullptr;
}

KvDbObjectId entityOf(const KvDbAssocDependency& dependency) {
  KvDbCompoundObjectId entity;
  dependency.getDependentOnCompoundObject(entity);
  return entity.leafId();
}

// Since a segment was bound, only the vertices put into it can stand between its two vertices. Each of those has no
// identifier yet, or one above both of the segment's, as a vertex is numbered above all others. One numbered below
// stood elsewhere all along.
bool mayHaveComeIntoSegment(std::int32_t identifier, const KvDbAssocEdgePersSubentId& id) {
  return identifier == 0 || identifier > std::max(id.index1(), id.index2());
}

// Whether going from the vertex at `first` by `step` reaches the segment's second vertex over none but vertices that
// may have come into the segment. An open polyline is not gone round.
bool reachesSecondVertex(const KvDbPolyline& polyline, int first, int step, const KvDbAssocEdgePersSubentId& id) {
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline.vertices();
  const int count = polyline.numVerts();
  for (int passed = 1, at = first + step; passed < count; ++passed, at += step) {
    if (!polyline.isClosed() && (at < 0 || at >= count)) return false;
    const std::int32_t identifier = vertices[(at + count) % count].identifier;
    if (identifier == id.index2()) return true;
    if (!mayHaveComeIntoSegment(identifier, id)) return false;
  }
  return false;
}

// A bound segment of a polyline is the one that starts at its first vertex, and its bulge is that vertex's. Once that
// vertex is gone, or starts no segment, the identifiers lead to a segment that starts elsewhere: one of another bulge,
// which may be a line where an arc was bound, and which may stand bound already. Such a segment is lost.
//
// So is one whose second vertex now stands before its first, as a reversed polyline has it: the segment between the
// two runs the other way, and the one that leaves the first vertex is its neighbour, which has another bulge and meets
// the segments bound beside it at other vertices. The second vertex may stand further back, past vertices put into the
// segment before it was reversed.
bool isLostSegment(const KvDbAssocDependency& dependency, const KvArray<KvDbSubentId>& subentIds) {
  const KvDbAssocEdgePersSubentId* const id = segmentIdOf(dependency);
  if (!id || subentIds.length() != 1) return false;
  const auto polyline = open<KvDbPolyline>(entityOf(dependency));
  if (!polyline) return false;
  const int segment = static_cast<int>(subentIds.first().index());
  if (firstVertexIdentifier(*polyline, segment) != id->index1()) return true;
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline->vertices();
  const int count = polyline->numVerts();
  if (count <= 2) return false;
  const int first = segment - 1;
  if (polyline->isClosed() && vertices[(first - 1 + count) % count].identifier == id->index2() &&
      vertices[(first + 1) % count].identifier != id->index2()) {
    return true;
  }
  return reachesSecondVertex(*polyline, first, -1, *id) && !reachesSecondVertex(*polyline, first, 1, *id);
}

// Null unless the dependency is on a segment of a polyline.
KvDbObjectId polylineOfSegment(const KvDbAssocDependency& dependency) {
  return segmentIdOf(dependency) ? entityOf(dependency) : KvDbObjectId();
}

}  // namespace

void GroupImp::evaluate(KvDbAssocAction& group, KvDbAssocEvaluationCallback&) {
  refreshFromDependencies();
  if (dependencyIds().isEmpty()) {
    setStatus(group, kErasedAssocStatus);
    return;
  }
  if (status() == kErasedAssocStatus) return;

  if (const auto factory = ConstraintGroupSolver::activeFactory()) {
    runSolverModel(group, factory);
  } else if (const auto extension = AssocActionPE::of(group)) {
    extension->evaluateAction(&group);
    writeBackWriteDependencies();
    setStatus(group, kIsUpToDateAssocStatus);
  }
}

void GroupImp::refreshFromDependencies() {
  const KvGeMatrix3d worldToPlane = GeExInterface::worldToPlane(m_workPlane);
  std::vector<KvDbObjectId> editedPolylines;
  // The polylines' joints are set right only once what no longer resolves is gone for good.
  {
    UnresolvedDropper unresolved(*this);
    KvArray<KvDbSubentId> subentIds;
    for (const KvDbObjectId id : KvDbObjectIdArray(dependencyIds())) {
      const auto dependency = openTyped<KvDbAssocDependency>(id, kForWrite);
      if (!dependency) continue;
      if (!dependencyStillResolves(*dependency, subentIds) ||
          (isRequestStatus(dependency->status()) && isLostSegment(*dependency, subentIds))) {
        unresolved.drop(*dependency);
        continue;
      }
      if (!isRequestStatus(dependency->status())) continue;
      if (const KvDbObjectId polyline = polylineOfSegment(*dependency);
          polyline && std::ranges::find(editedPolylines, polyline) == editedPolylines.end()) {
        editedPolylines.push_back(polyline);
      }
      if (m_solverModel && m_solverModel->wantsChangedGeometryRead()) {
        if (auto* const geometry = impOf(m_nodeMap.boundTo(id))) geometry->readFromDatabaseEntity(id, worldToPlane);
      }
    }
  }
  // A removed vertex brings the segments on either side of it together, and what is solved for the one must move the
  // other, since the polyline keeps one point for both. An inserted vertex parts them.
  for (const KvDbObjectId id : editedPolylines) {
    if (const auto polyline = open<KvDbPolyline>(id)) joinPolylineSegmentsThatMeet(*polyline);
  }
}

void GroupImp::runSolverModel(KvDbAssocAction& group, ConstraintGroupSolver::Factory factory) {
  if (!m_solverModel) m_solverModel = factory(*this);
  if (!m_solverModel) return;
  m_solverModel->evaluate();
  if (!m_solverModel->isBuilt()) setStatus(group, kIsUpToDateAssocStatus);
}

void GroupImp::writeBackWriteDependencies() {
  // All are chosen before any is written, since writing changes flags and statuses.
  std::vector<KvDbObjectId> chosen;
  for (const KvDbObjectId id : dependencyIds()) {
    const auto dependency = open<KvDbAssocDependency>(id);
    if (dependency && dependency->isWriteDependency() && needsWriteBack(*dependency, m_nodeMap)) chosen.push_back(id);
  }

  const KvGeMatrix3d planeToWorld = GeExInterface::planeToWorld(m_workPlane);
  for (const KvDbObjectId id : chosen) {
    const auto dependency = open<KvDbAssocDependency>(id);
    if (!dependency) continue;
    dependency->updateDependentOnObject();
    const auto* const geomDependency = KvDbAssocGeomDependency::cast(dependency.get());
    KvConstrainedGeometryImpl* const geometry = impOf(m_nodeMap.boundTo(id));
    if (!geomDependency || !geometry) continue;
    if (const auto entity = open<KvDbEntity>(dependency->dependentOnObject(), kForWrite)) {
      geometry->updateDatabaseEntity(entity.get(), geomDependency, planeToWorld);
    }
  }
}

bool GroupImp::isRelevantDependencyChange(const KvDbAssocDependency& dependency) const {
  switch (classifyDependency(dependency)) {
    case DependencyKind::kGeometry: {
      const KvConstrainedGeometry* const stored = m_nodeMap.boundTo(dependency.objectId());
      return !stored || differsFromEntity(*stored, m_workPlane);
    }
    case DependencyKind::kValue: return differsFromCachedValue(*KvDbAssocValueDependency::cast(&dependency));
    case DependencyKind::kDimension: return false;
    default: return true;
  }
}

void GroupImp::evaluateDependency(KvDbAssocDependency& dependency) {
  if (classifyDependency(dependency) == DependencyKind::kValue) {
    // It has to cache the value itself, where a delegating one would only call back.
    const bool wasDelegating = dependency.isDelegatingToOwningAction();
    const KvScopeExit restore([&] { dependency.setIsDelegatingToOwningAction(wasDelegating); });
    dependency.setIsDelegatingToOwningAction(false);
    dependency.evaluate();
  }
  KvDbImpAssocAction::evaluateDependency(dependency);
}

Kvsys::ErrorStatus GroupImp::ownedDependencyStatusChanged(KvDbAssocAction& group, KvDbAssocDependency& dependency,
                                                          KvDbAssocStatus previousStatus) {
  // An erased dependency that the group reads counts as a relevant change already; one that it only writes does not.
  if (dependency.status() == kErasedAssocStatus && !dependency.isReadDependency()) {
    return setStatus(group, kChangedDirectlyAssocStatus);
  }
  return KvDbImpAssocAction::ownedDependencyStatusChanged(group, dependency, previousStatus);
}
