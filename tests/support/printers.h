#pragma once

// How GoogleTest shows the platform's values.

#include <ostream>

#include "base/error_status.h"
#include "base/string.h"
#include "database/object_id.h"

inline void PrintTo(const KvString& text, std::ostream* out) { *out << '"' << text.toUtf8() << '"'; }
inline void PrintTo(KvDbObjectId id, std::ostream* out) {
  *out << "#" << id.handle() << (id.isErased() ? " (erased)" : "");
}

namespace Kvsys {
inline void PrintTo(ErrorStatus status, std::ostream* out) { *out << statusName(status); }
}  // namespace Kvsys

// The status of the KvError that `action` throws; eOk when it throws none.
template <class Action>
Kvsys::ErrorStatus statusThrownBy(Action action) {
  try {
    action();
  } catch (const KvError& error) {
    return error.status();
  }
  return Kvsys::eOk;
}
