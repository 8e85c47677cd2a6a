#pragma once

#include <vector>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/mleader_body.h"

// Its point parameter id is not filed; evaluation takes the parameter from the action.
class KvDbImpAssocMLeaderActionBody final : public KvDbImpAssocAnnotationActionBody {
 public:
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& paths, KvDbObjectId referenceId,
                                           const KvGePoint3dArray& points, const KvString& text, KvDbObjectId& bodyId);

  KV_FILED_FIELDS;
  void evaluateOverride(KvDbObjectId actionId) override;

 private:
  struct Entry {
    std::int32_t value = 0;
    KvDbObjectId id;
  };

  // Only filed.
  std::int32_t m_leaderValue = 0;
  std::vector<Entry> m_entries = std::vector<Entry>(1);
};
