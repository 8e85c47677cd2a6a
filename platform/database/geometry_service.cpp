#include "database/geometry_service.h"

#include "base/registry.h"
#include "database/block_table.h"
#include "database/object_ptr.h"
#include "entities/spline.h"

KV_DEFINE_HOST_CLASS(KvDbGeometryService, rx::abstract(L"KvDbGeometryService"));

[[maybe_unused]] static const KvRxObject* const kInstalled = kvrxSetService(kGeometryService, new KvDbGeometryService);

KvDbGeometryService& kvdbGeometryService() {
  auto* const service = KvDbGeometryService::cast(kvrxGetService(kGeometryService));
  if (!service) kvThrow(Kvsys::eMissingObject);
  return *service;
}

KvDbObjectId KvDbGeometryService::appendEntity(KvDbBlockTableRecord& block, KvDbEntity& entity) {
  return reopenForWrite(block)->appendKvDbEntity(*reopenForWrite(entity));
}

KvDbNurbsData KvDbGeometryService::getNurbsData(const KvDbSpline& spline) { return spline.getNurbsData(); }

Kvsys::ErrorStatus KvDbGeometryService::setNurbsData(KvDbSpline& spline, const KvDbNurbsData& data) {
  return spline.setNurbsData(data);
}
