/*
 * Describes a point by the node id of its curve, a point type and an index, and stores no
 * position. Asking for the position or moving the point goes to the curve's implementation, which
 * is looked up in the group on each call. For a sub-entity path it takes the curve's first path
 * and swaps the edge for a vertex, whose number depends on whether the entity is a polyline, an
 * open spline or something else.
 */
#include "constraints/model/geometry/curve_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/node_filing.h"
#include "database/object_ptr.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "subent/subent_index.h"

namespace {

// Segments and vertices count from one. With 4 vertices, the end of segment 2 is vertex 3, while
// segment 4 closes the polyline and ends at vertex 1. A start point has the number of its segment.
std::int64_t polylineVertexIndex(const KvDbPolyline& polyline, std::int64_t segment, KvDb::ImplicitPointType type) {
  switch (type) {
    case KvDb::kEndImplicit: return segment < polyline.numVerts() ? segment + 1 : 1;
    case KvDb::kMidImplicit: return segment + kSegmentMidIndexOffset;
    case KvDb::kCenterImplicit: return segment + kArcCenterIndexOffset;
    default: return segment;
  }
}

std::int64_t vertexIndex(const KvDbObject& entity, std::int64_t edge, const KvConstrainedImplicitPointImpl& point) {
  if (const auto* const polyline = KvDbPolyline::cast(&entity)) {
    return polylineVertexIndex(*polyline, edge, point.pointType());
  }
  // Comes before the switch on the type because the first and last control points of an open
  // spline are also its ends. With 6 control points, index 0 gives the start vertex and 5 the end
  // vertex; a define point with index 3 falls through and yields 3. A closed spline skips this.
  if (const auto* const spline = KvDbSpline::cast(&entity); spline && !spline->isClosed()) {
    if (point.pointIndex() == 0) return kStartVertexIndex;
    if (point.pointIndex() == spline->numControlPoints() - 1) return kEndVertexIndex;
  }
  switch (point.pointType()) {
    case KvDb::kStartImplicit: return kStartVertexIndex;
    case KvDb::kEndImplicit: return kEndVertexIndex;
    case KvDb::kMidImplicit: return kMidVertexIndex;
    case KvDb::kCenterImplicit: return kCenterVertexIndex;
    default: return point.pointIndex();
  }
}

}  // namespace

// The index and the curve id share code 90, so only their order tells them apart.
template <class Self, class Io>
void KvConstrainedImplicitPointImpl::fileFields(Self& self, Io& io) {
  io.uint8(280, self.m_type);
  io.int32(90, self.m_index);
  io.int32(90, self.m_curveId);
}

KV_DEFINE_NODE_RECORD(KvConstrainedImplicitPointImpl, KvConstrainedPointImpl);

// Stores the values unchecked; whether the curve exists shows only when `curve` looks it up.
Kvsys::ErrorStatus KvConstrainedImplicitPointImpl::setImplicitPointData(KvNodeId curveId, KvDb::ImplicitPointType type,
                                                                        int index) {
  m_curveId = curveId;
  m_type = type;
  m_index = index;
  return Kvsys::eOk;
}

KvConstrainedCurveImpl* KvConstrainedImplicitPointImpl::curve() const {
  return impOf(groupNode<KvConstrainedCurve>(m_curveId));
}

KvGePoint3d KvConstrainedImplicitPointImpl::point() const {
  const KvConstrainedCurveImpl* const owner = curve();
  KvGePoint3d position;
  // The origin also stands for "no answer", so a caller can't tell it from a real point there. A
  // point on a line without ends gets it, since that curve refuses implicit positions.
  return owner && owner->implicitPointPosition(*this, position) == Kvsys::eOk ? position : KvGePoint3d::kOrigin;
}

KvGePoint3d KvConstrainedImplicitPointImpl::originalPoint() const {
  const KvConstrainedCurveImpl* const owner = curve();
  KvGePoint3d position;
  // The curve keeps the state before the change, so the point's own changed flag plays no part.
  return owner && owner->originalImplicitPointPosition(*this, position) == Kvsys::eOk ? position : KvGePoint3d::kOrigin;
}

Kvsys::ErrorStatus KvConstrainedImplicitPointImpl::setPoint(const KvGePoint3d& point) {
  KvConstrainedCurveImpl* const owner = curve();
  // Passing this point tells the curve which of its points to move; any change tracking is the
  // curve's affair.
  return owner ? owner->setImplicitPointPosition(*this, point) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus KvConstrainedImplicitPointImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  const KvConstrainedCurveImpl* const owner = curve();
  if (!owner) return Kvsys::eNoOwningAction;
  KV_RETURN_IF_FAILED(owner->getFullSubentPaths(paths));
  if (paths.isEmpty()) return Kvsys::eNoOwningAction;

  // A reference into the caller's array: only the first path is turned into a vertex, and any
  // others keep the curve's sub-entities.
  KvDbFullSubentPath& path = paths.first();
  if (!path.leafId()) return Kvsys::eMissingObject;
  const auto entity = open(path.leafId());
  if (!entity) return Kvsys::eWasErased;
  // The edge index is read out of the path before setSubentId overwrites it.
  path.setSubentId(vertexSubent(vertexIndex(*entity, path.subentId().index(), *this)));
  return Kvsys::eOk;
}

bool KvConstrainedImplicitPointImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const same = asSameKind<KvConstrainedImplicitPointImpl>(other);
  // The index matters for define points alone: two start points of one curve are equal even with
  // indices -1 and 0.
  return same && m_curveId == same->m_curveId && m_type == same->m_type &&
         (m_type != KvDb::kDefineImplicit || m_index == same->m_index);
}
