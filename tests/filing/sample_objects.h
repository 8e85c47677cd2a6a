#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entities/entity.h"
#include "filing/dxf_filer.h"

// One field of every type.
struct SampleValues {
  bool operator==(const SampleValues&) const = default;

  double real = 0;
  KvString text;
  std::int64_t integer = 0;
  KvGePoint3d point;
  KvBytes bytes;
};

// An object of a client's class.
class SampleObject : public KvDbObject {
 public:
  KV_RX_CLASS(SampleObject, KvDbObject);

  explicit SampleObject(SampleValues sampleValues = {}) : values(std::move(sampleValues)) {}

  void modified(const KvDbObject&) override { log.push_back("modified"); }
  void decomposeForSave(KvDb::FileType, KvDb::KvDbDwgVersion version) override;
  void composeForLoad(KvDb::FileType, KvDb::KvDbDwgVersion version, KvDbAuditInfo*) override;

  KV_FILED_FIELDS;

  SampleValues values;
  KvDbObjectId friendId;
  KvDbObjectId ownedId;
  // Written after the fields, and not read.
  std::vector<KvDxfGroup> extraGroups;
  bool sawErasedFriend = false;

  // What happened to any of them.
  static inline std::vector<std::string> log;
};

class SampleEntity : public KvDbEntity {
 public:
  KV_RX_CLASS(SampleEntity, KvDbEntity);

  KV_FILED_FIELDS;

  int number = 0;
};

// The two classes are registered while one of these lives.
struct SampleClasses {
  SampleClasses();
  ~SampleClasses();
};

// The message of the KvError that `action` throws; empty when it throws none.
std::string errorOf(const std::function<void()>& action);
