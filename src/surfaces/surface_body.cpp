/*
 * Gives the base surface bodies their runtime classes and a default implementation, and passes
 * evaluation on to whichever implementation is installed.
 */
#include "surfaces/surface_body.h"

#include "surfaces/sheet_bodies_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocSurfaceActionBody, rx::abstract(L"ZeRiAssocSurfaceActionBody"));
KV_DEFINE_RX_CLASS(KvDbAssocPathBasedSurfaceActionBody, rx::abstract(L"ZeRiAssocPathBasedSurfaceActionBody"));

KvDbAssocSurfaceActionBody::KvDbAssocSurfaceActionBody(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocParamBasedActionBody(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocOffsetSurfaceActionBody>());
}

KvDbAssocPathBasedSurfaceActionBody::KvDbAssocPathBasedSurfaceActionBody(KvDbAssocCreateImpObject)
    : KvDbAssocSurfaceActionBody(kAssocCreateImpObject) {}

void KvDbAssocSurfaceActionBody::evaluateOverride() {
  // The body's owner is its action. The cast is valid only while each installed implementation
  // derives from KvDbImpAssocSurfaceActionBody; with none installed, nothing happens.
  if (auto* const imp = static_cast<KvDbImpAssocSurfaceActionBody*>(impObject())) imp->evaluateOverride(ownerId());
}
