/*
 * Declares the implementation of the value dependency: a cached value beside the inherited link to
 * the variable, with overrides that refresh the cache and compare against it.
 */
#pragma once

#include "dependencies/dependency_impl.h"
#include "dependencies/value_dependency.h"

class KV_EXPORT KvDbImpAssocValueDependency : public KvDbImpAssocDependency {
 public:
  bool hasCachedValue() const override { return !m_cachedValue.isEmpty(); }
  bool isRelevantChange(const KvDbAssocDependency& dependency) const override;
  void evaluate(KvDbAssocDependency& dependency) override;
  KV_DEPENDENCY_RECORD;

  const KvString& valueName() const { return m_valueName; }
  const KvDbEvalVariant& cachedValue() const { return m_cachedValue; }
  void setCachedValue(KvDbEvalVariant value) { m_cachedValue = std::move(value); }
  // Nothing when the dependent-on object does not open. Throws when it is no variable.
  std::optional<KvDbEvalVariant> variableValue() const;

 private:
  KvString m_valueName;
  // Empty stands for no cached value, which is what hasCachedValue tests. Evaluation,
  // setCachedValue and reading a record replace it.
  KvDbEvalVariant m_cachedValue;
};
