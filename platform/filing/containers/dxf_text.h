#pragma once

// DXF groups as text: a line with the code, then a line with the value. Text is UTF-8, with "^J" for a control
// character and "^ " for the caret itself; a real has the fewest digits that give it back exactly.

#include <optional>
#include <string>
#include <string_view>

#include "filing/dxf_filer.h"

namespace filing {

class DxfTextWriter {
 public:
  explicit DxfTextWriter(const KvDbDatabase& database) : m_database(database) {}

  // Throws eWrongDxfGroup for a value that its code cannot carry, since that would not be read back.
  void write(const KvDxfGroup& group);
  void writeText(int code, std::string_view utf8);
  void writeHandle(int code, KvDbHandle handle);
  void writeInteger(int code, std::int64_t value);

  std::size_t size() const { return m_text.size(); }
  std::string releaseText() { return std::move(m_text); }

 private:
  void writeReal(int code, double value);
  void writePoint(int code, const KvGePoint3d& point);
  void writePoint(int code, const KvGePoint2d& point);
  void writeBytes(int code, const KvBytes& bytes);
  void beginGroup(int code);
  void appendLine(auto number);

  const KvDbDatabase& m_database;
  std::string m_text;
};

// Walks the groups of a text and passes over comments. A fault is thrown as a KvError that names no place: that is
// `line()`.
class DxfTextReader {
 public:
  static constexpr int kEnd = -1;

  // Stands before the first group.
  explicit DxfTextReader(std::string_view text, std::size_t firstLine = 1)
      : m_rest(text), m_line(firstLine), m_nextLine(firstLine) {}

  void advance();
  // kEnd when no whole group is left.
  int code() const { return m_code; }
  // The value as it stands in the text.
  std::string_view value() const { return m_value; }
  bool isAt(int code, std::string_view value) const { return m_code == code && m_value == value; }
  // The line of the group's code, and where that line starts.
  std::size_t line() const { return m_line; }
  const char* position() const { return m_position; }

  KvString text() const;
  std::int64_t integer() const;
  KvDbHandle handle() const;
  // Decodes the group, with the other coordinates when it is a point, and moves on.
  KvDxfGroup takeGroup(KvDbDatabase& database);

 private:
  std::optional<std::string_view> takeLine();
  KvGePoint3d takePoint();
  double takeReal();
  KvBytes bytes() const;
  [[noreturn]] void refuseValue(const char* expected) const;

  std::string_view m_rest;
  const char* m_position = nullptr;
  std::size_t m_line;
  std::size_t m_nextLine;
  int m_code = kEnd;
  std::string_view m_value;
};

}  // namespace filing
