/*
 * Gives callers one replaceable place to read and change dimensions, by forwarding each call to
 * the dimension itself.
 */
#include "entities/dimensions/dimension_service.h"

#include "base/registry.h"
#include "entities/dimensions/dimension.h"

KV_DEFINE_HOST_CLASS(KvDbDimensionService, rx::abstract(L"KvDbDimensionService"));

// Installs the default service during static initialization; the variable exists only for that
// effect.
[[maybe_unused]] static const KvRxObject* const kInstalled =
    kvrxSetService(kDimensionService, new KvDbDimensionService);

KvDbDimensionService& kvdbDimensionService() {
  // Looked up on each call, so a service installed later is used from then on. One of another
  // class fails the cast and throws like a missing one.
  auto* const service = KvDbDimensionService::cast(kvrxGetService(kDimensionService));
  if (!service) kvThrow(Kvsys::eMissingObject);
  return *service;
}

KvString KvDbDimensionService::dimensionText(const KvDbDimension& dimension) { return dimension.dimensionText(); }

double KvDbDimensionService::measurement(const KvDbDimension& dimension) { return dimension.measurement(); }

Kvsys::ErrorStatus KvDbDimensionService::setTextHeight(KvDbDimension& dimension, double height) {
  return dimension.setTextHeight(height);
}
