#pragma once

#include "assoc/action.h"
#include "database/eval_variant.h"

// The value parameter of a surface action that has this name, as a number of type T.
template <class T>
class SurfaceValue {
 public:
  static constexpr T kMissing = -1;

  constexpr explicit SurfaceValue(const wchar_t* name) : m_name(name) {}

  bool isIn(const KvDbAssocAction& action) const;
  // kMissing when the parameter is missing or no number. Throws eInvalidIndex when it has no value at the index, except
  // that one without any value has a missing second one.
  T get(const KvDbAssocAction& action, int index = 0) const;
  // Marks the action as changed.
  Kvsys::ErrorStatus set(KvDbAssocAction& action, T value, const KvString& expression, const KvString& evaluatorId,
                         int index = 0) const;

  KvArray<T> getAll(const KvDbAssocAction& action) const;
  // Leaves the action's status alone.
  Kvsys::ErrorStatus setAll(KvDbAssocAction& action, const KvArray<T>& values) const;

 private:
  const wchar_t* m_name;
};

// Declares the static getter and setter of a value in the implementation of a body: of its first value, or of the one
// at the index.
#define KV_SURFACE_VALUE(T, getter, setter, name) KV_SURFACE_VALUE_AT(T, getter, setter, name, 0)
#define KV_SURFACE_VALUE_AT(T, getter, setter, name, index)                                           \
  static T getter(const KvDbAssocAction& action) { return SurfaceValue<T>(name).get(action, index); } \
  static Kvsys::ErrorStatus setter(KvDbAssocAction& action, T value, const KvString& expression = {}, \
                                   const KvString& evaluatorId = {}) {                                \
    return SurfaceValue<T>(name).set(action, value, expression, evaluatorId, index);                  \
  }                                                                                                   \
  static_assert(true)
