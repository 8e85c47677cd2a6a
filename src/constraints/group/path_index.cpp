#include "constraints/group/path_index.h"

#include <algorithm>

#include "constraints/model/geometry/geometry.h"
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "entities/polyline.h"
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
      if (auto* const geometry = KvConstrainedGeometry::cast(m_nodes.find(listed->second))) {
        candidates.push_back(geometry);
      }
    }
  }
  std::ranges::sort(candidates, {}, [&](const KvConstrainedGeometry* geometry) {
    return index.positionInChain.at(geometry->geomDependencyId());
  });
  return candidates;
}

void SubentPathIndex::noteBound(const KvConstrainedGeometry& geometry) {
  if (m_polylines.empty()) return;
  const KvDbFullSubentPath path = firstPathOf(geometry);
  if (path.objectIds().isEmpty()) return;
  const auto found = m_polylines.find({path.objectIds().first(), path.leafId()});
  if (found == m_polylines.end()) return;

  Polyline& index = found->second;
  index.positionInChain.try_emplace(geometry.geomDependencyId(), index.positionInChain.size());
  index.nodeIds.emplace(path.subentId().index(), geometry.nodeId());
}

const SubentPathIndex::Polyline& SubentPathIndex::indexOf(const KvDbPolyline& polyline, const KvDbObject& top) {
  const auto [entry, isNew] = m_polylines.try_emplace({top.objectId(), polyline.objectId()});
  Polyline& index = entry->second;
  if (!isNew && index.numbering == polyline.numberingStamp()) return index;

  index = {.numbering = polyline.numberingStamp()};
  for (const KvDbObjectId id : dependenciesOn(top)) {
    index.positionInChain.try_emplace(id, index.positionInChain.size());
    if (const KvConstrainedGeometry* const geometry = m_nodes.boundTo(id)) noteBound(*geometry);
  }
  return index;
}
