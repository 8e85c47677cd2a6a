/*
 * Reads and writes numeric value parameters of an action, found by name. Each access first asserts
 * that the action is open for it and then goes through the action's implementation object. Reads
 * share one lookup that yields null for an absent parameter, and one conversion that turns a value
 * that is no number into kMissing. The templates are defined here and not in the header, so other
 * sources can link only against the three number types instantiated at the end.
 */
#include "surfaces/surface_values.h"

#include "assoc/action_impl.h"

namespace {

template <class T>
T numberOf(const KvDbEvalVariant& value) {
  if constexpr (std::same_as<T, double>) return value.toDouble().value_or(SurfaceValue<T>::kMissing);
  if constexpr (std::same_as<T, std::int32_t>) return value.toInt32().value_or(SurfaceValue<T>::kMissing);
  if constexpr (std::same_as<T, std::int16_t>) return value.toInt16().value_or(SurfaceValue<T>::kMissing);
}

const KvDbImpValueParam* paramOf(const KvDbAssocAction& action, const wchar_t* name) {
  action.assertReadEnabled();
  return impOf(action).valueParam(name);
}

}  // namespace

// A stored -1 looks like kMissing in get; this tells an absent parameter from one that holds -1.
template <class T>
bool SurfaceValue<T>::isIn(const KvDbAssocAction& action) const {
  return paramOf(action, m_name) != nullptr;
}

template <class T>
T SurfaceValue<T>::get(const KvDbAssocAction& action, int index) const {
  const KvDbImpValueParam* const param = paramOf(action, m_name);
  if (!param || (index > 0 && param->params().isEmpty())) return kMissing;
  return numberOf<T>(param->params()[index].value);
}

template <class T>
Kvsys::ErrorStatus SurfaceValue<T>::set(KvDbAssocAction& action, T value, const KvString& expression,
                                        const KvString& evaluatorId, int index) const {
  action.assertWriteEnabled();
  KvString errorMessage;
  KV_RETURN_IF_FAILED(
      impOf(action).setValueParam(m_name, value, expression, evaluatorId, errorMessage, /*silentMode=*/false, index));
  // Reached only once the parameter has taken the value, so a failed call leaves the status as it
  // was.
  action.setStatus(kChangedDirectlyAssocStatus);
  return Kvsys::eOk;
}

template <class T>
KvArray<T> SurfaceValue<T>::getAll(const KvDbAssocAction& action) const {
  KvArray<T> numbers;
  if (const KvDbImpValueParam* const param = paramOf(action, m_name)) {
    // An entry that is no number still takes its place as kMissing, so positions here match the
    // indexes of get.
    for (const auto& entry : param->params()) numbers.append(numberOf<T>(entry.value));
  }
  return numbers;
}

template <class T>
Kvsys::ErrorStatus SurfaceValue<T>::setAll(KvDbAssocAction& action, const KvArray<T>& values) const {
  action.assertWriteEnabled();
  KvArray<KvString> errorMessages;
  return impOf(action).setValueParamArray(m_name, KvArray<KvDbEvalVariant>::from(values), {}, {}, errorMessages,
                                          /*silentMode=*/false);
}

template class SurfaceValue<double>;
template class SurfaceValue<std::int32_t>;
template class SurfaceValue<std::int16_t>;
