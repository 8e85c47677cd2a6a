#include <cmath>
#include <fstream>

#include "database/database.h"
#include "database/object_ptr.h"
#include "database/style_tables.h"

namespace {

// Without its blanks, and so without the carriage return of another system.
bool readLine(std::istream& file, std::wstring& line) {
  std::string bytes;
  if (!std::getline(file, bytes)) return false;
  line = KvString::fromUtf8(bytes).str();
  std::erase_if(line, kvIsSpace);
  return true;
}

bool isHeadingOf(const std::wstring& line, const KvString& name) {
  return KvString(line.substr(0, line.find(L','))).equalsNoCase(L"*" + name);
}

KvArray<double> dashLengthsOf(const std::wstring& pattern) {
  if (!pattern.starts_with(L"A,")) kvThrow(Kvsys::eDamagedFile);
  KvArray<double> lengths;
  const wchar_t* next = pattern.c_str() + 1;
  while (*next == L',') {
    const wchar_t* const number = next + 1;
    lengths.append(kvStrToD(number, &next));
    if (next == number || !std::isfinite(lengths.last())) kvThrow(Kvsys::eDamagedFile);
  }
  if (*next) kvThrow(Kvsys::eDamagedFile);
  return lengths;
}

}  // namespace

void KvDbDatabase::loadLineTypeFile(const KvString& name, const KvString& path) {
  std::ifstream file(path.toUtf8());
  if (!file) kvThrow(Kvsys::eFileAccessFailed);
  std::wstring line;
  do {
    if (!readLine(file, line)) kvThrow(Kvsys::eKeyNotFound);
  } while (!isHeadingOf(line, name));
  if (!readLine(file, line)) kvThrow(Kvsys::eDamagedFile);
  const auto record = makeObject<KvDbLinetypeTableRecord>(name, dashLengthsOf(line));
  openOrThrow<KvDbLinetypeTable>(linetypeTableId(), kForWrite)->add(*record);
}
