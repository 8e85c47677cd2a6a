#pragma once

#include "database/enums.h"

class KvDbDatabase;

// What the DWG and the DXF filer have in common. A filer holds the data of one record in memory.
class KvDbFiler {
 public:
  KvDb::FilerType filerType() const { return m_type; }
  bool isFileFiler() const { return m_type == KvDb::kFileFiler; }
  // The database whose objects are read or written; a filer that is no file filer may have none.
  KvDbDatabase* database() const { return m_database; }
  KvDb::KvDbDwgVersion version() const { return m_version; }
  int maintenanceVersion() const { return m_maintenanceVersion; }

 protected:
  KvDbFiler(KvDb::FilerType type, KvDbDatabase* database, KvDb::KvDbDwgVersion version, int maintenanceVersion)
      : m_type(type),
        m_database(database),
        m_version(isFileFiler() ? version : KvDb::kCurrentVersion),
        m_maintenanceVersion(maintenanceVersion) {}

 private:
  KvDb::FilerType m_type;
  KvDbDatabase* m_database;
  KvDb::KvDbDwgVersion m_version;
  int m_maintenanceVersion;
};

namespace KvDbDwgFilerUtil {

inline KvDb::KvDbDwgVersion dwgVersion(const KvDbFiler& filer) { return filer.version(); }

}  // namespace KvDbDwgFilerUtil
