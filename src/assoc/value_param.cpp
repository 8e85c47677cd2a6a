/*
 * Keeps and files a named list of values, each with the id of the dependency that may drive it.
 * Changes go through edit() on the list, and one field description serves reading and writing in
 * both formats. The functions at the end find a parameter by name in a list of shared records.
 */
#include "assoc/value_param.h"

#include <limits>

#include "assoc/record_filing.h"

static constexpr int kRecordVersion = 0;

KvDbImpValueParam::~KvDbImpValueParam() = default;

void KvDbImpValueParam::setValueAt(const KvDbEvalVariant& value, int index) {
  // Growing needs index + 1, which would overflow an int at this one value.
  if (index == std::numeric_limits<int>::max()) kvThrow(Kvsys::eInvalidIndex);
  // The value may be one of this list's own, which growing would move.
  KvDbEvalVariant newValue = value;
  KvArray<ValueParam>& entries = m_values.edit();
  // With one entry, index 3 makes the length 4 and leaves entries 1 and 2 empty. An existing entry
  // keeps its input variable.
  if (index >= entries.length()) entries.resize(index + 1);
  entries[index].value = std::move(newValue);
}

void KvDbImpValueParam::setValues(const KvArray<KvDbEvalVariant>& values, bool keepInputVariableIds) {
  KvArray<ValueParam>& entries = m_values.edit();
  // Clearing first makes resize build new entries without input variables. Otherwise entry i keeps
  // its own, and entries past the new length are dropped with theirs.
  if (!keepInputVariableIds) entries.clear();
  entries.resize(values.length());
  for (int i = 0; i < values.length(); ++i) entries[i].value = values[i];
}

void KvDbImpValueParam::getValues(KvArray<KvDbEvalVariant>& values) const {
  values.clear();
  for (const ValueParam& entry : m_values) values.append(entry.value);
}

template <class Self, class Io>
void KvDbImpValueParam::fileFields(Self& self, Io& io) {
  fileFixedInt32(io, kRecordVersion);
  io.string(1, self.m_name);
  io.int32(90, self.m_unitType);
  io.list(90, self.m_values, [&](auto& entry) {
    // The variant fails with statuses of its own, which this record does not pass on.
    io.nested([&] {
      Io variantIo(io.filer());
      variantIo.embedded(entry.value);
      return variantIo.ok() ? Kvsys::eOk : Kvsys::eUnsupportedVersion;
    });
    io.softPointer(330, entry.inputVariableId);
  });
  io.softPointer(330, self.m_controlledObjectDepId);
}

KV_DEFINE_RECORD_PART(KvDbImpValueParam);

KvDifferences KvDbImpValueParam::compareWith(const KvDbImpValueParam& other, KvDb::KvDbDwgVersion) const {
  KvDifferences differences;
  compareValues(differences, m_name, other.m_name, difference::kOrder);
  compareValues(differences, m_unitType, other.m_unitType);
  compareValues(differences, m_values.length(), other.m_values.length());
  for (int i = 0; i < m_values.length(); ++i) {
    // Only an entry with an input variable reaches into the other list, so three entries without
    // one against a single entry differ by length alone.
    if (const KvDbObjectId inputId = m_values[i].inputVariableId) {
      compareClasses(differences, inputId, other.m_values[i].inputVariableId);
    }
  }
  compareClasses(differences, m_controlledObjectDepId, other.m_controlledObjectDepId);
  return differences;
}

KvDbImpValueParam* findValueParam(const KvDbValueParamList& params, const KvString& name) {
  const auto found = std::ranges::find(params, name, &KvDbImpValueParam::name);
  return found == params.end() ? nullptr : found->get();
}

KvDbImpValueParam& findOrAddValueParam(KvDbValueParamList& params, const KvString& name) {
  if (KvDbImpValueParam* const existing = findValueParam(params, name)) return *existing;
  const auto added = std::make_shared<KvDbImpValueParam>();
  added->setName(name);
  params.push_back(added);
  // The record is held by a shared pointer, so this reference stays good when the list grows
  // later.
  return *added;
}
