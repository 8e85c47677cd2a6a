/*
 * Reads a drawing from DXF text in two steps. The scan walks the sections in a fixed order, takes
 * the versions and handle seeds from the header, and notes for the records that it keeps a class,
 * a handle and the stretch of text with their groups. Later, readHeader() and readFields() decode
 * one stretch at a time into the shared m_fields, from which the header or the object takes its
 * fields. The stretches are views, so the text has to outlive the reader.
 */
#include <algorithm>
#include <map>

#include "base/scope_guard.h"
#include "database/block_table.h"
#include "entities/entity.h"
#include "filing/containers/container_reader.h"
#include "filing/containers/dxf_layout.h"
#include "filing/containers/dxf_text.h"
#include "filing/dxf_code.h"
#include "filing/filed_class.h"
#include "filing/record_reader.h"

namespace filing {

namespace {

using namespace dxf;

class DxfReader final : public ContainerReader {
 public:
  explicit DxfReader(std::string_view text) : m_text(text) {}

 private:
  // The groups up to the next record type, as text.
  struct Groups {
    std::string_view text;
    std::size_t line = 0;
  };

  void scan() override {
    runInContext([&] { return placeOfScan(); }, [&] { return scanSections(); });
    // The versions are known only once the header has been scanned. Until then the filer built by
    // default serves the records of the classes section.
    m_fields = KvDbDxfFiler(KvDb::kFileFiler, m_database.get(), m_format.version, m_format.maintenanceVersion);
  }

  Kvsys::ErrorStatus scanSections() {
    m_text.advance();
    scanSection(kHeaderSection, [&] { scanHeader(); });
    scanSection(kClassesSection, [&] {
      while (!atSectionEnd()) scanClass();
    });
    // Each of these sections has to be there, in this order, even when it holds no record.
    for (const auto name : {kTablesSection, kBlocksSection, kEntitiesSection, kObjectsSection}) {
      scanSection(name, [&] {
        while (!atSectionEnd()) scanRecord();
      });
    }
    expect(kRecordCode, kFileEnd);
    if (m_text.code() != DxfTextReader::kEnd) throw KvError(Kvsys::eDamagedFile, "the file goes on after its end");
    return Kvsys::eOk;
  }

  void scanSection(std::string_view name, auto scanContents) {
    expect(kRecordCode, kSection);
    // Checked before expect(), so that a file from another program is refused as such and not for
    // an unexpected group.
    if (name == kHeaderSection && !m_text.isAt(kNameCode, name)) refuseForeignFile(m_text);
    expect(kNameCode, name);
    // When the contents throw, the name stays set, and placeOfScan() can put it into the message.
    m_section = name;
    scanContents();
    expect(kRecordCode, kSectionEnd);
    m_section = {};
  }

  void scanHeader() {
    m_format.type = KvDb::kDxfFile;
    const bool namesTheRelease = m_text.isAt(kVariableCode, kReleaseVariable);
    if (namesTheRelease) {
      m_text.advance();
      require(m_text.code() == kTextCode, "the release");
      // The copy looks one group ahead while m_text stays on the release. If another variable
      // follows, the file is refused as foreign before its release is compared.
      DxfTextReader next = m_text;
      next.advance();
      if (!next.isAt(kVariableCode, kVersionVariable)) refuseForeignFile(next);
      if (m_text.value() != kRelease) {
        throw KvError(Kvsys::eUnsupportedVersion,
                      "release " + shown(m_text.value()) + " is not the one that this host writes");
      }
      m_text.advance();
    }
    // A file that does not name its release has to begin with this variable.
    if (!m_text.isAt(kVariableCode, kVersionVariable)) refuseForeignFile(m_text);
    m_text.advance();
    require(m_text.code() == kVersionCode, "the file version");
    m_format.version = checkedVersion(m_text.integer());
    m_text.advance();

    expect(kVariableCode, kMaintenanceVersionVariable);
    require(m_text.code() == kVersionCode, "the maintenance version");
    m_format.maintenanceVersion = static_cast<int>(m_text.integer());
    m_text.advance();

    expect(kVariableCode, kHandleSeedVariable);
    require(m_text.code() == kHandleCode, "a handle");
    takeHandleSeed(m_text.handle());
    m_text.advance();
    if (namesTheRelease) {
      // The handles between the two belong to the frame, which is made anew at each save.
      expect(kVariableCode, kReadersHandleSeedVariable);
      // Without this seed the field stays 0, and isFrameRecord() then takes no record for one of
      // the frame.
      m_readersHandleSeed = takeHandle();
    }
    // What is left of the section stays text until readHeader() decodes it.
    m_header = skipGroups();
  }

  void scanClass() {
    expect(kRecordCode, kClass);
    m_fields.clear();
    // The loop also stops at the end of the text, as kEnd is below the record code; the next
    // expect() then reports it.
    for (int code = m_text.code(); code > kRecordCode; code = m_text.code()) {
      // An id would take its handle before the record that has it.
      require(!KvDxfCode::isObjectId(KvDxfCode::_getType(code)), "a field of a class");
      m_fields.write(m_text.takeGroup(*m_database));
    }
    KvDbFiledClass filed;
    DxfRecordReader in(m_fields);
    KvDbFiledClass::fileFields(filed, in);
    require(in.ok(), "a field of a class");
    // When a name is declared twice, emplace() keeps the first declaration.
    m_declaredClasses.emplace(filed.dxfName.toUtf8(), filed);
  }

  void scanRecord() {
    require(m_text.code() == kRecordCode, "a record");
    m_type = m_text.value();
    m_text.advance();
    // These only bracket other records. They are passed over with their handles, while the records
    // between them are scanned like the rest.
    if (m_type == kTableEnd || m_type == kBlock || m_type == kBlockEnd || m_type == kSequenceEnd) {
      skipGroups();
    } else {
      if (m_type == kTable) takeTableName();
      m_handle = takeHandle(m_type == kDimStyle ? kDimStyleHandleCode : kHandleCode);
      const Groups groups = skipGroups();
      // The frame check comes first, so that a record passed over makes no entry for its class.
      if (!isFrameRecord(groups)) m_records.push_back({&classOfRecord(groups), m_handle, groups.text, groups.line});
    }
    // Reached only on success: after a throw both values are still there for placeOfScan() to name
    // the record at fault.
    m_type.clear();
    m_handle = 0;
  }

  // The frame gives each dimension the record of an empty block, with a handle from the next free one on, for readers
  // that require one. Only a record of just that form and place is passed over: where damage has lowered the next
  // handle, a block of the drawing is read, or refused, but not lost.
  bool isFrameRecord(const Groups& groups) const {
    // The range includes the lower seed but not the upper one: with seeds 50 and 58, handles 50 to
    // 57 qualify.
    if (m_section != kTablesSection || m_handle < m_handleSeed || m_handle >= m_readersHandleSeed ||
        m_type != KvDbFiledClass::dxfNameOf(*KvDbBlockTableRecord::desc()).toUtf8()) {
      return false;
    }
    DxfTextReader text(groups.text);
    const auto next = [&](int code) {
      text.advance();
      return text.code() == code;
    };
    // Each next() moves on by one group, and && runs from left to right, so the record has to hold
    // the owner, two markers and the name, in that order, and then end. One group more makes it an
    // ordinary block. The writer's writeDimensionBlockRecords() has to keep to this form.
    return next(kOwnerCode) && next(KvDbDxfFiler::kSubclassMarkerCode) &&
           text.text() == KvDbSymbolTableRecord::desc()->name() && next(KvDbDxfFiler::kSubclassMarkerCode) &&
           text.text() == KvDbBlockTableRecord::desc()->name() && next(kNameCode) && next(DxfTextReader::kEnd);
  }

  // A table's record type in the file is the same for all tables, so the type to look up is made
  // from the table's name and the suffix. The writer's writeRecordType() does the reverse.
  void takeTableName() {
    require(m_text.code() == kNameCode, "the name of a table");
    m_type = m_text.value();
    m_type += kTableSuffix;
    m_text.advance();
  }

  // Files written before a dimension style's record had its handle where other programs look for it have it in the
  // usual group.
  KvDbHandle takeHandle(int code = kHandleCode) {
    require(m_text.code() == code || m_text.code() == kHandleCode, "a handle");
    const KvDbHandle handle = m_text.handle();
    m_text.advance();
    return handle;
  }

  // Starts at the current group and stops before the next record type, so a record without groups
  // gives an empty view. The end of the text stops the loop too, and is then refused.
  Groups skipGroups() {
    const char* const start = m_text.position();
    const std::size_t line = m_text.line();
    while (m_text.code() > kRecordCode) m_text.advance();
    require(m_text.code() == kRecordCode, "a record");
    return {{start, m_text.position()}, line};
  }

  // A single class for the type is taken as it is; the markers are read only when several classes
  // share the type. Records of one class share one entry.
  const RecordClass& classOfRecord(const Groups& groups) {
    const auto classes = m_recordTypes.classesOf(m_type);
    if (classes.empty()) return unknownClass(groups);
    const KvRxClass* const rxClass = classes.size() == 1 ? classes[0] : RecordTypes::choose(classes, markersOf(groups));
    // The reference is to the map's own slot, so filling it also stores it. The slots point into
    // m_classes, whose entries must therefore stay where they are as it grows.
    const RecordClass*& known = m_knownClasses[rxClass];
    if (!known) known = &m_classes.emplace_back(KvDbFiledClass::of(*rxClass, m_format.version), rxClass);
    return *known;
  }

  // Records of a type that the host does not know share one entry per type name, which has no
  // class. A declaration from the classes section is preferred. Without one, the first record of
  // the type decides for the later ones too: they count as entities if it has the entity marker.
  const RecordClass& unknownClass(const Groups& groups) {
    const RecordClass*& unknown = m_unknownClasses[m_type];
    if (unknown) return *unknown;
    KvDbFiledClass filed{.dxfName = KvString::fromUtf8(m_type)};
    if (const auto declared = m_declaredClasses.find(m_type); declared != m_declaredClasses.end()) {
      filed = declared->second;
    } else {
      filed.isEntity = std::ranges::count(markersOf(groups), KvDbEntity::desc()->name()) > 0;
    }
    unknown = &m_classes.emplace_back(std::move(filed), nullptr);
    return *unknown;
  }

  static std::vector<KvString> markersOf(const Groups& groups) {
    std::vector<KvString> markers;
    DxfTextReader text(groups.text);
    for (text.advance(); text.code() != DxfTextReader::kEnd; text.advance()) {
      if (text.code() == KvDbDxfFiler::kSubclassMarkerCode) markers.push_back(text.text());
    }
    return markers;
  }

  // Other programs write their own records, and none of the host's; reading on would fail somewhere in the middle.
  [[noreturn]] static void refuseForeignFile(const DxfTextReader& text) {
    if (text.code() == DxfTextReader::kEnd) throw KvError(Kvsys::eEndOfData, "the file ends too early");
    throw KvError(Kvsys::eUnsupportedVersion,
                  "another program wrote this DXF file; this host reads only the DXF files that it writes");
  }

  bool atSectionEnd() const { return m_text.isAt(kRecordCode, kSectionEnd); }

  void expect(int code, std::string_view value) {
    require(m_text.isAt(code, value), value);
    m_text.advance();
  }

  void require(bool isThere, std::string_view what) const {
    if (isThere) return;
    // Checked first, because at the end value() still holds the value of the last group.
    if (m_text.code() == DxfTextReader::kEnd) throw KvError(Kvsys::eEndOfData, "the file ends too early");
    throw KvError(Kvsys::eUnexpectedDxfRecord, "expected " + std::string(what) + ", found group " +
                                                   std::to_string(m_text.code()) + " \"" + shown(m_text.value()) + '"');
  }

  std::string placeOfScan() const {
    const std::string line = placeName(m_text.line());
    if (!m_type.empty()) return line + ", record " + shown(m_type) + (m_handle != 0 ? " " + hexOf(m_handle) : "");
    return m_section.empty() ? line : line + ", section " + std::string(m_section);
  }

  Kvsys::ErrorStatus readHeader() override {
    return readWhole(m_header, [&] { return m_database->header().dxfInFields(m_fields); });
  }

  Kvsys::ErrorStatus readFields(const Record& record, KvDbObject& object) override {
    return readWhole({record.data, record.place}, [&] { return object.dxfInFields(m_fields); });
  }

  // Decodes the groups, lets `read` take them from m_fields, and passes requireAllRead() both the
  // status and whether the groups were used up.
  Kvsys::ErrorStatus readWhole(const Groups& groups, auto read) {
    decode(groups);
    // Runs on a throw as well, so that m_place gets the line of the group at which reading
    // stopped.
    const KvScopeExit noteProgress([&] { m_place = m_lineOfGroup[m_fields.position()]; });
    const Kvsys::ErrorStatus status = read();
    return requireAllRead(status, m_fields.atEnd());
  }

  void decode(const Groups& groups) {
    DxfTextReader text(groups.text, groups.line);
    // Declared after `text`, so that it runs while `text` still exists.
    const KvScopeExit noteProgress([&] { m_place = text.line(); });
    m_fields.clear();
    m_lineOfGroup.assign(1, groups.line);
    for (text.advance(); text.code() != DxfTextReader::kEnd; m_lineOfGroup.push_back(text.line())) {
      m_fields.write(text.takeGroup(*m_database));
    }
  }

  std::string placeName(std::size_t place) const override { return "line " + std::to_string(place); }

  DxfTextReader m_text;
  // Where the scan is.
  std::string_view m_section;
  std::string m_type;
  KvDbHandle m_handle = 0;
  // The frame's handles lie from the host's next handle to this one; none in files that do not name the release.
  KvDbHandle m_readersHandleSeed = 0;

  const RecordTypes m_recordTypes;
  std::map<std::string, KvDbFiledClass> m_declaredClasses;
  std::map<const KvRxClass*, const RecordClass*> m_knownClasses;
  std::map<std::string, const RecordClass*> m_unknownClasses;

  Groups m_header;
  KvDbDxfFiler m_fields{KvDb::kFileFiler};
  std::vector<std::size_t> m_lineOfGroup;  // and of the end of the record
};

}  // namespace

std::unique_ptr<ContainerReader> makeDxfReader(std::string_view text) { return std::make_unique<DxfReader>(text); }

}  // namespace filing
