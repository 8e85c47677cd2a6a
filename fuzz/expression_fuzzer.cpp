// Expressions of variables.

#include <cstddef>
#include <cstdint>

#include "inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view carries the size, since the input need not end in a zero byte.
  evaluateExpression({reinterpret_cast<const char*>(data), size});
  return 0;
}
