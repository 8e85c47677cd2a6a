// Drawings in the DWG format.

#include <cstddef>
#include <cstdint>

#include "inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loadDrawing({reinterpret_cast<const char*>(data), size}, KvDb::kDwgFile);
  return 0;
}
