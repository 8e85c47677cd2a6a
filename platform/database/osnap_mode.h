#pragma once

#include <cstdint>

namespace KvDb {

// Which point of a curve an object snap picks. Stored files may hold other values too.
enum OsnapMode : std::int32_t { kOsModeNone = 0, kOsModeEnd = 1, kOsModeNear = 10, kOsModeStart = 15 };

}  // namespace KvDb
