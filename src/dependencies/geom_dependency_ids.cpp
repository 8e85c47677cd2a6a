// The persistent ids that a geometry dependency makes without the entity's extension.

#include "assoc/network_impl.h"
#include "dependencies/geom_dependency_impl.h"
#include "entities/entity.h"
#include "subent/pers_subent_id.h"
#include "subent/subent_index.h"

Kvsys::ErrorStatus KvDbImpAssocGeomDependency::createPersSubentIdForEntity(KvDbObjectId entityId, KvDb::SubentType type,
                                                                           EndSelector selector) {
  const auto entity = open<KvDbEntity>(entityId);
  if (!entity) return Kvsys::eNullObject;
  const bool isPolyline = entity->isKindOf(kvrxFindKvRxClass(L"KvDbPolyline"));
  m_mayListPolylineEdges = isPolyline;

  if (selector == kStartOfEdge || selector == kEndOfEdge) {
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
  return createPersSubentIdForEntity(entityId, KvDb::kEdgeSubentType, kWholeEdge);
}
