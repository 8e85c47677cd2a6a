#include "filing/dwg_bytes.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr char kInt32Tag = 4;
constexpr char kInt64Tag = 5;
constexpr std::size_t kInt32ItemSize = 1 + 4;
constexpr std::size_t kInt64ItemSize = 1 + 8;
// The tag of a block, and its 32-bit length.
constexpr std::size_t kBlockHeadSize = 1 + 4;

}  // namespace

std::uint32_t crc32Of(std::string_view bytes) {
  constexpr std::uint32_t kReversedPolynomial = 0xEDB88320;
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kReversedPolynomial : 0);
  }
  return ~crc;
}

std::string bytesOfHandle(KvDbHandle handle) {
  std::string bytes(sizeof handle, '\0');
  std::memcpy(bytes.data(), &handle, sizeof handle);
  return bytes;
}

std::size_t placeOfRecord(std::string_view drawing, KvDbHandle handle) {
  const std::size_t handleItem = drawing.find(kInt64Tag + bytesOfHandle(handle));
  if (handleItem == std::string_view::npos || handleItem < kInt32ItemSize) {
    throw std::invalid_argument("no record has that handle");
  }
  return handleItem - kInt32ItemSize;
}

void renewChecksumOfRecord(std::string& drawing, KvDbHandle handle) {
  const std::size_t begin = placeOfRecord(drawing, handle);
  const std::size_t block = begin + kInt32ItemSize + kInt64ItemSize;
  std::uint32_t length = 0;
  std::memcpy(&length, &drawing[block + 1], sizeof length);
  const std::size_t end = block + kBlockHeadSize + length;
  if (drawing.at(end) != kInt32Tag) throw std::invalid_argument("the record has no checksum where it ends");
  const std::uint32_t checksum = crc32Of(std::string_view(drawing).substr(begin, end - begin));
  std::memcpy(&drawing[end + 1], &checksum, sizeof checksum);
}
