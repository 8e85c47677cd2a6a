/*
 * Installs the modeler service and the solid's history extension during static initialization, and
 * implements both. The service turns an index into the key list that KvModelerGeometry looks up;
 * the extension passes tags on to the geometry and finds the highest name in use.
 */
#include "modeler/modeler_services.h"

#include <algorithm>

#include "base/registry.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "modeler/modeler_entities.h"

KV_DEFINE_HOST_CLASS(KvDbModelerService, rx::abstract(L"KvDbModelerService"));
KV_DEFINE_HOST_CLASS(KvDbShModelerHistory, rx::abstract(L"ZeRiShModelerHistory"));

[[maybe_unused]] static const bool kInstalled = [] {
  kvrxSetService(kModelerService, new KvDbModelerService);
  const rx::HostRegistration solids(KvDb3dSolid::rxRow);
  KvDb3dSolid::desc()->addX(KvDbShModelerHistory::desc(), new KvDbShModelerHistory);
  return true;
}();

KvDbModelerService& kvdbModelerService() {
  auto* const service = KvDbModelerService::cast(kvrxGetService(kModelerService));
  // A missing service and an object of another class both end in the exception.
  if (!service) kvThrow(Kvsys::eMissingObject);
  return *service;
}

KvArray<int> KvDbModelerService::translateIndex(const KvDbDatabase*, std::uint32_t index) {
  // Keys hold ints and edges count from 1. The empty list makes getEdgeCurve answer
  // eInvalidSubentIndex.
  if (index == 0 || index > INT32_MAX) return {};
  return {static_cast<int>(index)};
}

Kvsys::ErrorStatus KvDbShModelerHistory::registerSubentity(const KvDbEntity& solid, const KvDbSubentId& subentId,
                                                           int tag, bool, bool) {
  const KvModelerGeometryPtr geometry = getModelerGeometry(solid);
  KvArray<int> key;
  return geometry ? geometry->registerSubentity(0, 0, subentId, key, tag) : Kvsys::eNoModelerGeometry;
}

std::uint32_t KvDbShModelerHistory::highestTag(const KvDbDatabase& database) {
  int highest = 0;
  for (const KvDbObjectId id : database.objectIds()) {
    const auto entity = open<KvDbModelerEntity>(id);
    const KvModelerGeometryPtr geometry = entity ? entity->body() : nullptr;
    if (!geometry) continue;
    highest = std::max(highest, geometry->edgeCount());
    // The map is sorted, so its last key is the largest. A box with 12 edges gives 12 without
    // tags, and 40 once a tag 40 is set.
    if (!geometry->tags().empty()) highest = std::max(highest, geometry->tags().rbegin()->first);
  }
  return highest;
}
