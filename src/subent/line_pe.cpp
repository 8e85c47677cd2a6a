/*
 * Exposes a line's edge with its start, end and mid point, and writes moved points back. Each
 * vertex move is turned into a full new segment, so all changes to the line pass through
 * writeCurve. The mid point is not stored but worked out from the two ends.
 */
#include "subent/line_pe.h"

KV_DEFINE_RX_CLASS(KvDbAssocLinePersSubentIdPE, rx::abstract(L"ZeRiAssocLinePersSubentIdPE"));

void KvDbAssocLinePersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId& edge,
                                                          KvDbSubentId& vertex) const {
  vertex = isEdge(edge) ? kStartVertex : kNoVertex;
}

void KvDbAssocLinePersSubentIdPE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId& edge,
                                                        KvDbSubentId& vertex) const {
  vertex = isEdge(edge) ? kEndVertex : kNoVertex;
}

void KvDbAssocLinePersSubentIdPE::getOtherVertexSubentities(const KvDbEntity*, const KvDbSubentId& edge,
                                                            KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
  if (isEdge(edge)) vertices.append(kMidVertex);
}

KvArray<KvDbSubentId> KvDbAssocLinePersSubentIdPE::verticesOf(const KvDbLine&) const {
  return {kStartVertex, kEndVertex, kMidVertex};
}

std::optional<KvGePoint3d> KvDbAssocLinePersSubentIdPE::vertexPoint(const KvDbLine& line, std::int64_t index) const {
  switch (index) {
    case kStartVertexIndex: return line.startPoint();
    case kEndVertexIndex: return line.endPoint();
    case kMidVertexIndex: return line.startPoint().midPointTo(line.endPoint());
    default: return std::nullopt;
  }
}

Kvsys::ErrorStatus KvDbAssocLinePersSubentIdPE::moveVertex(KvDbLine& line, std::int64_t index,
                                                           const KvGePoint3d& point) const {
  // Both ends are copied before any write, because writeCurve sets both and needs the old value of
  // the one that stays.
  const KvGePoint3d start = line.startPoint();
  const KvGePoint3d end = line.endPoint();
  if (index == kStartVertexIndex) return writeCurve(line, {point, end});
  if (index == kEndVertexIndex) return writeCurve(line, {start, point});
  // Moving the mid point shifts both ends alike, so length and direction stay. With ends (0,0) and
  // (4,0), a mid point set to (2,3) gives a shift of (0,3) and ends (0,3) and (4,3).
  const KvGeVector3d shift = point - start.midPointTo(end);
  return writeCurve(line, {start + shift, end + shift});
}

Kvsys::ErrorStatus KvDbAssocLinePersSubentIdPE::writeCurve(KvDbLine& line, const KvGeLineSeg3d& segment) const {
  // The segment's base point serves as the start, so the order of the two points in the segment
  // sets the line's direction.
  line.setStartPoint(segment.pointOnLine());
  line.setEndPoint(segment.endPoint());
  return Kvsys::eOk;
}
