#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/string.h"
#include "database/object_id.h"
#include "filing/filer.h"
#include "geometry/point3d.h"

using KvBytes = std::vector<std::uint8_t>;

// A record as a row of typed binary items. Writing appends; reading starts at the first item, and answers nothing,
// without moving on, when the next item is of another type or the data has ended. Records are best filed through
// DwgRecordReader and DwgRecordWriter.
//
// The item types are bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, double, KvString, KvGePoint3d,
// KvGeVector3d and KvBytes, and the four kinds of id. A file filer stores an id as its handle.
class KvDbDwgFiler : public KvDbFiler {
 public:
  explicit KvDbDwgFiler(KvDb::FilerType type, KvDbDatabase* database = nullptr,
                        KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion, int maintenanceVersion = 0)
      : KvDbFiler(type, database, version, maintenanceVersion) {}

  template <class T>
  void write(const std::type_identity_t<T>& value);
  void writeId(KvDb::ReferenceType type, KvDbObjectId id);

  template <class T>
  std::optional<T> read();
  std::optional<KvDbObjectId> readId(KvDb::ReferenceType type);

  // An item of type KvBytes without the copy: how a container holds a record. The view lasts while the data does.
  void writeBlock(std::string_view block);
  std::optional<std::string_view> readBlock();

  bool atEnd() const { return m_position == m_bytes.size(); }
  void rewind() { m_position = 0; }
  // Where the next item starts in bytes().
  std::size_t position() const { return m_position; }
  const std::string& bytes() const { return m_bytes; }
  // Replaces the data and rewinds. Only a file filer may be given bytes from outside.
  void setBytes(std::string_view bytes);
  // Takes all that is not read yet, as it is.
  std::string_view takeRest();
  // Appends items that another file filer has written.
  void appendItems(std::string_view items) { m_bytes += items; }
  // Hands the data over and is then empty.
  std::string releaseBytes();

  // These go through all the ids of the record, as far as it is well formed.
  void forEachId(const std::function<void(KvDbObjectId, KvDb::ReferenceType)>& visit) const;
  void replaceIds(const std::function<KvDbObjectId(KvDbObjectId, KvDb::ReferenceType)>& replacement);
  // Gives each id a new value without looking at the old one, which may be a handle of another drawing.
  void overwriteIds(const std::function<KvDbObjectId()>& nextId);

 private:
  std::optional<std::string_view> take(std::uint8_t tag);
  std::uint64_t encode(KvDbObjectId id) const;
  KvDbObjectId decode(std::string_view payload) const;
  void overwriteId(std::string_view payload, KvDbObjectId id);

  std::string m_bytes;
  std::size_t m_position = 0;
};
