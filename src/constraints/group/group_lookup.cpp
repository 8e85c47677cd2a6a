// From a dependency or a sub-entity path to the constrained geometry that stands for it.

#include <optional>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "dependencies/geom_dependency.h"
#include "entities/spline.h"
#include "subent/subent_index.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;

// As a default it lets a point be found by its type alone, whatever its index.
constexpr int kAnyIndex = KvDbAssoc2dConstraintGroup::kAnyPointIndex;

struct PointName {
  KvDb::ImplicitPointType type;
  std::int64_t index = kAnyIndex;
};

// Only a segment and an arc have a point half way between two ends. Any other curve would answer its mid point at the
// origin, and the point's ties would pull the curve there at the next solve.
bool hasMidPoint(const KvConstrainedGeometry& curve) {
  if (KvConstrainedArc::cast(&curve)) return true;
  const auto* const line = KvConstrainedBoundedLine::cast(&curve);
  return line && !line->isRay();
}

// The first point that matches in type and index wins. When none does, a mid point can be made on
// demand, so with createMidPoint set a lookup may add a node to the group; a caller that must
// leave the group as it is passes false.
KvConstrainedImplicitPoint* findImplicitPoint(GroupImp& group, KvConstrainedGeometry& geometry, PointName name,
                                              bool createMidPoint) {
  for (KvConstrainedImplicitPoint* const point : group.implicitPointsOf(geometry)) {
    if (point->pointType() == name.type && (name.index == kAnyIndex || point->pointIndex() == name.index)) return point;
  }
  auto* const curve = KvConstrainedCurve::cast(&geometry);
  if (!curve || !createMidPoint || name.type != KvDb::kMidImplicit || !hasMidPoint(*curve)) return nullptr;
  return &group.addImplicitPoint(*curve, KvDb::kMidImplicit);
}

// Which point of the curve with this edge index a vertex index names, where the two indices alone tell.
std::optional<PointName> decodeVertex(const KvDbObject& entity, std::int64_t vertex, std::int64_t edge) {
  if (const auto* const spline = KvDbSpline::cast(&entity)) {
    // A spline's vertices are its control points, numbered from 0: with 5 of them the end marker
    // becomes index 4 and the start marker index 0, while any other vertex index is taken as it
    // stands.
    if (vertex == kEndVertexIndex) return PointName{KvDb::kDefineImplicit, spline->numControlPoints() - 1};
    return PointName{KvDb::kDefineImplicit, vertex == kStartVertexIndex ? 0 : vertex};
  }
  if (vertex == kStartVertexIndex) return PointName{KvDb::kStartImplicit};
  if (vertex == kEndVertexIndex) return PointName{KvDb::kEndImplicit};
  if (vertex == kCenterVertexIndex) return PointName{KvDb::kCenterImplicit};
  if (vertex == kMidVertexIndex) return PointName{KvDb::kMidImplicit};

  // A centre or mid point index is an offset plus the edge index. The mid offset is tested first,
  // so an index above it is not read as a centre. With bound edge 3, the vertex
  // kSegmentMidIndexOffset + 3 gives the mid point; with bound edge 2 the same vertex belongs to
  // another edge and gives nullopt.
  const bool isMid = vertex > kSegmentMidIndexOffset;
  if (vertex <= kArcCenterIndexOffset || vertex - (isMid ? kSegmentMidIndexOffset : kArcCenterIndexOffset) != edge) {
    return std::nullopt;
  }
  return PointName{isMid ? KvDb::kMidImplicit : KvDb::kCenterImplicit};
}

// The bound geometry itself or one of its implicit points, whichever the path names; else null.
KvConstrainedGeometry* partNamedBy(GroupImp& group, KvConstrainedGeometry& bound, const KvDbFullSubentPath& path,
                                   const KvDbObject& entity, bool createMidPoint) {
  const KvDbFullSubentPath boundPath = firstPathOf(bound);
  if (boundPath == path) return &bound;
  // Anything but a vertex matches as a whole path or not at all. Past this line the path is a
  // vertex on the same chain of objects as the bound geometry.
  if (path.subentId().type() != KvDb::kVertexSubentType || path.objectIds() != boundPath.objectIds()) return nullptr;

  // A decoded name settles the matter: if the curve lacks that point the answer is null, and the
  // comparison of end points below is not tried.
  if (const auto name = decodeVertex(entity, path.subentId().index(), boundPath.subentId().index())) {
    return findImplicitPoint(group, bound, *name, createMidPoint);
  }
  for (const KvDb::ImplicitPointType end : {KvDb::kStartImplicit, KvDb::kEndImplicit}) {
    KvConstrainedImplicitPoint* const point = findImplicitPoint(group, bound, {end}, /*createMidPoint=*/false);
    if (point && firstPathOf(*point) == path) return point;
  }
  return nullptr;
}

}  // namespace

Kvsys::ErrorStatus GroupImp::getConstrainedGeometryByDependency(const KvDbAssocGeomDependency* dependency,
                                                                KvConstrainedGeometry*& geometry,
                                                                const KvDb::ImplicitPointType* pointType,
                                                                int definePointIndex, bool createMidPoint) {
  geometry = dependency ? m_nodeMap.boundTo(dependency->objectId()) : nullptr;
  if (geometry && pointType) {
    // A point that is not found turns the result into null and an error; the curve is not handed
    // back in its place.
    geometry = findImplicitPoint(*this, *geometry, {*pointType, definePointIndex}, createMidPoint);
  }
  return geometry ? Kvsys::eOk : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus GroupImp::getConstrainedGeometryByPath(const KvDbFullSubentPath& path,
                                                          KvConstrainedGeometry*& geometry, bool createMidPoint) {
  geometry = nullptr;
  // The entity is needed because a vertex index reads differently on a spline than on other
  // curves.
  const auto entity = open(path.leafId());
  if (!entity) return Kvsys::eNullObject;
  for (KvConstrainedGeometry* const bound : m_pathIndex.candidatesFor(path)) {
    geometry = partNamedBy(*this, *bound, path, *entity, createMidPoint);
    if (geometry) return Kvsys::eOk;
  }
  return Kvsys::eOperationFailed;
}

// Here paths are compared whole, with no decoding of vertex indices and no point made. The lowest
// node id wins, whatever the order of the candidates: if nodes 12 and 7 both have the path, 7 is
// returned.
KvConstrainedGeometry* GroupImp::findGeometryWithFirstPath(const KvDbFullSubentPath& path) {
  KvConstrainedGeometry* first = nullptr;
  const auto consider = [&](KvConstrainedGeometry& geometry) {
    if ((!first || geometry.nodeId() < first->nodeId()) && firstPathOf(geometry) == path) first = &geometry;
  };
  for (KvConstrainedGeometry* const bound : m_pathIndex.candidatesFor(path)) {
    consider(*bound);
    if (path.subentId().type() != KvDb::kVertexSubentType) continue;
    for (KvConstrainedImplicitPoint* const point : implicitPointsOf(*bound)) consider(*point);
  }
  return first;
}
