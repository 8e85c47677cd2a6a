#pragma once

#include <array>
#include <cstdint>

#include "base/array.h"
#include "base/rx_object.h"
#include "export.h"

// What the host attaches to the grips of an array. The module only registers the class: it never makes or reads one,
// and what the fields mean is the host's matter.
class KV_EXPORT KvDbArrayGripAppData : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbArrayGripAppData, KvRxObject);

  std::array<std::int64_t, 7> leadingWords = {};
  std::int32_t shortWord = 0;
  std::array<std::int64_t, 6> trailingWords = {};
  KvArray<std::int64_t> list;
};
