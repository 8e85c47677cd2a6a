#pragma once

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/dimension_bodies.h"

class KvDbImpAssocRotatedDimActionBody final : public KvDbImpAssocAnnotationActionBody {
 public:
  KV_FILED_FIELDS;
  void evaluateOverride(KvDbObjectId actionId) override;
  // Ends at the first id of either body that does not open.
  KvDifferences compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion version) const override;
  // Lists the point references among the legacy parameters, which some old files fail to do.
  void composeForLoad(KvDbObject& body, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) override;
};

class KvDbImpAssocAlignedDimActionBody final : public KvDbImpAssocAnnotationActionBody {
 public:
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& paths, const KvGePoint3dArray& points,
                                           KvDbObjectId& bodyId);

  KV_FILED_FIELDS;
  void evaluateOverride(KvDbObjectId actionId) override;
};

class KvDbImpAssoc3PointAngularDimActionBody final : public KvDbImpAssocAnnotationActionBody {
 public:
  KV_FILED_FIELDS;
};

class KvDbImpAssocOrdinateDimActionBody final : public KvDbImpAssocAnnotationActionBody {
 public:
  KV_FILED_FIELDS;
  void evaluateOverride(KvDbObjectId actionId) override;

 private:
  // Only filed.
  std::int32_t m_ordinateValue = 0;
  KvDbObjectId m_firstOrdinateId;
  KvDbObjectId m_secondOrdinateId;
};

// Both createInstance functions. `kind` is the part of the class names that differs: "Rotated" or "Aligned".
Kvsys::ErrorStatus createAssocDimActionBody(const KvArray<KvDbFullSubentPath>& paths, const KvGePoint3dArray& points,
                                            KvDbObjectId& bodyId, const KvString& kind);

// Whether the action has fewer than two parameters, or an erased one.
bool hasMissingParams(const KvDbAssocAction& action);
