/*
 * Turns groups into lines of text and back. The writer checks that a group's code can carry its
 * value, then appends a code line and a value line, or one such pair for each coordinate of a
 * point. The reader keeps one current group: advance() moves to the next, the const methods decode
 * the value in place, and the take methods decode and then move on. Both sides go by the type of
 * the code, the same escapes and the same coordinate step, so a change to one needs its match in
 * the other.
 */
#include "filing/containers/dxf_text.h"

#include <charconv>

#include "database/database.h"
#include "filing/containers/dxf_layout.h"
#include "filing/containers/messages.h"
#include "filing/dxf_code.h"

namespace filing {

namespace {

constexpr int kCommentCode = 999;
// A point's y has the code of its x plus this, and its z twice this.
constexpr int kCoordinateStep = 10;
constexpr int kHexadecimal = 16;
constexpr char kEscape = '^';
// An escaped control character is written as the character that is this much higher.
constexpr char kControlShift = '@';

// A width is good for signed and for unsigned numbers.
bool fits(std::int64_t value, KvDxfCode::Type type) {
  if (type == KvDxfCode::kInteger64) return true;
  const int bits = type == KvDxfCode::kInteger32 ? 32 : type == KvDxfCode::kInteger16 ? 16 : 8;
  // For 16 bits this admits -32768 to 65535, and for 8 bits -128 to 255.
  return value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << bits);
}

// An integer may go into a real group, but a real never into an integer group, even when it is
// whole.
bool canCarry(KvDxfCode::Type type, const KvDxfGroup& group) {
  if (const auto* const integer = std::get_if<std::int64_t>(&group.value)) {
    return KvDxfCode::isReal(type) || (KvDxfCode::isInteger(type) && fits(*integer, type));
  }
  if (std::holds_alternative<double>(group.value)) return KvDxfCode::isReal(type);
  if (std::holds_alternative<KvString>(group.value)) {
    // Text under the record code would be read back as the start of a new record, and under the
    // comment code it would be passed over.
    return KvDxfCode::isText(type) && group.code != dxf::kRecordCode && group.code != kCommentCode;
  }
  if (std::holds_alternative<KvDbObjectId>(group.value)) return KvDxfCode::isObjectId(type);
  // What is left is bytes or a point, planar or not.
  return type == (std::holds_alternative<KvBytes>(group.value) ? KvDxfCode::kBinaryChunk : KvDxfCode::kPoint);
}

// Nothing unless the text is one number in range, with blanks round it at most.
template <class Number>
std::optional<Number> parse(std::string_view text, auto... base) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
  // Both tests are needed: from_chars() stops without an error at the first character that does
  // not fit, so "12x" gives 12 with `end` before the x.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

}  // namespace

// The value is checked before a line is appended, so a refused group leaves the text as it was.
void DxfTextWriter::write(const KvDxfGroup& group) {
  const KvDxfCode::Type type = KvDxfCode::_getType(group.code);
  if (!canCarry(type, group)) {
    throw KvError(Kvsys::eWrongDxfGroup, "group " + std::to_string(group.code) + " cannot carry the value given to it");
  }
  if (KvDxfCode::isText(type)) return writeText(group.code, std::get<KvString>(group.value).toUtf8());
  if (KvDxfCode::isInteger(type)) return writeInteger(group.code, group.asInteger());
  if (KvDxfCode::isReal(type)) return writeReal(group.code, group.asDouble());
  // A planar point is written without a z, which takePoint() accepts.
  if (const auto* const planar = std::get_if<KvGePoint2d>(&group.value)) return writePoint(group.code, *planar);
  if (type == KvDxfCode::kPoint) return writePoint(group.code, group.asPoint());
  if (type == KvDxfCode::kBinaryChunk) return writeBytes(group.code, std::get<KvBytes>(group.value));

  // The handle of an object in another drawing would name a stranger here.
  const KvDbObjectId id = group.asObjectId();
  writeHandle(group.code, id.database() == &m_database ? id.handle() : 0);
}

// A line break inside the value would split the group, so control characters are escaped: a line
// feed, 10, becomes "^J", as 10 + 64 is the code of J. The caret gets a blank after it so that it
// cannot be taken for the start of an escape.
void DxfTextWriter::writeText(int code, std::string_view utf8) {
  beginGroup(code);
  for (const char character : utf8) {
    if (character == kEscape) {
      m_text += {kEscape, ' '};
    } else if (static_cast<unsigned char>(character) < ' ') {
      m_text += {kEscape, static_cast<char>(character + kControlShift)};
    } else {
      m_text += character;
    }
  }
  m_text += '\n';
}

void DxfTextWriter::writeHandle(int code, KvDbHandle handle) { writeText(code, hexOf(handle)); }

void DxfTextWriter::writeInteger(int code, std::int64_t value) {
  beginGroup(code);
  appendLine(value);
}

void DxfTextWriter::writeReal(int code, double value) {
  beginGroup(code);
  appendLine(value);
}

// A point at code 11 is written as groups 11, 21 and 31.
void DxfTextWriter::writePoint(int code, const KvGePoint3d& point) {
  writePoint(code, KvGePoint2d(point.x, point.y));
  writeReal(code + 2 * kCoordinateStep, point.z);
}

void DxfTextWriter::writePoint(int code, const KvGePoint2d& point) {
  writeReal(code, point.x);
  writeReal(code + kCoordinateStep, point.y);
}

void DxfTextWriter::writeBytes(int code, const KvBytes& bytes) {
  beginGroup(code);
  // Each half of the byte is written by itself to keep the leading zero: 10 gives the digits for 0
  // and 10. bytes() depends on there being two digits for each byte.
  for (const std::uint8_t byte : bytes) m_text += hexOf(byte / kHexadecimal) + hexOf(byte % kHexadecimal);
  m_text += '\n';
}

void DxfTextWriter::beginGroup(int code) {
  // Codes are padded to three columns; parse() drops the blanks again.
  m_text += code < 10 ? "  " : code < 100 ? " " : "";
  appendLine(code);
}

void DxfTextWriter::appendLine(auto number) {
  // Enough for the longest output: 20 characters for a 64-bit integer and 24 for a double in its
  // shortest form.
  char digits[32];
  m_text.append(digits, std::to_chars(digits, std::end(digits), number).ptr - digits);
  m_text += '\n';
}

std::optional<std::string_view> DxfTextReader::takeLine() {
  const std::size_t length = m_rest.find('\n');
  // A last line without a line feed does not count as whole and stays in m_rest.
  if (length == std::string_view::npos) return std::nullopt;
  std::string_view line = m_rest.substr(0, length);
  m_rest.remove_prefix(length + 1);
  ++m_nextLine;
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

void DxfTextReader::advance() {
  do {
    // Noted before the lines are taken, so that after a fault line() gives the line of the bad
    // code, and at the end position() gives where the last whole group stopped.
    m_position = m_rest.data();
    m_line = m_nextLine;
    m_code = kEnd;
    const auto codeLine = takeLine();
    const auto valueLine = takeLine();
    // A code line without a value line also counts as the end. m_value keeps its old content here.
    // Past this test `codeLine` has a value too, since the second line is found only after the
    // first.
    if (!valueLine) return;
    // An unsigned number takes no minus sign, so no code in the text can be mistaken for kEnd.
    const auto code = parse<std::uint16_t>(*codeLine);
    if (!code) throw KvError(Kvsys::eDamagedFile, '"' + shown(*codeLine) + "\" is not a group code");
    m_code = *code;
    m_value = *valueLine;
  } while (m_code == kCommentCode);
}

KvDxfGroup DxfTextReader::takeGroup(KvDbDatabase& database) {
  const int code = m_code;
  const KvDxfCode::Type type = KvDxfCode::_getType(code);
  if (type == KvDxfCode::kUnknown) throw KvError(Kvsys::eWrongDxfGroup, "there is no group " + std::to_string(code));
  if (type == KvDxfCode::kPoint) return {code, takePoint()};
  if (KvDxfCode::isReal(type)) return {code, takeReal()};

  // The value is decoded before the call moves on, so a value that is refused leaves the reader on
  // its own group, and line() names the right place. Points and reals move on by themselves.
  const auto taken = [&](auto value) {
    advance();
    return KvDxfGroup{code, std::move(value)};
  };
  if (KvDxfCode::isText(type)) return taken(text());
  if (KvDxfCode::isInteger(type)) return taken(integer());
  if (KvDxfCode::isObjectId(type)) return taken(database.idOfFiledHandle(handle()));
  return taken(bytes());
}

KvGePoint3d DxfTextReader::takePoint() {
  const int code = m_code;
  KvGePoint3d point;
  point.x = takeReal();
  // takeReal() has already moved on, so m_code is that of the group after x. The y is required and
  // the z is optional: a point at code 11 goes on with 21 and perhaps 31.
  if (m_code != code + kCoordinateStep) {
    throw KvError(Kvsys::eWrongDxfGroup, "the point in group " + std::to_string(code) + " has no y");
  }
  point.y = takeReal();
  if (m_code == code + 2 * kCoordinateStep) point.z = takeReal();
  return point;
}

double DxfTextReader::takeReal() {
  const auto real = parse<double>(m_value);
  if (!real) refuseValue("a real number");
  advance();
  return *real;
}

std::int64_t DxfTextReader::integer() const {
  const auto integer = parse<std::int64_t>(m_value);
  if (!integer || !fits(*integer, KvDxfCode::_getType(m_code))) refuseValue("an integer of its width");
  return *integer;
}

KvDbHandle DxfTextReader::handle() const {
  const auto handle = parse<KvDbHandle>(m_value, kHexadecimal);
  if (!handle) refuseValue("a handle");
  return *handle;
}

// Reverses writeText(). A caret that is last, or is followed by a character that forms no escape,
// stands for itself, so "^a" stays "^a".
KvString DxfTextReader::text() const {
  if (m_value.find(kEscape) == std::string_view::npos) return KvString::fromUtf8(m_value);
  std::string plain;
  for (std::size_t i = 0; i < m_value.size(); ++i) {
    const char escaped = m_value[i] == kEscape && i + 1 < m_value.size() ? m_value[i + 1] : '\0';
    // The characters from '@' to '_' stand for the control codes 0 to 31: "^J" gives 74 - 64 = 10.
    const bool isControl = escaped >= kControlShift && escaped < kControlShift + ' ';
    plain += isControl ? static_cast<char>(escaped - kControlShift) : m_value[i];
    // Passes over the second character of an escape; for "^ " the caret itself was added above.
    if (isControl || escaped == ' ') ++i;
  }
  return KvString::fromUtf8(plain);
}

KvBytes DxfTextReader::bytes() const {
  KvBytes bytes;
  for (std::size_t i = 0; i < m_value.size(); i += 2) {
    const auto byte = parse<std::uint8_t>(m_value.substr(i, 2), kHexadecimal);
    // The second test catches an odd number of digits, since a single last digit would parse as a
    // byte.
    if (!byte || i + 1 == m_value.size()) refuseValue("pairs of hexadecimal digits");
    bytes.push_back(*byte);
  }
  return bytes;
}

void DxfTextReader::refuseValue(const char* expected) const {
  throw KvError(Kvsys::eWrongDxfGroup,
                "group " + std::to_string(m_code) + " needs " + expected + ", not \"" + shown(m_value) + '"');
}

}  // namespace filing
