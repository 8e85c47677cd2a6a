/*
 * Registers the value provider with the run-time class system as abstract.
 */
#include "variables/value_provider.h"

KV_DEFINE_RX_CLASS(LmDbAssocVariableValueProviderPE, rx::abstract(L"ZeRiAssocVariableValueProviderPE"));
