#include "subent/polyline_pe.h"

#include <algorithm>
#include <optional>
#include <span>

#include "entities/polyline.h"
#include "entities/vertex_polyline.h"
#include "subent/subent_index.h"

KV_DEFINE_RX_CLASS(KvDbAssocPolylinePersSubentIdPE, rx::abstract(L"ZeRiAssocPolylinePersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssoc2dPolylinePersSubentIdPE, rx::abstract(L"ZeRiAssoc2dPolylinePersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssoc3dPolylinePersSubentIdPE, rx::abstract(L"KvDbAssoc3dPolylinePersSubentIdPE"));

namespace {

constexpr double kSmallestBulge = 1e-10;

// What listing must know of a vertex.
struct ListedVertex {
  bool isOnCurve = false;
  bool startsArc = false;
};

void listEdges(std::span<const ListedVertex> vertices, bool isClosed, KvArray<KvDbSubentId>& subentIds) {
  const int count = static_cast<int>(vertices.size());
  for (int segment = 1; segment < count; ++segment) {
    const ListedVertex& end = vertices[segment];
    if (end.isOnCurve) subentIds.append(edgeSubent(segment));
  }
  if (isClosed && count > 0) subentIds.append(edgeSubent(count));
}

void listVertices(std::span<const ListedVertex> vertices, bool isClosed, KvArray<KvDbSubentId>& subentIds) {
  const int count = static_cast<int>(vertices.size());
  for (int number = 1; number <= count; ++number) {
    const ListedVertex& vertex = vertices[number - 1];
    if (!vertex.isOnCurve) continue;
    subentIds.append(vertexSubent(number));
    if (vertex.startsArc) subentIds.append(vertexSubent(number + kArcCenterIndexOffset));
    if (number < count || isClosed) subentIds.append(vertexSubent(number + kSegmentMidIndexOffset));
  }
  if (isClosed && count > 0) subentIds.append(vertexSubent(1));
}

Kvsys::ErrorStatus listParts(std::span<const ListedVertex> vertices, bool isClosed, KvDb::SubentType type,
                             KvArray<KvDbSubentId>& subentIds) {
  switch (type) {
    case KvDb::kFaceSubentType: break;
    case KvDb::kEdgeSubentType: listEdges(vertices, isClosed, subentIds); break;
    case KvDb::kVertexSubentType: listVertices(vertices, isClosed, subentIds); break;
    default: return Kvsys::eOperationFailed;
  }
  return Kvsys::eOk;
}

bool startsArc(const KvDb2dVertex& vertex) { return std::abs(vertex.bulge()) > kSmallestBulge; }
bool startsArc(const KvDb3dPolylineVertex&) { return false; }

template <class Vertex>
Kvsys::ErrorStatus listParts(const KvDbVertexPolyline* polyline, KvDb::SubentType type,
                             KvArray<KvDbSubentId>& subentIds) {
  if (!polyline) return Kvsys::eOperationFailed;
  std::vector<ListedVertex> vertices;
  for (auto iterator = polyline->vertexIterator(); !iterator.done(); iterator.step()) {
    const auto vertex = open<Vertex>(iterator.objectId());
    const bool isOnCurve = vertex && vertex->vertexType() != KvDb::kControlVertex;
    vertices.push_back({.isOnCurve = isOnCurve, .startsArc = isOnCurve && startsArc(*vertex)});
  }
  return listParts(vertices, polyline->isClosed(), type, subentIds);
}

// Only the low 32 bits of an index count, and they have no sign.
std::int64_t numberOf(const KvDbSubentId& subentId) { return static_cast<std::uint32_t>(subentId.index()); }

int segmentCount(const KvDbPolyline& polyline) { return polyline.numVerts() - (polyline.isClosed() ? 0 : 1); }

bool hasSegment(const KvDbPolyline* polyline, std::int64_t number) {
  return polyline && number >= 1 && number <= segmentCount(*polyline);
}

bool hasVertex(const KvDbPolyline* polyline, std::int64_t number) {
  const bool isCenter = number > kArcCenterIndexOffset && number <= kSegmentMidIndexOffset;
  if (number > kSegmentMidIndexOffset) number -= kSegmentMidIndexOffset;
  if (number > kArcCenterIndexOffset) number -= kArcCenterIndexOffset;
  if (!polyline || number < 1 || number > polyline->numVerts()) return false;
  return !isCenter || polyline->segType(static_cast<int>(number) - 1) == KvDbPolyline::kArc;
}

// The identifier of the vertex at a position, which gets one above all others if it has none.
std::int32_t identify(KvDbPolyline& polyline, int position) {
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline.vertices();
  if (vertices[position].identifier == 0) {
    const std::int64_t next = std::int64_t{polyline.highestVertexIdentifier()} + 1;
    polyline.setVertexIdentifierAt(position, static_cast<std::int32_t>(next));
  }
  return vertices[position].identifier;
}

std::optional<int> findSegment(const KvDbPolyline& polyline, const KvDbAssocEdgePersSubentId& id) {
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline.vertices();
  // Vertices that were identified in order have their own numbers, which spares the search.
  if (hasSegment(&polyline, id.index1()) && vertices[id.index1() - 1].identifier == id.index1()) return id.index1();

  const int count = polyline.numVerts();
  const int first = polyline.indexOfVertexIdentifier(id.index1());
  if (hasSegment(&polyline, first + 1)) return first + 1;
  const int second = polyline.indexOfVertexIdentifier(id.index2());
  if (second > 0) return second;
  if (second == 0 && polyline.isClosed()) return count;
  return std::nullopt;
}

Kvsys::ErrorStatus readSegment(const KvDbPolyline& polyline, int position, bool reverseLine,
                               std::unique_ptr<KvGeCurve3d>& curve) {
  if (polyline.segType(position) == KvDbPolyline::kArc) {
    KvGeCircArc3d arc;
    KV_RETURN_IF_FAILED(polyline.getArcSegAt(position, arc));
    curve = arc.copy();
    return Kvsys::eOk;
  }
  KvGeLineSeg3d line;
  if (polyline.getLineSegAt(position, line) != Kvsys::eOk) return Kvsys::eInvalidInput;
  if (reverseLine) line.reverseParam();
  curve = line.copy();
  return Kvsys::eOk;
}

}  // namespace

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocPolylinePersSubentIdPE::createNewPersSubent(
    KvDbEntity* entity, KvDbDatabase*, const KvDbCompoundObjectId&, const KvDbSubentId& subentId) const {
  KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  if (!hasSegment(polyline, numberOf(subentId))) return nullptr;
  const int segment = static_cast<int>(numberOf(subentId));
  const std::int32_t first = identify(*polyline, segment - 1);
  const std::int32_t second = identify(*polyline, segment % polyline->numVerts());
  return makeCounted<KvDbAssocEdgePersSubentId>(first, second);
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase*,
                                                                          const KvDbAssocPersSubentId* id,
                                                                          KvArray<KvDbSubentId>& subentIds) const {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  const KvDbAssocEdgePersSubentId* const edgeId = KvDbAssocEdgePersSubentId::cast(id);
  if (!polyline || !edgeId) return Kvsys::eWrongObjectType;
  subentIds.clear();
  const std::optional<int> segment = findSegment(*polyline, *edgeId);
  if (!segment) return Kvsys::eInvalidInput;
  subentIds.append(edgeSubent(*segment));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                                                      KvArray<KvDbSubentId>& subentIds) const {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  if (!polyline) return Kvsys::eOperationFailed;
  std::vector<ListedVertex> vertices(polyline->numVerts());
  for (int position = 0; position < polyline->numVerts(); ++position) {
    vertices[position] = {.isOnCurve = true, .startsArc = polyline->segType(position) == KvDbPolyline::kArc};
  }
  return listParts(vertices, polyline->isClosed(), type, subentIds);
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::getVertexSubentityGeometry(const KvDbEntity* entity,
                                                                               const KvDbSubentId& vertex,
                                                                               KvGePoint3d& point) const {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  if (!polyline) return Kvsys::eOperationFailed;
  const std::int64_t number = numberOf(vertex);
  if (!hasVertex(polyline, number)) return Kvsys::eInvalidIndex;
  if (number <= kArcCenterIndexOffset) return polyline->getPointAt(static_cast<int>(number) - 1, point);

  if (number <= kSegmentMidIndexOffset) {
    KvGeCircArc3d arc;
    KV_RETURN_IF_FAILED(polyline->getArcSegAt(static_cast<int>(number) - kArcCenterIndexOffset - 1, arc));
    point = arc.center();
  } else {
    std::unique_ptr<KvGeCurve3d> segment;
    KV_RETURN_IF_FAILED(getEdgeSubentityGeometry(entity, edgeSubent(number - kSegmentMidIndexOffset), segment));
    point = segment->evalPoint(segment->getInterval().at(0.5));
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::getEdgeSubentityGeometry(
    const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve) const {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  if (!polyline) return Kvsys::eOperationFailed;
  const bool isOpenEnd = !polyline->isClosed() && numberOf(edge) == polyline->numVerts();
  const std::int64_t segment = numberOf(edge) - (isOpenEnd ? 1 : 0);
  if (!hasSegment(polyline, segment)) return Kvsys::eInvalidInput;
  return readSegment(*polyline, static_cast<int>(segment) - 1, /*reverseLine=*/isOpenEnd, curve);
}

void KvDbAssocPolylinePersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId& edge,
                                                              KvDbSubentId& vertex) const {
  vertex = vertexSubent(edge.index());
}

void KvDbAssocPolylinePersSubentIdPE::getEndVertexSubentity(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                            KvDbSubentId& vertex) const {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(entity);
  const bool isClosing = polyline && polyline->isClosed() && numberOf(edge) == polyline->numVerts();
  vertex = vertexSubent(isClosing ? 1 : edge.index() + 1);
}

void KvDbAssocPolylinePersSubentIdPE::getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                                KvArray<KvDbSubentId>& vertices) const {
  vertices.clear();
  if (hasSegment(KvDbPolyline::cast(entity), numberOf(edge))) {
    vertices.append(vertexSubent(numberOf(edge) + kSegmentMidIndexOffset));
  }
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::setVertexSubentityGeometry(KvDbEntity* entity,
                                                                               const KvDbSubentId& vertex,
                                                                               const KvGePoint3d&) const {
  return hasVertex(KvDbPolyline::cast(entity), numberOf(vertex)) ? Kvsys::eNotImplemented : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::setEdgeSubentityGeometry(KvDbEntity* entity,
                                                                             const KvDbSubentId& edge,
                                                                             const KvGeCurve3d*) const {
  return hasSegment(KvDbPolyline::cast(entity), numberOf(edge)) ? Kvsys::eNotImplemented : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocPolylinePersSubentIdPE::copySubentityGeometry(KvDbEntity* target,
                                                                          const KvDbSubentId& subentId,
                                                                          const KvDbEntity* source) const {
  const bool isSegment = hasSegment(KvDbPolyline::cast(target), numberOf(subentId));
  return isSegment ? copyEdge(target, subentId, source) : copyVertex(target, subentId, source);
}

std::int32_t firstVertexIdentifier(const KvDbPolyline& polyline, int segment) {
  return hasSegment(&polyline, segment) ? polyline.vertices()[segment - 1].identifier : 0;
}

void VertexPolylinePE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId&, KvDbSubentId& vertex) const {
  vertex = kStartVertex;
}

void VertexPolylinePE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId&, KvDbSubentId& vertex) const {
  vertex = kEndVertex;
}

Kvsys::ErrorStatus KvDbAssoc2dPolylinePersSubentIdPE::getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                                                        KvArray<KvDbSubentId>& subentIds) const {
  return listParts<KvDb2dVertex>(KvDb2dPolyline::cast(entity), type, subentIds);
}

Kvsys::ErrorStatus KvDbAssoc3dPolylinePersSubentIdPE::getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                                                        KvArray<KvDbSubentId>& subentIds) const {
  return listParts<KvDb3dPolylineVertex>(KvDb3dPolyline::cast(entity), type, subentIds);
}
