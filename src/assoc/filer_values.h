#pragma once

// Single values for a reader that branches on the group code. A record of fixed layout is better read with a
// RecordReader.

#include <cstdint>

#include "base/string.h"

class KvDbDwgFiler;
class KvDbDxfFiler;

// The value of the group that was taken last. The caller has checked its code.
std::int32_t dxfReadInt32(const KvDbDxfFiler& filer);
bool dxfReadBool(const KvDbDxfFiler& filer);
std::int8_t dxfReadInt8(const KvDbDxfFiler& filer);
std::uint32_t readDxfUInt32(const KvDbDxfFiler& filer);
std::int16_t readDxfInt16(const KvDbDxfFiler& filer);
double readDxfDouble(const KvDbDxfFiler& filer);

// Takes the next item, and throws eEndOfData or eWrongItemType when it is no string.
KvString dwgReadString(KvDbDwgFiler& filer);
