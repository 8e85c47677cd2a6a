#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "constraints/group/node_map.h"
#include "database/subent_id.h"

class KvDbPolyline;

// The first path of a geometry's sub-entity; an empty one when it has none.
KvDbFullSubentPath firstPathOf(const KvConstrainedGeometry& geometry);

// Narrows down which bound geometry a sub-entity path can mean.
//
// For most entities that is all geometry whose dependencies are on the path's first object. A polyline may have
// thousands of bound segments, so their numbers are remembered: all are found again when the polyline numbers its
// vertices anew, and one segment when a vertex gets an identifier that the segment names but no vertex had.
class SubentPathIndex {
 public:
  explicit SubentPathIndex(const ConstraintNodeMap& nodes) : m_nodes(nodes) {}

  // The geometry whose dependencies are on the object, in their order.
  std::vector<KvConstrainedGeometry*> boundOn(const KvDbObject& object) const;
  // At least all bound geometry that has this path or an implicit point with it; for a segment of a polyline, its two
  // neighbours too. They come in the order of the dependencies on the path's first object.
  std::vector<KvConstrainedGeometry*> candidatesFor(const KvDbFullSubentPath& path);

  // To be called for all new bound geometry, once it is in the map.
  void noteBound(const KvConstrainedGeometry& geometry);
  void clear() { m_polylines.clear(); }

 private:
  struct Polyline {
    std::uint64_t numbering = 0;
    // The polyline's highest vertex identifier when the numbers below were last known to hold. A vertex that gets its
    // first identifier does not change the numbering stamp when that identifier is above all others; yet it may be
    // one that the polyline gave out before, and lost with its vertex, which a listed segment still names.
    std::int32_t highestIdentifier = 0;
    // The listed geometry by each identifier above `highestIdentifier` that it names: once a vertex has that
    // identifier, the geometry is listed again under the number it has then.
    std::multimap<std::int64_t, KvNodeId> awaiting;
    // Of every dependency on the first object.
    std::unordered_map<KvDbObjectId, std::size_t> positionInChain;
    // By the index of the segment or the vertex. Nodes that were deleted since are still listed.
    std::unordered_multimap<std::int64_t, KvNodeId> nodeIds;
  };

  // Built again when it no longer holds.
  Polyline& indexOf(const KvDbPolyline& polyline, const KvDbObject& top);
  // When the numbers still hold, they are brought up to the polyline's present highest identifier.
  bool stillHolds(Polyline& index, const KvDbPolyline& polyline);
  static void list(Polyline& index, const KvConstrainedGeometry& geometry, const KvDbFullSubentPath& path);

  const ConstraintNodeMap& m_nodes;
  // By the first object of the path, then the polyline.
  std::map<std::pair<KvDbObjectId, KvDbObjectId>, Polyline> m_polylines;
};
