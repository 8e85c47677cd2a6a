/*
 * Finds which numbered points of a polyline lie nearest to a position, by measuring the vertex
 * sub-entities that the protocol extension lists and decoding the indexes of the closest ones into
 * a kind and a number.
 */
#include "drag/converters/polyline_pieces.h"

#include <limits>

#include "entities/polyline.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

PolylinePoint::PolylinePoint(std::int64_t index)
    : subentIndex(static_cast<int>(index)), type(kPLineVertex), number(subentIndex) {
  // This order needs kSegmentMidIndexOffset to be the larger offset; otherwise centers would be
  // taken for mid points.
  if (subentIndex > kSegmentMidIndexOffset) {
    type = kPLineSegmentMid;
    number -= kSegmentMidIndexOffset;
  } else if (subentIndex > kArcCenterIndexOffset) {
    type = kPLineArcCenter;
    number -= kArcCenterIndexOffset;
  }
}

std::vector<PolylinePoint> nearestPolylinePoints(const KvDbPolyline& polyline, const KvGePoint3d& point) {
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(&polyline);
  KvArray<KvDbSubentId> vertices;
  if (!extension || extension->getAllSubentities(&polyline, KvDb::kVertexSubentType, vertices) != Kvsys::eOk) return {};

  std::vector<PolylinePoint> nearest;
  double least = std::numeric_limits<double>::infinity();
  for (const KvDbSubentId& vertex : vertices) {
    KvGePoint3d position;
    if (extension->getVertexSubentityGeometry(&polyline, vertex, position) != Kvsys::eOk) continue;
    const double distance = position.distanceTo(point);
    if (distance < least) {
      least = distance;
      nearest.clear();
    }
    // Also runs for a new least, which has just emptied the list. Ties are exact, with no
    // tolerance.
    if (distance == least) nearest.emplace_back(vertex.index());
  }
  return nearest;
}
