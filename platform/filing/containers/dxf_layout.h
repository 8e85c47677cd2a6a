#pragma once

// The frame of a DXF file, as its reader and its writer know it.
//
// The header starts with the two versions and the next free handle. An object's record is its type, its handle and its
// fields. Objects list what they own, so the frame round tables, blocks and sub-entities is there for other programs.

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "base/rx_object.h"

namespace filing::dxf {

inline constexpr int kRecordCode = 0;
inline constexpr int kNameCode = 2;
inline constexpr int kHandleCode = 5;
inline constexpr int kVariableCode = 9;
inline constexpr int kVersionCode = 90;

inline constexpr std::string_view kVersionVariable = "$KVFILEVERSION";
inline constexpr std::string_view kMaintenanceVersionVariable = "$KVMAINTENANCEVERSION";
inline constexpr std::string_view kHandleSeedVariable = "$KVNEXTHANDLE";

inline constexpr std::string_view kSection = "SECTION";
inline constexpr std::string_view kSectionEnd = "ENDSEC";
inline constexpr std::string_view kClass = "CLASS";
inline constexpr std::string_view kTable = "TABLE";
inline constexpr std::string_view kTableEnd = "ENDTAB";
inline constexpr std::string_view kBlock = "BLOCK";
inline constexpr std::string_view kBlockEnd = "ENDBLK";
inline constexpr std::string_view kSequenceEnd = "SEQEND";
inline constexpr std::string_view kFileEnd = "EOF";

// The class "LAYER_TABLE" is filed as a TABLE with the name LAYER.
inline constexpr std::string_view kTableSuffix = "_TABLE";

inline constexpr std::string_view kHeaderSection = "HEADER";
inline constexpr std::string_view kClassesSection = "CLASSES";
inline constexpr std::string_view kTablesSection = "TABLES";
inline constexpr std::string_view kBlocksSection = "BLOCKS";
inline constexpr std::string_view kEntitiesSection = "ENTITIES";
inline constexpr std::string_view kObjectsSection = "OBJECTS";

// The registered classes by record type. Some share one, such as the kinds of polyline.
class RecordTypes {
 public:
  RecordTypes();

  // Oldest first.
  std::span<const KvRxClass* const> classesOf(std::string_view type) const;
  // The class that the last of a record's subclass markers names; the oldest when none does.
  static const KvRxClass* choose(std::span<const KvRxClass* const> classes, std::span<const KvString> markers);

 private:
  std::map<std::string, std::vector<const KvRxClass*>, std::less<>> m_classes;
};

}  // namespace filing::dxf
