// Drawings in the DXF format.

#include <cstddef>
#include <cstdint>

#include "inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loadDrawing({reinterpret_cast<const char*>(data), size}, KvDb::kDxfFile);
  return 0;
}
