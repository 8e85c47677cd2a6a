#include "database/assoc_action_module.h"

KV_DEFINE_HOST_CLASS(KvDbAssocActionModule, rx::abstract(L"KvDbAssocActionModule"));
