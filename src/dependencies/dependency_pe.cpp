/*
 * Registers the extension class as abstract and supplies the default redirection, which hands the
 * path it was asked about back unchanged and succeeds, so an override is needed only to choose
 * another path.
 */
#include "dependencies/dependency_pe.h"

#include "database/compound_object_id.h"

KV_DEFINE_RX_CLASS(KvDbAssocDependencyPE, rx::abstract(L"ZeRiAssocDependencyPE"));

Kvsys::ErrorStatus KvDbAssocDependencyPE::redirectDependencyAttachment(const KvDbObject&,
                                                                       const KvDbCompoundObjectId& compoundId,
                                                                       const KvDbAssocDependency&,
                                                                       KvDbCompoundObjectId& redirectedId) {
  redirectedId = compoundId;
  return Kvsys::eOk;
}
