/*
 * Reads and writes the named values of center marks and lines on their action. Reading goes
 * through find, which tells a missing parameter from a broken one, and real and text add the
 * fallbacks.
 */
#include "annotations/center/center_values.h"

#include "assoc/action.h"
#include "assoc/action_body.h"

namespace CenterValues {

Kvsys::ErrorStatus set(KvDbAssocAction& action, const KvString& name, const KvDbEvalVariant& value) {
  KV_RETURN_IF_FAILED(action.setValueParam(name, value, {}, {}, dummyString(), /*silentMode=*/false));
  // Comes after the value is stored, so a failed write leaves the status alone.
  action.setStatus(kChangedDirectlyAssocStatus);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus setQuietly(KvDbAssocAction& action, const KvString& name, const KvArray<KvDbEvalVariant>& values) {
  KvArray<KvString> errorMessages;
  return action.setValueParamArray(name, values, {}, {}, errorMessages, /*silentMode=*/false);
}

std::optional<KvDbEvalVariant> find(const KvDbAssocAction& action, const KvString& name) {
  KvDbEvalVariant value;
  const Kvsys::ErrorStatus status = action.getValueParam(name, value, dummyString(), dummyString());
  // A missing parameter is an ordinary case; any other failure throws.
  if (status == Kvsys::eNoSuchParameter) return std::nullopt;
  if (status != Kvsys::eOk) kvThrow(Kvsys::eInvalidIndex);
  return value;
}

double real(const KvDbAssocAction& action, const KvString& name) {
  // A missing parameter and a value that is no number both end as -1.
  return find(action, name).value_or(KvDbEvalVariant()).toDouble().value_or(kMissingNumber);
}

KvString text(const KvDbAssocAction& action, const KvString& name, const KvString& whenMissing) {
  return find(action, name).value_or(KvDbEvalVariant()).toString().value_or(whenMissing);
}

}  // namespace CenterValues
