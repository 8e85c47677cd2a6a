/*
 * Implements a dependency that remembers the value of the variable it depends on. Evaluation
 * copies the variable's current value into a cache; a later change is judged by comparing the two,
 * and the cache answers for the variable when that no longer opens. The outer class turns the
 * results into status codes, and the implementation object does the opening, comparing and filing.
 */
#include "database/object_ptr.h"
#include "dependencies/own_fields.h"
#include "dependencies/value_dependency_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocValueDependency,
                   rx::filed(L"ZeRiAssocValueDependency", L"ACDBASSOCVALUEDEPENDENCY", {.dwg = 27, .maintenance = 6}));

KvDbAssocValueDependency::KvDbAssocValueDependency(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocDependency(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocValueDependency>());
}

KvDbImpAssocValueDependency& KvDbAssocValueDependency::imp() const {
  return static_cast<KvDbImpAssocValueDependency&>(*impObject());
}

const KvString& KvDbAssocValueDependency::valueName() const {
  assertReadEnabled();
  return imp().valueName();
}

Kvsys::ErrorStatus KvDbAssocValueDependency::setValueName(const KvString&) {
  assertWriteEnabled();
  return Kvsys::eNotImplemented;
}

Kvsys::ErrorStatus KvDbAssocValueDependency::getDependentOnObjectValue(KvDbEvalVariant& value) const {
  assertReadEnabled();
  if (auto current = imp().variableValue()) {
    value = std::move(*current);
    return Kvsys::eOk;
  }
  // Reached only when the variable did not open. The cache comes next, and the error then tells a
  // dependency that is still attached from one that has no object.
  if (getCachedValue(value) == Kvsys::eOk) return Kvsys::eOk;
  return isAttachedToObject() ? Kvsys::eWasErased : Kvsys::eNullObjectId;
}

Kvsys::ErrorStatus KvDbAssocValueDependency::setDependentOnObjectValue(const KvDbEvalVariant& value) {
  assertWriteEnabled();
  // An empty cache means that there is no cached value, so storing an empty one would discard the
  // last known value.
  if (!value.isEmpty()) imp().setCachedValue(value);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocValueDependency::getCachedValue(KvDbEvalVariant& value) const {
  // Checked first because imp() dereferences this pointer.
  if (!impObject()) return Kvsys::eInvalidInput;
  if (!imp().hasCachedValue()) return Kvsys::eNotApplicable;
  value = imp().cachedValue();
  return Kvsys::eOk;
}

std::optional<KvDbEvalVariant> KvDbImpAssocValueDependency::variableValue() const {
  const auto object = open(dependentOnObject());
  if (!object) return std::nullopt;
  const auto* const variable = dynamic_cast<const KvDbAssocValueSource*>(object.get());
  // An object of the wrong class is an exception, not an empty result, so it also passes through
  // isRelevantChange and getDependentOnObjectValue to their callers.
  if (!variable) kvdbThrowNotThatKindOfClass(*object, kvrxFindKvRxClass(L"KvDbAssocVariable"));
  return variable->currentValue();
}

bool KvDbImpAssocValueDependency::isRelevantChange(const KvDbAssocDependency&) const {
  const auto current = variableValue();
  // If the cache holds 5 and the variable is rewritten but still gives 5, the change is not
  // relevant. Neither is one after which the variable does not open.
  return current && *current != m_cachedValue;
}

void KvDbImpAssocValueDependency::evaluate(KvDbAssocDependency& dependency) {
  const auto object = open(dependentOnObject());
  // The cast gives null both for an object that did not open and for one of another class. Unlike
  // variableValue, this does not throw then, and the cache keeps its old value.
  if (const auto* const variable = dynamic_cast<const KvDbAssocValueSource*>(object.get())) {
    m_cachedValue = variable->currentValue();
  }
  KvDbImpAssocDependency::evaluate(dependency);
}

template <class Self, class Io>
void KvDbImpAssocValueDependency::fileFields(Self& self, Io& io) {
  fileRecordHead(io, L"ZeRiAssocValueDependency", 0, Io::kIsDxf ? Kvsys::eWrongDxfGroup : Kvsys::eUnsupportedVersion);
  io.string(1, self.m_valueName);
  if constexpr (Io::kIsReading && !Io::kIsDxf) {
    // The value is only a cache: one of an unknown type does not cost the drawing.
    io.nested([&] {
      // Only this status is taken to mean an unknown type: the cache becomes 0.0 and reading goes
      // on. Any other failure is passed on.
      const Kvsys::ErrorStatus status = self.m_cachedValue.dwgInFields(io.filer());
      if (status != Kvsys::eWrongDxfGroup) return status;
      self.m_cachedValue = 0.0;
      return Kvsys::eOk;
    });
  } else {
    io.embedded(self.m_cachedValue);
  }
}
KV_DEFINE_DEPENDENCY_RECORD(KvDbImpAssocValueDependency);
