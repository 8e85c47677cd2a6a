#pragma once

#include <vector>

#include "base/string.h"

class KvDbObject;

// Says whether an audit may repair, and collects what it finds.
class KvDbAuditInfo {
 public:
  enum Mode { kReportOnly, kFixErrors };

  explicit KvDbAuditInfo(Mode mode = kReportOnly) : m_mode(mode) {}

  bool fixErrors() const { return m_mode == kFixErrors; }
  void errorsFound(int count) { m_found += count; }
  void errorsFixed(int count) { m_fixed += count; }
  // Adds a line to the report: which value of the object is at fault, what is wrong with it, and the remedy.
  void printError(const KvDbObject& object, const KvString& value, const KvString& fault, const KvString& remedy);

  int numErrors() const { return m_found; }
  int numFixes() const { return m_fixed; }
  const std::vector<KvString>& report() const { return m_report; }

 private:
  Mode m_mode;
  int m_found = 0;
  int m_fixed = 0;
  std::vector<KvString> m_report;
};

// The object's class and handle, such as "ZeRiLine(1F)".
KvString kvDbGetObjectName(const KvDbObject& object);
