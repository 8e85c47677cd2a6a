#include "assoc/record_filing.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "subent/pers_subent_id.h"

namespace {

// From this DWG version on, a record is tagged with a code instead of its class name.
constexpr KvDb::KvDbDwgVersion kFirstVersionWithTypeCodes = KvDb::kVersion31;
constexpr int kClassNameGroup = 1;

enum class TypeCode : std::int32_t { kSingleEdge = 1, kSimple = 2, kEdge = 3, kIndex = 4, kAsmBasedEntity = 5 };

const KvRxClass* classOf(TypeCode code) {
  switch (code) {
    case TypeCode::kSingleEdge: return KvDbAssocSingleEdgePersSubentId::desc();
    case TypeCode::kSimple: return KvDbAssocSimplePersSubentId::desc();
    case TypeCode::kEdge: return KvDbAssocEdgePersSubentId::desc();
    case TypeCode::kIndex: return KvDbAssocIndexPersSubentId::desc();
    case TypeCode::kAsmBasedEntity: return KvDbAssocAsmBasedEntityPersSubentId::desc();
  }
  return nullptr;
}

// A reader finds the tag gone: the factory has taken it.
template <class Io>
void fileTag([[maybe_unused]] Io& io, [[maybe_unused]] TypeCode code) {
  if constexpr (!Io::kIsReading) {
    if (Io::kIsDxf || io.fileVersion() < kFirstVersionWithTypeCodes) {
      io.string(kClassNameGroup, classOf(code)->name());
    } else {
      fileUnsetFlag(io);
      io.int32(90, code);
    }
  }
}

template <class Io>
const KvRxClass* readTag(Io& in) {
  if (Io::kIsDxf || in.fileVersion() < kFirstVersionWithTypeCodes) {
    KvString name;
    in.string(kClassNameGroup, name);
    return kvrxFindKvRxClass(name);
  }
  TypeCode code{};
  fileUnsetFlag(in);
  in.int32(90, code);
  return classOf(code);
}

template <class Io>
Kvsys::ErrorStatus readTaggedId(Io in, KvSmartPtr<KvDbAssocPersSubentId>& id) {
  const KvRxClass* const taggedClass = readTag(in);
  if (!in.ok()) return in.status();
  auto created = createCounted<KvDbAssocPersSubentId>(taggedClass);
  if (!created) return Kvsys::eUnsupportedVersion;
  in.embedded(*created);
  id = std::move(created);
  return in.status();
}

template <class Io, class SubentId>
void fileSubentId(Io& io, SubentId& subentId) {
  KvDb::SubentType type = subentId.type();
  auto index = static_cast<std::int32_t>(subentId.index());
  io.int32(90, type);
  io.int32(90, index);
  if constexpr (Io::kIsReading) {
    subentId = KvDbSubentId(type, index, type == KvDb::kClassSubentType ? subentId.typeClass() : nullptr);
  }
}

}  // namespace

Kvsys::ErrorStatus KvDbAssocPersSubentId::createObjectAndDwgInFields(KvDbDatabase*, KvDbDwgFiler& filer,
                                                                     KvSmartPtr<KvDbAssocPersSubentId>& id) {
  return readTaggedId(DwgRecordReader(filer, Kvsys::eDamagedFile), id);
}

Kvsys::ErrorStatus KvDbAssocPersSubentId::createObjectAndDxfInFields(KvDbDxfFiler& filer,
                                                                     KvSmartPtr<KvDbAssocPersSubentId>& id) {
  return readTaggedId(DxfRecordReader(filer, Kvsys::eUnexpectedDxfRecord), id);
}

template <class Self, class Io>
void KvDbAssocSingleEdgePersSubentId::fileFields(Self&, Io& io) {
  fileTag(io, TypeCode::kSingleEdge);
}
KV_DEFINE_FILED_FIELDS(KvDbAssocSingleEdgePersSubentId);

template <class Self, class Io>
void KvDbAssocSimplePersSubentId::fileFields(Self& self, Io& io) {
  constexpr int kVersionWithFlag = 1;
  fileTag(io, TypeCode::kSimple);
  int version = io.fileVersion() >= kFirstVersionWithTypeCodes ? kVersionWithFlag : 0;
  if constexpr (Io::kIsReading) {
    version = io.readVersion();
    io.require(version == 0 || version == kVersionWithFlag);
  } else {
    io.version(version);
  }
  fileSubentId(io, self.m_subentId);
  if (version == kVersionWithFlag) fileUnsetFlag(io);
}
KV_DEFINE_FILED_FIELDS(KvDbAssocSimplePersSubentId);

template <class Self, class Io>
void KvDbAssocEdgePersSubentId::fileFields(Self& self, Io& io) {
  fileTag(io, TypeCode::kEdge);
  if constexpr (Io::kIsReading && !Io::kIsDxf) {
    io.readVersion();  // A DWG record of any version is accepted.
  } else {
    io.version(0);
  }
  io.int32(90, self.m_index1);
  io.int32(90, self.m_index2);
}
KV_DEFINE_FILED_FIELDS(KvDbAssocEdgePersSubentId);

template <class Self, class Io>
void KvDbAssocIndexPersSubentId::fileFields(Self& self, Io& io) {
  fileTag(io, TypeCode::kIndex);
  io.version(0);
  io.int32(90, self.m_subentType);
  io.int32(90, self.m_index);
}
KV_DEFINE_FILED_FIELDS(KvDbAssocIndexPersSubentId);

template <class Self, class Io>
void KvDbAssocAsmBasedEntityPersSubentId::fileFields(Self& self, Io& io) {
  fileTag(io, TypeCode::kAsmBasedEntity);
  io.version(0);
  fileSubentId(io, self.m_subentId);
}
KV_DEFINE_FILED_FIELDS(KvDbAssocAsmBasedEntityPersSubentId);
