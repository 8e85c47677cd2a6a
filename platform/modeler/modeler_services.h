#pragma once

#include "base/array.h"
#include "base/rx_object.h"
#include "database/subent_id.h"

class KvDbEntity;

// Service kModelerService. A test may install a subclass to watch the calls.
class KvDbModelerService : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbModelerService, KvRxObject);

  // The list by which modeler geometry knows an edge number or a tag; empty for an index that can be neither.
  virtual KvArray<int> translateIndex(const KvDbDatabase* database, std::uint32_t index);
  // Told after a sub-entity was registered. This host keeps tags with the geometry, and has no use for it.
  virtual void noteRegistration(const KvDbDatabase*, int /*kind*/, int /*subKind*/, int /*tag*/,
                                const KvArray<int>& /*key*/) {}
};

KvDbModelerService& kvdbModelerService();

// The protocol extension of KvDb3dSolid through which its edges get tags. A host need not have one; this one does.
class KvDbShModelerHistory : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbShModelerHistory, KvRxObject);

  // As KvModelerGeometry::registerSubentity; eNoModelerGeometry for an empty solid.
  virtual Kvsys::ErrorStatus registerSubentity(const KvDbEntity& solid, const KvDbSubentId& subentId, int tag,
                                               bool isForCenterLine, bool isForCenterMark);
  // The highest name that an edge in the database answers to, tag or number, or 0. An edge is found by its number
  // where no tag of that value is registered, so a new tag above this one hides no other edge.
  virtual std::uint32_t highestTag(const KvDbDatabase& database);
};
