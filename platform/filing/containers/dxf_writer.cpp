/*
 * Writes a drawing, as laid out by a SavePlan, as DXF text. Objects file their fields into the
 * shared m_fields, and flushFields() moves these to the text behind the record's type and handle.
 * m_written keeps an object from being written twice, so the order of the sections decides where
 * it goes, and the last section takes what is left. Around the objects stands a frame of block
 * starts, block ends, sequence ends and empty dimension blocks, whose handles count up from the
 * drawing's handle seed without changing the drawing. The header is written last, once these
 * handles are used up, and is then moved to the front.
 */
#include <algorithm>
#include <unordered_set>

#include "database/block_table.h"
#include "database/style_tables.h"
#include "entities/dimensions/dimension.h"
#include "entities/entity.h"
#include "filing/containers/dxf_layout.h"
#include "filing/containers/dxf_text.h"
#include "filing/containers/messages.h"
#include "filing/containers/save_plan.h"
#include "filing/filed_class.h"
#include "filing/proxy.h"
#include "filing/record_writer.h"

namespace filing {

namespace {

using namespace dxf;

class DxfWriter {
 public:
  explicit DxfWriter(const SavePlan& plan)
      : m_plan(plan), m_database(plan.database()), m_text(m_database), m_fields(plan.makeFiler<KvDbDxfFiler>()) {
    m_written.reserve(plan.ids().size());
    // Kept in the order of the plan's classes, because writeObject() looks the type up by class
    // index.
    for (const auto& entry : plan.classes()) m_typeOfClass.push_back(entry.filed.dxfName.toUtf8());
    for (const KvDbObjectId id : plan.ids()) {
      const auto entity = open<KvDbEntity>(id);
      // Collects the entities that another entity owns, so that writeEntitiesOf() can put them
      // straight after their owner.
      if (entity && entity->ownerId().isKindOf(KvDbEntity::desc())) m_subentities[entity->ownerId()].push_back(id);
    }
  }

  std::string write() {
    // The tables have to come before the blocks, as writeTables() fills the m_dimensionBlocks that
    // writeBlocks() reads. The other objects have to come last, or they would take in entities
    // that belong in an earlier section.
    writeSection(kClassesSection, &DxfWriter::writeClasses);
    writeSection(kTablesSection, &DxfWriter::writeTables);
    writeSection(kBlocksSection, &DxfWriter::writeBlocks);
    writeSection(kEntitiesSection, &DxfWriter::writeSpaces);
    writeSection(kObjectsSection, &DxfWriter::writeOtherObjects);
    m_text.writeText(kRecordCode, kFileEnd);
    // The header comes first, but names the seed for other programs, which follows the handles of the frame.
    const std::size_t sectionsSize = m_text.size();
    writeSection(kHeaderSection, &DxfWriter::writeHeader);
    std::string text = m_text.releaseText();
    // The text is sections, then header; the rotation makes the header's first character the first
    // of all. With 900 bytes of sections and 100 of header, byte 900 moves to 0 and byte 0 to 100,
    // and the end-of-file record stays last.
    std::ranges::rotate(text, text.begin() + static_cast<std::ptrdiff_t>(sectionsSize));
    return text;
  }

 private:
  void writeSection(std::string_view name, void (DxfWriter::*writeContents)()) {
    m_text.writeText(kRecordCode, kSection);
    m_text.writeText(kNameCode, name);
    (this->*writeContents)();
    m_text.writeText(kRecordCode, kSectionEnd);
  }

  // The reader's scanHeader() expects these variables in just this order, before the header's own
  // fields.
  void writeHeader() {
    m_text.writeText(kVariableCode, kReleaseVariable);
    m_text.writeText(kTextCode, kRelease);
    m_text.writeText(kVariableCode, kVersionVariable);
    m_text.writeInteger(kVersionCode, m_plan.format().version);
    m_text.writeText(kVariableCode, kMaintenanceVersionVariable);
    m_text.writeInteger(kVersionCode, m_plan.format().maintenanceVersion);
    m_text.writeText(kVariableCode, kHandleSeedVariable);
    // This seed and the readers' one below enclose the handles of the frame, which lets the reader
    // tell frame records from blocks of the drawing.
    m_text.writeHandle(kHandleCode, m_database.handleSeed());
    m_text.writeText(kVariableCode, kReadersHandleSeedVariable);
    m_text.writeHandle(kHandleCode, m_nextFrameHandle);
    runInContext([] { return std::string("the header"); }, [&] { return m_database.header().dxfOutFields(m_fields); });
    flushFields();
  }

  void writeClasses() {
    DxfRecordWriter out(m_fields);
    for (const auto& [filed, isDeclared] : m_plan.classes()) {
      // Classes that are not declared still count in the numbering that writeObject() uses.
      if (!isDeclared) continue;
      m_text.writeText(kRecordCode, kClass);
      KvDbFiledClass::fileFields(filed, out);
      flushFields();
    }
  }

  void writeTables() {
    const KvDbDatabaseRoots& roots = m_database.roots();
    for (const KvDbObjectId tableId : {roots.linetypeTable, roots.layerTable, roots.dimStyleTable, roots.blockTable}) {
      writeObject(tableId);
      for (const KvDbObjectId id : openOrThrow<KvDbSymbolTable>(tableId)->recordIds()) writeObject(id);
      // Has to come before the table's end, so that the extra records belong to the block table.
      if (tableId == roots.blockTable) writeDimensionBlockRecords(tableId);
      m_text.writeText(kRecordCode, kTableEnd);
    }
  }

  // Readers require of each dimension a block of its lines and arrows; this host draws none, so each block is empty
  // and stands for no object.
  void writeDimensionBlockRecords(KvDbObjectId blockTableId) {
    // Goes through all objects of the plan, so dimensions inside blocks get their empty block as
    // well.
    for (const KvDbObjectId id : m_plan.ids()) {
      const auto dimension = open<KvDbDimension>(id);
      if (!dimension) continue;
      const KvDbHandle handle = m_nextFrameHandle++;
      // Kept for writeBlocks(), which gives each of these records its block start and block end.
      m_dimensionBlocks.push_back({dimension->geometryBlockName(), handle});
      m_text.writeText(kRecordCode, KvDbFiledClass::dxfNameOf(*KvDbBlockTableRecord::desc()).toUtf8());
      m_text.writeHandle(kHandleCode, handle);
      m_text.writeHandle(kOwnerCode, blockTableId.handle());
      DxfRecordWriter out(m_fields);
      // The reader's isFrameRecord() knows the record by exactly these groups: owner, two markers
      // and name. With another field or another order it would come back as a block of the
      // drawing.
      out.marker(KvDbSymbolTableRecord::desc()->name());
      out.marker(KvDbBlockTableRecord::desc()->name());
      out.string(2, m_dimensionBlocks.back().name);
      flushFields();
    }
  }

  void writeBlocks() {
    for (const KvDbObjectId id : m_plan.ids()) {
      const auto block = open<KvDbBlockTableRecord>(id);
      if (!block) continue;
      writeBlockStart(block->name(), block->isAnonymous(), id.handle());
      // The entities of the two spaces are left for writeSpaces(). Written here, they would count
      // as done and be absent from the entities section.
      if (id != m_database.modelSpaceId() && id != m_database.paperSpaceId()) writeEntitiesOf(id);
      writeBlockEnd(id.handle());
    }
    for (const auto& [name, recordHandle] : m_dimensionBlocks) {
      writeBlockStart(name, true, recordHandle);
      writeBlockEnd(recordHandle);
    }
  }

  void writeBlockStart(const KvString& name, bool isAnonymous, KvDbHandle recordHandle) {
    // The fields are only gathered here; writeFrameRecord() puts the type, handle, owner and
    // entity marker in front of them and empties m_fields.
    DxfRecordWriter out(m_fields);
    out.string(8, layerZeroNameStr);
    out.marker(KvString::fromUtf8(kBlockBeginMarker));
    out.string(2, name);
    out.int16(70, isAnonymous);
    out.point(10, KvGePoint3d());
    out.string(3, name);
    out.string(1, KvString());
    writeFrameRecord(kBlock, recordHandle);
  }

  void writeBlockEnd(KvDbHandle recordHandle) {
    DxfRecordWriter out(m_fields);
    out.string(8, layerZeroNameStr);
    out.marker(KvString::fromUtf8(kBlockEndMarker));
    writeFrameRecord(kBlockEnd, recordHandle);
  }

  // A record of the frame, with the fields that `m_fields` holds after those that every entity has.
  void writeFrameRecord(std::string_view type, KvDbHandle ownerHandle) {
    m_text.writeText(kRecordCode, type);
    // Uses up one handle for each record, so the header's second seed is right only after the last
    // call.
    m_text.writeHandle(kHandleCode, m_nextFrameHandle++);
    m_text.writeHandle(kOwnerCode, ownerHandle);
    m_text.writeText(KvDbDxfFiler::kSubclassMarkerCode, KvDbEntity::desc()->name().toUtf8());
    flushFields();
  }

  void writeSpaces() {
    writeEntitiesOf(m_database.modelSpaceId());
    writeEntitiesOf(m_database.paperSpaceId());
  }

  void writeEntitiesOf(KvDbObjectId blockId) {
    for (const KvDbObjectId id : openOrThrow<KvDbBlockTableRecord>(blockId)->entityIds()) {
      // An entity that already has its record is passed over together with its subentities, which
      // would otherwise get a second sequence end.
      if (!writeObject(id)) continue;
      const auto subentities = m_subentities.find(id);
      if (subentities == m_subentities.end()) continue;
      for (const KvDbObjectId subentityId : subentities->second) writeObject(subentityId);
      DxfRecordWriter out(m_fields);
      // The sequence end is put on the layer of the entity that it closes.
      out.string(8, openOrThrow<KvDbEntity>(id)->layer());
      writeFrameRecord(kSequenceEnd, id.handle());
    }
  }

  void writeOtherObjects() {
    // Objects written in earlier sections are still among these ids; writeObject() passes over
    // them.
    for (const KvDbObjectId id : m_plan.ids()) writeObject(id);
  }

  // Does nothing, and answers false, for an object that has its record already or is no part of this drawing.
  bool writeObject(KvDbObjectId id) {
    // insert() both tests and marks, so the object counts as written from here on, before its
    // record is made.
    if (id.database() != &m_database || !m_written.insert(id).second) return false;
    m_plan.writeRecord(id, [&](const KvDbObject& object, int classIndex) {
      const std::string& type = m_typeOfClass[classIndex];
      // The fields are gathered before anything goes into the text, so that requireRecognisable()
      // can look at the markers and a failure here leaves no half-begun record.
      KV_RETURN_IF_FAILED(object.dxfOutFields(m_fields));
      // Done once for each class, on the first of its objects to be written.
      if (m_checkedClasses.insert(classIndex).second) requireRecognisable(object, type);
      writeRecordType(type);
      m_text.writeHandle(type == kDimStyle ? kDimStyleHandleCode : kHandleCode, id.handle());
      flushFields();
      return Kvsys::eOk;
    });
    return true;
  }

  // Takes the suffix off a table's type and writes the rest as the table's name, from which the
  // reader's takeTableName() builds the type again.
  void writeRecordType(std::string_view type) {
    if (!type.ends_with(kTableSuffix)) return m_text.writeText(kRecordCode, type);
    type.remove_suffix(kTableSuffix.size());
    m_text.writeText(kRecordCode, kTable);
    m_text.writeText(kNameCode, type);
  }

  // Otherwise the record would come back as an object of another class.
  void requireRecognisable(const KvDbObject& object, std::string_view type) const {
    // Objects with proxy data are exempt from the comparison.
    if (KvDbProxyData::of(object)) return;
    std::vector<KvString> markers;
    for (const KvDxfGroup& group : m_fields.groups()) {
      if (group.code == KvDbDxfFiler::kSubclassMarkerCode) markers.push_back(group.asString());
    }
    // Makes the same choice from the same markers as the reader does when classes share a type,
    // and compares the result with the object's real class.
    if (RecordTypes::choose(m_recordTypes.classesOf(type), markers) != object.isA()) {
      throw KvError(Kvsys::eAmbiguousInput,
                    "its class shares the record type and writes no subclass marker of its own");
    }
  }

  void flushFields() {
    for (const KvDxfGroup& group : m_fields.groups()) m_text.write(group);
    // The filer serves every record in turn, so groups left in it would end up in the next one.
    m_fields.clear();
  }

  const SavePlan& m_plan;
  const KvDbDatabase& m_database;
  DxfTextWriter m_text;
  KvDbDxfFiler m_fields;
  const RecordTypes m_recordTypes;
  std::vector<std::string> m_typeOfClass;
  std::unordered_set<int> m_checkedClasses;
  std::unordered_map<KvDbObjectId, std::vector<KvDbObjectId>> m_subentities;  // by owner
  std::unordered_set<KvDbObjectId> m_written;
  // Initialised from m_database, which must therefore be declared before it.
  KvDbHandle m_nextFrameHandle = m_database.handleSeed();
  struct DimensionBlock {
    KvString name;
    KvDbHandle recordHandle;
  };
  std::vector<DimensionBlock> m_dimensionBlocks;
};

}  // namespace

std::string writeDxf(const SavePlan& plan) { return DxfWriter(plan).write(); }

}  // namespace filing
