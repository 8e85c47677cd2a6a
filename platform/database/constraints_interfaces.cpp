#include "database/constraints_interfaces.h"

KV_DEFINE_HOST_CLASS(KvRxConstraintsSvr, rx::abstract(L"KvRxConstraintsSvr"));
KV_DEFINE_HOST_CLASS(KvDbConstraintsInterfacePE, rx::abstract(L"KvDbConstraintsInterfacePE"));
