#pragma once

// DXF groups that only other programs read. Where the customary group is a name, an angle in degrees or a point in an
// entity's own plane, it does not give the field back exactly. The field then has a group of its own, and the customary
// one stands beside it.

#include "filing/dxf_filer.h"

// Writes `value()`, which answers one of the types of KvDxfGroup::value; reading passes over the group, if it is there.
template <class Io, class Value>
void fileDerivedGroup([[maybe_unused]] Io& io, [[maybe_unused]] int code, [[maybe_unused]] Value value) {
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    if (io.isAt(code)) io.filer().nextGroup();
  } else if constexpr (Io::kIsDxf) {
    if (io.ok()) io.filer().write({code, value()});
  }
}
