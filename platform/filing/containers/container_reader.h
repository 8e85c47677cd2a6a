#pragma once

#include <deque>

#include "filing/containers/messages.h"
#include "filing/drawing_file.h"

namespace filing {

// Turns the records that a container holds into a database. A subclass knows one format.
class ContainerReader {
 public:
  virtual ~ContainerReader() = default;

  // All of loading but the closing event.
  KvDbLoadedDrawing load();

 protected:
  struct RecordClass {
    RecordClass(KvDbFiledClass filedClass, const KvRxClass* registeredClass)
        : filed(std::move(filedClass)), rxClass(registeredClass) {}

    KvDbFiledClass filed;
    // Null when the records become proxies.
    const KvRxClass* rxClass;
  };

  struct Record {
    const RecordClass* recordClass;
    KvDbHandle handle;
    std::string_view data;
    // Where the data starts, in the unit of `placeName`.
    std::size_t place;
  };

  // Sets the format and the handle seed, and lists the records without reading their fields.
  virtual void scan() = 0;
  // These run when every record has its object. They keep `m_place` where a failure would be.
  virtual Kvsys::ErrorStatus readHeader() = 0;
  virtual Kvsys::ErrorStatus readFields(const Record& record, KvDbObject& object) = 0;
  virtual std::string placeName(std::size_t place) const = 0;

  // A reader that leaves data behind would lose it at the next save.
  static Kvsys::ErrorStatus requireAllRead(Kvsys::ErrorStatus status, bool isAtEnd);
  static KvDb::KvDbDwgVersion checkedVersion(std::int64_t number);
  // Takes the next free handle that the file gives, which is refused beyond the last one allowed, as a record's handle
  // would be.
  void takeHandleSeed(KvDbHandle seed);

  std::unique_ptr<KvDbDatabase> m_database = std::make_unique<KvDbDatabase>(KvDbDatabase::kNoObjects);
  KvDbFileFormat m_format;
  KvDbHandle m_handleSeed = 0;
  std::deque<RecordClass> m_classes;
  std::vector<Record> m_records;
  std::size_t m_place = 0;

 private:
  void createObjects();
  void readRecords();
  void adoptMaterialDictionary();
  Kvsys::ErrorStatus readCheckedHeader();
  void checkOwnersEnd();
  void composeObjects();
  template <class Operation>
  void forEachRecord(Operation operation);
};

// The bytes must outlast the reader.
std::unique_ptr<ContainerReader> makeDwgReader(std::string_view bytes);
std::unique_ptr<ContainerReader> makeDxfReader(std::string_view text);

}  // namespace filing
