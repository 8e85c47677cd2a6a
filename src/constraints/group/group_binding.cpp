// Binds sub-entities of the drawing to new constrained geometry.

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "constraints/group/deletion_cascade.h"
#include "constraints/group/group_impl.h"
#include "constraints/group/links.h"
#include "constraints/model/connections.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/geometry_impl.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "constraints/model/geometry/spline_impl.h"
#include "database/compound_object_id.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "entities/arc.h"
#include "entities/block_reference.h"
#include "entities/curve.h"
#include "entities/polyline.h"
#include "geometry/nurb_curve3d.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;
using KvDb::kCenterImplicit;
using KvDb::kEndImplicit;
using KvDb::kStartImplicit;

constexpr int kGeomDependencyOrder = 10000;

// The edges of a curve that hold the vertex that the path names: all of a curve of one edge, which has its mid point
// made on demand; none for a path of another kind or to another entity.
KvArray<KvDbSubentId> edgesHoldingVertex(const KvDbFullSubentPath& path) {
  KvArray<KvDbSubentId> edges;
  const KvDbSubentId& vertex = path.subentId();
  if (vertex.type() != KvDb::kVertexSubentType) return edges;
  const auto curve = open<KvDbCurve>(path.leafId());
  const KvDbAssocPersSubentIdPE* const extension = curve ? KvDbAssocPersSubentIdPE::of(curve.get()) : nullptr;
  // With an empty answer addConstrainedGeometry goes on to bind the vertex as a point of its own.
  if (!extension || extension->getAllSubentities(curve.get(), KvDb::kEdgeSubentType, edges) != Kvsys::eOk) return {};
  // The vertex is not checked against a single edge here. addVertexOfCurve finds out once the edge
  // is bound, and unbinds it again if the vertex is not on it.
  if (edges.length() <= 1) return edges;

  // A segment's centre is named after the segment, and not among the vertices of its edge.
  const std::int64_t centerOf = vertex.index() - kArcCenterIndexOffset;
  KvArray<KvDbSubentId> holding;
  for (const KvDbSubentId& edge : edges) {
    KvDbSubentId start;
    KvDbSubentId end;
    KvArray<KvDbSubentId> others;
    extension->getEdgeVertexSubentities(curve.get(), edge, start, end, others);
    // A vertex between two segments is held by both, so both edges are answered. A centre has one
    // holder: index kArcCenterIndexOffset + 3 gives a centerOf of 3, which matches only the edge
    // with index 3.
    if (vertex == start || vertex == end || others.contains(vertex) || edge.index() == centerOf) holding.append(edge);
  }
  return holding;
}

// Empty when the path names no sub-entity.
KvDbObjectPtr<KvDbAssocGeomDependency> makeDependencyOn(const KvDbFullSubentPath& path, KvDbDatabase& database) {
  KvDbCompoundObjectId entity;
  entity.setFullPath(path.objectIds());
  auto dependency = makeObject<KvDbAssocGeomDependency>();
  dependency->setOrder(kGeomDependencyOrder);
  kvdbDatabaseService().addObject(database, *dependency);
  if (dependency->attachToObject(entity) != Kvsys::eOk || dependency->setSubentity(path.subentId()) != Kvsys::eOk) {
    // The dependency joined the database before it was attached, so giving up means erasing it
    // there and not just dropping the pointer.
    dependency->erase();
    return nullptr;
  }
  // Naming a polyline segment numbers its vertices, which the dependency, attached already, took for an edit. Left
  // changed, it would pass no later edit on to the group.
  dependency->setStatus(kIsUpToDateAssocStatus, /*notifyOwningAction=*/false);
  // The caller keeps this pointer while other code opens the same dependency by its id, as
  // GeometryMaker::isOfArc does, so write access is given up first.
  dependency.downgradeOpen();
  return dependency;
}

// Makes the nodes for one dependency.
class GeometryMaker {
 public:
  // The group id is read from the owner of the dependency. The dependency must therefore have been
  // handed to the group already, which is why addConstrainedGeometry calls addDependency before it
  // creates geometry.
  GeometryMaker(GroupImp& group, const KvDbAssocGeomDependency& dependency)
      : m_group(group), m_groupId(dependency.ownerId()), m_dependencyId(dependency.objectId()) {}

  KvConstrainedGeometry* point() { return add(attached<KvConstrainedPoint>()); }

  // Null for a kind that cannot be constrained.
  KvConstrainedGeometry* edge(const KvGeCurve3d& curve) {
    // The implicit points follow from the ends that a curve has: a segment gets two, a ray one and
    // an endless line none. A closed conic gets its centre alone, an open one its start, end and
    // centre, and a spline one point for each control point.
    switch (curve.type()) {
      case KvGe::kCircArc3d: return conic<KvConstrainedCircle, KvConstrainedArc>(curve);
      case KvGe::kEllipArc3d: return conic<KvConstrainedEllipse, KvConstrainedBoundedEllipse>(curve);
      case KvGe::kLineSeg3d: return addCurve(boundedLine(/*isRay=*/false), {kStartImplicit, kEndImplicit});
      case KvGe::kRay3d: return addCurve(boundedLine(/*isRay=*/true), {kStartImplicit});
      case KvGe::kLine3d: return add(attached<KvConstrainedLine>());
      case KvGe::kNurbCurve3d: return spline(*curve.as<KvGeNurbCurve3d>());
      default: return nullptr;
    }
  }

  KvConstrainedRigidSet* rigidSet() { return add(attached<KvConstrainedRigidSet>()); }

 private:
  template <class Geometry>
  KvSmartPtr<Geometry> attached() const {
    auto geometry = makeCounted<Geometry>();
    impOf<KvConstrainedGeometry>(*geometry)->attachToGeomDependency(m_dependencyId);
    return geometry;
  }

  KvSmartPtr<KvConstrainedBoundedLine> boundedLine(bool isRay) const {
    return makeCounted<KvConstrainedBoundedLine>(m_dependencyId, isRay);
  }

  // The answer is a raw pointer, so callers rely on the group to hold the counted reference from
  // here on.
  template <class Geometry>
  Geometry* add(const KvSmartPtr<Geometry>& geometry) {
    m_group.addNode(geometry, m_groupId);
    return geometry.get();
  }

  KvConstrainedCurve* addCurve(const KvSmartPtr<KvConstrainedCurve>& curve,
                               std::initializer_list<KvDb::ImplicitPointType> pointTypes) {
    // The curve has to be a node of the group before its points are made, since addImplicitPoint
    // reads the node id and the group id from it.
    add(curve);
    for (const KvDb::ImplicitPointType type : pointTypes) m_group.addImplicitPoint(*curve, type);
    return curve.get();
  }

  template <class Whole, class Part>
  KvConstrainedCurve* conic(const KvGeCurve3d& curve) {
    // However near an arc or a polyline's arc segment comes to closing, it has ends, and only an arc reads it.
    if (curve.isClosed() && !isOfArc()) return addCurve(attached<Whole>(), {kCenterImplicit});
    return addCurve(attached<Part>(), {kStartImplicit, kEndImplicit, kCenterImplicit});
  }

  // Asked only about a curve that reports itself closed, so an ordinary open arc costs no extra
  // opening of its entity. When the dependency cannot be read the answer is false, and the closed
  // curve is taken as a whole one.
  bool isOfArc() const {
    KvDbCompoundObjectId entity;
    const auto dependency = open<KvDbAssocGeomDependency>(m_dependencyId);
    if (!dependency || dependency->getDependentOnCompoundObject(entity) != Kvsys::eOk) return false;
    const auto bound = open<KvDbEntity>(entity.leafId());
    return KvDbArc::cast(bound.get()) || KvDbPolyline::cast(bound.get());
  }

  KvConstrainedSpline* spline(const KvGeNurbCurve3d& curve) {
    KvConstrainedSpline* const made = add(makeCounted<KvConstrainedSpline>(m_dependencyId, curve));
    // addImplicitPoint adds no constraint for a define point, so the spline has to be given the id
    // of each. A spline of four control points gets points with index 0 to 3, in that order.
    for (int index = 0; index < curve.numControlPoints(); ++index) {
      impOf(*made)->addDefinePointId(m_group.addImplicitPoint(*made, KvDb::kDefineImplicit, index));
    }
    return made;
  }

  GroupImp& m_group;
  KvDbObjectId m_groupId;
  KvDbObjectId m_dependencyId;
};

// Takes the list by value because it sorts it. Sorting by node id makes the choice independent of
// the order in which the path index lists the geometry.
KvConstrainedRigidSet* firstRigidSetOf(std::vector<KvConstrainedGeometry*> geometries) {
  std::ranges::sort(geometries, {}, &KvConstrainedGeometry::nodeId);
  for (const KvConstrainedGeometry* const geometry : geometries) {
    if (KvConstrainedRigidSet* const set = geometry->getOwningRigidSet()) return set;
  }
  return nullptr;
}

// Membership is recorded on both sides. The geometry is pointed at the set only after the set has
// accepted it, so a refused member does not name a set that does not list it.
void addToRigidSet(KvConstrainedRigidSet& set, KvConstrainedGeometry& geometry) {
  if (impOf(set)->addMember(geometry.nodeId()) == Kvsys::eOk) impOf(geometry)->setOwningRigidSet(set.nodeId());
}

}  // namespace

// Turns a path into a node in one of three ways: it finds the geometry already bound there, binds
// the curve whose vertex the path names, or makes a new dependency and a node for it. The last way
// then ties the node to its axis owner or to neighbouring polyline segments.
Kvsys::ErrorStatus GroupImp::addConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry,
                                                    KvDbAssoc2dConstraintGroup& group) {
  // Without this lookup, binding the same path twice would make a second dependency and a second
  // node for it.
  if (getConstrainedGeometryByPath(path, geometry, /*createMidPoint=*/true) == Kvsys::eOk) return Kvsys::eOk;
  if (const KvArray<KvDbSubentId> edges = edgesHoldingVertex(path); !edges.isEmpty()) {
    return addVertexOfCurve(path, edges, geometry, group);
  }

  KvConstrainedGeometry* axisOwner = nullptr;
  // The owner is bound first, through a nested call of this method. Only eOperationFailed ends the
  // work; an axis whose owner is missing or of an unknown kind is still bound.
  if (!group.database() || addAxisOwnerGeometry(path, axisOwner, group) == Kvsys::eOperationFailed) {
    return Kvsys::eOperationFailed;
  }
  const auto dependency = makeDependencyOn(path, *group.database());
  if (!dependency) return Kvsys::eOperationFailed;
  addDependency(dependency.id(), /*setThisActionAsOwningAction=*/true, group);

  // Null when the curve is of a kind that has no node. The steps below accept that and add
  // nothing.
  geometry = createConstrainedGeometryForDependency(*dependency);
  if (linkAxisToOwnerGeometry(path, axisOwner, geometry, group.objectId()) == Kvsys::eOperationFailed) {
    return Kvsys::eOperationFailed;
  }
  addPolylineSegmentCoincidences(path, geometry);
  return Kvsys::eOk;
}

// A point bound by itself reads and writes points, block references and texts: on a curve it would move while the
// curve stayed. So a vertex of a curve is bound as a point of the curve's edges, which are bound first, and unbound
// again when the vertex is none of theirs.
Kvsys::ErrorStatus GroupImp::addVertexOfCurve(const KvDbFullSubentPath& path, const KvArray<KvDbSubentId>& edges,
                                              KvConstrainedGeometry*& geometry, KvDbAssoc2dConstraintGroup& group) {
  const int boundBefore = dependencyIds().length();
  bool isBound = true;
  for (const KvDbSubentId& edge : edges) {
    KvConstrainedGeometry* edgeGeometry = nullptr;
    // After the first failure the test of isBound keeps the remaining edges from being bound.
    isBound = isBound && addConstrainedGeometry({path.objectIds(), edge}, edgeGeometry, group) == Kvsys::eOk;
  }
  if (isBound && getConstrainedGeometryByPath(path, geometry, /*createMidPoint=*/true) == Kvsys::eOk) {
    return Kvsys::eOk;
  }
  // The nested calls and the lookup may have touched the result, and the nodes made here are about
  // to go.
  geometry = nullptr;
  // The new dependencies come last. A deletion would sweep unconstrained geometry that was bound before along.
  KvArray<KvConstrainedGeometry*> added;
  std::unordered_set<KvDbObjectId> withoutGeometry;
  // With five dependencies before and two edges bound since, this visits positions 5 and 6. It
  // only collects: the deletions come after the loop, because they change the list that it walks
  // by position.
  for (int i = boundBefore; i < dependencyIds().length(); ++i) {
    const KvDbObjectId id = dependencyIds()[i];
    if (KvConstrainedGeometry* const edge = m_nodeMap.boundTo(id)) {
      added.append(edge);
    } else {
      withoutGeometry.insert(id);
    }
  }
  // Dependencies that have a node go through the cascade, which starts from geometry. The rest
  // have nothing to start it from and are erased one by one below.
  if (!added.isEmpty()) DeletionCascade(*this).remove({}, added);
  for (const KvDbObjectId id : withoutGeometry) eraseDependencyById(id, /*alsoEraseIt=*/true);
  // The set is moved from here, so the loop that reads it has to come first.
  forgetDependencies(std::move(withoutGeometry));
  return Kvsys::eOperationFailed;
}

namespace {

// Looks at direct constraints only: two points that are each coincident with a third do not count.
// A coincidence of the user's counts as much as an implied one, so joinPolylineSegmentsThatMeet
// adds no second one beside it. When the constraints cannot be read the answer is false.
bool areCoincident(const KvConstrainedImplicitPoint& point, const KvConstrainedImplicitPoint& other) {
  KvArray<KvGeomConstraint*> constraints;
  if (point.getConnectedConstraints(constraints) != Kvsys::eOk) return false;
  return std::ranges::any_of(constraints, [&](const KvGeomConstraint* constraint) {
    return KvPointCoincidenceConstraint::cast(constraint) &&
           impOf(constraint)->connectedNodeIds().contains(other.nodeId());
  });
}

}  // namespace

void GroupImp::joinPolylineSegmentsThatMeet(const KvDbPolyline& polyline) {
  // The start and end points of the bound segments by the vertex that each now lies at, in the order of their curves.
  std::map<std::int64_t, std::vector<KvConstrainedImplicitPoint*>> atVertex;
  // The same facts the other way round, for separatePolylineSegmentsThatParted, which starts from
  // a point and asks for its vertex.
  std::map<KvNodeId, std::int64_t> vertexOfPoint;
  std::vector<KvConstrainedGeometry*> segments = m_pathIndex.boundOn(polyline);
  std::ranges::sort(segments, {}, &KvConstrainedGeometry::nodeId);
  for (const KvConstrainedGeometry* const segment : segments) {
    if (!KvConstrainedCurve::cast(segment)) continue;
    for (KvConstrainedImplicitPoint* const point : implicitPointsOf(*segment)) {
      // Centres and mid points belong to one segment alone, so only ends can meet.
      if (point->pointType() != kStartImplicit && point->pointType() != kEndImplicit) continue;
      const KvDbFullSubentPath vertex = firstPathOf(*point);
      if (vertex.leafId() && vertex.subentId().type() == KvDb::kVertexSubentType) {
        atVertex[vertex.subentId().index()].push_back(point);
        vertexOfPoint.emplace(point->nodeId(), vertex.subentId().index());
      }
    }
  }
  // The deletion may have taken nodes that the lists above point to, so everything is collected
  // afresh. The repetition ends with the first pass that finds nothing parted.
  if (separatePolylineSegmentsThatParted(vertexOfPoint)) {
    joinPolylineSegmentsThatMeet(polyline);
    return;
  }
  for (const auto& [vertex, points] : atVertex) {
    // Pairs each point with all the earlier ones at its vertex. Three points A, B and C give A-B,
    // then A-C and B-C.
    for (std::size_t later = 1; later < points.size(); ++later) {
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        KvConstrainedImplicitPoint& first = *points[earlier];
        KvConstrainedImplicitPoint& second = *points[later];
        // Both ends of one segment can lie at the same vertex, and they are not tied to each
        // other.
        if (first.constrainedCurveId() == second.constrainedCurveId() || areCoincident(first, second)) continue;
        connectConstraint(first, second, addNew<KvPointCoincidenceConstraint>(first.owningConstraintGroupId()));
      }
    }
  }
}

// Deletes the implied coincidences whose two points now lie at different vertices, and tells
// whether there were any. On true the caller must drop the node pointers it holds.
bool GroupImp::separatePolylineSegmentsThatParted(const std::map<KvNodeId, std::int64_t>& vertexOfPoint) {
  // Only a joint that binding or an edit made: a coincidence that the user asked for is never implied, and stays.
  std::set<KvNodeId> partedIds;
  KvArray<KvGeomConstraint*> parted;
  for (const auto& [pointId, vertex] : vertexOfPoint) {
    const auto* const point = node<KvConstrainedGeometry>(pointId);
    for (KvGeomConstraint* const constraint : constraintsOf(*point)) {
      // A constraint is met once from each of its points, so one that is noted already is skipped.
      // One that belongs to a composite constraint is left alone.
      if (!KvPointCoincidenceConstraint::cast(constraint) || !constraint->isImplied() ||
          constraint->getOwningCompositeConstraint() || partedIds.contains(constraint->nodeId())) {
        continue;
      }
      const KvArray<KvConstrainedGeometry*> tied = geometriesOf(*constraint);
      const bool hasParted =
          tied.length() == 2 && std::ranges::all_of(tied, [&](const KvConstrainedGeometry* other) {
            // The point that the search started from passes by its id. With it at vertex 2, a
            // partner at vertex 3 has parted and a partner at 2 has not. A partner missing from
            // the map keeps the constraint.
            const auto found = vertexOfPoint.find(other->nodeId());
            return found != vertexOfPoint.end() && (other->nodeId() == pointId || found->second != vertex);
          });
      if (hasParted) {
        partedIds.insert(constraint->nodeId());
        parted.append(constraint);
      }
    }
  }
  if (parted.isEmpty()) return false;
  // Removed in one go after the loops, which walk the very constraints that the cascade deletes.
  DeletionCascade(*this).remove(parted, {});
  return true;
}

KvConstrainedGeometry* GroupImp::createConstrainedGeometryForDependency(const KvDbAssocGeomDependency& dependency) {
  GeometryMaker make(*this, dependency);
  KvConstrainedGeometry* geometry = nullptr;
  const KvDb::SubentType type = dependency.subentType();
  if (type == KvDb::kVertexSubentType) {
    geometry = make.point();
  } else if (type == KvDb::kEdgeSubentType || type == KvDb::kAxisSubentType) {
    KvGeOwnedCurves curves;
    if (dependency.getEdgeSubentityGeometry(curves) != Kvsys::eOk || curves.isEmpty()) return nullptr;
    const KvGeCurve3d& curve = *curves.first();
    // An axis is accepted only as a segment, because linkAxisToOwnerGeometry needs both a start
    // and an end point.
    if (type == KvDb::kEdgeSubentType || curve.isKindOf(KvGe::kLineSeg3d)) geometry = make.edge(curve);
  }
  // The later steps, from the search for a rigid set below to the ties to axes and neighbouring
  // segments, find bound geometry through this index.
  if (geometry) m_pathIndex.noteBound(*geometry);

  // All that is reached through one block reference moves as one.
  if (const auto reference = open<KvDbBlockReference>(dependency.dependentOnObject())) {
    KvConstrainedRigidSet* set = firstRigidSetOf(m_pathIndex.boundOn(*reference));
    // The first geometry bound in a reference founds the set, on its own dependency, and later
    // ones join it.
    if (!set) set = make.rigidSet();
    if (!geometry) return nullptr;
    addToRigidSet(*set, *geometry);
    // The implicit points are nodes of their own, so each has to join the set beside its curve.
    for (KvConstrainedImplicitPoint* const point : implicitPointsOf(*geometry)) addToRigidSet(*set, *point);
  }
  return geometry;
}

KvConstrainedImplicitPoint& GroupImp::addImplicitPoint(KvConstrainedCurve& curve, KvDb::ImplicitPointType type,
                                                       int index) {
  const KvDbObjectId groupId = curve.owningConstraintGroupId();
  const auto point = makeCounted<KvConstrainedImplicitPoint>(curve.nodeId(), type, index);
  addNode(point, groupId);
  // A start or end point gets one constraint, on the curve, and a centre one of its own kind. A
  // mid point gets two, since its case falls through to the default. A define point gets none and
  // is linked through the id list of its spline.
  switch (type) {
    case KvDb::kDefineImplicit: break;
    case KvDb::kCenterImplicit: connectConstraint(curve, *point, addNew<KvCenterPointConstraint>(groupId)); break;
    case KvDb::kMidImplicit: connectConstraint(curve, *point, addNew<KvMidPointConstraint>(groupId)); [[fallthrough]];
    default: connectConstraint(curve, *point, addNew<KvPointCurveConstraint>(groupId));
  }
  return *point;
}

void GroupImp::addPolylineSegmentCoincidences(const KvDbFullSubentPath& path, KvConstrainedGeometry* segment) {
  if (!segment || path.subentId().type() != KvDb::kEdgeSubentType || !open<KvDbPolyline>(path.leafId())) return;

  // The paths of the segment's own points are worked out once, since the loops below compare them
  // with every point of every neighbour.
  std::vector<std::pair<KvConstrainedImplicitPoint*, KvDbFullSubentPath>> ownPoints;
  for (KvConstrainedImplicitPoint* const point : implicitPointsOf(*segment)) {
    ownPoints.emplace_back(point, firstPathOf(*point));
  }
  std::vector<KvConstrainedGeometry*> neighbours = m_pathIndex.candidatesFor(firstPathOf(*segment));
  // Left in the list, the segment would have its points tied to themselves.
  std::erase(neighbours, segment);
  // The order of node ids fixes the order in which the new constraints are made.
  std::ranges::sort(neighbours, {}, &KvConstrainedGeometry::nodeId);

  for (const KvConstrainedGeometry* const neighbour : neighbours) {
    for (KvConstrainedImplicitPoint* const point : implicitPointsOf(*neighbour)) {
      const KvDbFullSubentPath vertex = firstPathOf(*point);
      for (const auto& [ownPoint, ownVertex] : ownPoints) {
        // Two points without a place in the drawing could have equal, empty paths, so a path that
        // leads to no object is not compared.
        if (!vertex.leafId() || vertex != ownVertex) continue;
        connectConstraint(*point, *ownPoint, addNew<KvPointCoincidenceConstraint>(point->owningConstraintGroupId()));
      }
    }
  }
}
