/*
 * Files the own fields of three dimension dependency body classes. One template per class
 * describes reading and writing alike, so the order of its calls is the stored format.
 */
#include "constraints/dimensions/dim_dependency_body_impl.h"
#include "dependencies/own_fields.h"

template <class Self, class Io>
void KvDbAssocDimDependencyBodyBaseImpl::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiImpAssocDimDependencyBodyBase");
  io.version(1);
  // m_lastFoundConstraintId is not filed, because it is just a starting guess for a search.
  io.string(1, self.m_entityText);
}
KV_DEFINE_DERIVED_OBJECT_FILING(KvDbAssocDimDependencyBodyBaseImpl, KvDbAssocDependencyBodyImpl);

template <class Self, class Io>
void KvDbAssocDimDependencyBodyImpl::fileFields(Self&, Io& io) {
  if constexpr (Io::kIsReading && !Io::kIsDxf) {
    // In DWG any version is accepted.
    io.readVersion();
  } else {
    fileRecordHead(io, L"ZeRiAssocDimDependencyBody", 1, Kvsys::eWrongDxfGroup);
  }
}
KV_DEFINE_DERIVED_OBJECT_FILING(KvDbAssocDimDependencyBodyImpl, KvDbAssocDimDependencyBodyBaseImpl);

template <class Self, class Io>
void KvDbBlockParameterDependencyBody::fileFields(Self&, Io& io) {
  fileRecordHead(io, L"ZeRiBlockParameterDependencyBody", 0, Kvsys::eUnsupportedVersion);
}
KV_DEFINE_FILED_FIELDS(KvDbBlockParameterDependencyBody);
