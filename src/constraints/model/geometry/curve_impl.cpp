/*
 * Finds the sub-entity paths, implied points and polyline segment that curves share. The vertex
 * indices found last are kept and handed to the next search as its starting guess.
 */
#include "constraints/model/geometry/curve_impl.h"

#include "database/object_ptr.h"
#include "entities/polyline.h"

Kvsys::ErrorStatus KvConstrainedCurveImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  // Cleared before the lookup, so a failure leaves the array empty.
  paths.clear();
  KvDbFullSubentPath path;
  KV_RETURN_IF_FAILED(getDependencyFullSubentPath(path));
  paths.append(std::move(path));
  return Kvsys::eOk;
}

void KvConstrainedCurveImpl::getConstrainedImplicitPoints(KvArray<KvConstrainedImplicitPoint*>& points) const {
  if (const KvConstraintNodeOwner* const group = owningGroup()) group->getImplicitPointsOf(nodeId(), points);
}

std::optional<KvPolylineSegment> KvConstrainedCurveImpl::findSegment(KvDbObjectId dependencyId,
                                                                     const KvDbPolyline& polyline) const {
  auto& [startIndex, endIndex] = m_lastSegment;
  if (findPolylineSegmentVertices(dependencyId, polyline, startIndex, endIndex) != Kvsys::eOk) return std::nullopt;
  return m_lastSegment;
}

void KvConstrainedCurveImpl::numberPolylineSegment(KvDbFullSubentPath& path) const {
  const auto polyline = open<KvDbPolyline>(path.leafId());
  if (!polyline) return;
  if (const auto segment = findSegment(geomDependencyId(), *polyline)) {
    // Segments are numbered from 1 by their end vertex. With four vertices, segment 0-1 gets
    // number 1, and the closing segment 3-0, whose end index is 0, gets 4.
    path.setSubentId({path.subentId().type(), segment->endIndex == 0 ? polyline->numVerts() : segment->endIndex});
  }
}
