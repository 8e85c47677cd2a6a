/*
 * Converts the number in a variant and files the variant as tag, type and value. One read and one
 * write template serve both DWG and DXF, and both hand the value to fileValue, which chooses the
 * group by the type held. The type has to come before the value, because a reader must know which
 * alternative to fill.
 */
#include "database/eval_variant.h"

#include <limits>

#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

template <class Integer>
std::optional<Integer> truncated(std::optional<double> number) {
  using Limits = std::numeric_limits<Integer>;
  // The limits are one beyond the range and excluded, because the cast drops the fraction: for 16
  // bits, 32767.9 gives 32767 and 32768.0 gives nothing. NaN fails both comparisons. The sums are
  // done in double, where they cannot overflow and are exact for up to 32 bits.
  const bool fits = number && *number > Limits::min() - 1.0 && *number < Limits::max() + 1.0;
  return fits ? std::optional(static_cast<Integer>(*number)) : std::nullopt;
}

// The value's group follows from its type and not from its tag, so that any tag survives with any value.
template <class Io, class Value>
void fileValue(Io& io, Value& value) {
  using T = std::remove_const_t<Value>;
  // An empty variant matches none of these lines, so no value follows its type. An 8-bit integer
  // shares group 70 with the 16-bit one, and the filed type tells them apart.
  if constexpr (std::same_as<T, double>) io.real(40, value);
  if constexpr (std::same_as<T, std::int32_t>) io.int32(90, value);
  if constexpr (std::same_as<T, std::int16_t> || std::same_as<T, std::int8_t>) io.int16(70, value);
  if constexpr (std::same_as<T, KvString>) io.string(1, value);
  if constexpr (std::same_as<T, KvDbObjectId>) io.softPointer(330, value);
  if constexpr (std::same_as<T, KvGePoint3d>) io.point(10, value);
}

}  // namespace

std::optional<double> KvDbEvalVariant::toDouble() const {
  return std::visit(
      []<class T>(const T& value) -> std::optional<double> {
        // A double holds each of the integer types here exactly, so toInt32 and toInt16 lose
        // nothing by going through it.
        if constexpr (std::is_arithmetic_v<T>) return value;
        return std::nullopt;
      },
      m_value);
}

std::optional<std::int32_t> KvDbEvalVariant::toInt32() const { return truncated<std::int32_t>(toDouble()); }
std::optional<std::int16_t> KvDbEvalVariant::toInt16() const { return truncated<std::int16_t>(toDouble()); }

template <class Reader>
Kvsys::ErrorStatus KvDbEvalVariant::read(Reader in) {
  DataType type = kNone;
  in.int32(90, m_restype);
  in.uint8(280, type);
  // Each case puts a default value of the right type in place for fileValue to overwrite. A new
  // type needs a case here, a line in fileValue, and the same position in DataType and in the
  // variant.
  switch (type) {
    case kNone: m_value = std::monostate(); break;
    case kReal: m_value = 0.0; break;
    case kInt32: m_value = std::int32_t(); break;
    case kInt16: m_value = std::int16_t(); break;
    case kInt8: m_value = std::int8_t(); break;
    case kString: m_value = KvString(); break;
    case kObjectId: m_value = kNullId; break;
    case kPoint: m_value = KvGePoint3d(); break;
    default: in.fail(Kvsys::eWrongDxfGroup);
  }
  std::visit([&](auto& value) { fileValue(in, value); }, m_value);
  // Resets the tag to kNoValueCode along with the value.
  if (!in.ok()) *this = {};
  return in.status();
}

template <class Writer>
Kvsys::ErrorStatus KvDbEvalVariant::write(Writer out) const {
  out.int32(90, m_restype);
  // The type is the variant's index, so reordering the alternatives would change the meaning of
  // existing files.
  out.uint8(280, getType());
  std::visit([&](const auto& value) { fileValue(out, value); }, m_value);
  return out.status();
}

Kvsys::ErrorStatus KvDbEvalVariant::dwgInFields(KvDbDwgFiler& filer) { return read(DwgRecordReader(filer)); }
Kvsys::ErrorStatus KvDbEvalVariant::dwgOutFields(KvDbDwgFiler& filer) const { return write(DwgRecordWriter(filer)); }
Kvsys::ErrorStatus KvDbEvalVariant::dxfInFields(KvDbDxfFiler& filer) {
  return read(DxfRecordReader(filer, Kvsys::eWrongDxfGroup));
}
Kvsys::ErrorStatus KvDbEvalVariant::dxfOutFields(KvDbDxfFiler& filer) const { return write(DxfRecordWriter(filer)); }
