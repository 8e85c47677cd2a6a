/*
 * Implements polylines whose vertices are entities of their own: a flat one that may have arcs,
 * and one in space with straight segments. A flat polyline's vertices hold plane coordinates,
 * which vertexPosition takes to world coordinates with the shared normal and elevation; the
 * vertices in space hold world coordinates. For geometry, both gather their corners in a
 * KvDbPolylinePath and leave out the control vertices, while a transform moves those too. A vertex
 * reaches its polyline through modifyPolyline, so that a change to one is known to the other.
 */
#include "entities/vertex_polyline.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"
#include "entities/polyline.h"
#include "entities/polyline_path.h"

KV_DEFINE_HOST_CLASS(KvDbVertex, rx::abstract(L"ZeRiVertex"));
KV_DEFINE_HOST_CLASS(KvDb2dVertex, rx::filed(L"ZeRi2dVertex", L"VERTEX"));
KV_DEFINE_HOST_CLASS(KvDb3dPolylineVertex, rx::filed(L"ZeRi3dPolylineVertex", L"VERTEX"));
KV_DEFINE_HOST_CLASS(KvDbVertexPolyline, rx::abstract(L"ZeRiVertexPolyline"));
KV_DEFINE_HOST_CLASS(KvDb2dPolyline, rx::filed(L"ZeRi2dPolyline", L"POLYLINE"));
KV_DEFINE_HOST_CLASS(KvDb3dPolyline, rx::filed(L"ZeRi3dPolyline", L"POLYLINE"));

namespace {

constexpr int kClosedBit = 1;
constexpr int k3dPolylineBit = 8;

constexpr int kFitVertexBit = 8;
constexpr int kControlVertexBit = 16;
constexpr int k3dVertexBit = 32;

// Two bits of group 70 carry the type, and a simple vertex has neither. `otherBits` are written
// along and ignored on reading: a control vertex in space is written as 16 | 32 = 48 and comes
// back as a control vertex. If both type bits are set, control wins.
template <class Io, class Type>
void fileVertexType(Io& io, Type& type, int otherBits) {
  int bits = otherBits | (type == KvDb::kControlVertex ? kControlVertexBit : 0) |
             (type == KvDb::kFitVertex ? kFitVertexBit : 0);
  io.int16(70, bits);
  if constexpr (Io::kIsReading) {
    type = bits & kControlVertexBit ? KvDb::kControlVertex
           : bits & kFitVertexBit   ? KvDb::kFitVertex
                                    : KvDb::kSimpleVertex;
  }
}

KvDbPolylinePath pathOf(const KvDb2dPolyline& polyline, const KvDbOwnedEntities& vertices) {
  KvDbPolylinePath path{{}, polyline.isClosed(), polyline.normal()};
  for (const auto& vertex : vertices.openAll<KvDb2dVertex>()) {
    if (vertex->vertexType() == KvDb::kControlVertex) continue;
    path.corners.push_back({polyline.vertexPosition(*vertex), vertex->bulge()});
  }
  return path;
}

}  // namespace

// The vertex itself must already be open for write, or this throws. The result is empty when the
// polyline cannot be opened, and otherwise keeps it open for write until the caller lets go.
KvDbObjectPtr<KvDbObject> KvDbVertex::modifyPolyline() const {
  if (!isWriteEnabled()) kvThrow(Kvsys::eNotOpenForWrite);
  auto polyline = open<KvDbVertexPolyline>(ownerId(), kForWrite);
  if (polyline) polyline->assertWriteEnabled();
  return polyline;
}

Kvsys::ErrorStatus KvDbVertex::subErase(bool erasing) {
  // The polyline hears of it while the vertex is still as it was, which is enough to mark what depends on it.
  modifyPolyline().close();
  return KvDbEntity::subErase(erasing);
}

template <class Self, class Io>
void KvDb2dVertex::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRi2dVertex");
  filePoint(io, 10, self.m_position);
  fileReal(io, 42, self.m_bulge);
  fileVertexType(io, self.m_type, 0);
}

KV_DEFINE_FILED_FIELDS(KvDb2dVertex);

template <class Self, class Io>
void KvDb3dPolylineVertex::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRi3dPolylineVertex");
  filePoint(io, 10, self.m_position);
  fileVertexType(io, self.m_type, k3dVertexBit);
}

KV_DEFINE_FILED_FIELDS(KvDb3dPolylineVertex);

KvGePoint3d KvDb2dPolyline::vertexPosition(const KvDb2dVertex& vertex) const {
  // The vertex's own z does not count; the elevation replaces it, which keeps all vertices in one
  // plane.
  return KvGeMatrix3d::planeToWorld(normal()) * KvGePoint3d(vertex.position().x, vertex.position().y, m_elevation);
}

KvDbObjectPtr<KvDbPolyline> KvDb2dPolyline::toLightweight() const {
  std::vector<KvDbPolyline::Vertex> vertices;
  for (const auto& vertex : readable(m_vertices).openAll<KvDb2dVertex>()) {
    if (vertex->vertexType() == KvDb::kControlVertex) continue;
    // The coordinates are copied unconverted, because both kinds of polyline measure them in the
    // plane of the same normal. Widths and identifiers stay at their defaults.
    vertices.push_back({.point = {vertex->position().x, vertex->position().y}, .bulge = vertex->bulge()});
  }
  auto lightweight = makeObject<KvDbPolyline>(std::move(vertices), m_isClosed);
  lightweight->setNormal(m_normal);
  lightweight->setElevation(m_elevation);
  return lightweight;
}

Kvsys::ErrorStatus KvDb2dPolyline::transformBy(const KvGeMatrix3d& matrix) {
  // Tested before any vertex is touched, so a refusal cannot leave the polyline half transformed.
  if (!pathOf(*this, m_vertices).canTransformBy(matrix)) return Kvsys::eNotApplicable;
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kKeepNormal);
  // From old world coordinates straight to those of the new plane. vertexPosition still needs the
  // old normal and elevation, so neither may change until the loop is done.
  const KvGeMatrix3d toNewPlane = KvGeMatrix3d::worldToPlane(image.normal()) * matrix;
  for (const auto& vertex : writable(m_vertices).openAll<KvDb2dVertex>(kForWrite)) {
    const KvGePoint3d point = toNewPlane * vertexPosition(*vertex);
    vertex->setPosition({point.x, point.y, 0});
    // When the image reverses angles, an arc must turn the other way, so 0.5 becomes -0.5.
    // Subtracting from 0 keeps a straight segment at 0, where a minus sign would give -0.
    if (image.reversesAngles()) vertex->setBulge(0 - vertex->bulge());
  }
  // Follows the point of the old plane that lies on the normal through the origin. With the normal
  // along z, an elevation of 5 and a move of 3 upwards give 8. This uses the old normal, so it
  // comes before the next line.
  m_elevation = (toNewPlane * (KvGePoint3d::kOrigin + m_normal * m_elevation)).z;
  m_normal = image.normal();
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDb2dPolyline::getPlane() const {
  return KvGePlane(KvGePoint3d::kOrigin + normal() * m_elevation, m_normal);
}

std::unique_ptr<KvGeCurve3d> KvDb2dPolyline::getKvGeCurve() const { return pathOf(*this, m_vertices).curve(); }

template <class Self, class Io>
void KvDb2dPolyline::fileFields(Self& self, Io& io) {
  KvGePoint3d elevation(0, 0, self.m_elevation);
  io.marker(L"ZeRi2dPolyline");
  filePoint(io, 10, elevation);
  fileFlag(io, 70, self.m_isClosed, kClosedBit);
  fileUnitVector(io, 210, self.m_normal);
  io.embedded(self.m_vertices);
  // The elevation is filed as the z of a point, so after reading it has to be brought back from
  // the local copy.
  if constexpr (Io::kIsReading) self.m_elevation = elevation.z;
}

KV_DEFINE_FILED_FIELDS(KvDb2dPolyline);

Kvsys::ErrorStatus KvDb3dPolyline::transformBy(const KvGeMatrix3d& matrix) {
  // No test is needed as for the flat polyline: straight segments have no circles to keep and no
  // common plane to stay in.
  for (const auto& vertex : writable(m_vertices).openAll<KvDbVertex>(kForWrite)) {
    vertex->setPosition(matrix * vertex->position());
  }
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDb3dPolyline::getPlane() const {
  KvGePoint3dArray points;
  // Control vertices count here, unlike in getKvGeCurve.
  for (const auto& vertex : readable(m_vertices).openAll<KvDbVertex>()) points.append(vertex->position());
  return planeThroughPoints(points);
}

std::unique_ptr<KvGeCurve3d> KvDb3dPolyline::getKvGeCurve() const {
  KvDbPolylinePath path{{}, isClosed()};
  for (const auto& vertex : m_vertices.openAll<KvDbVertex>()) {
    // The bulge stays 0, so the path's default normal shapes no arc.
    if (vertex->vertexType() != KvDb::kControlVertex) path.corners.push_back({vertex->position()});
  }
  return path.curve();
}

template <class Self, class Io>
void KvDb3dPolyline::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRi3dPolyline");
  // Both kinds are filed as POLYLINE; this bit is written for the one in space, closed or not.
  fileFlag(io, 70, self.m_isClosed, kClosedBit, k3dPolylineBit);
  io.embedded(self.m_vertices);
}

KV_DEFINE_FILED_FIELDS(KvDb3dPolyline);
