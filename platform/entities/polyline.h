#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "entities/curve.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"
#include "geometry/point2d.h"

// The lightweight polyline: straight and circular segments in one plane. Its 2D points are in the coordinates of
// KvGeMatrix3d::worldToPlane(normal()), at the height `elevation()`; everything 3D is in world coordinates.
//
// Segment i starts at vertex i. An operation that is given an index without a vertex answers eInvalidIndex.
class KvDbPolyline : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbPolyline, KvDbCurve);

  enum SegType : int {
    kLine = 0,
    kArc = 1,
    kCoincident = 2,  // a segment without length
    kPoint = 3,       // no segment starts at this vertex
    kEmpty = 4,       // there is no such vertex
  };

  struct Vertex {
    KvGePoint2d point;
    // The tangent of a quarter of the segment's angle, positive when it turns counterclockwise about the normal.
    double bulge = 0;
    double startWidth = 0;
    double endWidth = 0;
    // Stays with the vertex whatever happens to the others; 0 is none.
    std::int32_t identifier = 0;
  };

  KvDbPolyline() = default;
  explicit KvDbPolyline(std::vector<Vertex> vertices, bool isClosed = false)
      : m_vertices(std::move(vertices)), m_isClosed(isClosed) {}

  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }
  double elevation() const { return readable(m_elevation); }
  void setElevation(double elevation) { writable(m_elevation) = elevation; }
  // Whether a segment leads from the last vertex back to the first; ends that merely meet do not close a polyline.
  bool isClosed() const override { return readable(m_isClosed); }
  void setClosed(bool isClosed);

  const std::vector<Vertex>& vertices() const { return readable(m_vertices); }
  int numVerts() const { return static_cast<int>(vertices().size()); }
  // The index may be `numVerts()`. A negative width means none.
  Kvsys::ErrorStatus addVertexAt(int index, const KvGePoint2d& point, double bulge = 0, double startWidth = -1,
                                 double endWidth = -1, std::int32_t identifier = 0);
  Kvsys::ErrorStatus removeVertexAt(int index);
  // Runs the other way round, looking the same: the vertices come in the opposite order, each with its identifier,
  // and each segment starts at its other vertex, with its bulge negated and its widths exchanged. Reversing twice
  // gives the polyline as it was.
  void reverseCurve();

  Kvsys::ErrorStatus getPointAt(int index, KvGePoint2d& point) const;
  Kvsys::ErrorStatus getPointAt(int index, KvGePoint3d& point) const;
  Kvsys::ErrorStatus setPointAt(int index, const KvGePoint2d& point);
  Kvsys::ErrorStatus getBulgeAt(int index, double& bulge) const;
  Kvsys::ErrorStatus setBulgeAt(int index, double bulge);
  Kvsys::ErrorStatus getWidthsAt(int index, double& startWidth, double& endWidth) const;
  Kvsys::ErrorStatus getVertexIdentifierAt(int index, std::int32_t& identifier) const;
  Kvsys::ErrorStatus setVertexIdentifierAt(int index, std::int32_t identifier);
  // The highest identifier that a vertex carries, and 0 when none carries a higher one.
  std::int32_t highestVertexIdentifier() const;
  // The first index whose vertex carries the identifier, or -1. What one search finds is kept until the numbering
  // changes, so that finding each of many segments by their identifiers does not search the polyline each time.
  int indexOfVertexIdentifier(std::int32_t identifier) const;

  // Changes whenever a vertex identifier or a segment may have come to stand for another position. A vertex that gets
  // its first identifier above all others leaves it, so that numbering every vertex stays linear; but that identifier
  // may be one that a vertex removed before held, and it is not in memory what was given out before the polyline was
  // read. Whoever relies on the stamp watches the highest identifier as well. Neither is filed. No two polylines have
  // had the same stamp, so a polyline put in the place of another does not take over what was known of it.
  std::uint64_t numberingStamp() const { return readable(m_numberingStamp); }

  SegType segType(int index) const;
  // These answer eInvalidInput for a segment of another type; a coincident one counts as a line. The arc starts at its
  // vertex, so a negative bulge gives it the opposite normal.
  Kvsys::ErrorStatus getLineSegAt(int index, KvGeLineSeg3d& segment) const;
  Kvsys::ErrorStatus getArcSegAt(int index, KvGeCircArc3d& arc) const;

  // With arcs, refuses a transform that does not keep circles. A mirror within the plane keeps the normal and negates
  // the bulges.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override;
  // A composite curve of the segments that have a length.
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;

 private:
  bool hasVertex(int index) const { return index >= 0 && index < numVerts(); }
  KvGePoint3d worldPointAt(int index) const;
  void noteIdentifierAt(int index, std::int32_t identifier);

  std::vector<Vertex> m_vertices;
  bool m_isClosed = false;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  double m_elevation = 0;
  static std::uint64_t newNumberingStamp();
  std::uint64_t m_numberingStamp = newNumberingStamp();
  // Of highestVertexIdentifier, while it is known; a search would make numbering all vertices quadratic.
  mutable std::optional<std::int32_t> m_highestIdentifier;
  // Of indexOfVertexIdentifier, for one numbering stamp. A few searches cost less than a table; many do not.
  struct IdentifierIndices {
    std::uint64_t numbering = 0;
    int searches = 0;
    std::unordered_map<std::int32_t, int> firstIndices;
  };
  mutable std::optional<IdentifierIndices> m_identifierIndices;
};
