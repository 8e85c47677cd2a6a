/*
 * Derives edges and vertices from the faces of a shape and lets edges be found by tag or by
 * number. The constructor passes the free sides of each face to addEdge, which drops repeats, so
 * neighbouring faces share one edge. Edge numbers are positions in that list plus 1, and the tag
 * map stores such numbers, so both depend on the order of the faces and of their sides.
 */
#include "modeler/modeler_geometry.h"

#include <algorithm>

KV_DEFINE_HOST_CLASS(KvModelerGeometry, rx::creatable(L"KvModelerGeometry"));

KvModelerGeometry::KvModelerGeometry(std::vector<KvPointGrid> faces) : m_faces(std::move(faces)) {
  for (const KvPointGrid& face : m_faces) {
    const KvPointGrid columns = face.transposed();
    // Two sides that coincide are the seam of a closed face, which bounds nothing.
    const bool rowsAreFree = !kvRowsCoincide(face.rows().front(), face.rows().back());
    const bool columnsAreFree = !kvRowsCoincide(columns.rows().front(), columns.rows().back());
    // Filed tags hold edge numbers and reading rebuilds the edges from the faces, so a change to
    // this order would make stored tags name other edges.
    if (rowsAreFree) addEdge(face.rows().front());
    if (columnsAreFree) addEdge(columns.rows().back());
    if (rowsAreFree) addEdge(face.rows().back());
    if (columnsAreFree) addEdge(columns.rows().front());
  }
}

void KvModelerGeometry::addEdge(const KvPointRow& points) {
  const KvPointRow reversed(points.rbegin(), points.rend());
  const auto isThisEdge = [&](const KvPointRow& edge) {
    return kvRowsCoincide(edge, points) || kvRowsCoincide(edge, reversed);
  };
  // A side shrunk to one point is no edge. A filled disc, for example, has a seam and a collapsed
  // last row, and keeps just its rim: one edge and one vertex.
  if (kvRowsCoincide(points, KvPointRow(points.size(), points.front())) || std::ranges::any_of(m_edges, isThisEdge))
    return;

  m_edges.push_back(points);
  for (const KvGePoint3d& end : {points.front(), points.back()}) {
    const auto isThisVertex = [&](const KvGePoint3d& vertex) { return vertex.distanceTo(end) <= kModelerResolution; };
    if (std::ranges::none_of(m_vertices, isThisVertex)) m_vertices.push_back(end);
  }
}

KvGeExtents3d KvModelerGeometry::extents() const {
  KvGeExtents3d box;
  for (const KvPointGrid& face : m_faces) {
    for (const KvPointRow& row : face.rows()) {
      for (const KvGePoint3d& point : row) box.addPoint(point);
    }
  }
  return box;
}

Kvsys::ErrorStatus KvModelerGeometry::getEdgeCurve(const KvArray<int>& key, std::unique_ptr<KvGeCurve3d>& curve) const {
  if (key.isEmpty()) return Kvsys::eInvalidSubentIndex;
  const auto tagged = m_edgeOfTag.find(key.first());
  // A tag wins over a number: with tag 7 set to edge 3, the key 7 gives edge 3, and without that
  // tag it gives edge 7.
  const int number = tagged != m_edgeOfTag.end() ? tagged->second : key.first();
  if (number < 1 || number > edgeCount()) return Kvsys::eInvalidSubentIndex;
  curve = kvCurveThrough(m_edges[number - 1]);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvModelerGeometry::registerSubentity(int, int, const KvDbSubentId& subentId, KvArray<int>& key,
                                                        int tag) {
  if (subentId.type() != KvDb::kEdgeSubentType) return Kvsys::eNotApplicable;
  if (subentId.index() < 1 || subentId.index() > edgeCount()) return Kvsys::eInvalidSubentIndex;
  const int number = static_cast<int>(subentId.index());
  key = {tag};
  // A new tag starts at 0, which is no edge number, so it yields eOk. So does a tag moved from
  // another edge.
  return std::exchange(m_edgeOfTag[tag], number) == number ? Kvsys::eAlreadyExists : Kvsys::eOk;
}

KvModelerGeometryPtr KvModelerGeometry::transformed(const KvGeMatrix3d& matrix) const {
  std::vector<KvPointGrid> faces = m_faces;
  for (KvPointGrid& face : faces) face.transformBy(matrix);
  auto result = makeCounted<KvModelerGeometry>(std::move(faces));
  // The new geometry starts without tags. The faces kept their order, which the edge numbers
  // follow.
  result->setTags(m_edgeOfTag);
  return result;
}
