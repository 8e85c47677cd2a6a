/*
 * Finds the checksummed parts of a DWG file's bytes and renews their CRC-32 after a test has
 * changed them. partsOf recognises a part by its matching checksum, so it needs the bytes before
 * the change; renewChecksums then uses those places on the changed copy, which must have the same
 * layout. For a single record, renewChecksumOfRecord finds the end from the block's length
 * instead.
 */
#include "filing/dwg_bytes.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

constexpr char kInt32Tag = 4;
constexpr char kInt64Tag = 5;
constexpr std::size_t kInt32ItemSize = 1 + 4;
constexpr std::size_t kInt64ItemSize = 1 + 8;
// The tag of a block, and its 32-bit length.
constexpr std::size_t kBlockHeadSize = 1 + 4;
// The bare bytes of the signature come before the first part.
constexpr std::size_t kSignatureSize = 16;

constexpr std::uint32_t kCrcStart = 0xFFFFFFFF;

std::uint32_t crc32Step(std::uint32_t crc, char byte) {
  constexpr std::uint32_t kReversedPolynomial = 0xEDB88320;
  // Without the cast, a negative char such as 0x80 would also flip the upper 24 bits.
  crc ^= static_cast<unsigned char>(byte);
  for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kReversedPolynomial : 0);
  return crc;
}

// The value of the 32-bit item at `place`, if one stands there.
std::optional<std::uint32_t> int32ItemAt(std::string_view drawing, std::size_t place) {
  if (place + kInt32ItemSize > drawing.size() || drawing[place] != kInt32Tag) return std::nullopt;
  std::uint32_t value = 0;
  std::memcpy(&value, &drawing[place + 1], sizeof value);
  return value;
}

}  // namespace

std::uint32_t crc32Of(std::string_view bytes) {
  std::uint32_t crc = kCrcStart;
  for (const char byte : bytes) crc = crc32Step(crc, byte);
  return ~crc;
}

// A part ends where a 32-bit item holds the CRC-32 of its bytes so far.
std::vector<DwgPart> partsOf(std::string_view drawing) {
  std::vector<DwgPart> parts;
  for (std::size_t begin = kSignatureSize; begin < drawing.size(); begin = parts.back().checksum + kInt32ItemSize) {
    std::uint32_t crc = kCrcStart;
    std::size_t end = begin;
    do {
      if (end == drawing.size()) throw std::invalid_argument("a part has no checksum");
      // The CRC grows by one byte per step, so a part is never empty. A missing item compares
      // unequal and the search goes on.
      crc = crc32Step(crc, drawing[end++]);
    } while (int32ItemAt(drawing, end) != ~crc);
    parts.push_back({begin, end});
  }
  return parts;
}

void renewChecksums(std::string& drawing, const std::vector<DwgPart>& parts) {
  for (const auto [begin, checksum] : parts) {
    // If the change hit the checksum's own tag, the item stays damaged.
    if (!int32ItemAt(drawing, checksum)) continue;
    const std::uint32_t crc = crc32Of(std::string_view(drawing).substr(begin, checksum - begin));
    std::memcpy(&drawing[checksum + 1], &crc, sizeof crc);
  }
}

std::string bytesOfHandle(KvDbHandle handle) {
  std::string bytes(sizeof handle, '\0');
  std::memcpy(bytes.data(), &handle, sizeof handle);
  return bytes;
}

// Takes the first match. The tag is part of the search, so the same eight bytes behind another tag
// do not count.
std::size_t placeOfRecord(std::string_view drawing, KvDbHandle handle) {
  const std::size_t handleItem = drawing.find(kInt64Tag + bytesOfHandle(handle));
  if (handleItem == std::string_view::npos || handleItem < kInt32ItemSize) {
    throw std::invalid_argument("no record has that handle");
  }
  return handleItem - kInt32ItemSize;
}

// `handle` is the one that the bytes hold now, even if the test has just replaced it.
void renewChecksumOfRecord(std::string& drawing, KvDbHandle handle) {
  const std::size_t begin = placeOfRecord(drawing, handle);
  const std::size_t block = begin + kInt32ItemSize + kInt64ItemSize;
  std::uint32_t length = 0;
  std::memcpy(&length, &drawing[block + 1], sizeof length);
  // With a length of 100 the checksum stands at begin + 14 + 5 + 100, so the length itself must be
  // intact.
  const std::size_t end = block + kBlockHeadSize + length;
  if (drawing.at(end) != kInt32Tag) throw std::invalid_argument("the record has no checksum where it ends");
  const std::uint32_t checksum = crc32Of(std::string_view(drawing).substr(begin, end - begin));
  std::memcpy(&drawing[end + 1], &checksum, sizeof checksum);
}
