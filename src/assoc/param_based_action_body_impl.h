#pragma once

#include "assoc/action_body_impl.h"
#include "assoc/param_based_action_body.h"

// Files the legacy parameters of a body. It serves as a base class and as a member of other implementations, so its
// record operations file the legacy part alone: nothing for a newer file, and never the part of KvDbImpAssocActionBody.
class KV_EXPORT KvDbImpAssocParamBasedActionBody : public KvDbImpAssocActionBody {
 public:
  KvDbImpAssocParamBasedActionBody() = default;
  // With a legacy dependency, a part without value parameters carries assocDependencyID() in their place.
  explicit KvDbImpAssocParamBasedActionBody(bool hasLegacyDependency) : m_hasLegacyDependency(hasLegacyDependency) {}

  KV_FILED_FIELDS;
  bool keepsParamsInOldFiles() const override { return true; }
  // Finds no difference.
  KvDifferences compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion version) const override;

  KvDbObjectId& assocDependencyID() { return m_legacyDependencyId; }
  KvDbObjectId assocDependencyID() const { return m_legacyDependencyId; }

 private:
  std::int32_t m_legacyValue = 0;
  std::int32_t m_legacyDependencyValue = 0;
  KvDbObjectId m_legacyDependencyId;
  bool m_hasLegacyDependency = false;
};
