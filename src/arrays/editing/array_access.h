#pragma once

// How the operations of the editing service reach an array. `array` is its entity or the entity's id.

#include "arrays/array_body.h"
#include "database/object_ptr.h"

// The body that controls the entity; empty when there is none.
KvDbObjectPtr<KvDbAssocArrayActionBody> openArrayBody(const KvDbEntity* array, KvDb::OpenMode mode);
KvDbObjectPtr<KvDbAssocArrayActionBody> openArrayBody(KvDbObjectId array, KvDb::OpenMode mode);

// Does nothing when the action does not open.
void markArrayChangedAndEvaluate(KvDbDatabase* database, KvDbObjectId actionId);

// Calls `read(parameters)`; false when the array has no parameters of that class.
template <class Parameters, class Array, class Read>
bool readArray(Array array, Read read) {
  const auto body = openArrayBody(array, kForRead);
  const Parameters* const parameters = body ? Parameters::cast(body->parameters()) : nullptr;
  if (parameters) read(*parameters);
  return parameters != nullptr;
}

// Calls `edit(parameters)` and, when that answers eOk, rebuilds the array; false otherwise.
template <class Parameters, class Array, class Edit>
bool editArray(Array array, Edit edit) {
  const auto body = openArrayBody(array, kForWrite);
  Parameters* const parameters = body ? Parameters::cast(body->parameters()) : nullptr;
  if (!parameters || edit(*parameters) != Kvsys::eOk) return false;
  markArrayChangedAndEvaluate(body->database(), body->parentAction());
  return true;
}

// The bit of an ArrayPropertyMask that counts, or 0. Every kind's bits run without a gap from 0x2 up, so a bit beyond
// a kind's last hides none that it knows.
constexpr int selectedProperty(int mask) {
  const unsigned bits = static_cast<unsigned>(mask) & ~1U;
  return static_cast<int>(bits & (0U - bits));
}
