/*
 * Answers path queries from one table per pair of first object and polyline. A query through
 * candidatesFor gets its table from indexOf, which fills it on first use, keeps it while
 * stillHolds agrees, and otherwise walks the dependencies again. Adding geometry through noteBound
 * only extends a table that exists or drops an outdated one; it creates none. Entries are made in
 * list, which also queues the geometry under vertex identifiers that are still to come. Paths that
 * do not lead to a numbered part of a polyline bypass the tables and go to boundOn.
 */
#include "constraints/group/path_index.h"

#include <algorithm>

#include "constraints/model/geometry/geometry.h"
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "dependencies/geom_dependency.h"
#include "entities/polyline.h"
#include "subent/pers_subent_id.h"
#include "subent/subent_index.h"

namespace {

KvDbObjectIdArray dependenciesOn(const KvDbObject& object) {
  KvDbObjectIdArray ids;
  KvDbAssocDependency::getDependenciesOnObject(&object, /*readDependencies=*/true, /*writeDependencies=*/true, ids);
  return ids;
}

// The indices under which the geometry at this sub-entity of a polyline, and next to it, may be listed.
std::set<std::int64_t> indicesAround(std::int64_t index, int vertexCount) {
  const std::int64_t offset = index > kSegmentMidIndexOffset  ? kSegmentMidIndexOffset
                              : index > kArcCenterIndexOffset ? kArcCenterIndexOffset
                                                              : 0;
  const std::int64_t number = index - offset;
  // Neighbours wrap round at both ends: with 4 vertices, index 1 gives {1, 2, 4} and index 4 gives
  // {1, 3, 4}. The set merges equal values, so no index is looked up twice.
  return {index, number, number == 1 ? vertexCount : number - 1, number >= vertexCount ? 1 : number + 1};
}

}  // namespace

KvDbFullSubentPath firstPathOf(const KvConstrainedGeometry& geometry) {
  KvArray<KvDbFullSubentPath> paths;
  if (geometry.getFullSubentPaths(paths) != Kvsys::eOk || paths.isEmpty()) return {};
  return std::move(paths[0]);
}

std::vector<KvConstrainedGeometry*> SubentPathIndex::boundOn(const KvDbObject& object) const {
  std::vector<KvConstrainedGeometry*> geometries;
  for (const KvDbObjectId id : dependenciesOn(object)) {
    // A dependency that no geometry in the map is bound to is passed over.
    if (KvConstrainedGeometry* const geometry = m_nodes.boundTo(id)) geometries.push_back(geometry);
  }
  return geometries;
}

std::vector<KvConstrainedGeometry*> SubentPathIndex::candidatesFor(const KvDbFullSubentPath& path) {
  const auto top = open(path.objectIds().isEmpty() ? kNullId : path.objectIds().first());
  if (!top) return {};
  const auto polyline = open<KvDbPolyline>(path.leafId());
  // A negative index, such as that of a curve's start, is met by any segment.
  if (!polyline || path.subentId().index() < 0) return boundOn(*top);

  const Polyline& index = indexOf(*polyline, *top);
  std::vector<KvConstrainedGeometry*> candidates;
  for (const std::int64_t nearby : indicesAround(path.subentId().index(), polyline->numVerts())) {
    for (auto [listed, end] = index.nodeIds.equal_range(nearby); listed != end; ++listed) {
      // The table holds ids, not pointers, because a listed node may have been erased since; the
      // map has the present answer.
      if (auto* const geometry = KvConstrainedGeometry::cast(m_nodes.find(listed->second))) {
        candidates.push_back(geometry);
      }
    }
  }
  // A segment that was listed again, under its new number, may also still be listed under the old one.
  std::ranges::sort(candidates, {}, [&](const KvConstrainedGeometry* geometry) {
    // A dependency without a position makes at() throw, so it must get its position before its
    // geometry is listed. With the node id as second key, repeats of one geometry end up side by
    // side, which unique needs.
    return std::pair(index.positionInChain.at(geometry->geomDependencyId()), geometry->nodeId());
  });
  const auto [repeats, end] = std::ranges::unique(candidates);
  candidates.erase(repeats, end);
  return candidates;
}

void SubentPathIndex::noteBound(const KvConstrainedGeometry& geometry) {
  // With no tables there is nothing to extend, and the path need not be worked out.
  if (m_polylines.empty()) return;
  const KvDbFullSubentPath path = firstPathOf(geometry);
  if (path.objectIds().isEmpty()) return;
  const auto found = m_polylines.find({path.objectIds().first(), path.leafId()});
  if (found == m_polylines.end()) return;

  // An index that no longer holds is built again when it is next asked, and then lists this geometry too.
  const auto polyline = open<KvDbPolyline>(path.leafId());
  if (!polyline || !stillHolds(found->second, *polyline)) {
    m_polylines.erase(found);
    return;
  }
  Polyline& index = found->second;
  // The size is taken before the insertion: after positions 0 to 2 a new dependency gets 3. One
  // that has a position already keeps it.
  index.positionInChain.try_emplace(geometry.geomDependencyId(), index.positionInChain.size());
  list(index, geometry, path);
}

SubentPathIndex::Polyline& SubentPathIndex::indexOf(const KvDbPolyline& polyline, const KvDbObject& top) {
  const auto [entry, isNew] = m_polylines.try_emplace({top.objectId(), polyline.objectId()});
  Polyline& index = entry->second;
  // A new entry must not be tested: its zero stamp and identifier could equal the polyline's, and
  // the empty table would pass as valid.
  if (!isNew && stillHolds(index, polyline)) return index;

  // Members that are not named here are reset as well, so all lists start empty.
  index = {.numbering = polyline.numberingStamp(), .highestIdentifier = polyline.highestVertexIdentifier()};
  for (const KvDbObjectId id : dependenciesOn(top)) {
    // Dependencies without geometry take a position too, so that the positions follow the whole
    // chain.
    index.positionInChain.try_emplace(id, index.positionInChain.size());
    const KvConstrainedGeometry* const geometry = m_nodes.boundTo(id);
    if (!geometry) continue;
    const KvDbFullSubentPath path = firstPathOf(*geometry);
    if (path.leafId() == polyline.objectId()) list(index, *geometry, path);
  }
  return index;
}

bool SubentPathIndex::stillHolds(Polyline& index, const KvDbPolyline& polyline) {
  if (index.numbering != polyline.numberingStamp()) return false;
  // Without a change of numbering the highest identifier only grows, by identifiers that were given out anew.
  const std::int32_t highest = polyline.highestVertexIdentifier();
  if (highest < index.highestIdentifier) return false;
  // This must be set before the loop. Against the old value, list would queue the same identifier
  // again and the loop would not end. Example: the highest goes from 5 to 7 with 7 and 9 awaited;
  // the geometry under 7 is listed anew and 9 stays queued.
  index.highestIdentifier = highest;
  while (!index.awaiting.empty() && index.awaiting.begin()->first <= highest) {
    const KvNodeId id = index.awaiting.begin()->second;
    index.awaiting.erase(index.awaiting.begin());
    const auto* const geometry = KvConstrainedGeometry::cast(m_nodes.find(id));
    if (!geometry) continue;
    const KvDbFullSubentPath path = firstPathOf(*geometry);
    if (path.leafId() == polyline.objectId()) list(index, *geometry, path);
  }
  return true;
}

void SubentPathIndex::list(Polyline& index, const KvConstrainedGeometry& geometry, const KvDbFullSubentPath& path) {
  index.nodeIds.emplace(path.subentId().index(), geometry.nodeId());
  const auto dependency = open<KvDbAssocGeomDependency>(geometry.geomDependencyId());
  const auto* const id = dependency ? KvDbAssocEdgePersSubentId::cast(dependency->persistentSubentId()) : nullptr;
  if (!id) return;
  // An edge names two identifiers, and each one above the highest known is queued by itself, so
  // either can cause a new listing later.
  for (const std::int64_t named : {id->index1(), id->index2()}) {
    if (named > index.highestIdentifier) index.awaiting.emplace(named, geometry.nodeId());
  }
}
