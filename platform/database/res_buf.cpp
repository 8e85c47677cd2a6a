/*
 * Holds one value with its group code and hands it out as the type the caller asks for, converting
 * through the variant.
 */
#include "database/res_buf.h"

KV_DEFINE_HOST_CLASS(KvResBuf, rx::creatable(L"KvResBuf"));

namespace {

// Turns a conversion that gave no value into the exception that the getters promise.
template <class T>
T required(std::optional<T> value) {
  if (!value) kvThrow(Kvsys::eWrongItemType);
  return std::move(*value);
}

}  // namespace

KvSmartPtr<KvResBuf> KvResBuf::newRb(int restype, const KvDbEvalVariant& value) {
  auto buffer = makeCounted<KvResBuf>();
  buffer->m_restype = restype;
  buffer->m_value = value;
  return buffer;
}

KvString KvResBuf::getString() const { return required(m_value.toString()); }
std::int16_t KvResBuf::getInt16() const { return required(m_value.toInt16()); }
std::int32_t KvResBuf::getInt32() const { return required(m_value.toInt32()); }
double KvResBuf::getDouble() const { return required(m_value.toDouble()); }
KvGePoint3d KvResBuf::getPoint3d() const { return required(m_value.toPoint()); }

// Goes through 16 bits and then checks the range: 200 passes getInt16 but throws here, as the
// limit is 127.
std::int8_t KvResBuf::getInt8() const {
  const std::int16_t value = getInt16();
  if (!std::in_range<std::int8_t>(value)) kvThrow(Kvsys::eWrongItemType);
  return static_cast<std::int8_t>(value);
}

void kvdbCopyResBuf(KvResBuf& target, const KvDbEvalVariant& source) {
  // An empty variant always gives kNoValue, whatever code it carries.
  target.m_restype = source.isEmpty() ? KvResBuf::kNoValue : source.restype();
  target.m_value = source;
}
