// A variable's record. It follows the action's, and holds the dependencies that the action leaves out.

#include "dependencies/own_fields.h"
#include "variables/variable_impl.h"

namespace {

constexpr int kRecordVersion = 2;

// Counts and dependency numbers have 16 bits in DWG and 32 in DXF.
template <class Io, class Number>
void fileNumber(Io& io, Number&& number) {
  if constexpr (Io::kIsDxf) {
    io.int32(90, number);
  } else {
    io.int16(number);
  }
}

}  // namespace

// One template serves reading and writing, so both keep the same order of fields. Moving a call
// changes the format of the record.
template <class Self, class Io>
void KvDbImpAssocVariable::fileFields(Self& self, Io& io) {
  // Set ahead of each check, because it names the status that a mismatch there will give.
  io.setMismatchStatus(Kvsys::eWrongDxfGroup);
  io.marker(L"ZeRiAssocVariable");
  io.setMismatchStatus(Kvsys::eUnsupportedVersion);
  io.version(kRecordVersion);
  io.string(1, self.m_name);
  io.string(1, self.m_expression);
  io.string(1, self.m_evaluatorId);
  io.string(1, self.m_description);
  io.embedded(self.m_value);
  io.boolean(290, self.m_isMergeable);
  // Present only if the flag before it is true, so the flag must be filed first.
  if (self.m_isMergeable) io.string(1, self.m_mergeableVariableName);
  io.boolean(290, self.m_mustMerge);
  if constexpr (Io::kIsReading) {
    // Drops a name that the object held before this reading.
    if (!self.m_isMergeable) self.m_mergeableVariableName.clear();
    self.readDependencies(io);
  } else {
    self.writeDependencies(io);
  }
}

template <class Reader>
void KvDbImpAssocVariable::readDependencies(Reader& in) {
  m_dependencyNumbers.clear();
  int count = 0;
  fileNumber(in, count);
  // Returns before the list is cleared, so dependencies already in it stay.
  if (count == 0 || (count < 0 && !Reader::kIsDxf)) return;

  editDependencies().clear();
  in.repeat(count, [&] {
    KvDbObjectId id;
    std::int16_t number = 0;
    in.hardOwner(360, id);
    fileNumber(in, number);
    // After a failed read neither list grows, which keeps the ids and numbers paired.
    if (!in.ok()) return;
    editDependencies().append(id, /*isOwned=*/true);
    m_dependencyNumbers.append(number);
  });
}

template <class Writer>
void KvDbImpAssocVariable::writeDependencies(Writer& out) const {
  const KvDbObjectIdArray& ids = dependencyIds();
  // DWG has 16 bits for the count, so 32767 dependencies fit and 32768 are refused. DXF has room
  // for more.
  out.require(Writer::kIsDxf || std::in_range<std::int16_t>(ids.length()), Kvsys::eValueOutOfRange);
  fileNumber(out, ids.length());
  for (int i = 0; i < ids.length(); ++i) {
    out.hardOwner(360, ids[i]);
    // A dependency that the expression did not make has no number.
    fileNumber(out, m_dependencyNumbers.isValidIndex(i) ? m_dependencyNumbers[i] : 0);
  }
}

KV_DEFINE_DERIVED_OBJECT_FILING(KvDbImpAssocVariable, KvDbImpAssocAction);
