/*
 * Keeps the records of an edit and maps them onto the geometry of a constraint group. Normalizing
 * looks up, for each node of each record, the pieces of geometry it names and makes a normalized
 * record for each. In a dynamic edit an index map is kept beside each one, so that later steps can
 * copy new transforms and values across without another search. The other functions find or add
 * records and ask whether constraint groups hold an entity.
 */
#include "drag/converters/data_converter.h"

#include <algorithm>

#include "constraints/group/group.h"
#include "database/object_ptr.h"
#include "dependencies/geom_dependency.h"
#include "drag/converters/node_targets.h"
#include "entities/polyline.h"
#include "solver/data_provider.h"

namespace {

template <class Record>
void release(KvArray<Record*>& records) {
  // Null entries do no harm here, as deleting null does nothing. Clearing the array afterwards
  // keeps a second release from deleting the same records again.
  for (const Record* const record : records) delete record;
  records.clear();
}

template <class Predicate>
SdEvaOriginalData* firstRecord(const KvArray<SdEvaOriginalData*>& records, Predicate matches) {
  const auto found = std::ranges::find_if(records, [&](const auto* record) { return record && matches(*record); });
  return found == records.end() ? nullptr : *found;
}

// Every action's, in the order of the entity's reactors. Empty for what is no entity.
KvDbObjectIdArray dependenciesOn(KvDbObjectId entityId) {
  KvDbObjectIdArray ids;
  KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance()->getDependenciesFromEntityId(entityId, ids);
  return ids;
}

// Arrays, surfaces, center marks and dimensions depend on entities as well, some of them through geometry dependencies,
// and constrain nothing: an edit of such an entity is not a group's to follow.
bool isConstraining(KvDbObjectId dependencyId) {
  const auto dependency = open<KvDbAssocGeomDependency>(dependencyId);
  // An id that does not open as a geometry dependency does not count, whatever action owns it.
  return dependency && dependency->owningAction().isKindOf(KvDbAssoc2dConstraintGroup::desc());
}

KvDbObjectIdArray constraintDependenciesOn(KvDbObjectId entityId) {
  KvDbObjectIdArray ids = dependenciesOn(entityId);
  ids.removeIf([](KvDbObjectId id) { return !isConstraining(id); });
  return ids;
}

}  // namespace

SdEvaDataConverter::~SdEvaDataConverter() {
  release(m_evaOriginalDatas);
  release(m_evaNormalizeDatas);
}

bool SdEvaDataConverter::normalizeStaticEva(KvDbImpAssoc2dConstraintGroup* group) {
  return m_needStaticEva && normalizeEvaInfo(group);
}

bool SdEvaDataConverter::normalizeDynamicEva(KvDbImpAssoc2dConstraintGroup* group) {
  return m_needDynamicEva && normalizeEvaInfo(group);
}

bool SdEvaDataConverter::normalizeEvaInfo(KvDbImpAssoc2dConstraintGroup* group) {
  // Each pass starts afresh, so pointers to earlier normalized records are invalid from here on,
  // even if the pass then fails.
  release(m_evaNormalizeDatas);
  m_indexMaps.clear();
  for (int position = 0; position < m_evaOriginalDatas.length(); ++position) {
    const SdEvaOriginalData* const record = m_evaOriginalDatas[position];
    // A null record is looked up under the null id, so it ends at the test below before the record
    // is dereferenced. With no records at all the loop does not run, and the result is true.
    const auto entity = open<KvDbEntity>(record ? record->entityId : kNullId);
    if (!entity || !group) return false;

    for (const auto [nodePosition, geometry] : findNodeTargets(*group, *entity, dependenciesOn(entity.id()), *record)) {
      // The dynamic flag alone decides the form, so with both flags set a static pass carries
      // transforms and values as well.
      if (m_needDynamicEva) {
        const SdEvaOriginalNode& node = record->nodes[nodePosition];
        m_evaNormalizeDatas.append(new SdEvaNormalizeData{geometry, node.dragType, node.transform, node.value});
        // Appended in step with the normalized record, since updateDynamicEva pairs the two by
        // position. If node 0 of record 0 names two pieces of geometry and node 1 none, there are
        // two normalized records, and both maps are {0, 0}.
        m_indexMaps.append({position, nodePosition});
      } else {
        m_evaNormalizeDatas.append(new SdEvaNormalizeData{geometry});
      }
    }
  }
  return true;
}

bool SdEvaDataConverter::updateDynamicEva() {
  const auto namesNode = [this](const SdEvaIndexMap& map) {
    return m_evaOriginalDatas.isValidIndex(map.originalIndex) && m_evaOriginalDatas[map.originalIndex] &&
           m_evaOriginalDatas[map.originalIndex]->nodes.isValidIndex(map.nodeIndex);
  };
  // All maps are checked before anything is written, so a failure cannot leave the records half
  // updated. A static pass leaves no maps, so the lengths differ as soon as it made a normalized
  // record.
  if (m_indexMaps.length() != m_evaNormalizeDatas.length() || !std::ranges::all_of(m_indexMaps, namesNode))
    return false;

  for (int position = 0; position < m_indexMaps.length(); ++position) {
    const SdEvaIndexMap& map = m_indexMaps[position];
    const SdEvaOriginalNode& node = m_evaOriginalDatas[map.originalIndex]->nodes[map.nodeIndex];
    // With the map {2, 1} at position 4, node 1 of record 2 updates normalized record 4. Geometry
    // and drag type stay as they were normalized.
    m_evaNormalizeDatas[position]->transform = node.transform;
    m_evaNormalizeDatas[position]->value = node.value;
  }
  return true;
}

SdEvaOriginalData* SdEvaDataConverter::getEntOriData(KvDbObjectId entityId) const {
  return firstRecord(m_evaOriginalDatas, [&](const SdEvaOriginalData& record) { return record.entityId == entityId; });
}

SdEvaOriginalData* SdEvaDataConverter::getEntOriDataForPolyline(KvDbObjectId entityId, SdPLineNodeType type) const {
  return firstRecord(m_evaOriginalDatas, [&](const SdEvaOriginalData& record) {
    return record.entityId == entityId && record.plineNodeType == type;
  });
}

SdEvaOriginalData& SdEvaDataConverter::addRecord(SdEvaOriginalData record) {
  // Each record is allocated on its own, so the reference returned here stays valid while the
  // array grows, until the record is released.
  m_evaOriginalDatas.append(new SdEvaOriginalData(std::move(record)));
  return *m_evaOriginalDatas.last();
}

SdEvaOriginalData& SdEvaDataConverter::recordOf(KvDbObjectId entityId) {
  SdEvaOriginalData* const record = getEntOriData(entityId);
  // The polyline node type is not compared, so for a polyline this can be a record that was added
  // for any type.
  return record ? *record : addRecord({entityId});
}

SdEvaOriginalData& SdEvaDataConverter::recordOf(KvDbObjectId polylineId, SdPLineNodeType type) {
  SdEvaOriginalData* const record = getEntOriDataForPolyline(polylineId, type);
  return record ? *record : addRecord({polylineId, type});
}

bool SdEvaDataConverter::hasNodeIndex(const KvArray<SdEvaOriginalNode>& nodes, int index) {
  return std::ranges::find(nodes, index, &SdEvaOriginalNode::nodeIndex) != nodes.end();
}

int SdEvaDataConverter::hasNodeIndexAndDragt(const KvArray<SdEvaOriginalNode>& nodes, int index,
                                             SdDraggingTransformation dragType) {
  const auto found = std::ranges::find_if(
      nodes, [&](const SdEvaOriginalNode& node) { return node.nodeIndex == index && node.dragType == dragType; });
  // This is a place in the array, not a node index: among nodes with the indices 4 and 7, a match
  // on 7 gives 1.
  return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
}

void SdEvaDataConverter::releaseOriDatas(KvArray<SdEvaOriginalData*>& records) { release(records); }

void SdEvaDataConverter::releaseNorDatas(KvArray<SdEvaNormalizeData*>& records) { release(records); }

bool SdEvaDataConverter::hasAssocConstraint(KvDbObjectId entityId) {
  return std::ranges::any_of(dependenciesOn(entityId), isConstraining);
}

bool SdEvaDataConverter::hasAssocConstraint(const KvDbObjectIdArray& entityIds) {
  // False for an empty array. The search stops at the first entity that is held.
  return std::ranges::any_of(entityIds, [](KvDbObjectId id) { return hasAssocConstraint(id); });
}

bool SdEvaDataConverter::polyLineHasAssocConstraintIndex(KvDbObjectId entityId, KvArray<int>& indices) {
  if (!open<KvDbPolyline>(entityId)) return false;
  for (const KvDbObjectId id : constraintDependenciesOn(entityId)) {
    KvArray<KvDbSubentId> subents;
    if (const auto dependency = open<KvDbAssocGeomDependency>(id)) dependency->getTransientSubentIds(subents);
    if (subents.isEmpty()) continue;
    // Only the first sub-entity of a dependency is looked at.
    const KvDbSubentId& subent = subents.first();
    if (subent.type() == KvDb::kVertexSubentType || subent.type() == KvDb::kEdgeSubentType) {
      // The index goes in without its type, so vertex 2 and edge 2 both give 2, and an index held
      // by several dependencies appears several times.
      indices.append(static_cast<int>(subent.index()));
    }
  }
  // True says only that this is a polyline; there may have been nothing to append.
  return true;
}
