/*
 * Registers the value provider class as abstract, since getValue has no body.
 */
#include "dependencies/value_provider_pe.h"

KV_DEFINE_RX_CLASS(KvDbAssocValueProviderPE, rx::abstract(L"ZeRiAssocValueProviderPE"));
