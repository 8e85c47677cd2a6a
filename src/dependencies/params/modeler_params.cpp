#include "dependencies/own_fields.h"
#include "dependencies/params/modeler_params_impl.h"
#include "modeler/modeler_io.h"

KV_DEFINE_RX_CLASS(KvDbAssocAsmBodyActionParam,
                   rx::filed(L"ZeRiAssocAsmBodyActionParam", L"ACDBASSOCASMBODYACTIONPARAM",
                             {.dwg = 27, .maintenance = 8}));
KV_DEFINE_RX_CLASS(KvDbAssocFaceActionParam,
                   rx::filed(L"ZeRiAssocFaceActionParam", L"ACDBASSOCFACEACTIONPARAM", {.dwg = 27, .maintenance = 8}));
KV_DEFINE_RX_CLASS(KvDbAssocTrimmingBodyActionParam,
                   rx::filed(L"ZeRiAssocTrimmingBodyActionParam", L"ACDBASSOCTRIMMINGBODYACTIONPARAM",
                             {.dwg = 27, .maintenance = 125}));

KvDbAssocAsmBodyActionParam::KvDbAssocAsmBodyActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocAsmBodyActionParam>());
}

KvDbAssocFaceActionParam::KvDbAssocFaceActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocFaceActionParam>());
}

KvDbAssocTrimmingBodyActionParam::KvDbAssocTrimmingBodyActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocFaceActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocTrimmingBodyActionParam>());
}

template <class Self, class Io>
void KvDbImpAssocAsmBodyActionParam::fileFields(Self& self, Io& io) {
  KvDbImpAssocSingleDependencyActionParam::fileFields(self.m_dependencyPart, io);
  bool hasBody = bool(self.m_body);
  io.marker(L"ZeRiAssocAsmBodyActionParam");
  io.int32(90, self.m_bodyValue);
  io.boolean(290, hasBody);
  if constexpr (Io::kIsReading) {
    if (hasBody) io.nested([&] { return KvDbModelerIO::readModelerData(io.filer(), self.m_body); });
    if (!hasBody && io.ok()) self.m_body = nullptr;
  } else if (hasBody) {
    io.nested([&] { return KvDbModelerIO::writeModelerData(io.filer(), self.m_body.get()); });
  }
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocAsmBodyActionParam, KvDbImpAssocActionParam);

template <class Self, class Io>
void KvDbImpAssocFaceActionParam::fileFields(Self& self, Io& io) {
  KvDbImpAssocAsmBodyActionParam::fileFields(self.m_bodyPart, io);
  io.marker(L"ZeRiAssocFaceActionParam");
  io.int32(90, self.m_firstFaceValue);
  io.int32(90, self.m_secondFaceValue);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocFaceActionParam, KvDbImpAssocActionParam);

template <class Self, class Io>
void KvDbImpAssocTrimmingBodyActionParam::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAssocTrimmingBodyActionParam");
  io.int32(90, self.m_trimmingValue);
  io.uint8(280, self.m_trimmingFlag);
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocTrimmingBodyActionParam, KvDbImpAssocFaceActionParam);
