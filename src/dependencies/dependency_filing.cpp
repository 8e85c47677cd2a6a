// The record of a dependency, its audit, and the comparison of two.

#include "assoc/action_impl.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "database/object_ptr.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/own_fields.h"

namespace {

constexpr int kRecordVersion = 2;
// The host's messages have no text for this value.
constexpr const wchar_t* kChainText = L"chain of dependencies on an object";

void compareReferences(KvDifferences& differences, KvDbObjectId a, KvDbObjectId b) {
  if (a.isNull() != b.isNull() || classesDiffer(a, b)) differences.append(difference::kObjects);
}

}  // namespace

template <class Self, class Io>
void KvDbImpAssocDependency::fileFields(Self& self, Io& io) {
  const Kvsys::ErrorStatus mismatch = Io::kIsDxf ? Kvsys::eWrongDxfGroup : Kvsys::eUnsupportedVersion;
  fileRecordHead(io, L"ZeRiAssocDependency", kRecordVersion, mismatch);
  io.int32(90, self.m_status);
  io.boolean(290, self.m_isRead);
  io.boolean(290, self.m_isWrite);
  io.boolean(290, self.m_isObjectStateDependent);
  io.boolean(290, self.m_isDelegating);
  io.int32(90, self.m_order);
  io.softPointer(330, self.m_dependentOnObjectId);
  if constexpr (Io::kIsReading && Io::kIsDxf) io.require(io.isAt(290), mismatch);
  io.embedded(self.m_compoundObjectId);
  if constexpr (Io::kIsReading) {
    const bool objectIsGone = self.m_dependentOnObjectId.isErased() && !self.isDependentOnCompoundObject();
    if (io.ok() && io.filer().isFileFiler() && objectIsGone) self.m_status = kErasedAssocStatus;
  }
  io.softPointer(330, self.m_previousId);
  io.softPointer(330, self.m_nextId);
  io.hardOwner(360, self.m_bodyId);
  io.int32(90, self.m_index);
}

Kvsys::ErrorStatus KvDbImpAssocDependency::readDwgRecord(KvDbDwgFiler& filer) { return readOwnFields(*this, filer); }
Kvsys::ErrorStatus KvDbImpAssocDependency::readDxfRecord(KvDbDxfFiler& filer) { return readOwnFields(*this, filer); }

Kvsys::ErrorStatus KvDbImpAssocDependency::writeDwgRecord(KvDbDwgFiler& filer) const {
  return writeOwnFields(*this, filer);
}

Kvsys::ErrorStatus KvDbImpAssocDependency::writeDxfRecord(KvDbDxfFiler& filer) const {
  return writeOwnFields(*this, filer);
}

KV_DEFINE_OBJECT_FILING(KvDbImpAssocDependency, readDwgRecord(filer), writeDwgRecord(filer), readDxfRecord(filer),
                        writeDxfRecord(filer));

void KvDbImpAssocDependency::audit(KvDbObject& object, KvDbAuditInfo& auditInfo) {
  auditChainLinks(*typedCast<KvDbAssocDependency>(&object), auditInfo);
}

// A damaged file may link the chain on to another kind of object, at which every walk along it stops. The chain is laid
// anew through the dependencies that the object lists among its reactors; a dependency that it does not list is cut
// off. Afterwards only those reactors are on the chain, and none of them leads astray: an object's chain is laid anew
// once, however many of its dependencies do.
void KvDbImpAssocDependency::auditChainLinks(KvDbAssocDependency& dependency, KvDbAuditInfo& auditInfo) {
  if (!leadsToAnotherKind(m_previousId) && !leadsToAnotherKind(m_nextId)) return;

  if (auditInfo.fixErrors()) {
    const auto observed = open(m_dependentOnObjectId, kForRead, kOpenErased);
    if (observed && isOnChainOf(*observed, dependency)) relinkDamagedChain(*observed);
    if (leadsToAnotherKind(m_previousId) || leadsToAnotherKind(m_nextId)) {
      dependency.assertWriteEnabled();
      if (leadsToAnotherKind(m_previousId)) m_previousId = kNullId;
      if (leadsToAnotherKind(m_nextId)) m_nextId = kNullId;
    }
  }
  reportAssocAuditError(auditInfo, dependency, kChainText, KvDbMessage::kInvalid, KvDbMessage::kRepaired,
                        auditInfo.fixErrors() ? 1 : 0);
}

KvDifferences KvDbImpAssocDependency::compareWith(KvDbObjectId otherId) const {
  const auto other = open<KvDbAssocDependency>(otherId);
  return other ? compareWith(other->imp()) : KvDifferences{difference::kObjectError};
}

KvDifferences KvDbImpAssocDependency::compareWith(const KvDbImpAssocDependency& other) const {
  KvDifferences differences;
  compareValues(differences, m_status, other.m_status, difference::kNotError);
  compareValues(differences, m_isRead, other.m_isRead, L"bReadDep");
  compareValues(differences, m_isWrite, other.m_isWrite, L"bWriteDep");
  compareValues(differences, m_isObjectStateDependent, other.m_isObjectStateDependent, L"bObjectStateDependent");
  compareValues(differences, m_isDelegating, other.m_isDelegating, L"bDelegatingToOwningAction");
  compareValues(differences, m_order, other.m_order, difference::kOrder);
  compareReferences(differences, m_dependentOnObjectId, other.m_dependentOnObjectId);
  compareReferences(differences, m_previousId, other.m_previousId);
  compareReferences(differences, m_nextId, other.m_nextId);
  compareReferences(differences, m_bodyId, other.m_bodyId);
  compareValues(differences, m_index, other.m_index, L"nIndex");
  return differences;
}
