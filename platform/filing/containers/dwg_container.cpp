// The binary container is itself a row of DWG items:
//
//   signature (bare bytes)
//   version, maintenance version, next free handle
//   the header, as a block
//   the counted list of classes
//   the counted list of records: class index, handle and the fields as a block

#include "base/scope_guard.h"
#include "filing/containers/container_reader.h"
#include "filing/containers/save_plan.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace filing {

namespace {

// The line ends give away a file that was copied as text.
constexpr std::string_view kSignature = "Kv drawing\r\n\x1A\n";

class DwgReader final : public ContainerReader {
 public:
  explicit DwgReader(std::string_view bytes) : m_isDrawing(bytes.starts_with(kSignature)) {
    if (m_isDrawing) m_file.setBytes(bytes.substr(kSignature.size()));
  }

 private:
  void scan() override {
    runInContext([&] { return placeName(m_place); }, [&] { return scanFile(); });
    m_fields = KvDbDwgFiler(KvDb::kFileFiler, m_database.get(), m_format.version, m_format.maintenanceVersion);
  }

  Kvsys::ErrorStatus scanFile() {
    if (!m_isDrawing) throw KvError(Kvsys::eDamagedFile, "it is not a DWG file of this host");
    m_format.version = checkedVersion(take<std::int16_t>("the file version"));
    m_format.maintenanceVersion = take<std::int32_t>("the maintenance version");
    m_handleSeed = take<std::int64_t>("the next free handle");
    m_header = takeBlock("the header");
    scanClasses();
    scanRecords();
    notePlace();
    if (!m_file.atEnd()) throw KvError(Kvsys::eDamagedFile, "the file goes on after its last record");
    return Kvsys::eOk;
  }

  void scanClasses() {
    DwgRecordReader in(m_file, Kvsys::eDamagedFile);
    std::vector<KvDbFiledClass> classes;
    in.list(classes, [&](auto& filed) { KvDbFiledClass::fileFields(filed, in); });
    notePlace();
    if (!in.ok()) failAt("the class table");
    for (KvDbFiledClass& filed : classes) {
      const KvRxClass* const rxClass = kvrxFindKvRxClass(filed.name);
      m_classes.emplace_back(std::move(filed), KvDbFiledClass::hasRecords(rxClass) ? rxClass : nullptr);
    }
  }

  void scanRecords() {
    const auto count = static_cast<std::uint32_t>(take<std::int32_t>("the number of records"));
    for (std::uint32_t done = 0; done < count; ++done) {
      notePlace();
      const auto classIndex = m_file.read<std::int32_t>();
      const auto handle = m_file.read<std::int64_t>();
      if (!classIndex || !handle || *classIndex < 0 || *classIndex >= std::ssize(m_classes)) {
        failAt("record " + std::to_string(done + 1) + " of " + std::to_string(count));
      }
      const RecordClass& recordClass = m_classes[*classIndex];
      const auto data = m_file.readBlock();
      if (!data) failAt(recordName(recordClass.filed, *handle));
      m_records.push_back({&recordClass, static_cast<KvDbHandle>(*handle), *data, placeOf(*data)});
    }
  }

  Kvsys::ErrorStatus readHeader() override {
    return readWhole(m_header, [&] { return m_database->header().dwgInFields(m_fields); });
  }

  Kvsys::ErrorStatus readFields(const Record& record, KvDbObject& object) override {
    return readWhole(record.data, [&] { return object.dwgInFields(m_fields); });
  }

  std::string placeName(std::size_t place) const override { return "byte " + std::to_string(place); }

  Kvsys::ErrorStatus readWhole(std::string_view block, auto read) {
    m_fields.setBytes(block);
    const KvScopeExit noteProgress([&] { m_place = placeOf(block) + m_fields.position(); });
    const Kvsys::ErrorStatus status = read();
    return requireAllRead(status, m_fields.atEnd());
  }

  template <class T>
  T take(const char* what) {
    notePlace();
    const auto value = m_file.read<T>();
    if (!value) failAt(what);
    return *value;
  }

  std::string_view takeBlock(const char* what) {
    notePlace();
    const auto block = m_file.readBlock();
    if (!block) failAt(what);
    return *block;
  }

  void notePlace() { m_place = kSignature.size() + m_file.position(); }
  std::size_t placeOf(std::string_view block) const {
    return kSignature.size() + (block.data() - m_file.bytes().data());
  }
  [[noreturn]] static void failAt(const std::string& what) {
    throw KvError(Kvsys::eDamagedFile, what + " is cut short or damaged");
  }

  bool m_isDrawing;
  KvDbDwgFiler m_file{KvDb::kFileFiler};
  KvDbDwgFiler m_fields{KvDb::kFileFiler};
  std::string_view m_header;
};

}  // namespace

std::unique_ptr<ContainerReader> makeDwgReader(std::string_view bytes) { return std::make_unique<DwgReader>(bytes); }

std::string writeDwg(const SavePlan& plan) {
  auto file = plan.makeFiler<KvDbDwgFiler>();
  auto fields = plan.makeFiler<KvDbDwgFiler>();
  DwgRecordWriter out(file);

  file.appendItems(kSignature);
  out.int16(plan.format().version);
  out.int32(plan.format().maintenanceVersion);
  out.int64(plan.database().handleSeed());
  plan.database().header().dwgOutFields(fields);
  file.writeBlock(fields.bytes());
  out.list(plan.classes(), [&](const auto& entry) { KvDbFiledClass::fileFields(entry.filed, out); });
  out.list(plan.ids(), [&](KvDbObjectId id) {
    plan.writeRecord(id, [&](const KvDbObject& object, int classIndex) {
      fields.setBytes({});
      KV_RETURN_IF_FAILED(object.dwgOutFields(fields));
      out.int32(classIndex);
      out.int64(id.handle());
      file.writeBlock(fields.bytes());
      return Kvsys::eOk;
    });
  });
  return file.releaseBytes();
}

}  // namespace filing
