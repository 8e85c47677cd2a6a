#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "base/string.h"
#include "database/object_id.h"
#include "geometry/point3d.h"

class KvDbDwgFiler;
class KvDbDxfFiler;

// A value of one of several types, tagged with a group code. The tag follows from the type unless one is given.
class KvDbEvalVariant {
 public:
  enum DataType : int {
    kNone = 0,
    kReal = 1,
    kInt32 = 2,
    kInt16 = 3,
    kInt8 = 4,
    kString = 5,
    kObjectId = 6,
    kPoint = 7
  };

  static constexpr int kNoValueCode = -9999;
  static constexpr int kStringCode = 1;
  static constexpr int kRealCode = 40;
  static constexpr int kInt16Code = 70;
  static constexpr int kInt32Code = 90;
  static constexpr int kInt8Code = 280;
  static constexpr int kObjectIdCode = 330;
  static constexpr int kPointCode = 5009;

  KvDbEvalVariant() = default;
  KvDbEvalVariant(double value, int code = kRealCode) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(std::int32_t value, int code = kInt32Code) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(std::int16_t value, int code = kInt16Code) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(std::int8_t value, int code = kInt8Code) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(KvString value, int code = kStringCode) : m_value(std::move(value)), m_restype(code) {}
  KvDbEvalVariant(const wchar_t* value, int code = kStringCode) : KvDbEvalVariant(KvString(value), code) {}
  KvDbEvalVariant(KvDbObjectId value, int code = kObjectIdCode) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(const KvGePoint3d& value, int code = kPointCode) : m_value(value), m_restype(code) {}
  KvDbEvalVariant(bool) = delete;

  DataType getType() const { return static_cast<DataType>(m_value.index()); }
  // The tag.
  int restype() const { return m_restype; }
  bool isEmpty() const { return getType() == kNone; }

  // Numbers convert into each other, a real by dropping its fraction. Nothing for a value of another kind or out of
  // range.
  std::optional<double> toDouble() const;
  std::optional<std::int32_t> toInt32() const;
  std::optional<std::int16_t> toInt16() const;
  std::optional<KvString> toString() const { return held<KvString>(); }
  std::optional<KvDbObjectId> toObjectId() const { return held<KvDbObjectId>(); }
  std::optional<KvGePoint3d> toPoint() const { return held<KvGePoint3d>(); }

  // A reader answers eWrongDxfGroup for a type that it does not know, and leaves the variant empty when it fails.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  // Type and tag count: the real 1 is not the integer 1.
  friend bool operator==(const KvDbEvalVariant&, const KvDbEvalVariant&) = default;

 private:
  template <class T>
  std::optional<T> held() const {
    const T* const value = std::get_if<T>(&m_value);
    return value ? std::optional(*value) : std::nullopt;
  }
  template <class Reader>
  Kvsys::ErrorStatus read(Reader in);
  template <class Writer>
  Kvsys::ErrorStatus write(Writer out) const;

  // In the order of DataType.
  std::variant<std::monostate, double, std::int32_t, std::int16_t, std::int8_t, KvString, KvDbObjectId, KvGePoint3d>
      m_value;
  int m_restype = kNoValueCode;
};
