#include "dependencies/own_fields.h"
#include "dependencies/params/object_param_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocObjectActionParam, rx::filed(L"ZeRiAssocObjectActionParam", L"ACDBASSOCOBJECTACTIONPARAM",
                                                         {.dwg = 27, .maintenance = 8}));

KvDbAssocObjectActionParam::KvDbAssocObjectActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocObjectActionParam>());
}

KvDbImpAssocObjectActionParam& KvDbAssocObjectActionParam::imp() const {
  return static_cast<KvDbImpAssocObjectActionParam&>(*impObject());
}

Kvsys::ErrorStatus KvDbAssocObjectActionParam::getDependencies(bool readDependencies, bool writeDependencies,
                                                               KvDbObjectIdArray& ids) const {
  assertReadEnabled();
  return imp().getDependencies(readDependencies, writeDependencies, ids);
}

Kvsys::ErrorStatus KvDbAssocObjectActionParam::setObject(const KvDbCompoundObjectId& object, bool isReadDependency,
                                                         bool isWriteDependency, int order) {
  return imp().setObject(*this, object, isReadDependency, isWriteDependency, order);
}

template <class Self, class Io>
void KvDbImpAssocObjectActionParam::fileFields(Self&, Io& io) {
  io.marker(L"ZeRiAssocObjectActionParam");
  io.version(0);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocObjectActionParam, KvDbImpAssocSingleDependencyActionParam);
