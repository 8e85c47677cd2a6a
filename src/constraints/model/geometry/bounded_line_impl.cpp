/*
 * Keeps a segment or a ray in step with the entity behind a dependency. Reading picks the form by
 * the entity's class and brings its points into the plane; writing takes them back to world
 * coordinates. The geometry is held twice, as the inherited supporting line and as a segment or
 * ray, with m_isRay telling which of the two counts. The change methods call beginChange() before
 * they set the line and the bounded form together, so new setters should go through them.
 */
#include "constraints/model/geometry/bounded_line_impl.h"

#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/node_filing.h"
#include "dependencies/geom_dependency.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/text.h"
#include "entities/vertex_polyline.h"
#include "subent/pers_subent_id_pe.h"

namespace {

// What the dependency names now; nothing also when there is no dependency.
std::optional<KvDbSubentId> firstSubentOf(const KvDbAssocGeomDependency* dependency) {
  KvArray<KvDbSubentId> ids;
  if (!dependency || dependency->getTransientSubentIds(ids) != Kvsys::eOk || ids.isEmpty()) return std::nullopt;
  return ids.first();
}

// Serves entities that are neither lines nor polylines, by asking their subentity extension for
// the named edge. A curve left null stands for failure, and an edge that is not a straight segment
// also gives nothing.
std::optional<KvGeLineSeg3d> straightEdgeOf(const KvDbEntity& entity, KvDbObjectId dependencyId) {
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(&entity);
  const auto edge = firstSubentOf(openGeomDependency(dependencyId).get());
  std::unique_ptr<KvGeCurve3d> curve;
  if (extension && edge) extension->getEdgeSubentityGeometry(&entity, *edge, curve);
  if (!curve || !curve->isKindOf(KvGe::kLineSeg3d)) return std::nullopt;
  return KvGeLineSeg3d(curve->startPoint(), curve->endPoint());
}

// The counterpart of straightEdgeOf(). It works on the dependency that the caller already holds,
// instead of opening one by id.
Kvsys::ErrorStatus setStraightEdge(KvDbEntity& entity, const KvDbAssocGeomDependency* dependency,
                                   const KvGeLineSeg3d& segment) {
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(&entity);
  const auto edge = firstSubentOf(dependency);
  return extension && edge ? extension->setEdgeSubentityGeometry(&entity, *edge, &segment) : Kvsys::eOperationFailed;
}

// For these entities getFullSubentPaths() takes the index from the dependency itself; others go
// through the numbering of polyline segments.
bool hasAxes(const KvDbObject* entity) {
  return KvDbEllipse::cast(entity) || KvDbText::cast(entity) || KvDbMText::cast(entity);
}

// A ray has nothing but its start; it answers the origin for the rest.
Kvsys::ErrorStatus positionOn(const KvGeLinearEnt3d& straight, KvDb::ImplicitPointType type, KvGePoint3d& position) {
  const KvGePoint3d& start = straight.pointOnLine();
  // Tells a segment from a ray without knowing the class. A segment from (0, 0, 0) to (4, 2, 0)
  // has its mid point at (2, 1, 0).
  const bool hasEnd = straight.hasEndPoint();
  switch (type) {
    case KvDb::kStartImplicit: position = start; break;
    case KvDb::kEndImplicit: position = hasEnd ? straight.endPoint() : KvGePoint3d::kOrigin; break;
    case KvDb::kMidImplicit: position = hasEnd ? start.midPointTo(straight.endPoint()) : KvGePoint3d::kOrigin; break;
    default: return Kvsys::eOperationFailed;
  }
  return Kvsys::eOk;
}

}  // namespace

// One body serves reading and writing: the locals start from the current values, which a writer
// files and a reader overwrites. The flag goes first because it decides whether a second point
// follows.
template <class Self, class Io>
void KvConstrainedBoundedLineImpl::fileFields(Self& self, Io& io) {
  KvGePoint3d start = self.startPoint();
  KvGePoint3d end = self.endPoint();
  io.boolean(290, self.m_isRay);
  filePoint(io, 10, start);
  if (!self.m_isRay) filePoint(io, 11, end);

  if constexpr (Io::kIsReading) {
    if (!io.ok()) return;
    // A ray's direction is not among these fields. It comes from direction(), so the inherited
    // line must already hold its loaded value here.
    const KvGeVector3d vector = self.m_isRay ? self.direction() : end - start;
    if (self.m_isRay) {
      self.m_ray.current.set(start, vector);
    } else {
      self.m_segment.current.set(start, end);
    }
    // Only DXF keeps the supporting line that was filed.
    if (!Io::kIsDxf) self.m_line.current.set(start, vector);
  }
}

KV_DEFINE_NODE_RECORD(KvConstrainedBoundedLineImpl, KvConstrainedLineImpl);

// Two rays always agree on endPoint(), since both answer the origin. What tells them apart is the
// start point and the inherited comparison.
bool KvConstrainedBoundedLineImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const same = asSameKind<KvConstrainedBoundedLineImpl>(other);
  return same && KvConstrainedLineImpl::isEqual(same) && m_isRay == same->m_isRay &&
         startPoint().isEqualTo(same->startPoint()) && endPoint().isEqualTo(same->endPoint());
}

// The entity

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::attachAndRead(KvDbObjectId dependencyId, bool isRay) {
  // A read does not depend on the flag.
  KV_RETURN_IF_FAILED(attachToGeomDependency(dependencyId));
  // Set only after attaching succeeded, so a failure keeps the old kind. Until then startPoint()
  // and the setters still go by the previous flag.
  m_isRay = isRay;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  KV_RETURN_IF_FAILED(KvConstrainedLineImpl::getFullSubentPaths(paths));
  // Only the first path is renumbered, and the base class must have supplied at least one when it
  // succeeds.
  KvDbFullSubentPath& path = paths.first();
  const auto entity = open(path.leafId());
  if (!entity) return Kvsys::eNotInDatabase;
  if (hasAxes(entity.get())) {
    const auto axis = firstSubentOf(openGeomDependency(geomDependencyId()).get());
    if (!axis) return Kvsys::eNotInDatabase;
    // The type stays as the base class gave it; only the index is replaced.
    path.setSubentId({path.subentId().type(), axis->index()});
  } else {
    numberPolylineSegment(path);
  }
  return Kvsys::eOk;
}

// The entity's class decides here, not m_isRay, which attachAndRead() assigns after the read. When
// no segment is found, the geometry stays as it was and no change begins.
Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                                            const KvGeMatrix3d& toPlane) {
  if (const auto* const rayEntity = KvDbRay::cast(&entity)) {
    changeRay(toPlane * rayEntity->basePoint(), toPlane * rayEntity->unitDir());
    return Kvsys::eOk;
  }
  const auto segment = segmentOf(entity, dependencyId);
  if (!segment) return Kvsys::eOperationFailed;
  changeSegment(toPlane * segment->startPoint(), toPlane * segment->endPoint());
  return Kvsys::eOk;
}

// Tries the specific classes first and leaves the rest to the subentity extension. An empty result
// means that the dependency no longer leads to a straight piece of this entity.
std::optional<KvGeLineSeg3d> KvConstrainedBoundedLineImpl::segmentOf(const KvDbEntity& entity,
                                                                     KvDbObjectId dependencyId) const {
  if (const auto* const line = KvDbLine::cast(&entity)) return KvGeLineSeg3d(line->startPoint(), line->endPoint());
  if (const auto* const polyline = KvDbPolyline::cast(&entity)) return segmentOfPolyline(*polyline, dependencyId);
  if (const auto* const polyline = KvDb2dPolyline::cast(&entity)) {
    // The segment is returned by value, so it does not depend on the converted polyline
    // afterwards.
    return segmentOfPolyline(*polyline->toLightweight(), dependencyId);
  }
  return straightEdgeOf(entity, dependencyId);
}

std::optional<KvGeLineSeg3d> KvConstrainedBoundedLineImpl::segmentOfPolyline(const KvDbPolyline& polyline,
                                                                             KvDbObjectId dependencyId) const {
  const auto vertices = findSegment(dependencyId, polyline);
  if (!vertices) return std::nullopt;
  KvGePoint3d start;
  KvGePoint3d end;
  double bulge = 0;
  // The bulge is asked for but not used: the result is the straight line between the two vertices,
  // whatever lies between them.
  getPolylineSegmentPoints(polyline, start, end, bulge, vertices->startIndex, vertices->endIndex);
  return KvGeLineSeg3d(start, end);
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::writeEntity(KvDbEntity& entity,
                                                             const KvDbAssocGeomDependency* dependency,
                                                             const KvGeMatrix3d& planeToWorld) {
  // For a ray endPoint() is the origin, so the second point of this segment means nothing; the ray
  // branch below uses just the start and takes the direction separately.
  const KvGeLineSeg3d segment(planeToWorld * startPoint(), planeToWorld * endPoint());
  if (auto* const line = KvDbLine::cast(&entity)) {
    line->setStartPoint(segment.startPoint());
    line->setEndPoint(segment.endPoint());
    return Kvsys::eOk;
  }
  if (auto* const rayEntity = KvDbRay::cast(&entity)) {
    rayEntity->setBasePoint(segment.startPoint());
    return rayEntity->setUnitDir(planeToWorld * direction());
  }
  if (auto* const polyline = KvDbPolyline::cast(&entity)) return writePolyline(*polyline, segment);
  // The ellipse's own constrained geometry writes it, axes and all.
  if (KvDbEllipse::cast(&entity)) return Kvsys::eOk;
  return setStraightEdge(entity, dependency, segment);
}

// Finds the segment's vertices again at each write, because their indices are not stored and may
// shift when the polyline is edited.
Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::writePolyline(KvDbPolyline& polyline,
                                                               const KvGeLineSeg3d& segment) const {
  const auto vertices = findSegment(geomDependencyId(), polyline);
  if (!vertices) return Kvsys::eOperationFailed;
  // Vertices are 2D points in the polyline's own coordinate system, so world points are turned
  // into it and lose their z. With the normal (0, 0, 1) the point (3, 4, 7) is stored as (3, 4).
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(polyline.normal());
  const KvGePoint3d start = toPolyline * segment.startPoint();
  const KvGePoint3d end = toPolyline * segment.endPoint();
  polyline.setPointAt(vertices->startIndex, {start.x, start.y});
  return polyline.setPointAt(vertices->endIndex, {end.x, end.y});
}

// Changes

void KvConstrainedBoundedLineImpl::backUpGeometry() {
  KvConstrainedLineImpl::backUpGeometry();
  // Both forms are backed up whatever the flag says, because a read during attaching can change
  // the form that the flag does not name yet.
  m_segment.backUp();
  m_ray.backUp();
}

// The line is given the whole vector: from (1, 1, 0) to (4, 5, 0) that is (3, 4, 0), not a unit
// vector. beginChange() comes first, while the current values are still the old ones.
void KvConstrainedBoundedLineImpl::changeSegment(const KvGePoint3d& start, const KvGePoint3d& end) {
  beginChange();
  m_line.current.set(start, end - start);
  m_segment.current.set(start, end);
}

// The line is given a unit vector and the ray the vector as passed: (0, 5, 0) goes to the line as
// (0, 1, 0).
void KvConstrainedBoundedLineImpl::changeRay(const KvGePoint3d& start, const KvGeVector3d& vector) {
  beginChange();
  m_line.current.set(start, vector.normal());
  m_ray.current.set(start, vector);
}

void KvConstrainedBoundedLineImpl::changeEndPoint(const KvGePoint3d& end) {
  beginChange();
  // The line keeps its own base point, which may differ from the segment's start after loading
  // from DXF.
  m_line.current.set(pointOnLine(), end - startPoint());
  m_segment.current.set(startPoint(), end);
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setStartPoint(const KvGePoint3d& point) {
  // Both points must match before the call counts as no change. If just the line's base point is
  // off, the setter goes on and brings it back to the start.
  if (point.isEqualTo(startPoint()) && point.isEqualTo(pointOnLine())) return Kvsys::eOk;
  if (m_isRay) {
    changeRay(point, direction());
  } else {
    changeSegment(point, endPoint());
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setEndPoint(const KvGePoint3d& point) {
  if (m_isRay) return Kvsys::eOperationFailed;
  if (!point.isEqualTo(endPoint())) changeEndPoint(point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setStartAndEndPoints(const KvGePoint3d& start,
                                                                      const KvGePoint3d& end) {
  if (m_isRay) return Kvsys::eOperationFailed;
  // One differing point is enough to set both, in a single change.
  if (!start.isEqualTo(startPoint()) || !end.isEqualTo(endPoint())) changeSegment(start, end);
  return Kvsys::eOk;
}

// For a segment the vector is the whole way from start to end: with the start at (1, 0, 0), the
// vector (0, 3, 0) puts the end at (1, 3, 0).
Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setDirection(const KvGeVector3d& vector) {
  if (m_isRay) {
    KvConstrainedLineImpl::setDirection(vector.normal());
    // The direction is read back after the base class call, so that the ray follows what the line
    // now holds.
    m_ray.current.set(startPoint(), direction());
  } else if (const KvGePoint3d end = startPoint() + vector;
             !vector.isEqualTo(direction()) || !end.isEqualTo(endPoint())) {
    changeEndPoint(end);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setPointOnLineAndDirection(const KvGePoint3d& point,
                                                                            const KvGeVector3d& vector) {
  if (!m_isRay) return Kvsys::eOperationFailed;
  // The vector is compared with its length: against a direction of (0, 1, 0), passing (0, 5, 0) is
  // a change although both point the same way.
  if (!point.isEqualTo(startPoint()) || !vector.isEqualTo(direction())) changeRay(point, vector);
  return Kvsys::eOk;
}

// Implicit points

Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                       KvGePoint3d& position) const {
  // Only the form that the flag names is up to date; the other may hold old values.
  if (m_isRay) return positionOn(m_ray.current, point.pointType(), position);
  return positionOn(m_segment.current, point.pointType(), position);
}

// Same mapping as implicitPointPosition(), but on the geometry that original() returns.
Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::originalImplicitPointPosition(
    const KvConstrainedImplicitPointImpl& point, KvGePoint3d& position) const {
  if (m_isRay) return positionOn(original(m_ray), point.pointType(), position);
  return positionOn(original(m_segment), point.pointType(), position);
}

// Moving one end leaves the other in place, so the segment changes its length and direction
// instead of shifting as a whole.
Kvsys::ErrorStatus KvConstrainedBoundedLineImpl::setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                          const KvGePoint3d& position) {
  switch (point.pointType()) {
    case KvDb::kStartImplicit: return setStartPoint(position);
    case KvDb::kEndImplicit: return setEndPoint(position);
    case KvDb::kMidImplicit: return Kvsys::eNotImplemented;
    default: return Kvsys::eOperationFailed;
  }
}
