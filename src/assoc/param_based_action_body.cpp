/*
 * Files an action body's parameter ids and value parameters, but only for file versions up to
 * kLastLegacyFileVersion; for later ones this part leaves the record alone. Reading and writing
 * share one fileFields, so both keep the same order. A client's body gets ClientBodyImp, whose
 * record is the part of the general action body followed by this one.
 */
#include "assoc/param_based_action_body_impl.h"
#include "assoc/record_filing.h"

KV_DEFINE_RX_CLASS(KvDbAssocParamBasedActionBody, rx::abstract(L"ZeRiAssocParamBasedActionBody"));

namespace {

// Stands before each of the two parameter lists.
constexpr int kParamListVersion = 0;

// The implementation of a client's body, which keeps its own fields in its public class.
class ClientBodyImp final : public KvDbImpAssocParamBasedActionBody {
 public:
  KV_FILED_FIELDS;
};

template <class Self, class Io>
void ClientBodyImp::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocActionBody>(self, io);
  filePartOf<KvDbImpAssocParamBasedActionBody>(self, io);
}

KV_DEFINE_RECORD_PART(ClientBodyImp);

}  // namespace

KvDbAssocParamBasedActionBody::KvDbAssocParamBasedActionBody() : KvDbAssocActionBody(kAssocDoNotCreateImpObject) {
  // The base class was told to make no implementation, so it has to be set here.
  setImpObject(std::make_unique<ClientBodyImp>());
}

KvDbAssocParamBasedActionBody::KvDbAssocParamBasedActionBody(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionBody(createImpObject) {}

KvDbAssocParamBasedActionBody::~KvDbAssocParamBasedActionBody() = default;

template <class Self, class Io>
void KvDbImpAssocParamBasedActionBody::fileFields(Self& self, Io& io) {
  auto& params = self.legacyParams();
  // Cleared before the version test, so that reading a newer file leaves no old parameters behind.
  if constexpr (Io::kIsReading) params = {};
  if (io.fileVersion() > kLastLegacyFileVersion) return;

  io.marker(L"ZeRiAssocParamBasedActionBody");
  fileFixedInt32(io, kParamListVersion);
  if constexpr (Io::kIsDxf) {
    // DXF readers accept only 0 here, whatever value a DWG file brought.
    fileFixedInt32(io, 0);
  } else {
    io.int32(self.m_legacyValue);
  }
  io.list(90, params.paramIds, [&](auto& id) { io.hardOwner(360, id); });
  fileFixedInt32(io, kParamListVersion);
  fileValueParams(io, params.valueParams);
  // The dependency is filed only beside an empty list of value parameters, so this test has to
  // follow the filing of that list.
  if (self.m_hasLegacyDependency && params.valueParams.isEmpty()) {
    io.int32(90, self.m_legacyDependencyValue);
    io.softPointer(330, self.m_legacyDependencyId);
  }
}

KV_DEFINE_RECORD_PART(KvDbImpAssocParamBasedActionBody);

KvDifferences KvDbImpAssocParamBasedActionBody::compareWith(const KvDbImpAssocActionBody*, KvDb::KvDbDwgVersion) const {
  return {};
}
