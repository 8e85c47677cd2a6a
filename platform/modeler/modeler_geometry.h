#pragma once

#include <map>

#include "base/array.h"
#include "base/smart_ptr.h"
#include "database/subent_id.h"
#include "geometry/extents.h"
#include "modeler/point_grid.h"

// The shape of a solid, surface, region or body: faces, with the edges and vertices that bound them. It is counted.
class KvModelerGeometry : public KvRxObject {
 public:
  KV_RX_CLASS(KvModelerGeometry, KvRxObject);

  KvModelerGeometry() = default;
  // Edges and vertices are numbered face by face: first row, last column, last row, first column, each only once.
  explicit KvModelerGeometry(std::vector<KvPointGrid> faces);

  const std::vector<KvPointGrid>& faces() const { return m_faces; }
  int edgeCount() const { return static_cast<int>(m_edges.size()); }
  const KvPointRow& vertices() const { return m_vertices; }
  KvGeExtents3d extents() const;

  // The curve of the edge that a list from the modeler service names: by a registered tag, else by its number from 1.
  // eInvalidSubentIndex when there is none.
  Kvsys::ErrorStatus getEdgeCurve(const KvArray<int>& key, std::unique_ptr<KvGeCurve3d>& curve) const;
  // Makes `tag` name an edge from now on, and fills `key` for the modeler service. eAlreadyExists when it does so
  // already. The kind codes say who asks, which makes no difference to this modeler.
  Kvsys::ErrorStatus registerSubentity(int kind, int subKind, const KvDbSubentId& subentId, KvArray<int>& key, int tag);
  // Edge numbers by tag.
  const std::map<int, int>& tags() const { return m_edgeOfTag; }
  void setTags(std::map<int, int> tags) { m_edgeOfTag = std::move(tags); }

  KvSmartPtr<KvModelerGeometry> transformed(const KvGeMatrix3d& matrix) const;

 private:
  void addEdge(const KvPointRow& points);

  std::vector<KvPointGrid> m_faces;
  std::vector<KvPointRow> m_edges;
  KvPointRow m_vertices;
  std::map<int, int> m_edgeOfTag;
};

using KvModelerGeometryPtr = KvSmartPtr<KvModelerGeometry>;
