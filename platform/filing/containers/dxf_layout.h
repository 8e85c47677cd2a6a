#pragma once

// The frame of a DXF file, as its reader and its writer know it.
//
// The header starts with the release of the format that other programs read, the two versions, the next free handle
// and the one for other programs. An object's record is its type, its handle and its fields. Objects list what they
// own, so the frame round tables, blocks and sub-entities is there for other programs.
//
// The records of the frame that other programs expect to have handles, a block's start and end and the end of a
// sequence, stand for no object. They take handles from the next free one on, the same ones at each save, and the seed
// for other programs comes after them.

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "base/rx_object.h"

namespace filing::dxf {

inline constexpr int kRecordCode = 0;
inline constexpr int kTextCode = 1;
inline constexpr int kNameCode = 2;
inline constexpr int kHandleCode = 5;
// A dimension style's record has its handle in this group.
inline constexpr int kDimStyleHandleCode = 105;
inline constexpr int kOwnerCode = 330;
inline constexpr int kVariableCode = 9;
inline constexpr int kVersionCode = 90;

// Readers look for the release first: without it they take a file for the oldest one and read little of it. Every
// version of the host follows the same release.
inline constexpr std::string_view kReleaseVariable = "$ACADVER";
inline constexpr std::string_view kRelease = "AC1032";
inline constexpr std::string_view kVersionVariable = "$KVFILEVERSION";
inline constexpr std::string_view kMaintenanceVersionVariable = "$KVMAINTENANCEVERSION";
inline constexpr std::string_view kHandleSeedVariable = "$KVNEXTHANDLE";
// Files written before the header named the release start with the versions, and end the frame of the header with
// the host's seed.
inline constexpr std::string_view kReadersHandleSeedVariable = "$HANDSEED";

inline constexpr std::string_view kSection = "SECTION";
inline constexpr std::string_view kSectionEnd = "ENDSEC";
inline constexpr std::string_view kClass = "CLASS";
inline constexpr std::string_view kTable = "TABLE";
inline constexpr std::string_view kTableEnd = "ENDTAB";
inline constexpr std::string_view kBlock = "BLOCK";
inline constexpr std::string_view kBlockEnd = "ENDBLK";
inline constexpr std::string_view kSequenceEnd = "SEQEND";
inline constexpr std::string_view kFileEnd = "EOF";
inline constexpr std::string_view kDimStyle = "DIMSTYLE";
inline constexpr std::string_view kBlockBeginMarker = "ZeRiBlockBegin";
inline constexpr std::string_view kBlockEndMarker = "ZeRiBlockEnd";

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
