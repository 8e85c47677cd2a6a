/*
 * Keeps a polyline as 2D vertices at one elevation in the plane of its normal, each vertex with
 * the bulge and widths of the segment that leaves it. World points, segments and the curve are
 * computed from these on request. Lookups by vertex identifier rest on two caches: the highest
 * identifier, and a table that holds for one numbering stamp. Code that adds, removes, reorders or
 * renumbers vertices must therefore look after both.
 */
#include "entities/polyline.h"

#include <algorithm>
#include <atomic>

#include "entities/entity_filing.h"
#include "entities/plane_image.h"
#include "entities/polyline_path.h"

KV_DEFINE_HOST_CLASS(KvDbPolyline, rx::filed(L"ZeRiPolyline", L"LWPOLYLINE"));

namespace {

constexpr int kClosedBit = 1;

KvDbPolylinePath pathOf(const KvDbPolyline& polyline) {
  const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(polyline.normal());
  KvDbPolylinePath path{{}, polyline.isClosed(), polyline.normal()};
  for (const KvDbPolyline::Vertex& vertex : polyline.vertices()) {
    path.corners.push_back({toWorld * KvGePoint3d(vertex.point.x, vertex.point.y, polyline.elevation()), vertex.bulge});
  }
  return path;
}

}  // namespace

KvGePoint3d KvDbPolyline::worldPointAt(int index) const {
  // The remainder lets the closing segment ask for the vertex after the last: of 4 vertices, index
  // 4 is vertex 0. Callers make sure that there is a vertex, since an empty list would divide by
  // zero.
  const KvGePoint2d& point = m_vertices[index % numVerts()].point;
  return KvGeMatrix3d::planeToWorld(m_normal) * KvGePoint3d(point.x, point.y, m_elevation);
}

std::uint64_t KvDbPolyline::newNumberingStamp() {
  // One atomic counter serves all polylines, so no two calls return the same stamp, on whatever
  // thread.
  static std::atomic<std::uint64_t> last = 0;
  return ++last;
}

void KvDbPolyline::setClosed(bool isClosed) {
  writable(m_isClosed) = isClosed;
  m_numberingStamp = newNumberingStamp();
}

Kvsys::ErrorStatus KvDbPolyline::addVertexAt(int index, const KvGePoint2d& point, double bulge, double startWidth,
                                             double endWidth, std::int32_t identifier) {
  if (index < 0 || index > numVerts()) return Kvsys::eInvalidIndex;
  // An index equal to the count appends. Negative widths are stored as 0.
  writable(m_vertices)
      .insert(m_vertices.begin() + index,
              {point, bulge, std::max(startWidth, 0.0), std::max(endWidth, 0.0), identifier});
  // An insertion can only raise the highest identifier, so a known one is updated and an unknown
  // one stays unknown.
  if (m_highestIdentifier) m_highestIdentifier = std::max(*m_highestIdentifier, identifier);
  m_numberingStamp = newNumberingStamp();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::removeVertexAt(int index) {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  writable(m_vertices).erase(m_vertices.begin() + index);
  // The removed vertex may have held the highest identifier; the next query scans for it again.
  m_highestIdentifier.reset();
  m_numberingStamp = newNumberingStamp();
  return Kvsys::eOk;
}

void KvDbPolyline::reverseCurve() {
  // A copy, because the loop overwrites vertices that it still has to read.
  const std::vector<Vertex> was = vertices();
  const int count = numVerts();
  std::vector<Vertex>& turned = writable(m_vertices);
  for (int at = 0; at < count; ++at) {
    const Vertex& vertex = was[count - 1 - at];
    // The segment that now leaves `at` ended there. On an open polyline the last vertex takes what the former last
    // one held, which led nowhere either.
    const Vertex& segment = was[(2 * count - 2 - at) % count];
    // Walked backwards, an arc bends to the other side and its widths change places. Of 4
    // vertices, position 0 takes the point of vertex 3 and the segment of (8 - 2 - 0) % 4 = 2,
    // which ran from 2 to 3. Subtracting from 0 keeps a straight segment's bulge at 0 where
    // negation would give -0.
    turned[at] = {vertex.point, 0 - segment.bulge, segment.endWidth, segment.startWidth, vertex.identifier};
  }
  // The identifiers have moved but are the same ones, so the highest stays known.
  m_numberingStamp = newNumberingStamp();
}

Kvsys::ErrorStatus KvDbPolyline::getPointAt(int index, KvGePoint2d& point) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  point = m_vertices[index].point;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::getPointAt(int index, KvGePoint3d& point) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  point = worldPointAt(index);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::setPointAt(int index, const KvGePoint2d& point) {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  writable(m_vertices)[index].point = point;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::getBulgeAt(int index, double& bulge) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  bulge = m_vertices[index].bulge;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::setBulgeAt(int index, double bulge) {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  writable(m_vertices)[index].bulge = bulge;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::getWidthsAt(int index, double& startWidth, double& endWidth) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  startWidth = m_vertices[index].startWidth;
  endWidth = m_vertices[index].endWidth;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::getVertexIdentifierAt(int index, std::int32_t& identifier) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  identifier = m_vertices[index].identifier;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::setVertexIdentifierAt(int index, std::int32_t identifier) {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  std::int32_t& stored = writable(m_vertices)[index].identifier;
  // Only a first identifier above all others cannot have stood for another position.
  if (stored != 0 || (identifier != 0 && identifier <= highestVertexIdentifier())) {
    // Replacing 5 by 9, or giving a first 3 where 7 is the highest, may change the index that a
    // lookup should find. The new stamp puts any existing table out of use.
    m_numberingStamp = newNumberingStamp();
  }
  const std::int32_t previous = std::exchange(stored, identifier);
  // Comes after the choice of stamp, so that a table just put out of use is not added to.
  noteIdentifierAt(index, identifier);
  // With 4 and 9 present, turning the 9 into 12 makes 12 the highest at once. Turning it into 5
  // only forgets the 9, since finding the next highest takes a scan. An unknown highest equals no
  // previous identifier and stays unknown.
  if (m_highestIdentifier && identifier >= *m_highestIdentifier) {
    m_highestIdentifier = identifier;
  } else if (previous == m_highestIdentifier) {
    m_highestIdentifier.reset();
  }
  return Kvsys::eOk;
}

std::int32_t KvDbPolyline::highestVertexIdentifier() const {
  if (!readable(m_highestIdentifier)) {
    // Starting from 0 means that an empty polyline, or one without positive identifiers, answers
    // 0.
    m_highestIdentifier = 0;
    for (const Vertex& vertex : vertices()) m_highestIdentifier = std::max(*m_highestIdentifier, vertex.identifier);
  }
  return *m_highestIdentifier;
}

namespace {

constexpr int kSearchesBeforeTable = 8;

}  // namespace

int KvDbPolyline::indexOfVertexIdentifier(std::int32_t identifier) const {
  const std::vector<Vertex>& all = vertices();
  const auto search = [&] {
    const auto found = std::ranges::find(all, identifier, &Vertex::identifier);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
  };
  // Vertices without an identifier are not in the table, which a new identifier can then join.
  if (identifier == 0) return search();
  // A table made under another stamp is thrown away together with its count of searches.
  if (!m_identifierIndices || m_identifierIndices->numbering != m_numberingStamp) {
    m_identifierIndices.emplace(IdentifierIndices{.numbering = m_numberingStamp});
  }
  IdentifierIndices& indices = *m_identifierIndices;
  if (indices.searches < kSearchesBeforeTable) {
    // Until the count reaches the limit each call searches the vertices, so a few lookups between
    // edits cost no table. The call that reaches it builds the table and answers from it, and
    // later calls skip this block.
    if (++indices.searches < kSearchesBeforeTable) return search();
    for (int index = 0; index < numVerts(); ++index) {
      // `try_emplace` keeps the first index of a repeated identifier, which is also what the plain
      // search finds.
      if (all[index].identifier != 0) indices.firstIndices.try_emplace(all[index].identifier, index);
    }
  }
  const auto found = indices.firstIndices.find(identifier);
  return found == indices.firstIndices.end() ? -1 : found->second;
}

// A first identifier above all others leaves the numbering stamp, and so joins the table here.
void KvDbPolyline::noteIdentifierAt(int index, std::int32_t identifier) {
  if (!m_identifierIndices || m_identifierIndices->numbering != m_numberingStamp) return;
  // Before the table is built there is nothing to join; the build will read the identifier from
  // the vertices.
  if (identifier != 0 && m_identifierIndices->searches >= kSearchesBeforeTable) {
    m_identifierIndices->firstIndices.try_emplace(identifier, index);
  }
}

KvDbPolyline::SegType KvDbPolyline::segType(int index) const {
  if (!hasVertex(index)) return kEmpty;
  // A lone vertex, and the last one of an open polyline, start no segment.
  if (numVerts() == 1 || (!m_isClosed && index == numVerts() - 1)) return kPoint;
  // Tested before the bulge, so a segment with equal ends is never reported as an arc.
  if (m_vertices[index].point.isEqualTo(m_vertices[(index + 1) % numVerts()].point)) return kCoincident;
  return KvDbPolylinePath::isArc(m_vertices[index].bulge) ? kArc : kLine;
}

Kvsys::ErrorStatus KvDbPolyline::getLineSegAt(int index, KvGeLineSeg3d& segment) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  // A coincident pair is accepted and gives a segment of no length.
  if (const SegType type = segType(index); type != kLine && type != kCoincident) return Kvsys::eInvalidInput;
  segment.set(worldPointAt(index), worldPointAt(index + 1));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::getArcSegAt(int index, KvGeCircArc3d& arc) const {
  if (!hasVertex(index)) return Kvsys::eInvalidIndex;
  const auto found =
      KvGeCircArc3d::fromBulge(worldPointAt(index), worldPointAt(index + 1), m_vertices[index].bulge, m_normal);
  // At the last vertex of an open polyline the wrap in `worldPointAt` supplies the first vertex as
  // the other end. `segType` answers kPoint there, which refuses the arc.
  if (!found || segType(index) != kArc) return Kvsys::eInvalidInput;
  arc = *found;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbPolyline::transformBy(const KvGeMatrix3d& matrix) {
  // Asked before any field changes, so a refusal leaves the polyline whole.
  if (!pathOf(*this).canTransformBy(matrix)) return Kvsys::eNotApplicable;
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kKeepNormal);
  // Read from the right: out of the old plane into the world, through the transform, and into the
  // new plane. It must be built while `m_normal` is still the old one.
  const KvGeMatrix3d planeToPlane =
      KvGeMatrix3d::worldToPlane(image.normal()) * matrix * KvGeMatrix3d::planeToWorld(m_normal);
  for (Vertex& vertex : writable(m_vertices)) {
    const KvGePoint3d point = planeToPlane * KvGePoint3d(vertex.point.x, vertex.point.y, m_elevation);
    vertex.point = {point.x, point.y};
    // The normal is kept under a mirror, so the arcs' sense has to turn instead: a bulge of 1
    // becomes -1.
    if (image.reversesAngles()) vertex.bulge = 0 - vertex.bulge;
    vertex.startWidth *= image.scale();
    vertex.endWidth *= image.scale();
  }
  // Vertices of one plane share their new z, so one point gives the elevation for all. The loop
  // above still needs the old value, which is why this follows it.
  m_elevation = (planeToPlane * KvGePoint3d(0, 0, m_elevation)).z;
  m_normal = image.normal();
  return Kvsys::eOk;
}

KvGeExtents3d KvDbPolyline::getGeomExtents() const {
  KvGeExtents3d extents = KvDbCurve::getGeomExtents();
  // The first vertex is added whatever the base class found, and an empty polyline has none to
  // add.
  return hasVertex(0) ? extents.addPoint(worldPointAt(0)) : extents;
}

std::optional<KvGePlane> KvDbPolyline::getPlane() const {
  // The elevation is measured along the normal from the world origin: with normal Z and elevation
  // 5 the plane passes through (0, 0, 5).
  return KvGePlane(KvGePoint3d::kOrigin + normal() * m_elevation, m_normal);
}

KvGePoint3dArray KvDbPolyline::getGripPoints() const {
  KvGePoint3dArray points;
  for (int index = 0; index < numVerts(); ++index) points.append(worldPointAt(index));
  return points;
}

std::unique_ptr<KvGeCurve3d> KvDbPolyline::getKvGeCurve() const { return pathOf(*this).curve(); }

template <class Self, class Io>
void KvDbPolyline::fileFields(Self& self, Io& io) {
  if constexpr (Io::kIsReading) {
    // The vertices are about to be replaced, so what is known about the old identifiers is dropped
    // before the first field is read, even if the reading then fails.
    self.m_numberingStamp = newNumberingStamp();
    self.m_highestIdentifier.reset();
  }
  io.marker(L"ZeRiPolyline");
  fileFlag(io, 70, self.m_isClosed, kClosedBit);
  fileReal(io, 38, self.m_elevation);
  io.list(90, self.m_vertices, [&](auto& vertex) {
    // The 0 only fills up a 3D point for `filePoint`. The elevation is filed once for all
    // vertices, and a z that is read here is dropped.
    KvGePoint3d point(vertex.point.x, vertex.point.y, 0);
    filePoint(io, 10, point);
    fileSize(io, 40, vertex.startWidth);
    fileSize(io, 41, vertex.endWidth);
    fileReal(io, 42, vertex.bulge);
    io.int32(91, vertex.identifier);
    if constexpr (Io::kIsReading) vertex.point = {point.x, point.y};
  });
  fileUnitVector(io, 210, self.m_normal);
}

KV_DEFINE_FILED_FIELDS(KvDbPolyline);
