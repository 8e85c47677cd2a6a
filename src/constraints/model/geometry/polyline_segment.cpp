#include "constraints/model/geometry/polyline_segment.h"

#include "constraints/model/geometry/bound_entity.h"
#include "dependencies/geom_dependency.h"
#include "entities/polyline.h"
#include "subent/pers_subent_id.h"

namespace {

constexpr int kNotFound = -1;

// Nothing at the last vertex of an open polyline, or where there is no vertex.
std::optional<KvPolylineSegment> segmentFrom(const KvDbPolyline& polyline, int start) {
  const int count = polyline.numVerts();
  const bool wraps = polyline.isClosed() || count <= 2;
  if (start < 0 || start >= (wraps ? count : count - 1)) return std::nullopt;
  return KvPolylineSegment{start, (start + 1) % count};
}

std::optional<KvPolylineSegment> segmentTo(const KvDbPolyline& polyline, int end) {
  if (end == kNotFound) return std::nullopt;
  return segmentFrom(polyline, (end == 0 ? polyline.numVerts() : end) - 1);
}

// The segment is where its first vertex is, whatever vertex follows that now: one that has not got its identifier
// yet is no reason to search. Only a polyline of two vertices needs both, as the search takes its one segment then.
std::optional<KvPolylineSegment> segmentStillFrom(const KvDbPolyline& polyline, int start,
                                                  const KvDbAssocEdgePersSubentId& id) {
  const auto segment = segmentFrom(polyline, start);
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline.vertices();
  const bool isStill = segment && vertices[segment->startIndex].identifier == id.index1() &&
                       (polyline.numVerts() > 2 || vertices[segment->endIndex].identifier == id.index2());
  return isStill ? segment : std::nullopt;
}

std::optional<KvPolylineSegment> searchSegment(const KvDbPolyline& polyline, const KvDbAssocEdgePersSubentId& id) {
  const int start = polyline.indexOfVertexIdentifier(id.index1());
  const int end = polyline.indexOfVertexIdentifier(id.index2());
  if (polyline.numVerts() == 2 && (start == kNotFound || end == kNotFound)) return segmentFrom(polyline, 0);
  const auto segment = segmentFrom(polyline, start);
  return segment ? segment : segmentTo(polyline, end);
}

}  // namespace

Kvsys::ErrorStatus findPolylineSegmentVertices(KvDbObjectId dependencyId, const KvDbPolyline& polyline, int& startIndex,
                                               int& endIndex) {
  const auto dependency = openGeomDependency(dependencyId);
  if (!dependency) return Kvsys::eOperationFailed;
  const auto* const id = KvDbAssocEdgePersSubentId::cast(dependency->persistentSubentId());
  if (!id) return Kvsys::eNotImplemented;

  auto segment = segmentStillFrom(polyline, startIndex, *id);
  // Segments that were bound in order have their vertices numbered from 1.
  if (!segment && id->index1() > 0) segment = segmentStillFrom(polyline, id->index1() - 1, *id);
  if (!segment) segment = searchSegment(polyline, *id);
  if (!segment) return Kvsys::eOperationFailed;
  startIndex = segment->startIndex;
  endIndex = segment->endIndex;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus getPolylineSegmentPoints(const KvDbPolyline& polyline, KvGePoint3d& start, KvGePoint3d& end,
                                            double& bulge, int startIndex, int endIndex) {
  KV_RETURN_IF_FAILED(polyline.getPointAt(startIndex, start));
  KV_RETURN_IF_FAILED(polyline.getBulgeAt(startIndex, bulge));
  return polyline.getPointAt(endIndex, end);
}
