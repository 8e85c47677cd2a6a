#pragma once

namespace KvDb {

enum OpenMode : int { kForRead = 0, kForWrite = 1 };

// Whether opening accepts an erased object.
enum ErasedObjects : bool { kSkipErased = false, kOpenErased = true };

enum FileType : int { kDwgFile = 0, kDxfFile = 1 };

// The file versions that can be read and written.
enum KvDbDwgVersion : int {
  kVersion27 = 27,
  kVersion28 = 28,
  kVersion29 = 29,
  kVersion30 = 30,
  kVersion31 = 31,
  kVersion32 = 32,
  kVersion33 = 33,
  kOldestVersion = kVersion27,
  kCurrentVersion = kVersion33,
};

// What a filer is for. All but the file filer work in memory and report the current version.
enum FilerType : int {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kIdXlateFiler = 4,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kWblockCloneFiler = 9,
};

// Owned objects are cloned with their owner, and hard-owned ones erased with it. A wblock also follows hard pointers.
enum ReferenceType : int { kSoftPointerRef, kHardPointerRef, kSoftOwnerRef, kHardOwnerRef };

}  // namespace KvDb

using KvDb::kForRead;
using KvDb::kForWrite;
using KvDb::kOpenErased;
