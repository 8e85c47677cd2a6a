#pragma once

// The layout of a binary drawing as a test sees it, to damage one with care: a record is a 32-bit class index, a 64-bit
// handle and a block with its fields, each item a tag and its little-endian bytes, and then a checksum, the CRC-32 of
// the record's items as a 32-bit item.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/object_id.h"

// The standard CRC-32, bit by bit, as the container's own checksum should be.
std::uint32_t crc32Of(std::string_view bytes);

// The eight bytes of a handle, as they stand in an item.
std::string bytesOfHandle(KvDbHandle handle);

// Where the record of a handle begins.
std::size_t placeOfRecord(std::string_view drawing, KvDbHandle handle);

// Where each part of a drawing begins, and where the checksum that follows it stands.
struct DwgPart {
  std::size_t begin;
  std::size_t checksum;
};
std::vector<DwgPart> partsOf(std::string_view drawing);

// Gives each of the parts, where they stood before the drawing was changed, the checksum of what it holds now.
void renewChecksums(std::string& drawing, const std::vector<DwgPart>& parts);

// Gives the record of a handle the checksum of what it holds now, so that what lies behind the checksum reads the
// damage.
void renewChecksumOfRecord(std::string& drawing, KvDbHandle handle);
