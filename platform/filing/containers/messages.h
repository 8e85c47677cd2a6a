#pragma once

// The words of the containers' error messages.

#include <string>
#include <string_view>

#include "base/error.h"
#include "database/object_id.h"
#include "filing/filed_class.h"

class KvDbObject;

namespace filing {

std::string hexOf(KvDbHandle handle);
// Text from a file, made short and safe to show within one line.
std::string shown(std::string_view text);
// Such as "record LINE 2F".
std::string recordName(const KvDbFiledClass& filedClass, KvDbHandle handle);
// The record that an object is saved as; a proxy goes by the class it stands for.
std::string recordName(const KvDbObject& object);
// Why a record's reader or writer failed.
std::string reasonOf(Kvsys::ErrorStatus status);

// Runs an operation of an object, which may answer a failure or throw one; either is thrown with `context()` before it.
template <class Context, class Operation>
void runInContext(Context context, Operation operation) {
  try {
    if (const Kvsys::ErrorStatus status = operation(); status != Kvsys::eOk) throw KvError(status, reasonOf(status));
  } catch (const KvError& error) {
    throw KvError(error.status(), context() + ": " + error.what());
  }
}

}  // namespace filing
