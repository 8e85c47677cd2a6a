#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "database/database.h"
#include "database/object_ptr.h"
#include "filing/containers/messages.h"
#include "filing/file_format.h"

namespace filing {

// What a container is to hold: the objects that are not erased, in the order of their handles, and their classes in the
// order of first use. So the same drawing always gives the same bytes. Throws for an object that cannot be saved.
class SavePlan {
 public:
  struct Class {
    KvDbFiledClass filed;
    // It has an entry among a DXF file's classes; those of the host need none.
    bool isDeclared;
  };

  SavePlan(KvDbDatabase& database, KvDbFileFormat format);

  KvDbDatabase& database() const { return m_database; }
  const KvDbFileFormat& format() const { return m_format; }
  const std::vector<KvDbObjectId>& ids() const { return m_ids; }
  const std::vector<Class>& classes() const { return m_classes; }
  int classIndexOf(const KvDbObject& object) const;

  template <class Filer>
  Filer makeFiler() const {
    return Filer(KvDb::kFileFiler, &m_database, m_format.version, m_format.maintenanceVersion);
  }

  // Runs `write(object, classIndex)`, which answers a status, and names the record when that fails.
  template <class Write>
  void writeRecord(KvDbObjectId id, Write write) const {
    const auto object = openOrThrow(id);
    const int index = classIndexOf(*object);
    runInContext([&] { return recordName(m_classes[index].filed, id.handle()); },
                 [&] { return write(*object, index); });
  }

 private:
  void addClassOf(const KvDbObject& object);

  KvDbDatabase& m_database;
  KvDbFileFormat m_format;
  std::vector<KvDbObjectId> m_ids;
  std::vector<Class> m_classes;
  std::unordered_map<const KvRxClass*, int> m_indexOfClass;
  std::map<KvDbFiledClass, int> m_indexOfUnknownClass;
};

std::string writeDwg(const SavePlan& plan);
std::string writeDxf(const SavePlan& plan);

}  // namespace filing
