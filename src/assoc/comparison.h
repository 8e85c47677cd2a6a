#pragma once

// What the compareWith operations share. Each answers a list of these texts, which is empty when nothing differs.

#include "base/string.h"
#include "database/object_id.h"

using KvDifferences = KvArray<KvString>;

namespace difference {

// A difference that is no error, such as one of status.
inline constexpr const wchar_t* kNotError = L"notError";
inline constexpr const wchar_t* kOrder = L"nOrder";
inline constexpr const wchar_t* kObjectError = L"objectError";
inline constexpr const wchar_t* kObjects = L"Objects are different";
inline constexpr const wchar_t* kParameters = L"Parameters are different! Comparizon is bad!";

}  // namespace difference

// True only when both ids open and name objects of different classes.
inline bool classesDiffer(KvDbObjectId a, KvDbObjectId b) {
  return a.isValid() && b.isValid() && a.objectClass() != b.objectClass();
}

// Notes difference::kObjects when the classes differ.
inline void compareClasses(KvDifferences& differences, KvDbObjectId a, KvDbObjectId b) {
  if (classesDiffer(a, b)) differences.append(difference::kObjects);
}

// Notes `text` when the values differ, and answers whether they are equal.
template <class T>
bool compareValues(KvDifferences& differences, const T& a, const T& b, const wchar_t* text = difference::kParameters) {
  if (a == b) return true;
  differences.append(text);
  return false;
}

// Equal within the tolerance; a tolerance below 1e-7 also counts relative to the larger magnitude.
bool fuzzyEqual(double a, double b, double tolerance);
