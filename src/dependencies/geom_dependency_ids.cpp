// The persistent ids that a geometry dependency makes before it is attached.

#include "assoc/network_impl.h"
#include "dependencies/geom_dependency_impl.h"
#include "entities/polyline.h"
#include "modeler/modeler_services.h"
#include "modeler/surfaces.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

namespace {

// The floor for a new tag. With no index in the network and no tag in the history the candidates
// are 2, 1 and 1, so the first tag is 2.
constexpr std::int64_t kLowestTag = 2;

// Negative for the ends and the axes of a curve, which take no tag.
std::int64_t indexHeldBy(const KvDbAssocPersSubentId* id) {
  if (const auto* const tagged = KvDbAssocAsmBasedEntityPersSubentId::cast(id)) return tagged->subentId().index();
  if (const auto* const indexed = KvDbAssocIndexPersSubentId::cast(id)) return static_cast<int>(indexed->index());
  if (const auto* const simple = KvDbAssocSimplePersSubentId::cast(id)) return simple->subentId().index();
  return 0;
}

// The search starts at 0, so negative indexes never count. Only read dependencies are asked for,
// and those that do not open as geometry dependencies are passed over.
std::int64_t highestIndexReadIn(const KvDbAssocNetwork& network) {
  std::int64_t highest = 0;
  for (const KvDbObjectId actionId : impOf(network).actionIds().ids()) {
    KvDbObjectIdArray dependencyIds;
    if (const auto action = open<KvDbAssocAction>(actionId)) {
      action->getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
    }
    for (const KvDbObjectId id : dependencyIds) {
      const auto dependency = open<KvDbAssocGeomDependency>(id);
      if (dependency) highest = std::max(highest, indexHeldBy(dependency->persistentSubentId()));
    }
  }
  return highest;
}

// The history is looked up on the solid class even when the new edge is for a surface. Without a
// history or a database the answer is 0, and the network alone decides the tag.
std::int64_t highestTagIn(const KvDbDatabase* database) {
  auto* const history = KvDbShModelerHistory::cast(KvDb3dSolid::desc()->getX(KvDbShModelerHistory::desc()));
  return history && database ? history->highestTag(*database) : 0;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createPersSubentIdForEntity(KvDbObjectId entityId, KvDb::SubentType type,
                                                                           EndSelector selector) {
  const auto entity = open<KvDbEntity>(entityId);
  if (!entity) return Kvsys::eNullObject;
  const bool isPolyline = entity->isKindOf(KvDbPolyline::desc());
  // getAllEdgeSubentityGeometry reads this flag later: without it, a polyline is listed only if
  // the held id is a KvDbAssocEdgePersSubentId.
  m_mayListPolylineEdges = isPolyline;

  if (selector == kStartOfEdge || selector == kEndOfEdge) {
    // The type is used only for the two ends; the whole-edge ids are chosen by the kind of entity.
    const KvDbSubentId end(type, selector == kStartOfEdge ? kStartVertexIndex : kEndVertexIndex);
    m_persSubentId = makeCounted<KvDbAssocSimplePersSubentId>(end);
  } else if (selector == kWholeEdge && isPolyline) {
    m_persSubentId = makeCounted<KvDbAssocEdgePersSubentId>();
  } else if (selector == kWholeEdge) {
    m_persSubentId = makeCounted<KvDbAssocSingleEdgePersSubentId>();
  }
  return m_persSubentId ? Kvsys::eOk : Kvsys::eNullObject;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createSingleEdgePersSubentId(KvDbObjectId entityId) {
  // For a polyline this yields a KvDbAssocEdgePersSubentId, not the single-edge class.
  return createPersSubentIdForEntity(entityId, KvDb::kEdgeSubentType, kWholeEdge);
}

// The number works in two directions. For a surface or solid it is an output, the tag chosen here;
// for a polyline it is an input, the segment to name.
Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createNewEdgePersSubentId(KvDbEntity& entity,
                                                                         const KvDbAssocAction& action, int& number) {
  if (KvDbSurface::cast(&entity) || KvDb3dSolid::cast(&entity)) return createTaggedEdgeId(entity, action, number);
  if (KvDbPolyline::cast(&entity)) return createSegmentId(entity, number);
  m_mayListPolylineEdges = false;
  return Kvsys::eUnsupportedKind;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createTaggedEdgeId(const KvDbEntity& entity,
                                                                  const KvDbAssocAction& action, int& tag) {
  const auto network = open<KvDbAssocNetwork>(action.owningNetwork());
  if (!network) return Kvsys::eNullObject;
  // The new tag exceeds both the indexes in the network and the tags in the history: with 7 and 4
  // as the highest, max(2, 8, 5) gives 8. The sum is done in 64 bits, so one past the largest int
  // is still computed correctly and then refused by the range check, before the caller's number is
  // touched.
  const std::int64_t next =
      std::max({kLowestTag, highestIndexReadIn(*network) + 1, highestTagIn(entity.database()) + 1});
  if (!std::in_range<int>(next)) return Kvsys::eOperationFailed;
  tag = static_cast<int>(next);
  m_persSubentId = makeCounted<KvDbAssocAsmBasedEntityPersSubentId>(edgeSubent(tag));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createSegmentId(KvDbEntity& polyline, int segmentNumber) {
  // Held until the return, so that the polyline is open for write while the extension makes the
  // id; setSubentity opens its entity for write for the same call.
  const auto writable = reopenForWrite(polyline);
  const auto* const extension = KvDbAssocPersSubentIdPE::of(&polyline);
  auto id = extension ? extension->createNewPersSubent(&polyline, nullptr, {}, edgeSubent(segmentNumber)) : nullptr;
  // A refusal leaves the id held before in place.
  if (!id) return Kvsys::eOperationFailed;
  m_persSubentId = std::move(id);
  return Kvsys::eOk;
}
