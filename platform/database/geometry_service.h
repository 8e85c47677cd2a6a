#pragma once

#include "base/rx_object.h"
#include "database/object_id.h"

class KvDbBlockTableRecord;
class KvDbEntity;
class KvDbSpline;
struct KvDbNurbsData;
class KvDbLoftedSurface;
struct KvDbLoftOptions;

// Service kGeometryService.
class KvDbGeometryService : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbGeometryService, KvRxObject);

  // As KvDbBlockTableRecord::appendKvDbEntity, for a block and an entity that are open in whatever mode.
  virtual KvDbObjectId appendEntity(KvDbBlockTableRecord& block, KvDbEntity& entity);

  // As the spline's own operations.
  virtual KvDbNurbsData getNurbsData(const KvDbSpline& spline);
  virtual Kvsys::ErrorStatus setNurbsData(KvDbSpline& spline, const KvDbNurbsData& data);

  // As KvDbLoftedSurface::createLoftedSurface.
  virtual Kvsys::ErrorStatus loft(KvDbLoftedSurface& surface, const std::vector<const KvDbEntity*>& sections,
                                  const std::vector<const KvDbEntity*>& guides, const KvDbEntity* path,
                                  const KvDbLoftOptions& options);
};

KvDbGeometryService& kvdbGeometryService();
