#pragma once

#include "base/rx_object.h"
#include "database/object_id.h"

class KvDbBlockTableRecord;
class KvDbEntity;

// Service kGeometryService.
class KvDbGeometryService : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbGeometryService, KvRxObject);

  // As KvDbBlockTableRecord::appendKvDbEntity, for a block and an entity that are open in whatever mode.
  virtual KvDbObjectId appendEntity(KvDbBlockTableRecord& block, KvDbEntity& entity);
};

KvDbGeometryService& kvdbGeometryService();
