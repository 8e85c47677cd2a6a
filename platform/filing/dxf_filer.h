#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "base/string.h"
#include "database/object_id.h"
#include "filing/filer.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"

using KvBytes = std::vector<std::uint8_t>;

// A group code and its value. A point or vector is one group here, though its text is three, or two for a point in a
// plane. What is read from a file is always a point in space, whose z is 0 when the file had none.
struct KvDxfGroup {
  int code = 0;
  std::variant<std::int64_t, double, KvString, KvGePoint3d, KvDbObjectId, KvBytes, KvGePoint2d> value;

  // Integers and reals convert into each other, and so do the two kinds of point (a z of 0 is added or dropped); a
  // value of another kind reads as zero or empty.
  std::int64_t asInteger() const;
  double asDouble() const;
  KvString asString() const;
  KvGePoint3d asPoint() const;
  KvGePoint2d asPoint2d() const;
  KvDbObjectId asObjectId() const;
  KvBytes asBytes() const;

  bool operator==(const KvDxfGroup&) const = default;
};

// A record as a row of groups. Writing appends; reading starts at the first group. Records are best filed through
// DxfRecordReader and DxfRecordWriter.
class KvDbDxfFiler : public KvDbFiler {
 public:
  static constexpr int kSubclassMarkerCode = 100;

  explicit KvDbDxfFiler(KvDb::FilerType type, KvDbDatabase* database = nullptr,
                        KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion, int maintenanceVersion = 0)
      : KvDbFiler(type, database, version, maintenanceVersion) {}

  void write(KvDxfGroup group);
  void wrSubclassMarker(const KvString& name) { write({kSubclassMarkerCode, name}); }
  void wrObjectId(int code, KvDbObjectId id) { write({code, id}); }

  // The next group without taking it; null at the end of the record.
  const KvDxfGroup* peekGroup() const { return atEnd() ? nullptr : &m_groups[m_position]; }
  // Takes the next group and answers its code. Throws eEndOfData at the end of the record.
  int nextGroup();
  // The group taken last.
  const KvDxfGroup& currentGroup() const;
  // Gives the group taken last back.
  void pushBackGroup();
  // Takes the next group if it is this marker.
  bool atSubclassMarker(const KvString& name);

  bool atEnd() const { return m_position == m_groups.size(); }
  void rewind() { m_position = 0; }
  // The index of the next group in groups().
  std::size_t position() const { return m_position; }
  const std::vector<KvDxfGroup>& groups() const { return m_groups; }
  // Replaces the data and rewinds.
  void setGroups(std::vector<KvDxfGroup> groups);
  // Empties the filer for the next record, and keeps its memory.
  void clear() {
    m_groups.clear();
    rewind();
  }

 private:
  std::vector<KvDxfGroup> m_groups;
  std::size_t m_position = 0;
};
