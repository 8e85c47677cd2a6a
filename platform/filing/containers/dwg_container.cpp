// The binary container is itself a row of DWG items:
//
//   signature (bare bytes)
//   version, maintenance version, next free handle
//   the header, as a block
//   the counted list of classes
//   the counted list of records: class index, handle and the fields as a block
//
// Each of its parts (the preamble of versions and handle, the header, the classes, the number of records and each
// record) is followed by a checksum, a 32-bit item with the CRC-32 of the part's bytes: a damaged file is refused
// before anything of it is read. Files written before there were checksums have a signature of their own and are
// read without them.

#include <zlib.h>

#include "base/scope_guard.h"
#include "filing/containers/container_reader.h"
#include "filing/containers/messages.h"
#include "filing/containers/save_plan.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace filing {

namespace {

// The line ends give away a file that was copied as text. The two differ in length, so that a file whose signature is
// changed into the other one has its items out of place and is refused.
constexpr std::string_view kSignature = "Kv drawing 2\r\n\x1A\n";
constexpr std::string_view kSignatureWithoutChecksums = "Kv drawing\r\n\x1A\n";

#ifdef KV_FUZZ
// Inputs changed at random reach the readers behind the checksums only if these are not compared.
constexpr bool kComparesChecksums = false;
#else
constexpr bool kComparesChecksums = true;
#endif

std::int32_t checksumOf(std::string_view bytes) {
  const auto* const data = reinterpret_cast<const Bytef*>(bytes.data());
  return static_cast<std::int32_t>(crc32_z(crc32_z(0, nullptr, 0), data, bytes.size()));
}

class DwgReader final : public ContainerReader {
 public:
  explicit DwgReader(std::string_view bytes) {
    for (const std::string_view signature : {kSignature, kSignatureWithoutChecksums}) {
      if (!bytes.starts_with(signature)) continue;
      m_signatureSize = signature.size();
      m_hasChecksums = signature == kSignature;
      m_file.setBytes(bytes.substr(m_signatureSize));
    }
  }

 private:
  void scan() override {
    runInContext([&] { return placeName(m_place); }, [&] { return scanFile(); });
    m_fields = KvDbDwgFiler(KvDb::kFileFiler, m_database.get(), m_format.version, m_format.maintenanceVersion);
  }

  Kvsys::ErrorStatus scanFile() {
    if (m_signatureSize == 0) throw KvError(Kvsys::eDamagedFile, "it is not a DWG file of this host");
    std::int16_t version = 0;
    std::int64_t handleSeed = 0;
    takePart([] { return "the preamble"; },
             [&] {
               version = take<std::int16_t>("the file version");
               m_format.maintenanceVersion = take<std::int32_t>("the maintenance version");
               handleSeed = take<std::int64_t>("the next free handle");
             });
    m_format.version = checkedVersion(version);
    takeHandleSeed(static_cast<KvDbHandle>(handleSeed));
    takePart([] { return "the header"; }, [&] { m_header = takeBlock("the header"); });
    scanClasses();
    scanRecords();
    notePlace();
    if (!m_file.atEnd()) throw KvError(Kvsys::eDamagedFile, "the file goes on after its last record");
    return Kvsys::eOk;
  }

  void scanClasses() {
    DwgRecordReader in(m_file, Kvsys::eDamagedFile);
    std::vector<KvDbFiledClass> classes;
    takePart([] { return "the class table"; },
             [&] {
               in.list(classes, [&](auto& filed) { KvDbFiledClass::fileFields(filed, in); });
               notePlace();
               if (!in.ok()) failAt("the class table");
             });
    for (KvDbFiledClass& filed : classes) {
      const KvRxClass* const rxClass = kvrxFindKvRxClass(filed.name);
      m_classes.emplace_back(std::move(filed), KvDbFiledClass::hasRecords(rxClass) ? rxClass : nullptr);
    }
  }

  void scanRecords() {
    std::uint32_t count = 0;
    takePart([] { return "the number of records"; },
             [&] { count = static_cast<std::uint32_t>(take<std::int32_t>("the number of records")); });
    for (std::uint32_t done = 0; done < count; ++done) {
      const auto what = [&] { return "record " + std::to_string(done + 1) + " of " + std::to_string(count); };
      std::int32_t classIndex = 0;
      std::int64_t handle = 0;
      std::string_view data;
      takePart(what, [&] {
        const auto filedIndex = m_file.read<std::int32_t>();
        const auto filedHandle = m_file.read<std::int64_t>();
        if (!filedIndex || !filedHandle) failAt(what());
        classIndex = *filedIndex;
        handle = *filedHandle;
        const auto block = m_file.readBlock();
        if (!block) failAt(hasKnownClass(classIndex) ? recordName(m_classes[classIndex].filed, handle) : what());
        data = *block;
      });
      if (!hasKnownClass(classIndex)) failAt(what());
      m_records.push_back({&m_classes[classIndex], static_cast<KvDbHandle>(handle), data, placeOf(data)});
    }
  }

  bool hasKnownClass(std::int32_t classIndex) const { return classIndex >= 0 && classIndex < std::ssize(m_classes); }

  // Runs `take()` over the items of one part, then checks the part's checksum where the file has them. A checksum that
  // does not match is thrown with the place where the part begins; `what()` names the part.
  template <class What, class Take>
  void takePart(What what, Take take) {
    notePlace();
    const std::size_t begin = m_file.position();
    const std::size_t place = m_place;
    take();
    if (!m_hasChecksums) return;
    const std::string_view bytes = std::string_view(m_file.bytes()).substr(begin, m_file.position() - begin);
    const auto checksum = m_file.read<std::int32_t>();
    m_place = place;
    if (!checksum) failAt(std::string("the checksum of ") + what());
    if (kComparesChecksums && *checksum != checksumOf(bytes)) {
      throw KvError(Kvsys::eDamagedFile, std::string(what()) + " is damaged: its checksum does not match");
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

  void notePlace() { m_place = m_signatureSize + m_file.position(); }
  std::size_t placeOf(std::string_view block) const { return m_signatureSize + (block.data() - m_file.bytes().data()); }
  [[noreturn]] static void failAt(const std::string& what) {
    throw KvError(Kvsys::eDamagedFile, what + " is cut short or damaged");
  }

  // None when the file has neither signature.
  std::size_t m_signatureSize = 0;
  bool m_hasChecksums = false;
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
  const auto writePart = [&](auto write) {
    const std::size_t begin = file.bytes().size();
    write();
    out.int32(checksumOf(std::string_view(file.bytes()).substr(begin)));
  };

  file.appendItems(kSignature);
  writePart([&] {
    out.int16(plan.format().version);
    out.int32(plan.format().maintenanceVersion);
    out.int64(plan.database().handleSeed());
  });
  writePart([&] {
    runInContext([] { return std::string("the header"); },
                 [&] { return plan.database().header().dwgOutFields(fields); });
    file.writeBlock(fields.bytes());
  });
  writePart(
      [&] { out.list(plan.classes(), [&](const auto& entry) { KvDbFiledClass::fileFields(entry.filed, out); }); });
  writePart([&] { out.int32(std::ssize(plan.ids())); });
  for (const KvDbObjectId id : plan.ids()) {
    plan.writeRecord(id, [&](const KvDbObject& object, int classIndex) {
      fields.setBytes({});
      KV_RETURN_IF_FAILED(object.dwgOutFields(fields));
      writePart([&] {
        out.int32(classIndex);
        out.int64(id.handle());
        file.writeBlock(fields.bytes());
      });
      return Kvsys::eOk;
    });
  }
  return file.releaseBytes();
}

}  // namespace filing
