#pragma once

#include "base/smart_ptr.h"
#include "database/eval_variant.h"

// A result buffer: one value under a group code, as the host's commands pass it. KvDxfCode tells which kind of value
// goes with a code.
class KvResBuf : public KvRxObject {
 public:
  KV_RX_CLASS(KvResBuf, KvRxObject);

  static constexpr int kNoValue = 5000;

  static KvSmartPtr<KvResBuf> newRb(int restype, const KvDbEvalVariant& value = {});

  int restype() const { return m_restype; }

  // These throw eWrongItemType when the value is of another kind, or does not fit.
  KvString getString() const;
  std::int8_t getInt8() const;
  std::int16_t getInt16() const;
  std::int32_t getInt32() const;
  double getDouble() const;
  KvGePoint3d getPoint3d() const;

 private:
  friend void kvdbCopyResBuf(KvResBuf& target, const KvDbEvalVariant& source);

  int m_restype = kNoValue;
  KvDbEvalVariant m_value;
};

// The buffer takes the variant's value, and its tag for a code.
void kvdbCopyResBuf(KvResBuf& target, const KvDbEvalVariant& source);
