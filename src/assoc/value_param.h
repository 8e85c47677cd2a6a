#pragma once

#include <memory>

#include "assoc/comparison.h"
#include "base/array_ex.h"
#include "database/enums.h"
#include "database/eval_variant.h"
#include "database/value.h"
#include "export.h"

// A named value, or list of values, that an action keeps for its body: a distance, an angle, a count. A new one holds
// the integer 0. Copies share their values until one of them is changed.
class KV_EXPORT KvDbImpValueParam {
 public:
  struct ValueParam {
    KvDbEvalVariant value;
    // The KvDbAssocValueDependency through which a variable drives the value; null for a value that is set directly.
    KvDbObjectId inputVariableId;
  };

  KvDbImpValueParam() = default;
  KvDbImpValueParam(const KvDbImpValueParam&) = default;
  KvDbImpValueParam& operator=(const KvDbImpValueParam&) = default;
  virtual ~KvDbImpValueParam();

  const KvString& name() const { return m_name; }
  void setName(const KvString& name) { m_name = name; }
  KvValue::UnitType unitType() const { return m_unitType; }
  void setUnitType(KvValue::UnitType unitType) { m_unitType = unitType; }
  // A dependency on the object that the value controls. It is only kept.
  KvDbObjectId controlledObjectDepId() const { return m_controlledObjectDepId; }
  void setControlledObjectDepId(KvDbObjectId dependencyId) { m_controlledObjectDepId = dependencyId; }

  const KvArrayEx<ValueParam>& params() const { return m_values; }
  KvArrayEx<ValueParam>& params() { return m_values; }
  // Grows the list with empty values as far as needed. A negative index throws eInvalidIndex.
  void setValueAt(const KvDbEvalVariant& value, int index);
  void setValues(const KvArray<KvDbEvalVariant>& values, bool keepInputVariableIds);
  // Replaces the contents of `values`.
  void getValues(KvArray<KvDbEvalVariant>& values) const;

  // The record has no marker: it sits inside another. Every failure to read it is eUnsupportedVersion.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  // Compares all but the values themselves. Throws eInvalidIndex when this one has an input variable beyond the other's
  // last value.
  virtual KvDifferences compareWith(const KvDbImpValueParam& other, KvDb::KvDbDwgVersion version) const;

 private:
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

  KvString m_name;
  KvValue::UnitType m_unitType = KvValue::kUnitless;
  KvDbObjectId m_controlledObjectDepId;
  KvArrayEx<ValueParam> m_values = {ValueParam{std::int32_t{0}, kNullId}};
};

// Value parameters in the order of their making. A copy of the list shares the records.
using KvDbValueParamList = KvArrayEx<std::shared_ptr<KvDbImpValueParam>>;

// The first of exactly that name, or null.
KvDbImpValueParam* findValueParam(const KvDbValueParamList& params, const KvString& name);
// The same, but a missing one is appended.
KvDbImpValueParam& findOrAddValueParam(KvDbValueParamList& params, const KvString& name);

// A count (group 90) and as many records, through a RecordReader or RecordWriter.
template <class Io, class List>
void fileValueParams(Io& io, List& params) {
  io.list(90, params, [&](auto& param) {
    if constexpr (Io::kIsReading) param = std::make_shared<KvDbImpValueParam>();
    io.embedded(*param);
  });
}
